#pragma once
// Where the program keeps its files. The program folder always ends with '/'.
#include <QString>
#include <functional>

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

} // namespace Folders
