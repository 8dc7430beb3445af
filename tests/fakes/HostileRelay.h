#pragma once
// A relay on 127.0.0.1 that does not keep the rules: after a client's first
// frame it writes the scripted bytes (all at once or one write each, with a
// pause between writes), then, when asked, floods the client with a
// pattern until a byte count is reached or the client goes. Records what
// the client sent and whether it dropped the connection. Runs on the
// test's own thread: the test runs the event loop.
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

class HostileRelay : public QObject {
public:
    HostileRelay();
    ~HostileRelay() override;
    int Port() const;

    // Written after the client's first frame, one write a piece, `gapMs`
    // apart (0: back to back).
    void Script(std::vector<std::string> pieces, int gapMs = 0);
    // Then `pattern` repeated to `bytes` bytes, written as the socket drains.
    void Flood(std::string pattern, size_t bytes);

    // Writes the bytes now, behind whatever was written before.
    void Write(const std::string& bytes);

    const std::string& Received() const { return received_; }
    bool ClientGone() const { return gone_; }
    size_t FloodWritten() const { return flooded_; }
    bool ScriptDone() const { return next_ >= pieces_.size(); }

private:
    void WriteNext();
    void FloodMore();

    QTcpServer* server_;
    QTimer* timer_;
    QPointer<QTcpSocket> client_;
    std::vector<std::string> pieces_;
    size_t next_ = 0;
    int gapMs_ = 0;
    std::string pattern_;
    size_t floodBytes_ = 0, flooded_ = 0;
    std::string received_;
    bool started_ = false, gone_ = false;
};
