// The sound player's objects and how long each lives:
// - A worker lives on a thread of its own ("sound") from its first sound to
//   the application's end (a post routine stops it, with a bound); requests
//   reach it through its queue, so all the objects below are made, used and
//   deleted there, by the worker alone.
// - The samples go to the sound server through a connection of the worker's
//   own (PulseOutput), one stream a sound, which never waits on the server:
//   a server that hangs or dies holds no thread, and the next sound connects
//   afresh. (Qt's audio output waits for ever for a stream that does not
//   connect, and deleting one runs the event loop in its destructor.)
// - A worker whose thread stays inside a call all the same (the media
//   player's backend may wait for a server) is given up under the rule of
//   AudioThreads: its thread is told to quit and left behind with everything
//   it owns, never waited for and never touched again; once its call
//   returns it lets all of it go there and ends. The next sound goes to a
//   fresh worker on a fresh thread.
// - The sound's bytes are held (data_) until the next sound or Stop; the
//   connection reads them in place until it has handed them all over.
// - The media player, for what the output cannot take, is made at its first
//   sound and kept to the end; its source buffer goes with each new sound.
#include "platform/SoundPlayer.h"

#include "platform/AudioThreads.h"
#include "platform/PulseOutput.h"
#include "platform/SteadyClock.h"

#include <QAudioFormat>
#include <QAudioOutput>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QMutex>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcSound, "zorvak.platform.sound")

namespace SoundPlayer {
namespace {

uint32_t Le32(const char* p) {
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}

uint16_t Le16(const char* p) {
    return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8);
}

// The PCM layout of a WAV and where its samples lie.
struct PcmWav {
    QAudioFormat Format;
    qsizetype Offset = 0, Length = 0;
};

bool ReadPcmWav(const QByteArray& wav, PcmWav& out) {
    const char* d = wav.constData();
    const qsizetype n = wav.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= n) {
        const uint32_t len = Le32(d + pos + 4);
        const qsizetype body = pos + 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (len < 16 || body + 16 > n || Le16(d + body) != 1) return false;
            const int channels = Le16(d + body + 2);
            const int rate = int(Le32(d + body + 4));
            const int bits = Le16(d + body + 14);
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) return false;
            if (bits != 8 && bits != 16) return false;
            out.Format.setChannelCount(channels);
            out.Format.setSampleRate(rate);
            out.Format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (!haveFormat) return false;
            out.Offset = body;
            out.Length = std::min<qint64>(len, n - body);
            out.Length -= out.Length % out.Format.bytesPerFrame();
            return out.Length > 0;
        }
        pos = body + qsizetype(len) + (len & 1);
        if (pos < body) return false;
    }
    return false;
}

std::atomic<Route> g_lastRoute{Route::Nowhere};
std::atomic<bool> g_mediaPlayerMade{false};

struct Request {
    enum Kind { Play, Stop } kind = Play;
    QByteArray wav;
    uint64_t seq = 0;
};

// Owns the sound server connection and the media player on its own thread.
// Requests come through its queue from the user-interface thread; `started`
// tells a waiting caller that its sound is under way (or, going nowhere,
// already over); its watch and `waitingSince` tell it whether the thread
// is stuck.
class Worker : public QObject {
public:
    // How long the worker waits for the sound server to answer a fresh
    // connection: longer for the first, which the next sounds need, and
    // well under the time after which a thread counts as stuck
    // (AudioThreads::StuckMs).
    static constexpr int FirstConnectMs = 500;
    static constexpr int ConnectMs = 100;

    std::atomic<uint64_t> started{0};
    // Sounds up to this one are skipped: their caller stopped waiting.
    std::atomic<uint64_t> skipUpTo{0};
    // The thread's calls; and since when a request has waited for the
    // thread (Clock::SteadyMs), -1 for none: a request left waiting that long
    // means the thread is held in a call of the backend's own.
    std::shared_ptr<AudioThreads::Watch> watch = AudioThreads::NewWatch(AudioThreads::Kind::Sound);
    std::atomic<qint64> waitingSince{-1};

    bool Stuck() const {
        const qint64 waiting = waitingSince;
        return watch->Stuck() ||
               (waiting >= 0 && Clock::SteadyMs() - waiting > AudioThreads::StuckMs);
    }

    // Any thread.
    void Post(Request r) {
        {
            QMutexLocker lock(&queueMutex_);
            queue_.push_back(std::move(r));
            if (waitingSince.load() < 0) waitingSince = Clock::SteadyMs();
        }
        QMetaObject::invokeMethod(this, [this] { Run(); });
    }

private:
    // Every entry into the worker. One that comes in under another (the
    // media player may run the event loop inside its calls) is done once
    // the first is over.
    void Run() {
        if (watch->GivenUp() || closed_) return;
        if (inside_) {
            again_ = true;
            return;
        }
        inside_ = true;
        watch->Enter();
        do {
            again_ = false;
            Handle();
        } while (again_ && !watch->GivenUp() && !closed_);
        watch->Leave();
        inside_ = false;
    }

public:
    // On its thread, as the thread ends (at the program's end, or given up
    // and come back): everything goes, there.
    void Shutdown() {
        closed_ = true;
        Release();
        out_.reset();
        if (player_) {
            const std::lock_guard turn(AudioThreads::BackendTurn());
            delete player_;
            delete output_;
        }
        player_ = nullptr;
        output_ = nullptr;
    }

private:
    void Handle() {
        std::deque<Request> q;
        {
            QMutexLocker lock(&queueMutex_);
            q.swap(queue_);
            waitingSince = -1;
        }
        if (q.empty() || closed_) return;
        // Only the latest request counts: each sound replaces the one before
        // it, and a stop ends them all. The ones passed over are over.
        uint64_t last = 0;
        for (const Request& r : q)
            last = std::max(last, r.seq);
        const Request& r = q.back();
        if (r.kind == Request::Stop) {
            StopNow();
        } else if (r.seq <= skipUpTo) {
            Release();
        } else {
            PlayOn(r.wav, r.seq);
        }
        if (started < last) started = last;
    }

    void PlayOn(const QByteArray& wav, uint64_t seq) {
        Release();
        data_ = wav; // keeps the bytes alive while they play
        seq_ = seq;
        PcmWav pcm;
        Situation s;
        s.Pcm = ReadPcmWav(data_, pcm);
        if (!out_) out_ = std::make_unique<PulseOutput>();
        s.OutputListed = out_->Ready(connected_ ? ConnectMs : FirstConnectMs);
        // A server that answered before and does not now has gone away.
        s.OutputLost = connected_ && !s.OutputListed;
        connected_ = connected_ || s.OutputListed;
        s.FormatSupported = s.OutputListed && s.Pcm;
        // Only asked when it matters: it reads the device folder.
        s.PlaybackHardware = !s.OutputListed && !s.OutputLost && PlaybackHardwarePresent();
        Route route = ChooseRoute(s);
        if (route == Route::AudioOutput &&
            !out_->Play(data_.constData() + pcm.Offset, size_t(pcm.Length), pcm.Format.sampleRate(),
                        pcm.Format.channelCount(), pcm.Format.bytesPerSample() * 8)) {
            s.OutputFailed = true;
            s.OutputLost = true;
            route = ChooseRoute(s);
        }
        g_lastRoute = route;
        if (route == Route::MediaPlayer) {
            PlayOnMediaPlayer();
            return;
        }
        if (route == Route::Nowhere) data_.clear();
        started = seq_;
    }

    void StopNow() {
        if (out_) out_->Stop();
        if (player_) {
            const std::lock_guard turn(AudioThreads::BackendTurn());
            player_->stop();
        }
    }

    // Stops what plays and lets its bytes go; nothing may still read them.
    void Release() {
        StopNow();
        if (player_) {
            const std::lock_guard turn(AudioThreads::BackendTurn());
            player_->setSourceDevice(nullptr);
        }
        delete buffer_;
        buffer_ = nullptr;
        data_.clear();
    }

    // The media backend's player takes its turn there as the stream threads
    // do (AudioThreads::BackendTurn).
    void PlayOnMediaPlayer() {
        const std::lock_guard turn(AudioThreads::BackendTurn());
        Ensure();
        buffer_ = new QBuffer(&data_, this);
        buffer_->open(QIODevice::ReadOnly);
        player_->setSourceDevice(buffer_, QUrl(QStringLiteral("sound.wav")));
        player_->play();
    }

    void Ensure() {
        if (player_) return;
        g_mediaPlayerMade = true;
        player_ = new QMediaPlayer(this);
        output_ = new QAudioOutput(this);
        player_->setAudioOutput(output_);
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, this,
                         [this](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::BufferedMedia ||
                                 s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
                                 started = std::max(started.load(), seq_);
                         });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error, const QString& why) {
                             qCWarning(lcSound) << "sound failed:" << why;
                             started = std::max(started.load(), seq_);
                         });
    }

    QMutex queueMutex_;
    std::deque<Request> queue_;
    bool inside_ = false; // in an entry: one coming in under it waits
    bool again_ = false;  // one came in meanwhile
    std::unique_ptr<PulseOutput> out_;
    bool connected_ = false; // the sound server has answered once
    bool closed_ = false;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QBuffer* buffer_ = nullptr;
    QByteArray data_;
    uint64_t seq_ = 0;
};

// The sound thread: it runs the worker's queue, and as it ends the worker
// lets everything go there.
class SoundThread : public QThread {
public:
    Worker* worker = nullptr;

private:
    void run() override {
        exec();
        worker->Shutdown();
        worker->watch->Ended();
    }
};

// A worker and its thread. One given up is kept here, never deleted.
struct Engine {
    SoundThread* thread = nullptr;
    Worker* worker = nullptr;
    // A waiting sound that did not start in time; later waiting sounds do
    // not wait for this worker until it has come past it.
    uint64_t unanswered = 0;
};

QMutex g_hookMutex;
Hook g_hook;
Engine* g_engine = nullptr;
uint64_t g_seq = 0;
// Reachable to the end, so that nothing is freed under a stuck thread.
std::vector<Engine*>* g_leftBehind = nullptr;

void LeaveBehind(Engine* e) {
    e->worker->watch->GiveUp();
    e->thread->quit();
    if (!g_leftBehind) g_leftBehind = new std::vector<Engine*>;
    g_leftBehind->push_back(e);
    qCWarning(lcSound) << "the sound thread is stuck in the audio library; it is left behind";
}

// At the program's end, within what is left of the quit's one deadline.
void ShutdownEngine() {
    AudioThreads::BeginQuit();
    Engine* e = g_engine;
    g_engine = nullptr;
    if (!e) return;
    if (e->worker->Stuck()) {
        LeaveBehind(e);
        return;
    }
    // The worker lets everything go as its thread ends.
    e->thread->quit();
    if (!e->thread->wait(QDeadlineTimer(AudioThreads::QuitWaitLeftMs(0)))) {
        LeaveBehind(e);
        return;
    }
    delete e->worker;
    delete e->thread;
    delete e;
}

// The current worker; a stuck one is given up for a fresh one. Null where
// there is no application, or too many given-up threads are still stuck.
Engine* TheEngine() {
    if (!QCoreApplication::instance()) return nullptr;
    if (g_engine && g_engine->worker->Stuck()) {
        LeaveBehind(g_engine);
        g_engine = nullptr;
    }
    if (g_engine) return g_engine;
    if (!AudioThreads::MayStart(AudioThreads::Kind::Sound)) return nullptr;
    static bool routine = false;
    if (!routine) qAddPostRoutine(ShutdownEngine);
    routine = true;
    g_engine = new Engine;
    g_engine->thread = new SoundThread;
    g_engine->thread->setObjectName(QStringLiteral("sound"));
    g_engine->worker = new Worker;
    g_engine->thread->worker = g_engine->worker;
    g_engine->worker->moveToThread(g_engine->thread);
    g_engine->thread->start();
    return g_engine;
}

} // namespace

Route ChooseRoute(const Situation& s) {
    if (s.OutputListed && s.Pcm && s.FormatSupported && !s.OutputFailed) return Route::AudioOutput;
    // An output that worked and now fails, or whose server no longer
    // answers, has lost its sound server; the media player would meet the
    // same server, and may hang on it.
    if (s.OutputLost) return Route::Nowhere;
    // Where Qt lists no output the media player may still reach a device of
    // the system's own; where there is none, nothing could hear the sound and
    // the media player's libraries are not worth loading.
    if (s.OutputListed || s.PlaybackHardware) return Route::MediaPlayer;
    return Route::Nowhere;
}

bool PlaybackHardwarePresent() {
    // An ALSA playback device (pcmC<card>D<device>p) or an OSS one.
    const QDir snd(QStringLiteral("/dev/snd"));
    if (!snd.entryList({QStringLiteral("pcmC*D*p")}, QDir::System | QDir::Files).isEmpty())
        return true;
    return QFileInfo::exists(QStringLiteral("/dev/dsp"));
}

Route LastRoute() {
    return g_lastRoute;
}

bool MediaPlayerMade() {
    return g_mediaPlayerMade;
}

int ThreadsGivenUp() {
    using AudioThreads::Kind;
    return AudioThreads::LeftBehind(Kind::Sound) + AudioThreads::CameBack(Kind::Sound);
}

int WavDurationMs(const QByteArray& wav) {
    const char* d = wav.constData();
    const qsizetype n = wav.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return -1;
    uint32_t byteRate = 0;
    qsizetype pos = 12;
    while (pos + 8 <= n) {
        const uint32_t len = Le32(d + pos + 4);
        const qsizetype body = pos + 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (len < 16 || body + 16 > n) return -1;
            if ((uint8_t(d[body]) | uint8_t(d[body + 1]) << 8) != 1) return -1; // PCM only
            byteRate = Le32(d + body + 8);
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            const qint64 present = std::min<qint64>(len, n - body);
            return int(std::min<qint64>(present * 1000 / byteRate, INT32_MAX));
        }
        pos = body + qsizetype(len) + (len & 1);
        if (pos < body) return -1;
    }
    return -1;
}

void Play(const QByteArray& wav, bool wait) {
    {
        QMutexLocker lock(&g_hookMutex);
        if (g_hook) {
            Hook hook = g_hook;
            lock.unlock();
            hook(wav, wait);
            return;
        }
    }
    const int ms = WavDurationMs(wav);
    if (ms < 0) {
        qCWarning(lcSound) << "not a PCM WAV sound," << wav.size() << "bytes";
        return;
    }
    const ulong length = ulong(std::min(ms, MaxWaitMs));
    Engine* e = TheEngine();
    if (!e) {
        // Nothing can play it now; the game keeps its pace all the same.
        if (wait) QThread::msleep(length);
        return;
    }
    const uint64_t seq = ++g_seq;
    e->worker->Post({Request::Play, wav, seq});
    if (!wait) return;
    // Wait for the player to start (it prepares in a few ms), with a short
    // bound: a sound that does not start in time is skipped, and until the
    // player has come past it no later sound waits for it. Then the sound's
    // own length.
    if (e->worker->started >= e->unanswered) {
        QElapsedTimer t;
        t.start();
        while (e->worker->started.load() < seq && t.elapsed() < StartWaitMs)
            QThread::msleep(1);
        if (e->worker->started.load() < seq) {
            e->worker->skipUpTo = seq;
            e->unanswered = seq;
        }
    }
    QThread::msleep(length);
}

void Stop() {
    if (!g_engine || g_engine->worker->Stuck()) return;
    g_engine->worker->Post({Request::Stop, {}, 0});
}

void SetHook(Hook hook) {
    QMutexLocker lock(&g_hookMutex);
    g_hook = std::move(hook);
}

} // namespace SoundPlayer
