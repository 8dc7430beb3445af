#pragma once
// The application object: an exception escaping an event handler is shown
// in an error box and the program goes on.
#include <QApplication>

class ZorvakApplication : public QApplication {
public:
    ZorvakApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
