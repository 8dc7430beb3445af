/*
 * Runs a sound server and a recorder as child processes and turns the recorded file into sample
 * positions and durations. Both classes start their child through Spawn(), poll until it shows a
 * result (a socket, a first sample) and keep a failure as text instead of throwing. A recording
 * needs a server that already runs when it is constructed. The waiting methods read the growing
 * file anew in each round, so positions are sample indexes from the recording's start.
 */
#include "support/PulseServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts `argv` with the given environment, its output to `out` and its
// errors to `err`. Everything the child needs is made before the fork.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& out, const std::string& err) {
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Close-on-exec keeps these descriptors themselves out of the started program; the copies
    // dup2() makes lack the flag and survive as 0, 1 and 2. The error log is appended to, so a
    // restart through Start() keeps the earlier server's messages.
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (outFd < 0 || errFd < 0 || nullFd < 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Goes with the test program, should it crash.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(nullFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        execve(args[0], args.data(), envp.data());
        // Reached only when execve() fails. _exit() skips the exit handlers and buffered output
        // copied from the test program; the parent still gets a positive pid and learns of the
        // failure through Alive().
        _exit(127);
    }
    close(outFd);
    close(errFd);
    close(nullFd);
    return pid;
}

// The environment of this process with `extra` in front of it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env = extra;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // Names are compared up to and including the '=': an extra "HOME=/x" replaces "HOME=/root"
        // but keeps "HOMEPAGE=y".
        bool replaced = false;
        for (const std::string& x : extra)
            if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    return env;
}

std::string Which(const char* program) {
    for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        const std::string path = std::string(dir) + "/" + program;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// Ends a child: politely, then for sure.
void End(pid_t pid) {
    // kill() with -1 would signal every process this one may signal, and with 0 its own process
    // group, so an unset pid has to stop here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    kill(pid, SIGCONT); // a frozen one hears it too
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// waitpid() gives 0 while the child runs or is stopped. Once it has ended, this call also reaps it
// and the pid is used up, which is why Start() then sets pid_ to -1.
bool Alive(pid_t pid) {
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

} // namespace

PulseServer::PulseServer() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorvak-pulse.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        failure_ = "no folder for the sound server: " + std::string(std::strerror(errno));
        return;
    }
    folder_ = pattern;
    Start();
}

// Overwrites pid_, so an earlier server has to be ended by Stop() or Kill() first.
void PulseServer::Start() {
    failure_.clear();
    const std::string pulseaudio = Which("pulseaudio");
    if (pulseaudio.empty()) {
        failure_ = "pulseaudio is not installed (scripts/setup installs it)";
        return;
    }
    const std::string log = folder_ + "/log";
    const std::string socket = folder_ + "/pulse/native";
    // The loop below takes the socket's existence as the sign that the server is up; a leftover
    // file would end the wait at once.
    unlink(socket.c_str()); // one left by a server before
    pid_ =
        Spawn({pulseaudio, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
               "--disallow-exit", "--load=module-null-sink sink_name=" + std::string(SinkName),
               "--load=module-native-protocol-unix", "--log-target=stderr"},
              Environment({"XDG_RUNTIME_DIR=" + folder_, "PULSE_RUNTIME_PATH=" + folder_ + "/pulse",
                           "PULSE_STATE_PATH=" + folder_ + "/state", "HOME=" + folder_}),
              "/dev/null", log);
    if (pid_ <= 0) {
        failure_ = "pulseaudio could not be started";
        return;
    }
    const auto until = Clock::now() + std::chrono::seconds(20);
    struct stat st {};
    while (stat(socket.c_str(), &st) != 0) {
        if (!Alive(pid_)) {
            pid_ = -1;
            failure_ = "pulseaudio ended at its start:\n" + ReadText(log);
            return;
        }
        if (Clock::now() > until) {
            failure_ = "pulseaudio made no socket in 20 s:\n" + ReadText(log);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The socket does not show that the sink was loaded, so the server itself is asked.
    if (Pactl("list short sinks").find(SinkName) == std::string::npos)
        failure_ = "the sound server has no null sink:\n" + ReadText(log);
}

void PulseServer::Stop() {
    End(pid_);
    pid_ = -1;
}

void PulseServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void PulseServer::Freeze() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void PulseServer::Thaw() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

PulseServer::~PulseServer() {
    End(pid_);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string PulseServer::Address() const {
    return "unix:" + folder_ + "/pulse/native";
}

std::string PulseServer::Pactl(const std::string& arguments) const {
    // `arguments` reaches the shell as written, so it may hold several words. Error messages are
    // merged into the output, and a failed popen() gives an empty string.
    const std::string command = "PULSE_SERVER='" + Address() + "' pactl " + arguments + " 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

MonitorRecording::MonitorRecording(const PulseServer& server) {
    if (!server.Running()) {
        failure_ = "no sound server";
        return;
    }
    char pattern[] = "/tmp/zorvak-monitor.XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) {
        failure_ = "no file for the recording";
        return;
    }
    close(fd);
    file_ = pattern;
    const std::string parec = Which("parec");
    if (parec.empty()) {
        failure_ = "parec is not installed (scripts/setup installs pulseaudio-utils)";
        return;
    }
    pid_ = Spawn({parec, "-d", std::string(PulseServer::SinkName) + ".monitor", "--raw",
                  "--format=s16le", "--channels=1", "--rate=" + std::to_string(Rate),
                  "--latency-msec=10"},
                 Environment({"PULSE_SERVER=" + server.Address()}), file_, file_ + ".log");
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (Size() == 0) {
        if (!Alive(pid_) || Clock::now() > until) {
            failure_ = "parec recorded nothing:\n" + ReadText(file_ + ".log");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

MonitorRecording::~MonitorRecording() {
    End(pid_);
    if (!file_.empty()) {
        std::remove(file_.c_str());
        std::remove((file_ + ".log").c_str());
    }
}

// Two bytes make one sample, and a half-written last one is left out: 161 bytes count as 80
// samples. A missing file counts as 0.
long MonitorRecording::Size() const {
    struct stat st {};
    if (file_.empty() || stat(file_.c_str(), &st) != 0) return 0;
    return long(st.st_size / 2);
}

std::vector<int16_t> MonitorRecording::Samples() const {
    std::vector<int16_t> samples;
    std::ifstream in(file_, std::ios::binary);
    const long n = Size();
    samples.resize(size_t(n));
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(n * 2));
    // Cut to what was really read, so that a short read leaves no zeros at the end that would pass
    // for silence.
    samples.resize(size_t(in.gcount() / 2));
    return samples;
}

// The recording is scanned before the clock is checked, so sound already there is found even with
// a bound of 0.
long MonitorRecording::WaitForSound(long from, int boundMs) const {
    const auto until = Clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        const std::vector<int16_t> s = Samples();
        for (long i = std::max(from, 0L); i < long(s.size()); ++i)
            if (Loud(s[size_t(i)])) return i;
        if (Clock::now() > until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

long MonitorRecording::WaitForSilence(long from, int quietMs, int boundMs) const {
    // At 8000 samples a second, 50 ms need 400 quiet samples. `start` moves past each loud one: if
    // the last loud sample is 99, `start` is 100, and 100 is returned when the scan reaches index
    // 499.
    const long need = long(quietMs) * Rate / 1000;
    const auto until = Clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        const std::vector<int16_t> s = Samples();
        long start = std::max(from, 0L);
        for (long i = start; i < long(s.size()); ++i) {
            if (Loud(s[size_t(i)]))
                start = i + 1;
            else if (i + 1 - start >= need)
                return start;
        }
        if (Clock::now() > until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int MonitorRecording::SoundMs(long from, long to) const {
    const std::vector<int16_t> s = Samples();
    // A step is 80 samples, and one loud sample makes its whole 10 ms count. A rest shorter than a
    // step is left out: [0, 200) is judged as 0-79 and 80-159, so it gives at most 20.
    const long step = Rate / 100;
    int ms = 0;
    for (long i = std::max(from, 0L); i + step <= std::min(to, long(s.size())); i += step) {
        bool loud = false;
        for (long j = i; j < i + step && !loud; ++j)
            loud = Loud(s[size_t(j)]);
        if (loud) ms += 10;
    }
    return ms;
}
