#pragma once
// Makes the disk refuse new files, for the tests of what a failed save leaves
// behind. A folder's permissions bind root only while it does without
// CAP_DAC_OVERRIDE, which some containers do not let a process give up (the
// suite runs as root on CI); a file size limit binds every process, root
// too, as a disk without room does.
#include <QFile>
#include <QString>
#include <csignal>
#include <linux/capability.h>
#include <optional>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// Without CAP_DAC_OVERRIDE even root honours a folder's permissions. Only
// this thread loses the capability, and only until the object ends.
class WithoutDacOverride {
public:
    WithoutDacOverride() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutDacOverride() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    WithoutDacOverride(const WithoutDacOverride&) = delete;
    WithoutDacOverride& operator=(const WithoutDacOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

enum class Refusal {
    ReadOnlyFolder, // the folder may be read, not written
    FullDisk,       // a file may be made, but takes no byte
};

inline const char* RefusalName(Refusal r) {
    return r == Refusal::ReadOnlyFolder ? "a read-only folder" : "a full disk";
}

// While it lives, writing into `folder` fails the way `way` says.
class RefusedWrites {
public:
    RefusedWrites(Refusal way, const QString& folder) : way_(way), folder_(folder) {
        if (way_ == Refusal::ReadOnlyFolder) {
            open_ = QFile::permissions(folder_);
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
            limited_.emplace();
        } else {
            getrlimit(RLIMIT_FSIZE, &saved_);
            // Past the limit a write fails with EFBIG instead of ending the
            // process.
            previous_ = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = saved_;
            none.rlim_cur = 0;
            limitSet_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
        }
    }
    ~RefusedWrites() {
        if (way_ == Refusal::ReadOnlyFolder) {
            limited_.reset();
            QFile::setPermissions(folder_, open_);
        } else {
            if (limitSet_) setrlimit(RLIMIT_FSIZE, &saved_);
            std::signal(SIGXFSZ, previous_);
        }
    }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    // True when a new file in the folder cannot be written; the probe leaves
    // nothing behind.
    bool Holds() const {
        QFile probe(folder_ + QStringLiteral("/probe.tmp"));
        if (!probe.open(QIODevice::WriteOnly)) return true;
        const bool wrote = probe.write("probe", 5) == 5 && probe.flush();
        probe.close();
        probe.remove();
        return !wrote;
    }

private:
    Refusal way_;
    QString folder_;
    QFile::Permissions open_;
    std::optional<WithoutDacOverride> limited_;
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool limitSet_ = false;
};
