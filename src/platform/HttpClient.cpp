#include "platform/HttpClient.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Folders.h"
#include "platform/TransferRate.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// What one transfer keeps while it runs: where the body goes, how much came,
// and when a byte last moved.
struct Transfer {
    CURL* easy = nullptr;
    Sink sink;
    int64_t limit = HttpReplyLimitBytes;
    int64_t received = 0;
    bool tooLarge = false;
    long connectTimeoutMs = 0;
    long readTimeoutMs = 0;
    // Downloads only: at least minBytes in every rateWindowMs once connected.
    int64_t minBytes = 0;
    long rateWindowMs = 0;
    MinimumRate rate;
    bool tooSlow = false;
    HttpProgress progress;
    long progressAfterMs = 0, progressEveryMs = 0;
    Clock::time_point lastProgress;
    Clock::time_point started = Clock::now();
    bool connected = false;
    Clock::time_point lastActivity = started;
    curl_off_t down = 0, up = 0;
    bool stalled = false;
};

// A request's own limit counts only when it is shorter than the policy's.
long Shorter(long own, long policy) {
    if (own <= 0) return policy;
    return policy > 0 ? std::min(own, policy) : own;
}

void Report(Transfer* t, Clock::time_point now, curl_off_t downNow, curl_off_t downTotal) {
    if (!t->progress || now - t->started < std::chrono::milliseconds(t->progressAfterMs) ||
        now - t->lastProgress < std::chrono::milliseconds(t->progressEveryMs))
        return;
    t->lastProgress = now;
    try {
        t->progress(int64_t(downNow), downTotal > 0 ? int64_t(downTotal) : -1);
    } catch (...) {
        // A display that fails must not break the transfer under libcurl.
    }
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    auto* t = static_cast<Transfer*>(user);
    t->lastActivity = Clock::now();
    if (t->received + int64_t(n) > t->limit) {
        t->tooLarge = true;
        return 0; // 0 makes curl abort the transfer
    }
    t->received += int64_t(n);
    return t->sink(data, n) ? n : 0;
}

size_t ReadHeader(char*, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->lastActivity = Clock::now();
    return size * count;
}

// The read time-out: called at every turn of the transfer loop (Run), also
// while nothing moves. Waiting for the connection is the connect time-out's
// part, so the clock starts once connected.
int OnProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t, curl_off_t upNow) {
    auto* t = static_cast<Transfer*>(user);
    const auto now = Clock::now();
    if (!t->connected) {
        curl_off_t connectUs = 0;
        curl_easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connectUs);
        if (connectUs > 0 || now - t->started >= std::chrono::milliseconds(t->connectTimeoutMs)) {
            t->connected = true;
            t->lastActivity = now;
            t->rate.Start(now);
        }
        return 0;
    }
    Report(t, now, downNow, downTotal);
    if (!t->rate.Holds(now, int64_t(downNow + upNow))) {
        t->tooSlow = true;
        return 1;
    }
    if (downNow != t->down || upNow != t->up) {
        t->down = downNow;
        t->up = upNow;
        t->lastActivity = now;
        return 0;
    }
    if (t->readTimeoutMs > 0 &&
        now - t->lastActivity > std::chrono::milliseconds(t->readTimeoutMs)) {
        t->stalled = true;
        return 1; // aborts the transfer
    }
    return 0;
}

// Sets what every request shares: time-outs, size cap, schemes, certificates.
void SetCommon(CURL* c, const std::string& url, const HttpOptions& o, char* errorBuffer,
               Transfer* t) {
    const HttpTimeoutPolicy& p = HttpPolicy();
    t->easy = c;
    long totalMs = 0;
    if (o.kind == HttpKind::Download) {
        t->connectTimeoutMs = Shorter(o.connectTimeoutMs, p.downloadConnectMs);
        t->readTimeoutMs = o.readTimeoutMs;
        totalMs = o.totalTimeoutMs;
        t->rateWindowMs = std::max(1L, p.downloadRateWindowMs);
        t->minBytes = p.downloadMinBytesPerSecond * t->rateWindowMs / 1000;
        t->rate = MinimumRate(t->minBytes, std::chrono::milliseconds(t->rateWindowMs));
        t->progress = o.progress;
        t->progressAfterMs = p.progressAfterMs;
        t->progressEveryMs = p.progressEveryMs;
    } else {
        t->connectTimeoutMs = Shorter(o.connectTimeoutMs, p.connectMs);
        t->readTimeoutMs = Shorter(o.readTimeoutMs, p.inactivityMs);
        totalMs = Shorter(o.totalTimeoutMs, p.totalMs);
    }
    if (t->connectTimeoutMs <= 0) t->connectTimeoutMs = 3000;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, t->connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, totalMs > 0 ? totalMs : 0L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, t);
    // A reply that announces more than the cap fails before its body.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->limit));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, o.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    if (o.http10) curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, o.userAgent.empty() ? "Zorvak" : o.userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, t);
}

struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// curl_easy_perform, but turning at least every few milliseconds so that
// the read time-out and the rate are kept to within that, not to within a
// second, and progress is reported while nothing arrives.
CURLcode Run(CURL* c) {
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running && curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi.get(), &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == c) result = m->data.result;
    curl_multi_remove_handle(multi.get(), c);
    return result;
}

// Runs a prepared request; the body goes to the transfer's sink.
HttpResponse Perform(CURL* c, char* errorBuffer, const Transfer& t) {
    HttpResponse r;
    const CURLcode rc = Run(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    char* contentType = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    if (contentType) r.contentType = contentType;
    if (rc != CURLE_OK) {
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            r.failure = HttpFailure::TooLarge;
            r.error = "reply larger than " + std::to_string(t.limit) + " bytes";
        } else if (t.tooSlow) {
            r.failure = HttpFailure::Stalled;
            r.error = "less than " + std::to_string(t.minBytes) + " bytes in " +
                      std::to_string(t.rateWindowMs) + " ms";
        } else if (t.stalled) {
            r.failure = HttpFailure::Stalled;
            r.error = "no data for " + std::to_string(t.readTimeoutMs) + " ms";
        } else {
            r.failure =
                rc == CURLE_OPERATION_TIMEDOUT ? HttpFailure::TimedOut : HttpFailure::Transport;
            r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        }
        return r;
    }
    r.ok = r.status >= 200 && r.status < 300;
    if (!r.ok) {
        r.failure = HttpFailure::Status;
        r.error = "HTTP status " + std::to_string(r.status);
    }
    return r;
}

HttpResponse Failed(HttpFailure failure, std::string error) {
    HttpResponse r;
    r.failure = failure;
    r.error = std::move(error);
    return r;
}

HttpResponse Refused(const std::string& url) {
    return Failed(HttpFailure::Refused, "not an http or https address: " + url.substr(0, 200));
}

int64_t LimitOf(const HttpOptions& o, int64_t byDefault) {
    return o.maxBytes > 0 ? o.maxBytes : byDefault;
}

// ---- Actions ----

struct ActionState {
    int level = 0;  // the event-loop level it was opened at
    int joined = 0; // scopes nested in it at that level
    Clock::time_point opened;
    std::vector<std::string> timedOutSites;
};
thread_local std::vector<ActionState> t_actions;

// Requests made in an event loop that an action runs (a modal window's own
// handlers) without a scope of their own: one action per stretch.
struct LoopAction {
    int level = -1;
    uint64_t stretch = 0;
    std::vector<std::string> timedOutSites;
};
LoopAction g_loopAction;

// Where the window's thread last started to work after its event loop had
// waited for events: the start of the stretch it is in.
struct LoopState {
    bool waited = false;
    Clock::time_point busySince{};
    uint64_t stretch = 0;
};
LoopState g_loop;
long g_longestMs = 0;

class LoopWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent*) override {
        if (g_loop.waited) {
            g_loop.waited = false;
            g_loop.busySince = Clock::now();
            ++g_loop.stretch;
        }
        return false;
    }
};
QPointer<LoopWatch> g_watch;

// The main thread's event loop is watched from the first action on.
void WatchLoop() {
    QCoreApplication* app = QCoreApplication::instance();
    if (g_watch || !app || QThread::currentThread() != app->thread()) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread());
    if (!dispatcher) return;
    g_watch = new LoopWatch(app);
    app->installEventFilter(g_watch);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, g_watch,
                     [] { g_loop.waited = true; });
}

int LoopLevel() {
    return QThread::currentThread()->loopLevel();
}

bool OnWatchedThread() {
    return g_watch && QThread::currentThread() == g_watch->thread();
}

struct CurrentAction {
    Clock::time_point start;
    std::vector<std::string>* timedOutSites;
};

std::optional<CurrentAction> Current() {
    if (t_actions.empty()) return std::nullopt;
    ActionState& a = t_actions.back();
    const Clock::time_point busySince = OnWatchedThread() ? g_loop.busySince : Clock::time_point{};
    const Clock::time_point start = std::max(a.opened, busySince);
    const int level = LoopLevel();
    if (level <= a.level) return CurrentAction{start, &a.timedOutSites};
    const uint64_t stretch = OnWatchedThread() ? g_loop.stretch : 0;
    if (g_loopAction.level != level || g_loopAction.stretch != stretch)
        g_loopAction = LoopAction{level, stretch, {}};
    return CurrentAction{start, &g_loopAction.timedOutSites};
}

long ElapsedMs(Clock::time_point since) {
    return long(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

long LeftOf(const CurrentAction& a) {
    return HttpPolicy().actionMs - ElapsedMs(a.start);
}

// Scheme, host and port: what a time-out says about a site.
std::string SiteOf(const std::string& url) {
    const QUrl u(QString::fromStdString(url));
    const QString scheme = u.scheme().toLower();
    const int port = u.port(scheme == QLatin1String("https") ? 443 : 80);
    return (scheme + QLatin1String("://") + u.host().toLower() + QLatin1Char(':') +
            QString::number(port))
        .toStdString();
}

// A limit cut to what is left: 0 (the policy's) becomes what is left.
long CutTo(long own, long left) {
    return own > 0 ? std::min(own, left) : left;
}

// Opens a request of the current action: fails it at once when the action's
// time is up or its site has timed out in it already, otherwise cuts its
// limits to what is left.
std::optional<HttpResponse> Admit(const std::optional<CurrentAction>& action,
                                  const std::string& site, HttpOptions& o) {
    if (!action) return std::nullopt;
    const auto& sites = *action->timedOutSites;
    if (!HttpSettling::Active() && std::find(sites.begin(), sites.end(), site) != sites.end())
        return Failed(HttpFailure::TimedOut, site + " timed out earlier in this action");
    const long left = LeftOf(*action);
    if (left <= 0) return Failed(HttpFailure::TimedOut, "the action's time is up");
    o.connectTimeoutMs = CutTo(o.connectTimeoutMs, left);
    o.readTimeoutMs = CutTo(o.readTimeoutMs, left);
    // A download that shows its progress (a file the player asked for) keeps
    // going while it moves; its connection and its silence are what the
    // budget bounds.
    if (o.kind == HttpKind::Interactive || !o.progress)
        o.totalTimeoutMs = CutTo(o.totalTimeoutMs, left);
    return std::nullopt;
}

void Close(const std::optional<CurrentAction>& action, const std::string& site,
           const HttpResponse& r) {
    if (!action) return;
    if (r.failure == HttpFailure::TimedOut || r.failure == HttpFailure::Stalled)
        action->timedOutSites->push_back(site);
    g_longestMs = std::max(g_longestMs, ElapsedMs(action->start));
}

// Runs one request or download within the current action: admitted (or
// failed at once), its limits cut to what is left, and its outcome booked.
template <typename Run> HttpResponse WithinAction(const std::string& url, HttpOptions o, Run run) {
    const std::optional<CurrentAction> action = Current();
    const std::string site = action ? SiteOf(url) : std::string();
    if (auto refused = Admit(action, site, o)) return *refused;
    HttpResponse r = run(o);
    Close(action, site, r);
    return r;
}

} // namespace

HttpAction::HttpAction() {
    WatchLoop();
    const int level = LoopLevel();
    if (!t_actions.empty() && t_actions.back().level == level) {
        ++t_actions.back().joined;
        return;
    }
    // Opened by the event that started the stretch (or by a caller outside
    // any loop): the stretch runs from here until a loop waits again.
    if (OnWatchedThread()) g_loop.waited = false;
    t_actions.push_back(ActionState{level, 0, Clock::now(), {}});
}

HttpAction::HttpAction(TFresh) {
    WatchLoop();
    // Its budget runs from now; the action around it keeps its own.
    t_actions.push_back(ActionState{LoopLevel(), 0, Clock::now(), {}});
}

HttpAction::~HttpAction() {
    if (t_actions.back().joined > 0)
        --t_actions.back().joined;
    else
        t_actions.pop_back();
}

namespace {
thread_local int t_settling = 0;
}

HttpSettling::HttpSettling() {
    ++t_settling;
}

HttpSettling::~HttpSettling() {
    --t_settling;
}

bool HttpSettling::Active() {
    return t_settling > 0;
}

long HttpAction::LeftMs() {
    const std::optional<CurrentAction> action = Current();
    return action ? std::max(0L, LeftOf(*action)) : -1;
}

long HttpAction::LongestStretchMs() {
    return g_longestMs;
}

void HttpAction::ResetRecord() {
    g_longestMs = 0;
}

HttpTimeoutPolicy& HttpPolicy() {
    static HttpTimeoutPolicy policy;
    return policy;
}

HttpResponse HttpClient::Request(const std::string& url, const HttpOptions& options,
                                 const std::string* postBody) {
    if (!IsHttpUrl(url)) return Refused(url);
    return WithinAction(url, options,
                        [&](const HttpOptions& o) { return Exchange(url, o, postBody); });
}

HttpResponse HttpClient::Exchange(const std::string& url, const HttpOptions& o,
                                  const std::string* postBody) {
    GlobalInit();
    Easy c(curl_easy_init());
    if (!c) return Failed(HttpFailure::Refused, "curl_easy_init failed");
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    Transfer t;
    t.limit = LimitOf(o, HttpReplyLimitBytes);
    t.sink = [&body](const char* d, size_t n) {
        body.append(d, n);
        return true;
    };
    SetCommon(c.get(), url, o, errorBuffer, &t);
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
    HttpResponse r = Perform(c.get(), errorBuffer, t);
    // No request asks for a range: a 206 is a piece of a reply, not one.
    if (r.ok && r.status == 206) {
        r.ok = false;
        r.failure = HttpFailure::Status;
        r.error = "HTTP status 206 for a whole reply";
    }
    // What came of a failed transfer is no reply.
    if (r.failure == HttpFailure::None || r.failure == HttpFailure::Status)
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
    return Download(url, path, options).ok;
}

HttpResponse HttpClient::Download(const std::string& url, const QString& path,
                                  const HttpOptions& given) {
    if (!IsHttpUrl(url)) return Refused(url);
    return WithinAction(url, given,
                        [&](const HttpOptions& o) { return DownloadNow(url, path, o); });
}

HttpResponse HttpClient::DownloadNow(const std::string& url, const QString& path,
                                     const HttpOptions& options) {
    GlobalInit();
    Easy c(curl_easy_init());
    if (!c) return Failed(HttpFailure::Refused, "curl_easy_init failed");
    // QSaveFile writes beside the target and renames only on commit, so a
    // failed or partial download leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failed(HttpFailure::Transport, "cannot write " + path.toStdString());
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer t;
    t.limit = LimitOf(options, HttpDownloadLimitBytes);
    t.sink = [&file](const char* d, size_t n) { return file.write(d, qint64(n)) == qint64(n); };
    SetCommon(c.get(), url, options, errorBuffer, &t);
    HttpResponse r = Perform(c.get(), errorBuffer, t);
    // Only a whole file counts: a 204 has none, a 206 is a piece of one.
    if (r.ok && r.status != 200) {
        r.ok = false;
        r.failure = HttpFailure::Status;
        r.error = "HTTP status " + std::to_string(r.status) + " for a download";
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(c.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (r.ok && announced >= 0 && announced != t.received) {
        r.ok = false;
        r.failure = HttpFailure::Transport;
        r.error =
            "got " + std::to_string(t.received) + " of " + std::to_string(announced) + " bytes";
    }
    if (r.ok && !Folders::CommitSave(file)) {
        r.ok = false;
        r.failure = HttpFailure::Transport;
        r.error = "cannot write " + path.toStdString();
    }
    if (!r.ok) file.cancelWriting();
    return r;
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
