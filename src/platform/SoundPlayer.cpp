// The sound player's objects and how long each lives:
// - The worker lives on the thread "sound" from the first sound to the
//   application's end (a post routine stops it); every request reaches it
//   queued, so all the objects below are made, used and deleted there.
// - One audio output (QAudioSink) for each device and sample format, with the
//   buffer it reads from, kept from one sound to the next: a new sound stops
//   the output (its stream on the sound server closes) and starts it again
//   on the new samples. An output is never deleted while its stream may still
//   hear from the server: the PulseAudio backend calls into the output from
//   its own thread, and deleting one just after stop() while its stream
//   drains crashes. A fifth format lets the least used output go: stopped
//   already, it is deleted (deleteLater) a few seconds later on this thread,
//   never under one of its own calls or signals; the rest go at the end,
//   after a short wait for the server's last answers.
// - The drain timer closes the output once a sound's samples have all been
//   handed over and its buffer has played out.
// - The sound's bytes are held (data_) until the next sound or Stop; the
//   output's buffer reads them in place and is emptied when it stops.
// - The media player, for what the output cannot take, is made at its first
//   sound and kept to the end; its source buffer goes with each new sound.
#include "platform/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstring>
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

// One audio output for a device and a sample format, with the buffer it
// reads the samples from. Both are kept from one sound to the next.
struct Output {
    QAudioSink* sink = nullptr;
    QBuffer* pcm = nullptr; // a child of the sink
    QByteArray deviceId;
    QAudioFormat format;
    uint64_t lastUse = 0;
};

// Owns the audio outputs and the media player on its own thread. Requests
// come queued from the user-interface thread; `started` tells a waiting
// caller that its sound is under way (or, going nowhere, already over).
class Worker : public QObject {
public:
    // Outputs kept for other formats; one past that lets the least used go.
    static constexpr size_t MaxOutputs = 4;
    // How long a stopped output is kept before it is deleted: the sound
    // server's answers about its closed stream have arrived by then.
    static constexpr int SettleMs = 2000;
    // The same at the program's end, where nothing else is waiting.
    static constexpr int ExitSettleMs = 300;
    // The output's buffer: the sound's delay, and its cover for a late
    // thread.
    static constexpr qint64 BufferUs = 200000;

    std::atomic<uint64_t> started{0};

    Worker() {
        drain_.setSingleShot(true);
        QObject::connect(&drain_, &QTimer::timeout, this, [this] {
            if (current_) StopOutput(*current_);
        });
    }

    void PlayOn(const QByteArray& wav, uint64_t seq) {
        if (closed_) return;
        Release();
        data_ = wav; // keeps the bytes alive while they play
        seq_ = seq;
        PcmWav pcm;
        Situation s;
        s.Pcm = ReadPcmWav(data_, pcm);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        s.OutputListed = !device.isNull();
        s.FormatSupported = s.OutputListed && s.Pcm && device.isFormatSupported(pcm.Format);
        // Only asked when it matters: it reads the device folder.
        s.PlaybackHardware = !s.OutputListed && PlaybackHardwarePresent();
        Route route = ChooseRoute(s);
        // An output that failed is tried again with the next sound: the
        // sound server may be back by then.
        if (route == Route::AudioOutput && !PlayOnSink(device, pcm)) {
            s.OutputFailed = true;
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
        if (current_) StopOutput(*current_);
        if (player_) player_->stop();
    }
    void Shutdown() {
        closed_ = true;
        Release();
        // A stream stopped a moment ago may still hear from the server.
        const qint64 left = ExitSettleMs - sinceStop_.elapsed();
        if (sinceStop_.isValid() && left > 0) QThread::msleep(ulong(left));
        outputs_.clear();
        // The kept outputs and those on their way out. A sink's destructor
        // runs the event loop, so any of them may go under another's.
        std::vector<QPointer<QAudioSink>> sinks;
        for (QAudioSink* sink : findChildren<QAudioSink*>(Qt::FindDirectChildrenOnly))
            sinks.emplace_back(sink);
        for (const QPointer<QAudioSink>& sink : sinks)
            delete sink.data();
        delete player_;
        delete output_;
        player_ = nullptr;
        output_ = nullptr;
    }

private:
    // Stops what plays and lets its bytes go; nothing may still read them.
    void Release() {
        StopNow();
        current_ = nullptr;
        if (player_) player_->setSourceDevice(nullptr);
        delete buffer_;
        buffer_ = nullptr;
        data_.clear();
    }

    // Stopping closes the output's stream on the sound server; the output
    // itself stays, ready for the next sound of its format.
    void StopOutput(Output& o) {
        drain_.stop();
        if (o.sink->state() != QAudio::StoppedState) {
            o.sink->stop();
            sinceStop_.start();
        }
        o.pcm->close();
        o.pcm->setData(QByteArray());
    }

    Output* OutputFor(const QAudioDevice& device, const QAudioFormat& format) {
        for (const auto& o : outputs_)
            if (o->deviceId == device.id() && o->format == format) return o.get();
        if (outputs_.size() >= MaxOutputs) {
            auto oldest = std::min_element(
                outputs_.begin(), outputs_.end(),
                [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
            // Stopped already; deleted on this thread's event loop once the
            // server is done with its stream, never under one of its calls.
            QAudioSink* old = (*oldest)->sink;
            QTimer::singleShot(SettleMs, old, [old] { old->deleteLater(); });
            outputs_.erase(oldest);
        }
        auto o = std::make_unique<Output>();
        o->sink = new QAudioSink(device, format, this);
        o->pcm = new QBuffer(o->sink);
        o->deviceId = device.id();
        o->format = format;
        QAudioSink* sink = o->sink;
        // Once the samples have all been handed over and the output's buffer
        // has had time to drain, the output is closed, so that an idle one
        // keeps no stream open on the sound server. Closing it at once would
        // cut off the buffered end of the sound.
        QObject::connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) {
            if (!current_ || current_->sink != sink || state != QAudio::IdleState) return;
            if (!current_->pcm->isOpen() || !current_->pcm->atEnd() || drain_.isActive()) return;
            drain_.start(int(sink->format().durationForBytes(int(sink->bufferSize())) / 1000) +
                         100);
        });
        outputs_.push_back(std::move(o));
        return outputs_.back().get();
    }

    bool PlayOnSink(const QAudioDevice& device, const PcmWav& pcm) {
        Output* o = OutputFor(device, pcm.Format);
        o->lastUse = seq_;
        o->pcm->setData(QByteArray::fromRawData(data_.constData() + pcm.Offset, pcm.Length));
        o->pcm->open(QIODevice::ReadOnly);
        current_ = o;
        // Asked for anew each time: the output would otherwise ask for what
        // the server gave its stream before, which can shrink from one
        // stream to the next until it holds less than the output hands over
        // at once, and nothing more is played.
        o->sink->setBufferSize(pcm.Format.bytesForDuration(BufferUs));
        o->sink->start(o->pcm);
        if (o->sink->error() == QAudio::NoError) {
            outputFailing_ = false;
            return true;
        }
        if (!outputFailing_)
            qCInfo(lcSound) << "audio output unusable, sounds go through the media player";
        outputFailing_ = true;
        StopOutput(*o);
        current_ = nullptr;
        return false;
    }

    void PlayOnMediaPlayer() {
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
                                 started = seq_;
                         });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error, const QString& why) {
                             qCWarning(lcSound) << "sound failed:" << why;
                             started = seq_;
                         });
    }

    std::vector<std::unique_ptr<Output>> outputs_;
    Output* current_ = nullptr; // the output of the latest sound, if it took one
    QTimer drain_{this};
    QElapsedTimer sinceStop_;
    bool outputFailing_ = false;
    bool closed_ = false;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    QBuffer* buffer_ = nullptr;
    QByteArray data_;
    uint64_t seq_ = 0;
};

struct Engine {
    QThread thread;
    Worker* worker = nullptr;
    uint64_t seq = 0;
};

QMutex g_hookMutex;
Hook g_hook;
Engine* g_engine = nullptr;

void ShutdownEngine() {
    if (!g_engine) return;
    QMetaObject::invokeMethod(
        g_engine->worker, [w = g_engine->worker] { w->Shutdown(); }, Qt::BlockingQueuedConnection);
    g_engine->thread.quit();
    g_engine->thread.wait();
    delete g_engine->worker;
    delete g_engine;
    g_engine = nullptr;
}

Engine* TheEngine() {
    if (g_engine) return g_engine;
    if (!QCoreApplication::instance()) return nullptr;
    g_engine = new Engine;
    g_engine->thread.setObjectName(QStringLiteral("sound"));
    g_engine->thread.start();
    g_engine->worker = new Worker;
    g_engine->worker->moveToThread(&g_engine->thread);
    qAddPostRoutine(ShutdownEngine);
    return g_engine;
}

} // namespace

Route ChooseRoute(const Situation& s) {
    if (s.OutputListed && s.Pcm && s.FormatSupported && !s.OutputFailed) return Route::AudioOutput;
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
    Engine* e = TheEngine();
    if (!e) return;
    const uint64_t seq = ++e->seq;
    QMetaObject::invokeMethod(e->worker, [w = e->worker, wav, seq] { w->PlayOn(wav, seq); });
    if (!wait) return;
    // Wait for the player to start (it prepares in a few tens of ms), then
    // for the sound's own length.
    QElapsedTimer t;
    t.start();
    while (e->worker->started.load() < seq && t.elapsed() < 1000)
        QThread::msleep(2);
    QThread::msleep(ulong(std::min(ms, MaxWaitMs)));
}

void Stop() {
    if (!g_engine) return;
    QMetaObject::invokeMethod(g_engine->worker, [w = g_engine->worker] { w->StopNow(); });
}

void SetHook(Hook hook) {
    QMutexLocker lock(&g_hookMutex);
    g_hook = std::move(hook);
}

} // namespace SoundPlayer
