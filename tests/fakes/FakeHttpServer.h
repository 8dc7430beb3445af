#pragma once
// A loopback HTTP server for tests: serves the pages and replies a test sets,
// records every request, and runs on its own thread because our client
// blocks its caller. Listens on 127.0.0.1 only, on a free port.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FakeRequest {
    std::string method, path, body;
    std::multimap<std::string, std::string> headers;
    std::map<std::string, std::string> form; // decoded fields of a form POST, bytes as sent
};

struct FakeReply {
    FakeReply(int status_ = 200, std::string body_ = {}, int delayMs_ = 0)
        : status(status_), body(std::move(body_)), delayMs(delayMs_) {}
    int status = 200;
    std::string body;
    int delayMs = 0; // before anything is sent
    // Further reply headers ("Content-Range", ...).
    std::vector<std::pair<std::string, std::string>> headers;
    // When streamBytes > 0 the body is that many bytes ('x' after `body`),
    // sent in pieces of `chunkBytes` with `chunkDelayMs` before each piece
    // after the first: in chunked form, or under the Content-Length
    // `declaredLength` when it is >= 0 (the connection is cut after
    // streamBytes when it announces more). A client that hangs up ends it.
    int64_t streamBytes = 0;
    int64_t chunkBytes = 64 * 1024;
    int chunkDelayMs = 0;
    int64_t declaredLength = -1;
};

class FakeHttpServer {
public:
    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // Serves `body` for GET and POST of `path`.
    void SetPage(const std::string& path, std::string body, int status = 200, int delayMs = 0);
    // Answers GET and POST of `path` with the handler's reply.
    void Handle(const std::string& path, std::function<FakeReply(const FakeRequest&)> handler);
    // Answers every path that has no page or handler of its own (404 until set).
    void HandleOthers(std::function<FakeReply(const FakeRequest&)> handler);
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    int Port() const;
    std::vector<FakeRequest> Requests() const;
    // How many requests asked for `path`.
    size_t RequestsTo(const std::string& path) const;
    // Stops listening and joins the thread; may be called more than once.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
