#pragma once
// The program's live windows, in the order they were made. A window joins
// with Register and leaves by itself when it is destroyed, so a look-up
// never meets a window that is gone.
#include <QList>
#include <QString>

class QWidget;

namespace WindowRegistry {

// Adds a window (a top-level widget); registering twice does nothing.
void Register(QWidget* window);
// Takes a window out early (it is also dropped when destroyed).
void Unregister(QWidget* window);
// The live windows, first made first.
QList<QWidget*> Windows();
// The most recently registered live window whose object name is `name`
// (compared case-sensitively), or nullptr.
QWidget* FindByName(const QString& name);

} // namespace WindowRegistry
