#include "platform/StreamPlayer.h"

#include "platform/AudioThreads.h"
#include "platform/HttpClient.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QMutex>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

Q_LOGGING_CATEGORY(lcStream, "zorvak.platform.stream")

namespace {

// The media players live on a thread of their own ("stream"), from their
// making to their deletion. The media backend waits up to a second in a stop
// or a deletion for a stream that never started (a stalled or dripping
// server); there it holds that thread, never the window's. Every call reaches
// a player queued, in order, so a player is deleted only after the calls made
// before; its reports come back to the StreamPlayer through queued signals.
// A thread that stays inside one call for long (the backend waiting on a
// sound server that hangs) is given up: left behind with its players, never
// waited for nor touched again; the next stream gets a fresh thread.
struct StreamThread {
    QThread thread;
    QObject* anchor = nullptr;         // lives on the thread; the players are its children
    std::atomic<qint64> busySince{-1}; // when the call it is in began (SteadyNow)
    std::atomic<bool> givenUp{false};
    std::atomic<bool> ended{false}; // its players have all gone, at the end
    bool closing = false;           // at the end: it takes no more calls
};

constexpr int GiveUpMs = 3000;
constexpr int ExitWaitMs = 1000;
constexpr int ExitThreadMs = 300;

qint64 SteadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QMutex g_streamMutex;
StreamThread* g_streams = nullptr;
// Every thread made, kept to the process's end: a stream freed late (a
// static's destructor) still finds its thread's marks.
std::vector<StreamThread*>* g_made = nullptr;

bool Stuck(const StreamThread& t) {
    const qint64 busy = t.busySince;
    return busy >= 0 && SteadyNow() - busy > GiveUpMs;
}

// Runs `f` on the thread, marked as a call that may be stuck.
template <class F> void OnThread(StreamThread* t, F f) {
    if (t->closing || t->givenUp) return;
    QMetaObject::invokeMethod(t->anchor, [t, f] {
        if (t->givenUp) return;
        t->busySince = SteadyNow();
        f();
        t->busySince = -1;
    });
}

void LeaveBehind(StreamThread* t) {
    // Never deleted: its thread may still be inside the backend.
    t->givenUp = true;
    t->thread.quit();
    AudioThreads::LeftOneBehind();
    qCWarning(lcStream) << "the stream thread is stuck in the media backend; it is left behind";
}

void EndStreamThread() {
    QMutexLocker lock(&g_streamMutex);
    StreamThread* t = g_streams;
    g_streams = nullptr;
    if (!t) return;
    if (Stuck(*t)) {
        LeaveBehind(t);
        return;
    }
    OnThread(t, [t] {
        delete t->anchor;
        t->ended = true;
    });
    t->closing = true;
    QElapsedTimer waited;
    waited.start();
    while (!t->ended && waited.elapsed() < ExitWaitMs)
        QThread::msleep(2);
    if (!t->ended) {
        LeaveBehind(t);
        return;
    }
    t->thread.quit();
    if (!t->thread.wait(QDeadlineTimer(ExitThreadMs))) LeaveBehind(t);
}

// The thread new streams go to.
StreamThread* Streams() {
    QMutexLocker lock(&g_streamMutex);
    if (g_streams && Stuck(*g_streams)) {
        LeaveBehind(g_streams);
        g_streams = nullptr;
    }
    if (g_streams) return g_streams;
    if (!QCoreApplication::instance()) return nullptr;
    static bool routine = false;
    if (!routine) qAddPostRoutine(EndStreamThread);
    routine = true;
    g_streams = new StreamThread;
    if (!g_made) g_made = new std::vector<StreamThread*>;
    g_made->push_back(g_streams);
    g_streams->thread.setObjectName(QStringLiteral("stream"));
    g_streams->anchor = new QObject;
    g_streams->anchor->moveToThread(&g_streams->thread);
    g_streams->thread.start();
    return g_streams;
}

} // namespace

// One stream's media player, touched only on the stream thread once made.
struct StreamPlayer::Impl {
    struct Stream {
        QMediaPlayer* player = nullptr; // a child of the anchor
        QAudioOutput* output = nullptr; // a child of the player
        // Cleared when the stream is freed: one freed before the thread came
        // to it is never made, so quick changes leave no queue of players.
        std::atomic<bool> wanted{true};
        StreamThread* home = nullptr; // the thread it lives on
    };
    std::shared_ptr<Stream> stream;
    uint64_t id = 0; // the current stream's number, unique in the run
    qint64 durationMs = 0;
    qint64 positionMs = 0;

    // Runs `f` on the stream thread with the current stream.
    template <class F> void Post(F f) {
        if (!stream || !stream->home) return;
        OnThread(stream->home, [s = stream, f] {
            if (s->player) f(*s);
        });
    }

    // What a media player reports, on the window's thread. The players of
    // streams that are current, by their number; a report of any other
    // stream, or of one whose StreamPlayer has gone, is let go.
    enum class Kind { Status, Error, Duration, Position };
    static std::unordered_map<uint64_t, StreamPlayer*>& Current() {
        static std::unordered_map<uint64_t, StreamPlayer*> current;
        return current;
    }
    static void Deliver(uint64_t id, Kind kind, qint64 value, const QString& why) {
        const auto it = Current().find(id);
        if (it == Current().end()) return;
        StreamPlayer& p = *it->second;
        switch (kind) {
        case Kind::Status:
            switch (QMediaPlayer::MediaStatus(value)) {
            case QMediaPlayer::LoadedMedia:
            case QMediaPlayer::BufferedMedia:
                if (p.state_ == State::Loading) p.state_ = State::Ready;
                break;
            case QMediaPlayer::EndOfMedia:
                if (p.state_ != State::Failed) p.state_ = State::Ended;
                break;
            case QMediaPlayer::InvalidMedia:
                p.state_ = State::Failed;
                break;
            default:
                break;
            }
            break;
        case Kind::Error:
            qCWarning(lcStream) << "stream failed:" << why;
            p.state_ = State::Failed;
            break;
        case Kind::Duration:
            p.d_->durationMs = value;
            break;
        case Kind::Position:
            p.d_->positionMs = value;
            break;
        }
    }
    // Called on the stream thread: the report goes to the window's thread.
    static void Report(uint64_t id, Kind kind, qint64 value, const QString& why = {}) {
        QMetaObject::invokeMethod(qApp, [=] { Deliver(id, kind, value, why); });
    }
};

StreamPlayer::StreamPlayer(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}

StreamPlayer::~StreamPlayer() {
    Free();
}

void StreamPlayer::Free() {
    if (d_->stream) {
        d_->stream->wanted = false;
        // Deleted where it lives: a deletion may wait for the backend.
        if (StreamThread* home = d_->stream->home)
            OnThread(home, [s = d_->stream] {
                delete s->player;
                s->player = nullptr;
                s->output = nullptr;
            });
    }
    d_->stream.reset();
    Impl::Current().erase(d_->id);
    d_->id = 0;
    d_->durationMs = d_->positionMs = 0;
    state_ = State::None;
    address_.clear();
}

bool StreamPlayer::CreateUrl(const std::string& address) {
    Free();
    address_ = address;
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
    StreamThread* home = Streams();
    if (!IsHttpUrl(address) || !url.isValid() || !home) {
        qCWarning(lcStream) << "not an http stream address:" << QString::fromLatin1(address);
        state_ = State::Failed;
        return false;
    }
    static uint64_t lastId = 0;
    const uint64_t id = ++lastId;
    d_->id = id;
    Impl::Current()[id] = this;
    d_->stream = std::make_shared<Impl::Stream>();
    d_->stream->home = home;
    state_ = State::Loading;
    using Kind = Impl::Kind;
    OnThread(home, [s = d_->stream, anchor = home->anchor, id, url, volume = volume_] {
        if (!s->wanted) return;
        s->player = new QMediaPlayer(anchor);
        s->output = new QAudioOutput(s->player);
        s->output->setVolume(volume);
        s->player->setAudioOutput(s->output);
        QMediaPlayer* p = s->player;
        connect(p, &QMediaPlayer::mediaStatusChanged, p, [id](QMediaPlayer::MediaStatus status) {
            Impl::Report(id, Kind::Status, qint64(status));
        });
        connect(p, &QMediaPlayer::errorOccurred, p, [id](QMediaPlayer::Error, const QString& why) {
            Impl::Report(id, Kind::Error, 0, why);
        });
        connect(p, &QMediaPlayer::durationChanged, p,
                [id](qint64 ms) { Impl::Report(id, Kind::Duration, ms); });
        connect(p, &QMediaPlayer::positionChanged, p,
                [id](qint64 ms) { Impl::Report(id, Kind::Position, ms); });
        p->setSource(url);
    });
    return true;
}

void StreamPlayer::Play() {
    if (!d_->stream || state_ == State::Failed || state_ == State::Playing) return;
    // A stream whose preparation has finished and that then waited (the
    // music player prepares its first track at start-up) plays its first
    // buffer and stalls in this media backend, silent while it reports
    // playing (seen with a server that takes no range requests). Its first
    // start fetches it afresh, as a start during the preparation does, which
    // plays.
    const bool afresh = state_ == State::Ready;
    d_->Post([afresh](Impl::Stream& s) {
        if (afresh) {
            const QUrl url = s.player->source();
            s.player->setSource(QUrl());
            s.player->setSource(url);
        }
        s.player->play();
    });
    state_ = State::Playing;
}

void StreamPlayer::Stop() {
    if (!d_->stream || state_ != State::Playing) return;
    d_->Post([](Impl::Stream& s) { s.player->pause(); });
    state_ = State::Stopped;
}

void StreamPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    d_->Post([v = volume_](Impl::Stream& s) { s.output->setVolume(v); });
}

int64_t StreamPlayer::Length() const {
    if (!d_->stream || state_ == State::Failed) return -1;
    if (d_->durationMs <= 0) return -1; // not known (yet)
    return d_->durationMs * BytesPerSecond / 1000;
}

int64_t StreamPlayer::Position() const {
    if (!d_->stream || state_ == State::Failed) return -1;
    if (state_ == State::Ended) return Length();
    const int64_t pos = d_->positionMs * BytesPerSecond / 1000;
    const int64_t len = Length();
    // The backend may report the last position a little short of the length
    // or past it; only the end itself gives the length.
    return len >= 0 && pos >= len ? len - 1 : pos;
}
