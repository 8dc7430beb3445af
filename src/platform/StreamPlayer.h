#pragma once
// Plays one internet stream (an MP3 or WAV file served over http or https)
// through Qt Multimedia. It keeps the few calls the music player makes:
// open an address, play, stop, volume, length and position, free. Opening a
// new address frees the stream before it.
//
// Positions and lengths are counted in bytes of the decoded sound (16-bit
// stereo at 44100 Hz). A stream that failed to open, or was never opened,
// reports -1 for both, so the two compare equal; a stream whose length is
// not known yet reports a length of -1 and a position of 0 or more. Once the
// stream has played to its end its position equals its length.
//
// The player lives on the user-interface thread; its state, length and
// position follow the media backend's reports, which arrive through the
// event loop. The media backend itself works on a thread of its own, so
// that no call here waits for it: a stream that stalls or drips bytes
// holds that thread when it is freed, never the window. A thread stuck in
// the backend is given up under the rule of AudioThreads.
#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

class StreamPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { None, Loading, Ready, Playing, Stopped, Ended, Failed };

    explicit StreamPlayer(QObject* parent = nullptr);
    ~StreamPlayer() override;

    // Frees the current stream and prepares `address` (not started). Only
    // http and https addresses of printable ASCII are opened; any other
    // fails at once. Returns false when the stream failed at once.
    bool CreateUrl(const std::string& address);
    // Starts the stream, or resumes it where Stop left it.
    void Play();
    // Pauses; Play resumes.
    void Stop();
    // 0..1.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    int64_t Length() const;
    int64_t Position() const;
    // Frees the stream; the player then reports State::None.
    void Free();

    // A stream that should go on playing whatever befalls its output or its
    // server (the radio): once it has failed, ended, or its thread is stuck
    // while it should play, it is opened again at the same address and
    // volume and played, after a wait that doubles from RetryFirstMs up to
    // RetryMostMs for as long as it stays lost; a stream that plays on (its
    // position moves) starts the waits afresh. Stop and Free end it.
    void SetKeepPlaying(bool keep);
    static constexpr int RetryFirstMs = 250;
    static constexpr int RetryMostMs = 2000;
    // How many times it has been opened again.
    int Reopened() const { return reopened_; }
    // The stream's thread is stuck in the media backend, or was given up.
    bool ThreadStuck() const;

    State GetState() const { return state_; }
    const std::string& Address() const { return address_; }

    // Decoded bytes per second of the positions above.
    static constexpr int64_t BytesPerSecond = 44100 * 2 * 2;

private:
    static constexpr int KeepLookMs = 100;
    void FreeStream();
    bool Open(const std::string& address);
    void Keep();
    void LookAfter();

    struct Impl;
    std::unique_ptr<Impl> d_;
    State state_ = State::None;
    float volume_ = 1.0f;
    std::string address_;
    int reopened_ = 0;
};
