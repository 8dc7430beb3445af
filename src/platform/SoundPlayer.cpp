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
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstring>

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

// Owns the audio output and the media player on its own thread. Requests
// come queued from the user-interface thread; `started` tells a waiting
// caller that its sound is under way (or, going nowhere, already over).
class Worker : public QObject {
public:
    std::atomic<uint64_t> started{0};

    void PlayOn(const QByteArray& wav, uint64_t seq) {
        Release();
        data_ = wav; // keeps the bytes alive while they play
        seq_ = seq;
        PcmWav pcm;
        Situation s;
        s.Pcm = ReadPcmWav(data_, pcm);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        s.OutputListed = !device.isNull();
        s.FormatSupported = s.OutputListed && s.Pcm && device.isFormatSupported(pcm.Format);
        s.OutputFailed = sinkFailed_;
        // Only asked when it matters: it reads the device folder.
        s.PlaybackHardware = !s.OutputListed && PlaybackHardwarePresent();
        Route route = ChooseRoute(s);
        if (route == Route::AudioOutput && !PlayOnSink(device, pcm)) {
            s.OutputFailed = sinkFailed_ = true;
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
        if (sink_) sink_->stop();
        if (player_) player_->stop();
    }
    void Shutdown() {
        Release();
        delete player_;
        delete output_;
        player_ = nullptr;
        output_ = nullptr;
    }

private:
    // Stops what plays and lets its bytes go; nothing may still read them.
    void Release() {
        StopNow();
        if (player_) player_->setSourceDevice(nullptr);
        delete buffer_;
        buffer_ = nullptr;
        delete sink_;
        sink_ = nullptr;
        delete pcm_;
        pcm_ = nullptr;
        data_.clear();
    }

    bool PlayOnSink(const QAudioDevice& device, const PcmWav& pcm) {
        sink_ = new QAudioSink(device, pcm.Format, this);
        // Once the samples have all been handed over and the output's buffer
        // has had time to drain, the output is closed, so that an idle one
        // keeps no stream open on the sound server. Closing it at once would
        // cut off the buffered end of the sound.
        QObject::connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state != QAudio::IdleState || !sink_ || !pcm_ || !pcm_->atEnd()) return;
            const int drainMs =
                int(sink_->format().durationForBytes(int(sink_->bufferSize())) / 1000) + 100;
            QTimer::singleShot(drainMs, sink_, [s = sink_] { s->stop(); });
        });
        pcm_ = new QBuffer(this);
        pcm_->setData(QByteArray::fromRawData(data_.constData() + pcm.Offset, pcm.Length));
        pcm_->open(QIODevice::ReadOnly);
        sink_->start(pcm_);
        if (sink_->error() == QAudio::NoError) return true;
        qCInfo(lcSound) << "audio output unusable, sounds go through the media player";
        delete sink_;
        sink_ = nullptr;
        delete pcm_;
        pcm_ = nullptr;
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

    QAudioSink* sink_ = nullptr;
    QBuffer* pcm_ = nullptr;
    bool sinkFailed_ = false;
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
