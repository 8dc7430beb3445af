/*
 * Runs an HTTP server on a background thread and answers GET and POST from replies a test
 * registers by path. The constructor binds, starts the thread and waits until the server runs.
 * From then on the library's worker threads enter Impl::Serve, which records the request, picks a
 * handler and turns its FakeReply into a plain, fixed-length or chunked response. The test's
 * thread and the workers share the handlers and the recorded requests under one mutex. Stop raises
 * a flag that cuts pauses short, then stops the server and joins the thread.
 */
#include "fakes/FakeHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding done here so the bytes are exactly what the client sent.
std::string DecodeFormPart(const std::string& s) {
    // "a%2Bb+c" becomes "a+b c". A "%" without two hex digits after it, as in "5%" or "%zz", is
    // kept as it stands.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 &&
                   HexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at "&" and at the first "=" before decoding, so an encoded "%26" or "%3D" stays inside
// its value. "a=1&&b&a=2" gives a = "1" and b = "": empty pairs are skipped, a name without "="
// gets an empty value, and emplace keeps the first of two equal names.
std::map<std::string, std::string> DecodeForm(const std::string& body) {
    std::map<std::string, std::string> form;
    size_t pos = 0;
    while (pos <= body.size()) {
        size_t amp = body.find('&', pos);
        if (amp == std::string::npos) amp = body.size();
        const std::string pair = body.substr(pos, amp - pos);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            const std::string name = DecodeFormPart(pair.substr(0, eq));
            const std::string value =
                eq == std::string::npos ? std::string() : DecodeFormPart(pair.substr(eq + 1));
            form.emplace(name, value);
        }
        // After the last pair amp is body.size(), so pos passes the end and the loop stops.
        pos = amp + 1;
    }
    return form;
}

} // namespace

struct FakeHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Set by Stop() and polled by the workers in Pause(), hence atomic.
    std::atomic<bool> stopping{false};
    std::atomic<bool> listenEnded{false};
    bool stopped = false;
    // Guards handlers, others and requests, which the test may touch while workers serve.
    mutable std::mutex mutex;
    std::map<std::string, std::function<FakeReply(const FakeRequest&)>> handlers;
    std::function<FakeReply(const FakeRequest&)> others;
    std::vector<FakeRequest> requests;

    // Sleeps in small steps so that stopping never waits for a slow page.
    // False once the server stops.
    bool Pause(int ms) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !stopping;
    }

    // The streamed body: bytes [from, from + n) of `reply`'s stream.
    static std::string Piece(const FakeReply& reply, int64_t from, int64_t n) {
        // Starts as all filler and then copies in the part of the body that falls in the range:
        // body "abc" with from = 2 and n = 4 gives "cxxx".
        std::string piece(size_t(n), 'x');
        for (int64_t i = from; i < from + n && i < int64_t(reply.body.size()); ++i)
            piece[size_t(i - from)] = reply.body[size_t(i)];
        return piece;
    }

    // Sends the next piece of a stream at `offset`; false ends the reply.
    bool StreamPiece(const FakeReply& reply, size_t offset, httplib::DataSink& sink) const {
        const int64_t at = int64_t(offset);
        if (at >= reply.streamBytes) return false;
        // The first piece goes out without a pause; a pause cut short by Stop() ends the stream.
        if (at > 0 && !Pause(reply.chunkDelayMs)) return false;
        // At least one byte, so a chunkBytes of 0 still moves the offset on. A stream of 150000
        // bytes in pieces of 65536 goes out as 65536, 65536 and 18928.
        const int64_t n = std::min(std::max<int64_t>(reply.chunkBytes, 1), reply.streamBytes - at);
        const std::string piece = Piece(reply, at, n);
        return sink.write(piece.data(), piece.size());
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        // The request is copied because the record in requests outlives the library's own object.
        FakeRequest r;
        r.method = req.method;
        r.path = req.path;
        r.body = req.body;
        for (const auto& [name, value] : req.headers)
            r.headers.emplace(name, value);
        if (req.method == "POST" &&
            req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
            r.form = DecodeForm(req.body);
        std::function<FakeReply(const FakeRequest&)> handler;
        {
            // The handler is copied out and called after the lock is released, so it may itself
            // call Requests() or Handle(), and a slow one does not hold up other requests. The
            // request is recorded before its answer leaves, so a client that has its reply can
            // already find it there.
            std::lock_guard lock(mutex);
            requests.push_back(r);
            const auto it = handlers.find(req.path);
            handler = it != handlers.end() ? it->second : others;
        }
        FakeReply reply;
        if (handler) {
            reply = handler(r);
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        Pause(reply.delayMs);
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name.c_str(), value);
        const char* type = "text/plain; charset=utf-8";
        if (reply.streamBytes <= 0) {
            res.set_content(reply.body, type);
        } else if (reply.declaredLength >= 0) {
            // The lambda holds its own copy of reply, since the library calls it after Serve has
            // returned.
            res.set_content_provider(size_t(reply.declaredLength), type,
                                     [this, reply](size_t offset, size_t, httplib::DataSink& sink) {
                                         return StreamPiece(reply, offset, sink);
                                     });
        } else {
            res.set_chunked_content_provider(type,
                                             [this, reply](size_t offset, httplib::DataSink& sink) {
                                                 // A chunked body has to be closed with done();
                                                 // returning false here, as StreamPiece does at the
                                                 // end, would abort the reply instead.
                                                 if (int64_t(offset) >= reply.streamBytes) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return StreamPiece(reply, offset, sink);
                                             });
        }
    }
};

FakeHttpServer::FakeHttpServer() : d_(std::make_unique<Impl>()) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        d_->Serve(req, res);
    };
    d_->server.Get(".*", serve);
    d_->server.Post(".*", serve);
    d_->port = d_->server.bind_to_any_port("127.0.0.1");
    if (d_->port <= 0) throw std::runtime_error("FakeHttpServer: cannot bind to 127.0.0.1");
    d_->thread = std::thread([this] {
        d_->server.listen_after_bind();
        // Ends the constructor's wait even if listening fails at once and is_running() never turns
        // true.
        d_->listenEnded = true;
    });
    // stop() only takes effect once the server runs: wait for that here.
    while (!d_->server.is_running() && !d_->listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer() {
    Stop();
}

void FakeHttpServer::SetPage(const std::string& path, std::string body, int status, int delayMs) {
    FakeReply reply{status, std::move(body), delayMs};
    // Replaces whatever page or handler the path had; each request gets a fresh copy of the reply.
    Handle(path, [reply](const FakeRequest&) { return reply; });
}

void FakeHttpServer::Handle(const std::string& path,
                            std::function<FakeReply(const FakeRequest&)> handler) {
    std::lock_guard lock(d_->mutex);
    d_->handlers[path] = std::move(handler);
}

void FakeHttpServer::HandleOthers(std::function<FakeReply(const FakeRequest&)> handler) {
    std::lock_guard lock(d_->mutex);
    d_->others = std::move(handler);
}

std::string FakeHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(d_->port) + path;
}

int FakeHttpServer::Port() const {
    return d_->port;
}

std::vector<FakeRequest> FakeHttpServer::Requests() const {
    std::lock_guard lock(d_->mutex);
    return d_->requests;
}

size_t FakeHttpServer::RequestsTo(const std::string& path) const {
    std::lock_guard lock(d_->mutex);
    size_t n = 0;
    for (const FakeRequest& r : d_->requests)
        n += r.path == path ? 1 : 0;
    return n;
}

void FakeHttpServer::Stop() {
    if (d_->stopped) return;
    d_->stopped = true;
    // Must come before the join: a worker in the middle of a long pause would otherwise keep the
    // server's thread from ending.
    d_->stopping = true;
    d_->server.stop();
    if (d_->thread.joinable()) d_->thread.join();
}
