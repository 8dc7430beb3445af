#pragma once
// A loopback HTTP server for tests: serves the pages and replies a test sets,
// records every request, and runs on its own thread because our client
// blocks its caller. Listens on 127.0.0.1 only, on a free port.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct FakeRequest {
    std::string method, path, body;
    std::multimap<std::string, std::string> headers;
    std::map<std::string, std::string> form; // decoded fields of a form POST, bytes as sent
};

struct FakeReply {
    int status = 200;
    std::string body;
    int delayMs = 0;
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
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    int Port() const;
    std::vector<FakeRequest> Requests() const;
    // Stops listening and joins the thread; may be called more than once.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
