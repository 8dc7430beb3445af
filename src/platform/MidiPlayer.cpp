#include "platform/MidiPlayer.h"

#include "platform/AudioThreads.h"
#include "platform/SteadyClock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fluidsynth.h>
#include <thread>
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

// Reads a standard MIDI file's events only as far as their timing needs.
class SongReader {
public:
    explicit SongReader(const QByteArray& b)
        : p_(reinterpret_cast<const uint8_t*>(b.constData())), end_(p_ + b.size()) {}

    // Ticks of the last event over all tracks, and the tempo changes met.
    bool Read(uint16_t& division, uint64_t& lastTick,
              std::vector<std::pair<uint64_t, uint32_t>>& tempos) {
        if (!Tag("MThd")) return false;
        uint32_t headerLength;
        uint16_t format, tracks;
        if (!U32(headerLength) || headerLength < 6 || !U16(format) || !U16(tracks) ||
            !U16(division) || !Skip(headerLength - 6))
            return false;
        lastTick = 0;
        int found = 0;
        while (found < tracks && Left() >= 8) {
            const bool track = Tag("MTrk");
            if (!track) p_ += 4;
            uint32_t length;
            if (!U32(length)) return false;
            const uint8_t* chunkEnd = p_ + std::min<size_t>(length, Left());
            if (track) {
                SongReader t(p_, chunkEnd);
                uint64_t tick = 0;
                if (!t.Track(tick, tempos)) return false;
                lastTick = std::max(lastTick, tick);
                ++found;
            }
            p_ = chunkEnd;
        }
        return found > 0;
    }

private:
    SongReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

    size_t Left() const { return size_t(end_ - p_); }
    bool Skip(size_t n) {
        if (Left() < n) return false;
        p_ += n;
        return true;
    }
    bool Tag(const char* tag) {
        if (Left() < 4 || std::memcmp(p_, tag, 4) != 0) return false;
        p_ += 4;
        return true;
    }
    bool U16(uint16_t& v) {
        if (Left() < 2) return false;
        v = uint16_t(p_[0] << 8 | p_[1]);
        p_ += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (Left() < 4) return false;
        v = uint32_t(p_[0]) << 24 | uint32_t(p_[1]) << 16 | uint32_t(p_[2]) << 8 | p_[3];
        p_ += 4;
        return true;
    }
    // A variable-length number: at most four bytes of seven bits.
    bool Number(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Left()) return false;
            const uint8_t b = *p_++;
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    bool Track(uint64_t& tick, std::vector<std::pair<uint64_t, uint32_t>>& tempos) {
        uint8_t status = 0;
        while (Left()) {
            uint32_t delta;
            if (!Number(delta) || !Left()) return false;
            tick += delta;
            if (*p_ & 0x80) status = *p_++;
            if (status == 0xFF) {
                uint32_t length;
                if (!Left()) return false;
                const uint8_t type = *p_++;
                if (!Number(length) || Left() < length) return false;
                if (type == 0x51 && length == 3)
                    tempos.emplace_back(tick, uint32_t(p_[0]) << 16 | p_[1] << 8 | p_[2]);
                p_ += length;
                if (type == 0x2F) return true; // the end of the track
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t length;
                if (!Number(length) || !Skip(length)) return false;
                status = 0;
            } else if (status >= 0x80 && status < 0xF0) {
                const int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (!Skip(size_t(data))) return false;
            } else {
                return false; // no running status to go on with, or a system byte
            }
        }
        return true; // a track without its end mark ends with its bytes
    }

    const uint8_t* p_;
    const uint8_t* end_;
};

} // namespace

qint64 MidiPlayer::SongLengthMs(const QByteArray& smf) {
    uint16_t division = 0;
    uint64_t lastTick = 0;
    std::vector<std::pair<uint64_t, uint32_t>> tempos;
    if (!SongReader(smf).Read(division, lastTick, tempos) || division == 0) return -1;
    if (division & 0x8000) {
        // Frames a second and ticks a frame: the tempo does not count.
        const int fps = -int(int8_t(division >> 8));
        const int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0) return -1;
        return qint64(lastTick * 1000 / uint64_t(fps * perFrame));
    }
    // Ticks a quarter note; a quarter lasts 0.5 s until the first change.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    long double us = 0;
    uint64_t at = 0;
    uint32_t tempo = 500000;
    for (const auto& [tick, value] : tempos) {
        if (tick >= lastTick) break;
        us += (long double)(tick - at) * tempo / division;
        at = tick;
        tempo = value;
    }
    us += (long double)(lastTick - at) * tempo / division;
    return qint64(us / 1000);
}

struct MidiPlayer::Impl {
    // Reached only under the player's lock.
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    QByteArray path; // local 8-bit file name for FluidSynth
    bool playing = false;
    bool paused = false; // stopped by us before the end: Play resumes
    bool silent = false; // no output could be opened: the clock times the song
    // The song's length from its file; with it a silent song is timed by
    // the clock alone and the synthesiser renders nothing.
    qint64 lengthMs = -1;
    qint64 positionMs = 0; // where a timed song stood when it was last stopped
    qint64 playedAtMs = 0; // when (Clock::SteadyMs) a timed song was last played
    std::vector<float> scratch = std::vector<float>(size_t(2) * 1024);

    // The window's thread only.
    std::unique_ptr<QTimer> clock;
    QElapsedTimer sinceRender;

    ~Impl() {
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

    bool Timed() const { return silent && lengthMs >= 0; }
    qint64 TimedPosition() const {
        return std::min(lengthMs, positionMs + (playing ? Clock::SteadyMs() - playedAtMs : 0));
    }

    // The song is over: the player says so, or it stands on its last tick
    // with no voice sounding (it keeps reporting "playing" for a while).
    bool Ended() const {
        if (Timed()) return TimedPosition() >= lengthMs;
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

struct MidiPlayer::Shared {
    std::mutex lock;
    MidiPlayer* player = nullptr; // null once the player has gone
    // An output renders the synth: it took the synth under the lock and
    // renders without it, so that the window never waits on the library.
    int rendering = 0;
    std::condition_variable rendered;
};

namespace {
// Songs whose synth an output was still rendering when they were closed:
// never freed under it.
std::vector<void*>* g_parkedSongs = nullptr;
} // namespace

// One audio output, from its opening to its closing, on a thread of its own,
// under the rule of AudioThreads: its watch marks the opening and the closing
// as calls that may not return, and the library's requests for sound as the
// beats of an open output.
struct MidiPlayer::Link {
    std::shared_ptr<Shared> shared;
    bool live = true; // renders the song (under the shared lock)
    std::mutex m;
    std::condition_variable changed;
    enum class State { Opening, Open, Failed } state = State::Opening;
    bool wanted = true; // false: close and end
    bool ended = false;
    std::thread thread;
    std::shared_ptr<AudioThreads::Watch> watch = AudioThreads::NewWatch(AudioThreads::Kind::Music);

    // The output's thread: opens, plays until it is no longer wanted, closes.
    // It owns its settings, so that nothing of the player is needed here.
    static void Run(std::shared_ptr<Link> link) {
        link->watch->Enter();
        fluid_settings_t* settings = new_fluid_settings();
        fluid_audio_driver_t* driver = nullptr;
        if (settings) {
            fluid_settings_setnum(settings, "synth.sample-rate", SampleRate);
            // Background music needs no low latency; larger periods wake the
            // output's thread less often.
            fluid_settings_setint(settings, "audio.period-size", 1024);
            // Named drivers only: the library's default list also holds
            // JACK, which may try to start a sound server.
            for (const char* name : {"pulseaudio", "alsa"}) {
                fluid_settings_setstr(settings, "audio.driver", name);
                driver = new_fluid_audio_driver2(settings, RenderForOutput, link.get());
                if (driver) break;
            }
        }
        {
            std::unique_lock lock(link->m);
            // Open: the library's requests for sound beat from now on.
            if (driver)
                link->watch->Beat();
            else
                link->watch->Leave();
            link->state = driver ? State::Open : State::Failed;
            link->changed.notify_all();
            link->changed.wait(lock, [&] { return !driver || !link->wanted; });
        }
        // Waits for the library's own thread, which a hanging server holds.
        link->watch->Enter();
        if (driver) delete_fluid_audio_driver(driver);
        if (settings) delete_fluid_settings(settings);
        std::lock_guard lock(link->m);
        link->ended = true;
        link->watch->Ended();
        link->changed.notify_all();
    }

    // The window's thread: waits at most `ms` (less once the quit's deadline
    // is near) for `done`. `m` is only ever held for a few fields, never
    // across a call into the library, so taking it is no wait on the
    // library. A thread that has ended is let go, not joined: it may still
    // be on its way out of the library's thread-local teardown.
    template <class Done> bool WaitFor(int ms, Done done) {
        std::unique_lock lock(m);
        const bool ok =
            changed.wait_for(lock, std::chrono::milliseconds(AudioThreads::WaitBoundMs(ms)), done);
        if (ended && thread.joinable()) thread.detach();
        return ok;
    }
    // The window no longer waits for it: given up, to end on its own.
    void LetGo() {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(m);
            if (!ended) watch->GiveUp();
        }
        thread.detach();
        qCInfo(lcMidi) << "the music output has not closed yet; its thread is left to it";
    }
};

MidiPlayer::MidiPlayer(Output output)
    : shared_(std::make_shared<Shared>()), lock_(shared_->lock), output_(output) {
    shared_->player = this;
    RouteFluidLogs();
}

MidiPlayer::~MidiPlayer() {
    Close();
    std::lock_guard g(lock_);
    shared_->player = nullptr;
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
    {
        // A song that is not a reasonable MIDI file is left to the
        // synthesiser's own timing.
        QFile f(fileName_);
        if (f.open(QIODevice::ReadOnly) && f.size() <= 16 * 1024 * 1024)
            d->lengthMs = SongLengthMs(f.readAll());
    }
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

bool MidiPlayer::SynthFree(std::unique_lock<std::mutex>& held) {
    return shared_->rendered.wait_for(
        held, std::chrono::milliseconds(AudioThreads::WaitBoundMs(AudioThreads::WaitMs)),
        [this] { return shared_->rendering == 0; });
}

void MidiPlayer::Close() {
    CloseOutput();
    std::unique_ptr<Impl> old;
    bool free;
    {
        std::unique_lock g(lock_);
        // No output starts on it once it is out of d_; one already under way
        // is waited for briefly.
        old = std::move(d_);
        free = SynthFree(g);
    }
    if (!old || free) return;
    // Still rendered after the wait: the song is left to the output.
    qCInfo(lcMidi) << "the music output still renders the song; it is left to it";
    old->clock.reset();
    if (!g_parkedSongs) g_parkedSongs = new std::vector<void*>;
    g_parkedSongs->push_back(old.release());
}

int MidiPlayer::RenderForOutput(void* link, int len, int nfx, float* fx[], int nout, float* out[]) {
    auto* l = static_cast<Link*>(link);
    l->watch->Beat();
    Shared& shared = *l->shared;
    fluid_synth_t* synth;
    {
        std::lock_guard g(shared.lock);
        // The buffers come zeroed: without a song they stay silent.
        MidiPlayer* p = shared.player;
        if (!l->live || !p || !p->d_ || !p->d_->synth) return FLUID_OK;
        synth = p->d_->synth;
        ++shared.rendering;
    }
    int result;
    if (nfx == 0 && nout >= 2) {
        // The effects are mixed into the dry sound.
        float* mix[4] = {out[0], out[1], out[0], out[1]};
        result = fluid_synth_process(synth, len, 4, mix, nout, out);
    } else {
        result = fluid_synth_process(synth, len, nfx, fx, nout, out);
    }
    {
        std::lock_guard g(shared.lock);
        --shared.rendering;
    }
    shared.rendered.notify_all();
    return result;
}

void MidiPlayer::OpenOutput() {
    if (!d_ || link_ || d_->silent) return;
    // Too many outputs are stuck on their server: none now, another look
    // at the next tick.
    if (!AudioThreads::MayStart(AudioThreads::Kind::Music)) return;
    link_ = std::make_shared<Link>();
    link_->shared = shared_;
    link_->thread = std::thread(Link::Run, link_);
    link_->WaitFor(AudioThreads::WaitMs,
                   [l = link_.get()] { return l->state == Link::State::Open || l->ended; });
    SettleOutput();
}

void MidiPlayer::SettleOutput() {
    if (!link_) return;
    Link::State state;
    {
        std::lock_guard g(link_->m);
        state = link_->state;
    }
    if (state == Link::State::Opening) return; // still on its way: looked at again later
    if (state == Link::State::Open) {
        hadOutput_ = true;
        return;
    }
    link_->WaitFor(AudioThreads::WaitMs, [l = link_.get()] { return l->ended; });
    link_->LetGo();
    link_.reset();
    // Once an output has worked, a failed one means its server is away for
    // now: the next look tries again. Never one: the song plays silently.
    if (hadOutput_ || !d_) return;
    qCInfo(lcMidi) << "no audio output; the song plays silently";
    std::lock_guard g(lock_);
    d_->GoSilent();
    if (d_->playing && d_->Timed()) d_->playedAtMs = Clock::SteadyMs();
}

void MidiPlayer::CloseOutput() {
    if (!link_) return;
    std::shared_ptr<Link> link = std::move(link_);
    {
        std::lock_guard g(lock_);
        link->live = false;
    }
    {
        std::lock_guard g(link->m);
        // One that opened counts, also when nobody looked in time.
        hadOutput_ = hadOutput_ || link->state == Link::State::Open;
        link->wanted = false;
        link->changed.notify_all();
    }
    // A hanging server holds the closing: the thread is then left to it.
    link->WaitFor(AudioThreads::WaitMs, [l = link.get()] { return l->ended; });
    link->LetGo();
}

void MidiPlayer::ClockTick() {
    if (!d_) return;
    bool over;
    {
        std::lock_guard g(lock_);
        const qint64 ms = std::min<qint64>(d_->sinceRender.restart(), LongestCatchUpMs);
        // A silent song has no output rendering it.
        if (d_->silent && d_->playing && shared_->rendering == 0)
            d_->RenderFrames(int(ms * SampleRate / 1000));
        over = !d_->playing || d_->Ended();
    }
    if (over) {
        CloseOutput();
        d_->clock->stop();
        return;
    }
    // An output still opening is looked at again; one that failed, or is
    // stuck opening, or went silent while the song plays, is opened afresh.
    SettleOutput();
    if (link_ && link_->watch->Stuck()) {
        qCInfo(lcMidi) << "the audio output is stuck or went silent; it is opened again";
        CloseOutput();
    }
    if (!link_) OpenOutput();
}

void MidiPlayer::Play() {
    if (!d_) {
        error_ = NotOpen;
        return;
    }
    // The output first: without one the song is timed, not rendered.
    if (output_ == Output::Automatic) OpenOutput();
    {
        std::unique_lock g(lock_);
        if (d_->Timed()) {
            // A stop before the end pauses; after the end the song starts again.
            if (!d_->paused && d_->Ended()) d_->positionMs = 0;
            d_->paused = false;
            d_->playing = true;
            d_->playedAtMs = Clock::SteadyMs();
            error_ = NoError;
            return;
        }
        error_ = NoError;
        if (!d_->paused && d_->Ended()) {
            // A fresh player goes into the synth's list of timers, which an
            // output's rendering walks: made only between two renderings.
            // One that does not end in time leaves the song stopped; the
            // next Play tries again.
            if (!SynthFree(g)) return;
            if (!d_->NewPlayer()) error_ = NotMidiFile;
        }
        if (error_ == NoError) {
            d_->paused = false;
            if (fluid_player_play(d_->player) != FLUID_OK) error_ = SynthFailed;
        }
        d_->playing = error_ == NoError;
    }
    if (output_ != Output::Automatic) return;
    if (error_ != NoError) {
        CloseOutput();
        return;
    }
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
        if (d_->Timed()) d_->positionMs = d_->TimedPosition();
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
    if (!link_) return false;
    std::lock_guard g(link_->m);
    return link_->state == Link::State::Open;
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
