#pragma once
// Answers the program's modal windows in tests: while installed, every
// modal window that opens is handed to the handler registered for its
// object name (class name if it has none), which clicks or closes it. A
// window without a handler is closed, and recorded, so a test never hangs
// on a window it did not expect.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <vector>

#include <QDialog>

class ModalAnswers {
public:
    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // The handler for windows of this name; it runs once each time such a
    // window is shown modally.
    void On(const QString& name, std::function<void(QDialog*)> handler);
    // The names of the modal windows seen, in order.
    QStringList Seen;

private:
    void Poll();
    QTimer timer_;
    std::map<QString, std::function<void(QDialog*)>> handlers_;
    // The windows answered, while they live: a window under a nested one is
    // not answered again when it becomes the active one once more.
    std::vector<QPointer<QDialog>> answered_;
};
