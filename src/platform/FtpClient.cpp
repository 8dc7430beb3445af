#include "platform/FtpClient.h"

#include "platform/HttpClient.h"

#include <QLoggingCategory>
#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcFtp, "zorvak.platform.ftp")

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// The bytes being sent, handed to libcurl piece by piece.
struct Source {
    const std::string* bytes = nullptr;
    size_t sent = 0;
};

size_t ReadSource(char* buffer, size_t size, size_t count, void* user) {
    auto* s = static_cast<Source*>(user);
    const size_t n = std::min(size * count, s->bytes->size() - s->sent);
    std::copy_n(s->bytes->data() + s->sent, n, buffer);
    s->sent += n;
    return n;
}

// A host name, an IPv4 address or a bracketed IPv6 address; nothing that
// could carry a user, a port or a path of its own.
bool IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    return std::all_of(host.begin(), host.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
}

// A path of file names joined by "/": no empty name (but a leading "/"),
// no "." or "..", no control character, and a file name at the end.
bool IsFilePath(const std::string& path) {
    if (path.empty() || path.back() == '/') return false;
    size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return false;
        for (const char ch : name)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
        start = end + 1;
    }
    return true;
}

FtpFailure FailureOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return FtpFailure::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
        return FtpFailure::Connect;
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_ACCESS_DENIED:
        return FtpFailure::LogIn;
    case CURLE_OPERATION_TIMEDOUT:
        return FtpFailure::TimedOut;
    default:
        return FtpFailure::Transfer;
    }
}

} // namespace

FtpClient::FtpClient(std::string host, int port, std::string user, std::string password)
    : host_(std::move(host)), user_(std::move(user)), password_(std::move(password)), port_(port) {
    GlobalInit();
}

FtpClient::~FtpClient() {
    // The password does not outlive the client in its memory.
    std::fill(password_.begin(), password_.end(), '\0');
}

std::string FtpClient::StoreUrl(const std::string& host, int port, const std::string& remotePath) {
    if (!IsHostName(host) || port < 1 || port > 65535 || !IsFilePath(remotePath)) return {};
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "ftp://" + host + ":" + std::to_string(port) + "/";
    for (size_t i = 0; i < remotePath.size(); ++i) {
        const auto c = static_cast<unsigned char>(remotePath[i]);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                          (c == '/' && i > 0);
        if (keep) {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

FtpResult FtpClient::Store(const std::string& remotePath, const std::string& bytes,
                           const FtpOptions& o) {
    FtpResult result;
    const std::string url = StoreUrl(host_, port_, remotePath);
    if (url.empty()) {
        result.failure = FtpFailure::Refused;
        result.error = "no server or no file name to store";
        qCDebug(lcFtp) << "store refused:" << result.error.c_str();
        return result;
    }
    if (o.maxBytes > 0 && int64_t(bytes.size()) > o.maxBytes) {
        result.failure = FtpFailure::TooLarge;
        result.error = "the file is larger than the cap";
        return result;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.failure = FtpFailure::Refused;
        result.error = "no transfer could be made";
        return result;
    }
    CURL* c = easy.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Source source{&bytes, 0};
    // The upload is a click's request: the policy's interactive limits, which
    // the options may only shorten. libcurl counts the inactivity of FTP in
    // whole seconds; the total, kept in milliseconds, bounds it.
    const HttpTimeoutPolicy& policy = HttpPolicy();
    const auto shorter = [](long own, long p) { return own > 0 && own < p ? own : p; };
    // Inside an action, what is left of its budget bounds the upload too.
    const long left = HttpAction::LeftMs();
    if (left == 0) {
        result.failure = FtpFailure::TimedOut;
        result.error = "the action's time is up";
        return result;
    }
    const auto cut = [left](long ms) { return left > 0 && (ms <= 0 || ms > left) ? left : ms; };
    const long connectMs = cut(shorter(o.connectTimeoutMs, policy.connectMs));
    const long inactivityMs = shorter(o.inactivityTimeoutMs, policy.inactivityMs);
    const long totalMs = cut(shorter(o.totalTimeoutMs, policy.totalMs));
    const long inactivitySeconds = std::max(1L, (inactivityMs + 999) / 1000);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(c, CURLOPT_USE_SSL, o.tryTls ? long(CURLUSESSL_TRY) : long(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Passive: no FTPPORT; the remote name in one STOR, no CWD on the way.
    curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadSource);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs > 0 ? connectMs : 3000L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, totalMs > 0 ? totalMs : 0L);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, inactivitySeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, inactivitySeconds);
    const CURLcode code = curl_easy_perform(c);
    result.failure = FailureOf(code);
    result.ok = code == CURLE_OK && source.sent == bytes.size();
    if (code == CURLE_OK && !result.ok) result.failure = FtpFailure::Transfer;
    if (!result.ok) {
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        // libcurl's texts name the host and the path at most, never the password.
        qCDebug(lcFtp) << "store failed:" << result.error.c_str();
    }
    return result;
}
