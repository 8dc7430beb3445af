#pragma once
// Storing one file on an FTP server over libcurl's blocking interface: no
// event loop runs during the transfer. Passive mode, binary transfer, the
// remote name sent as one path (no change of folder on the way), explicit
// TLS asked for first (the session goes on in plain FTP only when the
// server does not offer it). Every transfer has a connect time-out, an
// inactivity time-out, a total time-out and a size cap. The password is
// never part of an address and never logged.
#include <cstdint>
#include <string>

enum class FtpFailure {
    None,     // the file was stored
    Refused,  // no host, a remote name that is no file name, or no transfer could be made
    TooLarge, // the file is larger than the cap
    Connect,  // no connection to the server
    LogIn,    // the server refused the user or the password
    Transfer, // the server refused the file or the transfer broke
    TimedOut, // the connect, inactivity or total time-out passed
};

struct FtpResult {
    bool ok = false;
    FtpFailure failure = FtpFailure::None;
    std::string error; // libcurl's text, never holding the password
};

// The time-outs are the HTTP layer's policy (HttpPolicy(), interactive);
// a value here only shortens it, 0 takes the policy's.
struct FtpOptions {
    long connectTimeoutMs = 0;
    // The longest wait for a reply of the server or for the data to move.
    long inactivityTimeoutMs = 0;
    long totalTimeoutMs = 0;
    int64_t maxBytes = int64_t(2) << 20;
    // Ask for TLS (AUTH TLS) and go on in plain FTP when the server has none.
    bool tryTls = true;
};

class FtpClient {
public:
    FtpClient(std::string host, int port, std::string user, std::string password);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects, logs in, stores `bytes` unchanged as `remotePath` (relative
    // to the log-in folder, or absolute when it starts with "/"; an existing
    // file is replaced) and disconnects.
    FtpResult Store(const std::string& remotePath, const std::string& bytes,
                    const FtpOptions& options = {});

    // The address libcurl is given for a remote path: every byte but the
    // folder separators percent-encoded, and a leading "/" kept as an
    // absolute path ("%2F"). Empty when the host or the path cannot be one.
    static std::string StoreUrl(const std::string& host, int port, const std::string& remotePath);

private:
    std::string host_, user_, password_;
    int port_ = 21;
};
