#include "platform/MidiPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <atomic>
#include <chrono>
#include <fluidsynth.h>
#include <mutex>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcMidi, "zorvak.platform.midi")

namespace {

constexpr int SampleRate = 44100;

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

} // namespace

struct MidiPlayer::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    QByteArray path; // local 8-bit file name for FluidSynth
    bool playing = false;
    bool paused = false; // stopped by us before the end: Play resumes

    // Without an audio output this thread renders into nowhere at the pace
    // of real time, so the song ends when it would have been heard to end.
    std::thread clock;
    std::atomic<bool> clockRun{false};
    std::atomic<bool> clockPlaying{false};

    ~Impl() {
        clockRun = false;
        if (clock.joinable()) clock.join();
        if (driver) delete_fluid_audio_driver(driver);
        if (player) delete_fluid_player(player);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }

    void RenderFrames(int frames) {
        std::vector<int16_t> buf(size_t(2) * 1024);
        while (frames > 0) {
            int n = std::min(frames, 1024);
            fluid_synth_write_s16(synth, n, buf.data(), 0, 2, buf.data(), 1, 2);
            frames -= n;
        }
    }

    void StartClock() {
        clockRun = true;
        clock = std::thread([this] {
            using namespace std::chrono;
            const int frames = SampleRate / 100; // 10 ms a step
            auto next = steady_clock::now();
            while (clockRun) {
                if (!clockPlaying) {
                    std::this_thread::sleep_for(milliseconds(20));
                    next = steady_clock::now();
                    continue;
                }
                RenderFrames(frames);
                next += milliseconds(10);
                std::this_thread::sleep_until(next);
            }
        });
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
        return player && fluid_player_add(player, path.constData()) == FLUID_OK;
    }
};

MidiPlayer::MidiPlayer(Output output) : output_(output) {
    RouteFluidLogs();
}

MidiPlayer::~MidiPlayer() = default;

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
        // Named drivers only: the library's default list also holds JACK,
        // which may try to start a sound server.
        for (const char* driver : {"pulseaudio", "alsa"}) {
            fluid_settings_setstr(d->settings, "audio.driver", driver);
            d->driver = new_fluid_audio_driver(d->settings, d->synth);
            if (d->driver) break;
        }
        if (!d->driver) {
            qCInfo(lcMidi) << "no audio output; the song plays silently";
            d->StartClock();
        }
    }
    d_ = std::move(d);
    error_ = NoError;
}

void MidiPlayer::Close() {
    d_.reset();
}

void MidiPlayer::Play() {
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
    d_->clockPlaying = true;
    error_ = NoError;
}

void MidiPlayer::Stop() {
    if (!d_) {
        error_ = NotOpen;
        return;
    }
    if (d_->playing) d_->paused = !d_->Ended();
    fluid_player_stop(d_->player);
    fluid_synth_all_sounds_off(d_->synth, -1);
    d_->playing = false;
    d_->clockPlaying = false;
    error_ = NoError;
}

MidiPlayer::Mode MidiPlayer::GetMode() const {
    if (!d_) return Mode::NotOpen;
    if (d_->playing && !d_->Ended()) return Mode::Playing;
    return Mode::Stopped;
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
    if (!d_ || output_ != Output::Manual || ms <= 0) return;
    d_->RenderFrames(int(int64_t(ms) * SampleRate / 1000));
}
