#pragma once
// A PulseAudio server of the test's own with a null sink, and a recording of
// what comes out of that sink. The server's sockets, pid file and state lie
// in a fresh folder; it reads no configuration, never exits by itself and is
// stopped by its pid when the object goes. Test programs that ctest runs side
// by side each start their own.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

class PulseServer {
public:
    static constexpr const char* SinkName = "zorvak_test";

    // Starts the server and waits (bounded) for its socket.
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool Running() const { return pid_ > 0 && failure_.empty(); }
    // Why it did not start, with the server's log.
    const std::string& Failure() const { return failure_; }
    // For PULSE_SERVER: "unix:<folder>/pulse/native".
    std::string Address() const;
    // The output of a pactl command run against this server.
    std::string Pactl(const std::string& arguments) const;
    // Ends the server, as a crash or a restart of the desktop's would, and
    // starts it again at the same address.
    void Stop();
    void Start();
    // Kills it at once (SIGKILL), as a crash would, stopped or not.
    void Kill();
    // Freezes it (SIGSTOP) and lets it go on (SIGCONT): a server that hangs.
    void Freeze();
    void Thaw();

private:
    std::string folder_;
    std::string failure_;
    pid_t pid_ = -1;
};

// Records the null sink's monitor (parec) into a file, as 16-bit mono
// samples at Rate per second; the null sink gives silence where nothing
// plays, in real time.
class MonitorRecording {
public:
    static constexpr int Rate = 8000;

    explicit MonitorRecording(const PulseServer& server);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // True once the recorder runs and its first samples have come.
    bool Running() const { return pid_ > 0 && failure_.empty(); }
    const std::string& Failure() const { return failure_; }

    // The samples recorded so far.
    std::vector<int16_t> Samples() const;
    long Size() const;
    // The first sample at or after `from` that is sound; -1 when none came
    // within `boundMs`.
    long WaitForSound(long from, int boundMs) const;
    // Where a stretch of `quietMs` of silence starts at or after `from`; -1
    // when none came within `boundMs`.
    long WaitForSilence(long from, int quietMs, int boundMs) const;
    // How many ms of [from, to) are sound, counted in 10 ms steps.
    int SoundMs(long from, long to) const;

    static bool Loud(int16_t sample) { return sample > 1500 || sample < -1500; }

private:
    std::string file_;
    std::string failure_;
    pid_t pid_ = -1;
};
