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
    // `env`: "NAME=value" entries added to this process's environment.
    explicit SelfProcess(const std::vector<std::string>& env) {
        std::vector<std::string> all = env;
        for (char** e = environ; *e; ++e)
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
