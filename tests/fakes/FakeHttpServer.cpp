#include "fakes/FakeHttpServer.h"

#include <httplib.h>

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
        pos = amp + 1;
    }
    return form;
}

} // namespace

struct FakeHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> listenEnded{false};
    bool stopped = false;
    mutable std::mutex mutex;
    std::map<std::string, std::function<FakeReply(const FakeRequest&)>> handlers;
    std::vector<FakeRequest> requests;

    void Serve(const httplib::Request& req, httplib::Response& res) {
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
            std::lock_guard lock(mutex);
            requests.push_back(r);
            const auto it = handlers.find(req.path);
            if (it != handlers.end()) handler = it->second;
        }
        FakeReply reply;
        if (handler) {
            reply = handler(r);
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        // Sleep in small steps so that stopping never waits for a slow page.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.status = reply.status;
        res.set_content(reply.body, "text/plain; charset=utf-8");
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
    Handle(path, [reply](const FakeRequest&) { return reply; });
}

void FakeHttpServer::Handle(const std::string& path,
                            std::function<FakeReply(const FakeRequest&)> handler) {
    std::lock_guard lock(d_->mutex);
    d_->handlers[path] = std::move(handler);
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

void FakeHttpServer::Stop() {
    if (d_->stopped) return;
    d_->stopped = true;
    d_->stopping = true;
    d_->server.stop();
    if (d_->thread.joinable()) d_->thread.join();
}
