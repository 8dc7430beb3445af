#include "platform/StreamPlayer.h"

#include "platform/HttpClient.h"

#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QUrl>
#include <algorithm>

Q_LOGGING_CATEGORY(lcStream, "zorvak.platform.stream")

struct StreamPlayer::Impl {
    // One media player per stream: a new address gets a fresh pipeline, and
    // the old one goes with everything it was still fetching.
    std::unique_ptr<QMediaPlayer> player;
    std::unique_ptr<QAudioOutput> output;
};

StreamPlayer::StreamPlayer(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}

StreamPlayer::~StreamPlayer() {
    Free();
}

void StreamPlayer::Free() {
    if (d_->player) {
        d_->player->disconnect(this);
        d_->player->stop();
    }
    d_->player.reset();
    d_->output.reset();
    state_ = State::None;
    address_.clear();
}

bool StreamPlayer::CreateUrl(const std::string& address) {
    Free();
    address_ = address;
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::StrictMode);
    if (!IsHttpUrl(address) || !url.isValid()) {
        qCWarning(lcStream) << "not an http stream address:" << QString::fromLatin1(address);
        state_ = State::Failed;
        return false;
    }
    d_->player = std::make_unique<QMediaPlayer>();
    d_->output = std::make_unique<QAudioOutput>();
    d_->output->setVolume(volume_);
    d_->player->setAudioOutput(d_->output.get());
    connect(d_->player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus s) {
                switch (s) {
                case QMediaPlayer::LoadedMedia:
                case QMediaPlayer::BufferedMedia:
                    if (state_ == State::Loading) state_ = State::Ready;
                    break;
                case QMediaPlayer::EndOfMedia:
                    if (state_ != State::Failed) state_ = State::Ended;
                    break;
                case QMediaPlayer::InvalidMedia:
                    state_ = State::Failed;
                    break;
                default:
                    break;
                }
            });
    connect(d_->player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& why) {
                qCWarning(lcStream) << "stream failed:" << why;
                state_ = State::Failed;
            });
    state_ = State::Loading;
    d_->player->setSource(url);
    return true;
}

void StreamPlayer::Play() {
    if (!d_->player || state_ == State::Failed || state_ == State::Playing) return;
    // A stream whose preparation has finished and that then waited (the
    // music player prepares its first track at start-up) plays its first
    // buffer and stalls in this media backend, silent while it reports
    // playing (seen with a server that takes no range requests). Its first
    // start fetches it afresh, as a start during the preparation does, which
    // plays.
    if (state_ == State::Ready) {
        const QUrl url = d_->player->source();
        d_->player->setSource(QUrl());
        d_->player->setSource(url);
    }
    d_->player->play();
    state_ = State::Playing;
}

void StreamPlayer::Stop() {
    if (!d_->player || state_ != State::Playing) return;
    d_->player->pause();
    state_ = State::Stopped;
}

void StreamPlayer::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (d_->output) d_->output->setVolume(volume_);
}

int64_t StreamPlayer::Length() const {
    if (!d_->player || state_ == State::Failed) return -1;
    const qint64 ms = d_->player->duration();
    if (ms <= 0) return -1; // not known (yet)
    return ms * BytesPerSecond / 1000;
}

int64_t StreamPlayer::Position() const {
    if (!d_->player || state_ == State::Failed) return -1;
    if (state_ == State::Ended) return Length();
    const int64_t pos = d_->player->position() * BytesPerSecond / 1000;
    const int64_t len = Length();
    // The backend may report the last position a little short of the length
    // or past it; only the end itself gives the length.
    return len >= 0 && pos >= len ? len - 1 : pos;
}
