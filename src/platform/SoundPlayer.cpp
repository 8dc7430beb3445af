#include "platform/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMutex>
#include <QThread>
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

// Owns the media player on its own thread. Requests come queued from the
// user-interface thread; `started_` tells a waiting caller that its sound is
// under way.
class Worker : public QObject {
public:
    std::atomic<uint64_t> started{0};

    void PlayOn(const QByteArray& wav, uint64_t seq) {
        StopNow();
        // Nothing may still read the old bytes when they are let go.
        if (player_) player_->setSourceDevice(nullptr);
        delete buffer_;
        buffer_ = nullptr;
        delete sink_;
        sink_ = nullptr;
        delete pcm_;
        pcm_ = nullptr;
        data_ = wav; // keeps the bytes alive while they play
        seq_ = seq;
        if (PlayOnSink()) {
            started = seq_;
            return;
        }
        Ensure();
        buffer_ = new QBuffer(&data_, this);
        buffer_->open(QIODevice::ReadOnly);
        player_->setSourceDevice(buffer_, QUrl(QStringLiteral("sound.wav")));
        player_->play();
    }
    void StopNow() {
        if (sink_) sink_->stop();
        if (player_) player_->stop();
    }
    void Shutdown() {
        delete sink_;
        delete pcm_;
        delete player_;
        delete output_;
        delete buffer_;
        sink_ = nullptr;
        pcm_ = nullptr;
        player_ = nullptr;
        output_ = nullptr;
        buffer_ = nullptr;
    }

private:
    // The audio output straight from the samples: a light path where there
    // is a device. Without one it fails at once, and from then on sounds
    // go through the media player, which plays into nowhere.
    bool PlayOnSink() {
        if (sinkUnusable_) return false;
        PcmWav pcm;
        if (!ReadPcmWav(data_, pcm)) return false;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            sinkUnusable_ = true;
            return false;
        }
        if (!device.isFormatSupported(pcm.Format)) return false;
        sink_ = new QAudioSink(device, pcm.Format, this);
        pcm_ = new QBuffer(this);
        pcm_->setData(QByteArray::fromRawData(data_.constData() + pcm.Offset, pcm.Length));
        pcm_->open(QIODevice::ReadOnly);
        sink_->start(pcm_);
        if (sink_->error() == QAudio::NoError) return true;
        qCInfo(lcSound) << "audio output unusable, sounds go through the media player";
        sinkUnusable_ = true;
        delete sink_;
        sink_ = nullptr;
        return false;
    }

    void Ensure() {
        if (player_) return;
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
    bool sinkUnusable_ = false;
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
