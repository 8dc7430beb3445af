#pragma once
// This very test program started again as a process of its own, with extra
// environment variables: a role the child takes (read by a static
// initializer of the test file, before its tests are even set up) where a
// test needs a real second process. The child dies with the test.
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class SelfProcess {
public:
    // `env`: "NAME=value" entries added to this process's environment, from
    // which the variables that begin with `ownPrefix` (the child's role) are
    // left out, so that a child never inherits a role of its own parent.
    explicit SelfProcess(const std::vector<std::string>& env, const std::string& ownPrefix = {}) {
        std::vector<std::string> all = env;
        for (char** e = environ; *e; ++e)
            if (ownPrefix.empty() || std::strncmp(*e, ownPrefix.c_str(), ownPrefix.size()) != 0)
                all.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : all)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execve(self, argv, envp.data());
            _exit(127);
        }
    }
    ~SelfProcess() { Kill(); }
    SelfProcess(const SelfProcess&) = delete;
    SelfProcess& operator=(const SelfProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The ms until it has ended (-1: not within `boundMs`), and how.
    long WaitForEnd(int& status, int boundMs) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
            if (pid_ <= 0) return -1;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return ms;
            }
            if (ms >= boundMs) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Its exit code, waited for at most `boundMs` (-1: it did not end, or
    // ended by a signal).
    int ExitCode(int boundMs) {
        int status = 0;
        if (WaitForEnd(status, boundMs) < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
};
