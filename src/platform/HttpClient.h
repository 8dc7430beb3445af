#pragma once
// The program's HTTP client over libcurl's blocking interface: no event loop
// runs while a request is made, so the window is frozen while one waits.
// Every request has a connect time-out, a read time-out (the longest wait
// for the next byte), a total time-out or, for a download, a minimum rate,
// and a cap on the size of its reply, all from the one time-out policy
// below; only http and https are spoken (redirects too), and certificates
// are checked.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Why a request failed.
enum class HttpFailure {
    None,      // it succeeded
    Refused,   // not an http or https address, or no request could be made
    Transport, // no connection, a broken reply or a file that could not be written
    Status,    // the reply's status is not the one asked for
    TooLarge,  // the reply was larger than the request's cap
    Stalled,   // no byte came for longer than the read time-out, or a download
               // moved fewer bytes than its minimum rate asks
    TimedOut,  // the connect or the total time-out passed
};

struct HttpResponse {
    bool ok = false;  // a 2xx reply (not 206) without transport error
    long status = 0;  // the HTTP status, 0 when none arrived
    std::string body; // the bytes as received
    std::string error;
    std::string contentType; // the reply's Content-Type, when it gave one
    HttpFailure failure = HttpFailure::None;
};

// Reply caps of the two kinds of request: service replies and pages are
// small; a download may hold a program file.
inline constexpr int64_t HttpReplyLimitBytes = int64_t(4) << 20;
inline constexpr int64_t HttpDownloadLimitBytes = int64_t(128) << 20;

// The two kinds of wait the policy knows.
enum class HttpKind {
    // A click, a window opening, the start-up: the player waits on it, so
    // it has a short total.
    Interactive,
    // A file (an add-on library, the station list, a file the news offers):
    // no fixed total, as a large file on a slow line takes what it takes,
    // but a minimum rate, and its progress can be shown.
    Download,
};

// The one time-out policy every request, download and FTP upload reads.
// The window is frozen while a request waits, so no interactive request may
// hold it more than a few seconds. Tests set it to milliseconds.
struct HttpTimeoutPolicy {
    long connectMs = 3000;
    // Interactive: the longest time without a byte moving, once connected.
    long inactivityMs = 3000;
    // Interactive: the whole request, connection included.
    long totalMs = 5000;
    long downloadConnectMs = 3000;
    // A download ends when, over a stretch of downloadRateWindowMs, it
    // moved less than downloadMinBytesPerSecond on average (silence too).
    // The window is short enough that a download whose rate falls away
    // after a good start ends within the 5.5 s a click may hold the window.
    int64_t downloadMinBytesPerSecond = 1024;
    long downloadRateWindowMs = 4000;
    // A download that has run this long reports its progress.
    long progressAfterMs = 1000;
    // The shortest gap between two progress reports.
    long progressEveryMs = 100;
    // One action's requests together (a click, a command, a tick, the
    // start-up: see HttpAction): they follow one another on the window's
    // thread, so the window is frozen for their sum. Under the 5.5 s the
    // player may wait, with room for the action's own work.
    long actionMs = 5000;
};
// The program's policy (one for the whole run).
HttpTimeoutPolicy& HttpPolicy();

// Bytes received so far and the announced total (-1 when unknown). Called
// on the requesting thread from inside the transfer, so it may repaint a
// widget (repaint(), never processEvents) but must not start a request.
using HttpProgress = std::function<void(int64_t received, int64_t total)>;

struct HttpOptions {
    HttpKind kind = HttpKind::Interactive;
    // A request's own limits may only be shorter than the policy's; 0 (or
    // a longer one) takes the policy's. For a download a read or total
    // time-out given here applies besides the minimum rate.
    long connectTimeoutMs = 0;
    // The longest time without a byte moving, once connected: a slow reply
    // that keeps coming is not cut by it.
    long readTimeoutMs = 0;
    // The longest time for the whole request, connection included.
    long totalTimeoutMs = 0;
    // Told of a download's progress once it has run longer than the
    // policy's progressAfterMs.
    HttpProgress progress;
    // The reply's cap in bytes; 0 takes HttpReplyLimitBytes for a request
    // and HttpDownloadLimitBytes for a download.
    int64_t maxBytes = 0;
    std::string userAgent;
    // Further request headers ("Name: value").
    std::vector<std::string> headers;
    bool http10 = false;         // speak HTTP/1.0
    bool followRedirects = true; // at most 5, http and https only
};

class HttpClient {
public:
    // With `keepCookies` the client keeps the cookies it is given in memory
    // and sends them with its later requests.
    explicit HttpClient(bool keepCookies = false);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    HttpResponse Get(const std::string& url, const HttpOptions& options = {});
    // Fields are 8-bit (Windows-1251) bytes; names and values are
    // percent-encoded and sent as application/x-www-form-urlencoded.
    HttpResponse PostForm(const std::string& url,
                          const std::vector<std::pair<std::string, std::string>>& fields,
                          const HttpOptions& options = {});
    // POSTs a body built already, as application/x-www-form-urlencoded.
    HttpResponse PostBody(const std::string& url, const std::string& body,
                          const HttpOptions& options = {});
    // Downloads into a temporary file beside `path` and renames it into place
    // only when a 200 reply arrived whole (as long as its Content-Length says,
    // when it gives one); otherwise `path` is left as it was. The response
    // form tells why a download failed; its body stays empty.
    bool DownloadToFile(const std::string& url, const QString& path,
                        const HttpOptions& options = {});
    HttpResponse Download(const std::string& url, const QString& path,
                          const HttpOptions& options = {});

private:
    HttpResponse Request(const std::string& url, const HttpOptions& o, const std::string* postBody);
    HttpResponse Exchange(const std::string& url, const HttpOptions& o,
                          const std::string* postBody);
    HttpResponse DownloadNow(const std::string& url, const QString& path, const HttpOptions& o);
    void* cookies_ = nullptr; // a curl share of cookies, when kept
};

// ---- One action's budget ----
// While an action is open on the window's thread, every request made there
// has its limits cut to what is left of the policy's actionMs, and once one
// of its requests has timed out on a site (scheme, host and port), its later
// requests to that site fail at once (TimedOut), each through its caller's
// own failure path. A download that reports its progress is cut in its
// connection and its silence, not in its total. No action open: each
// request keeps its own limits.
//
// The budget bounds each stretch in which the thread does not answer: a
// modal window that the action opens runs an event loop, and once that loop
// has waited for events the stretch ends; the action's next request counts
// from the first event after the wait. A click in the modal window is an
// action of its own (its own sites that timed out), with or without a scope
// of its own. A scope opened while one is open at the same event-loop level
// joins it: a nested click or hold opens no second budget.
class HttpAction {
public:
    HttpAction();
    // An action of its own even inside another at the same level: a fresh
    // budget and no sites that timed out yet. For a step the player asked
    // for anew, such as a "Repeat?" answered Yes.
    enum TFresh { Fresh };
    explicit HttpAction(TFresh);
    ~HttpAction();
    HttpAction(const HttpAction&) = delete;
    HttpAction& operator=(const HttpAction&) = delete;

    // What is left of the current action's budget on this thread, in ms
    // (0 or less: used up); -1 when no action is open. For transfers that
    // are not made by HttpClient (the FTP upload).
    static long LeftMs();
    // The policy's own record: the longest stretch, from its start to the
    // end of its last request, that any action has held the thread with
    // requests since the last Reset (for tests and the freeze bench).
    static long LongestStretchMs();
    static void ResetRecord();
};

// While one lives, the requests made on this thread tell what became of an
// earlier write whose reply was lost (or finish it): a site that timed out
// earlier in the action is asked again all the same, within what is left of
// the action's budget. Without them a lost reply could only be guessed at.
class HttpSettling {
public:
    HttpSettling();
    ~HttpSettling();
    HttpSettling(const HttpSettling&) = delete;
    HttpSettling& operator=(const HttpSettling&) = delete;
    static bool Active();
};

// True for an address whose scheme is http or https (case-insensitive), that
// names a host and holds only printable ASCII (no blank, no line break).
bool IsHttpUrl(const std::string& url);
bool IsHttpUrl(const QString& url);
// Percent-encoded form body of 8-bit fields: "n1=v1&n2=v2".
std::string EncodeFormBody(const std::vector<std::pair<std::string, std::string>>& fields);
