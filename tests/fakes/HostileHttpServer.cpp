/*
 * Gives each connection on a free loopback port the one behaviour chosen at construction. One
 * thread accepts, and a thread of its own for each connection reads the request where the
 * behaviour calls for it, writes the reply and then ends the sending side. Request lines, the
 * connection count and the lists of sockets and threads are shared under one mutex. Waits are cut
 * into short polls that look at the stopping flag, so Stop can join the threads even during an
 * endless reply.
 */
#include "fakes/HostileHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

} // namespace

// The constructor sets how, body, dripMs, port and elsewhere before the accepting thread starts,
// and they do not change afterwards, so the threads read them without the lock. The flag stopping
// is atomic because the threads poll it; stopped is touched by Stop alone.
struct HostileHttpServer::Impl {
    Hostile how;
    std::string body;
    int dripMs;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    bool stopped = false;
    std::thread acceptor;
    mutable std::mutex mutex;
    std::vector<std::thread> handlers;
    std::vector<int> sockets;
    std::vector<std::string> requestLines;
    int connections = 0;
    std::unique_ptr<HostileHttpServer> elsewhere; // the redirect's other port

    // Waits in small steps so that stopping never waits for a slow reply.
    bool Pause(int ms) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        return !stopping;
    }

    // False once the client has hung up or the server stops.
    bool Send(int s, const std::string& bytes) const {
        // One send may take only part of the bytes, so the loop goes on from the count already
        // sent.
        size_t sent = 0;
        while (sent < bytes.size()) {
            if (stopping) return false;
            pollfd p{s, POLLOUT, 0};
            // After 20 ms without room in the socket the loop comes round to the stopping check; a
            // client that does not read cannot hold up Stop here.
            if (poll(&p, 1, 20) <= 0) continue;
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE could end the whole test process.
            const ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return true;
    }

    // Reads the request head and the body its Content-Length announces.
    bool ReadRequest(int s) {
        std::string in;
        size_t headEnd = std::string::npos;
        size_t want = 0;
        for (;;) {
            if (stopping) return false;
            // The head is looked for in all the bytes so far, because the blank line may arrive
            // split over two reads. Once it is found this block is not entered again, so a request
            // line is recorded once.
            if (headEnd == std::string::npos) {
                headEnd = in.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    const std::string line = in.substr(0, in.find("\r\n"));
                    {
                        std::lock_guard lock(mutex);
                        requestLines.push_back(line);
                    }
                    // Header names are case-insensitive, so the search runs on a lower-case copy.
                    std::string lower = in.substr(0, headEnd);
                    for (char& c : lower)
                        c = char(std::tolower(static_cast<unsigned char>(c)));
                    const size_t cl = lower.find("content-length:");
                    // The total size to wait for: head, blank line (4 bytes) and announced body.
                    // With headEnd 50 and "Content-Length: 10" that is 64; without the header it
                    // is 54.
                    want = headEnd + 4 +
                           (cl == std::string::npos ? 0 : std::stoul(lower.substr(cl + 15)));
                }
            }
            if (headEnd != std::string::npos && in.size() >= want) return true;
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            const ssize_t n = recv(s, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            in.append(buffer, size_t(n));
        }
    }

    // Holds the connection open, saying nothing, until the client or the
    // server ends it.
    void Hold(int s) const {
        while (!stopping) {
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            if (recv(s, buffer, sizeof buffer, 0) <= 0) return;
        }
    }

    void Endless(int s, const std::string& head) const {
        // Only a failed Send ends this, which means that the client has gone or the server is
        // stopping.
        if (!Send(s, head)) return;
        const std::string piece(16 * 1024, 'x');
        while (Send(s, piece)) {
        }
    }

    std::string Redirect(const std::string& to) const {
        return "HTTP/1.1 302 Found\r\nLocation: " + to +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    void Serve(int s) {
        // Decided before ReadRequest, which would already take the request off the socket and
        // record its line.
        if (how == Hostile::SilentAfterAccept) return Hold(s);
        if (!ReadRequest(s)) return;
        const std::string close = "Connection: close\r\n";
        switch (how) {
        case Hostile::EndlessBody:
            return Endless(s, "HTTP/1.1 200 OK\r\n" + close + "\r\n");
        case Hostile::HugeLength:
            return Endless(s,
                           "HTTP/1.1 200 OK\r\nContent-Length: 100000000000\r\n" + close + "\r\n");
        case Hostile::SlowDrip:
            if (!Send(s, "HTTP/1.1 200 OK\r\n" + close + "\r\n")) return;
            // The body is repeated byte by byte: with ten bytes, the eleventh sent is the first
            // again. Pause comes first, so even the first byte is late.
            for (size_t i = 0; Pause(dripMs) && Send(s, std::string(1, body[i % body.size()]));
                 ++i) {
            }
            return;
        case Hostile::SilentAfterRequest:
            return Hold(s);
        case Hostile::StallMidBody:
            // 1000 bytes are announced whatever the body's size, so the default ten-byte body
            // leaves the client waiting for 990 more.
            if (!Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n" + close + "\r\n" + body))
                return;
            return Hold(s);
        case Hostile::CutMidBody:
            Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n" + close + "\r\n" + body);
            return;
        case Hostile::BadChunks:
            // The first chunk is well formed, so the client has accepted "abcd" before it meets
            // the size "zz", which is not hexadecimal.
            Send(s, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + close +
                        "\r\n4\r\nabcd\r\n" + "zz\r\n" + body + "\r\n0\r\n\r\n");
            return;
        case Hostile::ChunkOverflow:
            // Twenty hexadecimal F digits make an 80-bit number.
            Send(s, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + close +
                        "\r\nFFFFFFFFFFFFFFFFFFFF\r\n" + body);
            return;
        case Hostile::RedirectFile:
            Send(s, Redirect("file:///etc/passwd"));
            return;
        case Hostile::RedirectFtp:
            Send(s, Redirect("ftp://127.0.0.1:1/file"));
            return;
        case Hostile::RedirectGopher:
            Send(s, Redirect("gopher://127.0.0.1:1/file"));
            return;
        case Hostile::RedirectOtherPort:
            // The other server answers with the endless body, so a client that follows the
            // redirect shows up in that server's counts, not in this one's.
            Send(s, Redirect(elsewhere->Url("/elsewhere")));
            return;
        case Hostile::RedirectLoop:
            Send(s, Redirect("http://127.0.0.1:" + std::to_string(port) + "/again"));
            return;
        case Hostile::NoContent:
            Send(s, "HTTP/1.1 204 No Content\r\n" + close + "\r\n");
            return;
        case Hostile::PartialContent:
            // The range's last position is inclusive: a ten-byte body gives "bytes 0-9/100000"
            // with a Content-Length of 10.
            Send(s, "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-" +
                        std::to_string(body.size() - 1) + "/100000\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n" + close + "\r\n" + body);
            return;
        case Hostile::Garbage: {
            static const char junk[] = "\x16\x03\x01\x00\xa5garbage\x00\xff\r\n\r\n";
            // The length is passed explicitly because the junk contains zero bytes, at which a
            // plain C string would end; the 1 taken off is the closing terminator.
            Send(s, std::string(junk, sizeof junk - 1) + body);
            return;
        }
        case Hostile::Body:
            Send(s, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                        close + "\r\n" + body);
            return;
        // Already answered before the switch; listed so that the switch names each value of the
        // enum.
        case Hostile::SilentAfterAccept:
            return;
        }
    }

    void Accept() {
        while (!stopping) {
            pollfd p{listener, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int s = accept(listener, nullptr, nullptr);
            if (s < 0) continue;
            // Held while the handler is started, so a count seen through Connections already has
            // its socket and thread in the lists.
            std::lock_guard lock(mutex);
            ++connections;
            sockets.push_back(s);
            handlers.emplace_back([this, s] {
                Serve(s);
                // The client reads to the end of the reply, then its end.
                shutdown(s, SHUT_WR);
            });
        }
    }
};

HostileHttpServer::HostileHttpServer(Hostile how, std::string body, int dripMs)
    : d_(std::make_unique<Impl>()) {
    d_->how = how;
    // An empty body becomes one byte, since the drip divides by the body's size and the partial
    // reply subtracts 1 from it.
    d_->body = body.empty() ? std::string("x") : std::move(body);
    d_->dripMs = dripMs;
    // The inner server is an EndlessBody one, so it creates no further server.
    if (how == Hostile::RedirectOtherPort)
        d_->elsewhere = std::make_unique<HostileHttpServer>(Hostile::EndlessBody);
    d_->listener = socket(AF_INET, SOCK_STREAM, 0);
    if (d_->listener < 0) throw std::runtime_error("HostileHttpServer: no socket");
    const int yes = 1;
    setsockopt(d_->listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below writes the chosen one back into
    // the address.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (bind(d_->listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(d_->listener, 16) != 0 ||
        getsockname(d_->listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(d_->listener);
        throw std::runtime_error("HostileHttpServer: cannot listen on 127.0.0.1");
    }
    d_->port = ntohs(a.sin_port);
    // Started last, when the listener and port are ready, because it uses them at once.
    d_->acceptor = std::thread([this] { d_->Accept(); });
}

HostileHttpServer::~HostileHttpServer() {
    Stop();
}

std::string HostileHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(d_->port) + path;
}

int HostileHttpServer::Port() const {
    return d_->port;
}

int HostileHttpServer::Connections() const {
    std::lock_guard lock(d_->mutex);
    return d_->connections;
}

std::vector<std::string> HostileHttpServer::RequestLines() const {
    std::lock_guard lock(d_->mutex);
    return d_->requestLines;
}

void HostileHttpServer::Stop() {
    if (d_->stopped) return;
    d_->stopped = true;
    d_->stopping = true;
    // The accepting thread goes first: after it no handler or socket can be added, so the lists
    // are walked without the lock.
    d_->acceptor.join();
    for (std::thread& t : d_->handlers)
        t.join();
    // Closed only after the handlers have ended, so that no thread is left using a descriptor the
    // system may hand out again.
    for (int s : d_->sockets)
        close(s);
    close(d_->listener);
    if (d_->elsewhere) d_->elsewhere->Stop();
}
