#include "platform/HttpClient.h"

#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <mutex>

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

using Sink = std::function<bool(const char*, size_t)>;

size_t WriteToSink(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    auto* sink = static_cast<Sink*>(user);
    return (*sink)(data, n) ? n : 0; // 0 makes curl abort the transfer
}

// Sets what every request shares: time-outs, schemes, certificates.
void SetCommon(CURL* c, const std::string& url, const HttpOptions& o, char* errorBuffer,
               Sink* sink) {
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    if (o.http10) curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, o.userAgent.empty() ? "Zorvak" : o.userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteToSink);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, sink);
}

// Runs a prepared request; the body goes to `sink`.
HttpResponse Perform(CURL* c, char* errorBuffer) {
    HttpResponse r;
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    char* contentType = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    if (contentType) r.contentType = contentType;
    if (rc != CURLE_OK) {
        r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        return r;
    }
    r.ok = r.status >= 200 && r.status < 300;
    if (!r.ok) r.error = "HTTP status " + std::to_string(r.status);
    return r;
}

HttpResponse Refused(const std::string& url) {
    HttpResponse r;
    r.error = "not an http or https address: " + url.substr(0, 200);
    return r;
}

} // namespace

HttpResponse HttpClient::Request(const std::string& url, const HttpOptions& o,
                                 const std::string* postBody) {
    if (!IsHttpUrl(url)) return Refused(url);
    GlobalInit();
    Easy c(curl_easy_init());
    if (!c) {
        HttpResponse r;
        r.error = "curl_easy_init failed";
        return r;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    Sink sink = [&body](const char* d, size_t n) {
        body.append(d, n);
        return true;
    };
    SetCommon(c.get(), url, o, errorBuffer, &sink);
    if (cookies_) {
        curl_easy_setopt(c.get(), CURLOPT_COOKIEFILE, ""); // cookie engine on, no file
        curl_easy_setopt(c.get(), CURLOPT_SHARE, static_cast<CURLSH*>(cookies_));
    }
    curl_slist* list = nullptr;
    if (postBody) list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded");
    for (const auto& h : o.headers)
        list = curl_slist_append(list, h.c_str());
    std::unique_ptr<curl_slist, SlistDeleter> headers(list);
    if (list) curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, list);
    if (postBody) {
        curl_easy_setopt(c.get(), CURLOPT_POST, 1L);
        curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, postBody->data());
    }
    HttpResponse r = Perform(c.get(), errorBuffer);
    r.body = std::move(body);
    return r;
}

HttpClient::HttpClient(bool keepCookies) {
    GlobalInit();
    if (keepCookies) {
        CURLSH* share = curl_share_init();
        if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        cookies_ = share;
    }
}

HttpClient::~HttpClient() {
    if (cookies_) curl_share_cleanup(static_cast<CURLSH*>(cookies_));
}

HttpResponse HttpClient::PostBody(const std::string& url, const std::string& body,
                                  const HttpOptions& options) {
    return Request(url, options, &body);
}

HttpResponse HttpClient::Get(const std::string& url, const HttpOptions& options) {
    return Request(url, options, nullptr);
}

HttpResponse HttpClient::PostForm(const std::string& url,
                                  const std::vector<std::pair<std::string, std::string>>& fields,
                                  const HttpOptions& options) {
    const std::string body = EncodeFormBody(fields);
    return Request(url, options, &body);
}

bool HttpClient::DownloadToFile(const std::string& url, const QString& path,
                                const HttpOptions& options) {
    if (!IsHttpUrl(url)) return false;
    GlobalInit();
    Easy c(curl_easy_init());
    if (!c) return false;
    // QSaveFile writes beside the target and renames only on commit, so a
    // failed or partial download leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Sink sink = [&file](const char* d, size_t n) { return file.write(d, qint64(n)) == qint64(n); };
    SetCommon(c.get(), url, options, errorBuffer, &sink);
    const HttpResponse r = Perform(c.get(), errorBuffer);
    if (!r.ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool IsHttpUrl(const QString& url) {
    // Printable ASCII only: a blank, a control character or a raw 8-bit byte
    // is never part of an address we use.
    for (const QChar c : url)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E) return false;
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid()) return false;
    const QString scheme = u.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !u.host().isEmpty();
}

bool IsHttpUrl(const std::string& url) {
    return IsHttpUrl(QString::fromLatin1(url));
}

std::string EncodeFormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
    GlobalInit();
    auto escape = [](const std::string& s) {
        // The handle argument is ignored by libcurl; the escaping keeps only
        // the unreserved characters, so "&", "=", "+" and 8-bit bytes survive.
        char* e = curl_easy_escape(nullptr, s.data(), int(s.size()));
        std::string out = e ? e : "";
        curl_free(e);
        return out;
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += escape(name);
        body += '=';
        body += escape(value);
    }
    return body;
}
