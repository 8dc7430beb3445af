#include "platform/StreamPlayer.h"

#include "platform/AudioThreads.h"
#include "platform/HttpClient.h"
#include "platform/SteadyClock.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

Q_LOGGING_CATEGORY(lcStream, "zorvak.platform.stream")

namespace {

using AudioThreads::Kind;

// The media players live on a thread of their own ("stream"), from their
// making to their deletion. The media backend waits up to a second in a stop
// or a deletion for a stream that never started (a stalled or dripping
// server); there it holds that thread, never the window's. Every call reaches
// a player queued, in order, so a player is deleted only after the calls made
// before; its reports come back to the StreamPlayer through queued signals.
// A thread stuck inside one call (the backend waiting on a sound server that
// hangs) is given up under the rule of AudioThreads: it takes no more calls,
// and once its call returns it deletes every player it made and ends; the
// next stream gets a fresh thread. Every stream thread holds the backend's
// turn (AudioThreads::BackendTurn) for each call, each event and that last
// deletion, so that an old thread's players never go while a fresh thread
// makes its own.
struct StreamThread : QThread {
    std::shared_ptr<AudioThreads::Watch> watch = AudioThreads::NewWatch(Kind::Stream);
    QObject* anchor = nullptr; // lives on the thread; the players are its children
    bool closing = false;      // at the end: it takes no more calls

    void run() override {
        AudioThreads::TakeTurnForEvents(watch);
        exec();
        // Given up or at the end: what it made goes with it, here, so that a
        // station given up while stuck falls silent once it is free again.
        {
            const auto turn = AudioThreads::TakeTurn();
            delete anchor;
            anchor = nullptr;
        }
        watch->Ended();
    }
};

QMutex g_streamMutex;
StreamThread* g_streams = nullptr;
// Every thread made, kept to the process's end: a stream freed late (a
// static's destructor) still finds its thread's marks.
std::vector<StreamThread*>* g_made = nullptr;

// Runs `f` on the thread, marked as a call that may be stuck.
template <class F> void OnThread(StreamThread* t, F f) {
    if (t->closing || t->watch->GivenUp()) return;
    QMetaObject::invokeMethod(t->anchor, [w = t->watch, f] {
        if (w->GivenUp()) return;
        // Waiting for the turn counts as part of the call: a thread behind
        // a stuck one is as stuck.
        w->Enter();
        {
            const auto turn = AudioThreads::TakeTurn();
            if (!w->GivenUp()) f();
        }
        w->Leave();
    });
}

void LeaveBehind(StreamThread* t) {
    // Never deleted: its thread may still be inside the backend.
    if (t->watch->GiveUp())
        qCWarning(lcStream) << "the stream thread is stuck in the media backend; it is left behind";
    t->quit();
}

// At the program's end, within what is left of the quit's one deadline.
void EndStreamThread() {
    AudioThreads::BeginQuit();
    QMutexLocker lock(&g_streamMutex);
    StreamThread* t = g_streams;
    g_streams = nullptr;
    if (!t) return;
    t->closing = true;
    if (t->watch->Stuck()) {
        LeaveBehind(t);
        return;
    }
    // The thread deletes its players as it ends.
    t->quit();
    if (!t->wait(QDeadlineTimer(AudioThreads::QuitWaitLeftMs(0)))) LeaveBehind(t);
}

// The thread new streams go to; null where there is none to be had.
StreamThread* Streams() {
    QMutexLocker lock(&g_streamMutex);
    if (g_streams && (g_streams->watch->Stuck() || g_streams->watch->GivenUp())) {
        LeaveBehind(g_streams);
        g_streams = nullptr;
    }
    if (g_streams) return g_streams;
    if (!QCoreApplication::instance() || !AudioThreads::MayStart(Kind::Stream)) return nullptr;
    static bool routine = false;
    if (!routine) qAddPostRoutine(EndStreamThread);
    routine = true;
    g_streams = new StreamThread;
    if (!g_made) g_made = new std::vector<StreamThread*>;
    g_made->push_back(g_streams);
    g_streams->setObjectName(QStringLiteral("stream"));
    g_streams->anchor = new QObject;
    g_streams->anchor->moveToThread(g_streams);
    g_streams->start();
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

    // Keeping a stream playing (the window's thread).
    bool keep = false;       // it is opened again when lost
    bool playWanted = false; // Play was asked, and no Stop or Free since
    bool badAddress = false; // never to be opened
    int retries = 0;         // openings since it last played on
    qint64 retryAt = -1;     // when (Clock::SteadyMs) the next opening is due
    qint64 heardAtMs = -1;   // the position at the last look
    std::unique_ptr<QTimer> keeper;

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
    // Called on the stream thread: the report goes to the window's thread;
    // a thread given up reports nothing.
    static void Report(const AudioThreads::Watch& from, uint64_t id, Kind kind, qint64 value,
                       const QString& why = {}) {
        if (from.GivenUp()) return;
        QMetaObject::invokeMethod(qApp, [=] { Deliver(id, kind, value, why); });
    }
};

StreamPlayer::StreamPlayer(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}

StreamPlayer::~StreamPlayer() {
    Free();
}

void StreamPlayer::Free() {
    FreeStream();
    d_->playWanted = false;
    d_->retries = 0;
    d_->retryAt = -1;
    if (d_->keeper) d_->keeper->stop();
}

void StreamPlayer::FreeStream() {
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
    return Open(address);
}

bool StreamPlayer::Open(const std::string& address) {
    address_ = address;
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
    d_->badAddress = !IsHttpUrl(address) || !url.isValid();
    if (d_->badAddress) {
        qCWarning(lcStream) << "not an http stream address:" << QString::fromLatin1(address);
        state_ = State::Failed;
        return false;
    }
    StreamThread* home = Streams();
    if (!home) {
        // Too many stream threads are stuck in the backend for now.
        qCWarning(lcStream) << "no stream thread to be had; the stream waits";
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
    OnThread(home,
             [s = d_->stream, anchor = home->anchor, w = home->watch, id, url, volume = volume_] {
                 if (!s->wanted) return;
                 s->player = new QMediaPlayer(anchor);
                 s->output = new QAudioOutput(s->player);
                 s->output->setVolume(volume);
                 s->player->setAudioOutput(s->output);
                 QMediaPlayer* p = s->player;
                 const AudioThreads::Watch* from = w.get(); // outlives its players
                 connect(p, &QMediaPlayer::mediaStatusChanged, p,
                         [from, id](QMediaPlayer::MediaStatus status) {
                             Impl::Report(*from, id, Kind::Status, qint64(status));
                         });
                 connect(p, &QMediaPlayer::errorOccurred, p,
                         [from, id](QMediaPlayer::Error, const QString& why) {
                             Impl::Report(*from, id, Kind::Error, 0, why);
                         });
                 connect(p, &QMediaPlayer::durationChanged, p,
                         [from, id](qint64 ms) { Impl::Report(*from, id, Kind::Duration, ms); });
                 connect(p, &QMediaPlayer::positionChanged, p,
                         [from, id](qint64 ms) { Impl::Report(*from, id, Kind::Position, ms); });
                 p->setSource(url);
             });
    return true;
}

void StreamPlayer::Play() {
    d_->playWanted = true;
    if (d_->keep) Keep();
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
    d_->playWanted = false;
    d_->retryAt = -1;
    if (d_->keeper) d_->keeper->stop();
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

bool StreamPlayer::ThreadStuck() const {
    if (!d_->stream || !d_->stream->home) return false;
    const AudioThreads::Watch& w = *d_->stream->home->watch;
    return w.GivenUp() || w.Stuck();
}

void StreamPlayer::SetKeepPlaying(bool keep) {
    d_->keep = keep;
    if (keep && d_->playWanted) Keep();
    if (!keep && d_->keeper) d_->keeper->stop();
}

void StreamPlayer::Keep() {
    if (!d_->keeper) {
        d_->keeper = std::make_unique<QTimer>();
        d_->keeper->setInterval(KeepLookMs);
        connect(d_->keeper.get(), &QTimer::timeout, this, [this] { LookAfter(); });
    }
    if (!d_->keeper->isActive()) d_->keeper->start();
}

void StreamPlayer::LookAfter() {
    if (!d_->keep || !d_->playWanted || d_->badAddress || address_.empty()) return;
    // A stream that plays on starts the waits afresh.
    if (state_ == State::Playing && d_->positionMs > d_->heardAtMs && d_->heardAtMs >= 0)
        d_->retries = 0;
    d_->heardAtMs = state_ == State::Playing ? d_->positionMs : -1;
    const bool lost = state_ == State::Failed || state_ == State::Ended || ThreadStuck();
    if (!lost) {
        d_->retryAt = -1;
        return;
    }
    const qint64 now = Clock::SteadyMs();
    if (d_->retryAt < 0) {
        const int wait = std::min(RetryMostMs, RetryFirstMs << std::min(d_->retries, 8));
        d_->retryAt = now + wait;
        qCInfo(lcStream) << "the stream was lost; it is opened again in" << wait << "ms";
        return;
    }
    if (now < d_->retryAt) return;
    d_->retryAt = -1;
    ++d_->retries;
    ++reopened_;
    const std::string address = address_;
    FreeStream();
    if (Open(address)) Play();
}
