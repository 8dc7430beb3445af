#include "platform/MidiPlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <fluidsynth.h>
#include <vector>

Q_LOGGING_CATEGORY(lcMidi, "zorvak.platform.midi")

namespace {

constexpr int SampleRate = 44100;
// Without an output the song is caught up once a second; a longer gap (the
// window's thread was held) is not rendered in full.
constexpr int ClockMs = 1000;
constexpr int LongestCatchUpMs = 10000;

void FluidLog(int level, const char* message, void*) {
    if (level <= FLUID_ERR)
        qCWarning(lcMidi) << message;
    else
        qCDebug(lcMidi) << message;
}

// The library's errors and warnings go to our log; its chatter is dropped.
void RouteFluidLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int l : {FLUID_PANIC, FLUID_ERR, FLUID_WARN})
            fluid_set_log_function(l, FluidLog, nullptr);
        for (int l : {FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(l, nullptr, nullptr);
    });
}

// Nobody hears a song without an output: its notes need no voices, only
// their timing counts.
int DropEvent(void*, fluid_midi_event_t*) {
    return FLUID_OK;
}

} // namespace

struct MidiPlayer::Impl {
    // Reached only under the player's lock.
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    QByteArray path; // local 8-bit file name for FluidSynth
    bool playing = false;
    bool paused = false; // stopped by us before the end: Play resumes
    bool silent = false; // no output could be opened: the clock times the song
    std::vector<float> scratch = std::vector<float>(size_t(2) * 1024);

    // The window's thread only.
    fluid_audio_driver_t* driver = nullptr;
    std::unique_ptr<QTimer> clock;
    QElapsedTimer sinceRender;

    ~Impl() {
        if (driver) delete_fluid_audio_driver(driver);
        if (player) delete_fluid_player(player);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }

    void RenderFrames(int frames) {
        while (frames > 0) {
            const int n = std::min(frames, 1024);
            fluid_synth_write_float(synth, n, scratch.data(), 0, 2, scratch.data(), 1, 2);
            frames -= n;
        }
    }

    // The song is over: the player says so, or it stands on its last tick
    // with no voice sounding (it keeps reporting "playing" for a while).
    bool Ended() const {
        if (!player) return true;
        if (fluid_player_get_status(player) == FLUID_PLAYER_DONE) return true;
        const int total = fluid_player_get_total_ticks(player);
        return total > 0 && fluid_player_get_current_tick(player) >= total &&
               fluid_synth_get_active_voice_count(synth) == 0;
    }

    bool NewPlayer() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        player = new_fluid_player(synth);
        if (!player) return false;
        if (silent) fluid_player_set_playback_callback(player, DropEvent, nullptr);
        return fluid_player_add(player, path.constData()) == FLUID_OK;
    }

    void GoSilent() {
        silent = true;
        fluid_synth_reverb_on(synth, -1, 0);
        fluid_synth_chorus_on(synth, -1, 0);
        if (player) fluid_player_set_playback_callback(player, DropEvent, nullptr);
    }
};

MidiPlayer::MidiPlayer(Output output) : output_(output) {
    RouteFluidLogs();
}

MidiPlayer::~MidiPlayer() {
    Close();
}

QString MidiPlayer::SoundFontPath() {
    QString p = qEnvironmentVariable("ZORVAK_SOUNDFONT");
    if (!p.isEmpty()) return p;
    for (const char* c :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
        if (QFileInfo::exists(QString::fromLatin1(c))) return QString::fromLatin1(c);
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

void MidiPlayer::Open() {
    Close();
    if (fileName_.isEmpty() || !QFileInfo(fileName_).isFile()) {
        error_ = FileMissing;
        return;
    }
    const QByteArray path = QFile::encodeName(fileName_);
    if (!fluid_is_midifile(path.constData())) {
        error_ = NotMidiFile;
        return;
    }
    // Built aside and handed over under the lock: nobody else sees it yet.
    auto d = std::make_unique<Impl>();
    d->path = path;
    d->settings = new_fluid_settings();
    if (!d->settings) {
        error_ = SynthFailed;
        return;
    }
    fluid_settings_setnum(d->settings, "synth.sample-rate", SampleRate);
    fluid_settings_setnum(d->settings, "synth.gain", 0.5);
    fluid_settings_setstr(d->settings, "player.timing-source", "sample");
    fluid_settings_setint(d->settings, "synth.lock-memory", 0);
    // Background music needs no low latency; larger periods wake the
    // output's thread less often.
    fluid_settings_setint(d->settings, "audio.period-size", 1024);
    d->synth = new_fluid_synth(d->settings);
    if (!d->synth) {
        error_ = SynthFailed;
        return;
    }
    const QString sf = SoundFontPath();
    if (!QFileInfo(sf).isFile() ||
        fluid_synth_sfload(d->synth, QFile::encodeName(sf).constData(), 1) == FLUID_FAILED) {
        qCWarning(lcMidi) << "cannot load the SoundFont" << sf;
        error_ = NoSoundFont;
        return;
    }
    if (!d->NewPlayer()) {
        error_ = NotMidiFile;
        return;
    }
    if (output_ == Output::Automatic) {
        d->clock = std::make_unique<QTimer>();
        d->clock->setInterval(ClockMs);
        d->clock->setTimerType(Qt::VeryCoarseTimer);
        QObject::connect(d->clock.get(), &QTimer::timeout, [this] { ClockTick(); });
    }
    {
        std::lock_guard g(lock_);
        d_ = std::move(d);
    }
    error_ = NoError;
}

void MidiPlayer::Close() {
    CloseOutput();
    std::unique_ptr<Impl> old;
    {
        std::lock_guard g(lock_);
        old = std::move(d_);
    }
}

int MidiPlayer::RenderForOutput(void* self, int len, int nfx, float* fx[], int nout, float* out[]) {
    auto* p = static_cast<MidiPlayer*>(self);
    std::lock_guard g(p->lock_);
    // The buffers come zeroed: without a song they stay silent.
    if (!p->d_ || !p->d_->synth) return FLUID_OK;
    if (nfx == 0 && nout >= 2) {
        // The effects are mixed into the dry sound.
        float* mix[4] = {out[0], out[1], out[0], out[1]};
        return fluid_synth_process(p->d_->synth, len, 4, mix, nout, out);
    }
    return fluid_synth_process(p->d_->synth, len, nfx, fx, nout, out);
}

void MidiPlayer::OpenOutput() {
    if (!d_ || d_->driver || d_->silent) return;
    // Named drivers only: the library's default list also holds JACK, which
    // may try to start a sound server.
    for (const char* driver : {"pulseaudio", "alsa"}) {
        fluid_settings_setstr(d_->settings, "audio.driver", driver);
        d_->driver = new_fluid_audio_driver2(d_->settings, RenderForOutput, this);
        if (d_->driver) return;
    }
    qCInfo(lcMidi) << "no audio output; the song plays silently";
    std::lock_guard g(lock_);
    d_->GoSilent();
}

void MidiPlayer::CloseOutput() {
    if (!d_ || !d_->driver) return;
    // Waits for the output's thread; the lock must be free for it to finish.
    delete_fluid_audio_driver(d_->driver);
    d_->driver = nullptr;
}

void MidiPlayer::ClockTick() {
    if (!d_) return;
    bool over;
    {
        std::lock_guard g(lock_);
        const qint64 ms = std::min<qint64>(d_->sinceRender.restart(), LongestCatchUpMs);
        if (d_->silent && d_->playing) d_->RenderFrames(int(ms * SampleRate / 1000));
        over = !d_->playing || d_->Ended();
    }
    if (over) {
        CloseOutput();
        d_->clock->stop();
    }
}

void MidiPlayer::Play() {
    {
        std::lock_guard g(lock_);
        if (!d_) {
            error_ = NotOpen;
            return;
        }
        // A stop before the end pauses; after the end the song starts again.
        if (!d_->paused && d_->Ended() && !d_->NewPlayer()) {
            error_ = NotMidiFile;
            return;
        }
        d_->paused = false;
        if (fluid_player_play(d_->player) != FLUID_OK) {
            error_ = SynthFailed;
            return;
        }
        d_->playing = true;
    }
    error_ = NoError;
    if (output_ != Output::Automatic) return;
    OpenOutput();
    if (!d_->clock->isActive()) {
        d_->sinceRender.start();
        d_->clock->start();
    }
}

void MidiPlayer::Stop() {
    {
        std::lock_guard g(lock_);
        if (!d_) {
            error_ = NotOpen;
            return;
        }
        if (d_->playing) d_->paused = !d_->Ended();
        fluid_player_stop(d_->player);
        fluid_synth_all_sounds_off(d_->synth, -1);
        d_->playing = false;
    }
    CloseOutput();
    if (d_->clock) d_->clock->stop();
    error_ = NoError;
}

MidiPlayer::Mode MidiPlayer::GetMode() const {
    std::lock_guard g(lock_);
    if (!d_) return Mode::NotOpen;
    if (d_->playing && !d_->Ended()) return Mode::Playing;
    return Mode::Stopped;
}

bool MidiPlayer::HasOutput() const {
    return d_ && d_->driver;
}

QString MidiPlayer::ErrorMessage() const {
    switch (error_) {
    case NoError:
        return {};
    case FileMissing:
        return QStringLiteral("The music file is missing");
    case NotMidiFile:
        return QStringLiteral("The music file is not a MIDI file");
    case NoSoundFont:
        return QStringLiteral("The SoundFont cannot be loaded");
    case SynthFailed:
        return QStringLiteral("The synthesiser failed");
    case NotOpen:
        return QStringLiteral("The player is not open");
    }
    return QStringLiteral("Unknown error");
}

void MidiPlayer::Render(int ms) {
    if (output_ != Output::Manual || ms <= 0) return;
    std::lock_guard g(lock_);
    if (d_) d_->RenderFrames(int(int64_t(ms) * SampleRate / 1000));
}
