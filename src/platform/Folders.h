#pragma once
// Where the program keeps its files. The program folder always ends with '/'.
#include <QString>
#include <QStringList>
#include <functional>

class QSaveFile;

namespace Folders {

// Chooses the program folder: an explicit folder (--folder DIR), else
// $ZORVAK_FOLDER, else $XDG_DATA_HOME/Qiv/Zorvak/ (~/.local/share/Qiv/Zorvak/).
// Creates it when missing. Returns false when it cannot be created.
bool Init(const QString& explicitFolder = QString());
// Sets the program folder directly (tests); creates it.
void SetProgramFolder(const QString& folder);

QString ProgramFolder(); // with trailing '/'
// The folder shared by the maker's programs: one folder above the program
// folder, with trailing '/'.
QString SharedFolder();
// The system temporary folder, with trailing '/'.
QString TempFolder();

// Seeding of a new installation: each step is called once, in order of
// registration, when the program folder has just been created or is empty.
// Steps write the files an installation provides (club files, settings).
void AddSeedStep(std::function<void(const QString& programFolder)> step);
// Runs the seed steps when `ProgramFolder()` holds no settings file named
// `settingsFileName`; returns true when it seeded.
bool SeedIfNew(const QString& settingsFileName);

// ---- Saving a whole file ----

// Puts a written QSaveFile in place of the old file, or leaves the old file
// as it was and returns false. The bytes still in the file's buffer are
// written first: Qt 6.4's commit() renames the copy over the old file even
// when they did not reach the disk (a full disk, a file size limit), which
// would leave an empty or cut file in its place.
bool CommitSave(QSaveFile& file);

// ---- Copies left by interrupted saves ----

// The whole-name pattern (a regular expression) of the copy that QSaveFile
// writes beside a file whose name matches `namePattern`, before it renames
// the copy over the file: the name, a dot and six random letters.
QString SaveCopyPattern(const QString& namePattern);
// Removes stale copies from `base` + `subfolder` (`subfolder` empty: `base`
// itself): the regular files directly in it whose whole name matches one of
// `patterns` and that were last changed at least `minAgeSeconds` ago (a
// younger one may belong to a save going on in another run). Symbolic links
// are never followed nor removed, and a subfolder that is itself a link is
// left alone. Returns the paths removed.
QStringList RemoveStaleCopies(const QString& base, const QString& subfolder,
                              const QStringList& patterns, int minAgeSeconds);

} // namespace Folders
