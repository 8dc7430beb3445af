/*
 * Looks for the active modal window on a 5 ms timer, which also fires inside the event loop of a
 * dialog's exec(), and hands each new window to its handler or rejects it.
 */
#include "support/ModalAnswers.h"

#include <QApplication>
#include <QDialog>

ModalAnswers::ModalAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

ModalAnswers::~ModalAnswers() {
    timer_.stop();
}

void ModalAnswers::On(const QString& name, std::function<void(QDialog*)> handler) {
    handlers_[name] = std::move(handler);
}

void ModalAnswers::Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // A QPointer turns null once its dialog is destroyed, so a later dialog at the same address
    // counts as new.
    std::erase_if(answered_, [](const QPointer<QDialog>& d) { return d.isNull(); });
    for (const auto& d : answered_)
        if (d == dialog) return;
    answered_.emplace_back(dialog);
    const QString name = dialog->objectName().isEmpty()
                             ? QString::fromLatin1(dialog->metaObject()->className())
                             : dialog->objectName();
    Seen << name;
    const auto it = handlers_.find(name);
    if (it != handlers_.end())
        it->second(dialog);
    else
        dialog->reject();
}
