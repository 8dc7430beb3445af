#pragma once
// Plays PCM samples on the PulseAudio server through a connection of its own,
// never waiting on the server: each call takes the connection's lock, asks,
// and returns; the server's answers arrive on the connection's own thread.
// A server that hangs or dies therefore holds nobody, and a connection that
// failed is made afresh at the next sound. (Qt's own PulseAudio output waits
// for ever for a stream that never connects, and its engine cannot recover
// once a thread is stuck so.)
//
// Used from one thread at a time.
#include <cstddef>
#include <memory>

class PulseOutput {
public:
    PulseOutput();
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Whether the server is there and answering; a connection that failed is
    // replaced by a fresh one, waited for at most `boundMs` on this thread.
    bool Ready(int boundMs);
    // Starts the samples (8-bit unsigned or 16-bit signed, little-endian),
    // replacing what plays. They are read in place until they have all been
    // handed over, Stop, or the next Play: the caller keeps them till then.
    bool Play(const char* data, size_t size, int rate, int channels, int bits);
    // Stops what plays; the stream on the server closes.
    void Stop();
    // A sound's stream is open on the server (it closes once played out).
    bool StreamOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
