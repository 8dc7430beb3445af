/*
 * Clears out half-finished save files by building name patterns for each folder the program writes
 * to and handing them to the folder layer's remover. The overload with parameters does the work
 * and gathers the removed paths in one list; the one without supplies the real folders and the age
 * limit.
 */
#include "game/StaleCopies.h"

#include "core/ClubFiles.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "game/Notices.h"
#include "platform/Folders.h"

#include <QRegularExpression>

namespace {

// Younger copies may belong to a save another run of the program is making.
constexpr int kStaleAfterSeconds = 60;

// The names go into regular expressions, so a dot in a file name has to be escaped or it would
// match any character.
QString Exact(const QString& name) {
    return QRegularExpression::escape(name);
}
QString Exact(const char* name) {
    return Exact(QString::fromLatin1(name));
}

} // namespace

QStringList RemoveStaleSaveCopies(const QString& programFolder, const QString& sharedFolder,
                                  const QString& tempFolder, int minAgeSeconds) {
    using Folders::RemoveStaleCopies;
    using Folders::SaveCopyPattern;
    QStringList removed;
    if (!programFolder.isEmpty()) {
        removed << RemoveStaleCopies(programFolder, QString(),
                                     {SaveCopyPattern(Exact(SettingsFileName)),
                                      SaveCopyPattern(Exact(ClubFileLocalName)),
                                      SaveCopyPattern(Exact(ClubFileNetName))},
                                     minAgeSeconds);
        // History files: the local club file's base name, "_I", four digits.
        QString base = QString::fromLatin1(ClubFileLocalName);
        // Exactly four characters go, so the constant must keep an extension of that length. A
        // local file "x.clb" gives the base "x", and the pattern then covers copies of names such
        // as "x_I0042.hst".
        base.chop(4); // ".clb"
        // Only the fixed part of the name is escaped; the digits and the extension are added as
        // pattern text and would lose their meaning inside Exact().
        removed << RemoveStaleCopies(programFolder, QStringLiteral("History"),
                                     {SaveCopyPattern(Exact(base + QStringLiteral("_I")) +
                                                      QStringLiteral("[0-9]{4}\\.hst"))},
                                     minAgeSeconds);
        // A recording is written as ".recording-XXXXXX" before it gets its name.
        removed << RemoveStaleCopies(programFolder, QStringLiteral("GIFGame"),
                                     {QStringLiteral("\\.recording-[A-Za-z]{6}")}, minAgeSeconds);
    }
    if (!sharedFolder.isEmpty()) {
        removed << RemoveStaleCopies(sharedFolder, QString(),
                                     {SaveCopyPattern(Exact(NewsStateFileName)),
                                      SaveCopyPattern(Exact(ChatStateFileName)),
                                      SaveCopyPattern(Exact(RadioStateFileName)),
                                      SaveCopyPattern(Exact(RadioServerListFileName))},
                                     minAgeSeconds);
    }
    // The game id is matched as any run of digits, so songs of earlier games, such as
    // "temp7_25.mid", are covered too.
    if (!tempFolder.isEmpty()) {
        // The MIDI song, "temp<game id>_25.mid".
        removed << RemoveStaleCopies(tempFolder, QString(),
                                     {SaveCopyPattern(QStringLiteral("temp[0-9]+_25\\.mid"))},
                                     minAgeSeconds);
    }
    return removed;
}

void RemoveStaleSaveCopies() {
    // An empty temporary folder would be skipped without notice below, so it is set up first when
    // nothing has done so yet.
    if (Res.TempFolder.isEmpty()) InitTempFolder();
    RemoveStaleSaveCopies(Folders::ProgramFolder(), Folders::SharedFolder(), Res.TempFolder,
                          kStaleAfterSeconds);
}
