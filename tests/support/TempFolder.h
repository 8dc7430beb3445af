#pragma once
// A fresh program folder for one test: "<tmp>/Qiv/Zorvak/" inside a
// QTemporaryDir, so the shared folder one level up is private too.
#include "platform/Folders.h"

#include <QDir>
#include <QTemporaryDir>
#include <string>

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString Program() const { return Folders::ProgramFolder(); }
    QString Shared() const { return Folders::SharedFolder(); }
    // Whole-file helpers on paths relative to the program folder.
    void Write(const QString& name, const std::string& bytes) const;
    std::string Read(const QString& name) const;
    bool Exists(const QString& name) const;
    // The program folder's entries, without the lock this run holds on it.
    QStringList Entries(QDir::Filters filters = QDir::Files) const;

private:
    QTemporaryDir dir_;
};
