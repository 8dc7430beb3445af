#pragma once
// A loopback web server that misbehaves on purpose, over raw sockets, for
// what a well-made server library will not do: bodies that never end or
// drip, silence after accepting, broken chunking, redirects to other
// schemes and ports, and replies a client never asked for. Every connection
// gets the same behaviour. Listens on 127.0.0.1 only, on a free port, and
// answers on its own thread because our client blocks its caller.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

enum class Hostile {
    EndlessBody,        // 200, no length, 'x' until the client hangs up
    HugeLength,         // 200 announcing 100 GB, then 'x' until the client hangs up
    SlowDrip,           // 200, no length, one byte every dripMs, without end
    SilentAfterAccept,  // accepts and never reads or writes
    SilentAfterRequest, // reads the request, then says nothing
    StallMidBody,       // part of the announced body, then silence
    CutMidBody,         // part of the announced body, then the connection closes
    BadChunks,          // chunked, with a chunk size that is no number
    ChunkOverflow,      // chunked, a chunk size beyond any 64-bit number
    RedirectFile,       // 302 to file:///etc/passwd
    RedirectFtp,        // 302 to ftp://127.0.0.1/...
    RedirectGopher,     // 302 to gopher://127.0.0.1/...
    RedirectOtherPort,  // 302 to another loopback port that serves the endless body
    RedirectLoop,       // 302 to itself, for ever
    NoContent,          // 204 without a body
    PartialContent,     // 206 with a Content-Range: a piece of the body
    Garbage,            // bytes that are no HTTP reply, then close
    Body,               // 200 with `body` as given (an honest reply, bytes as set)
};

class HostileHttpServer {
public:
    explicit HostileHttpServer(Hostile how, std::string body = "0123456789", int dripMs = 200);
    ~HostileHttpServer();
    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    int Port() const;
    // Connections accepted so far (on this port, not the redirect's).
    int Connections() const;
    // The request lines received ("GET /path HTTP/1.1"), in order.
    std::vector<std::string> RequestLines() const;
    // Stops and joins the thread; may be called more than once.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
