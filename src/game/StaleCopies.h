#pragma once
// Complete copies that a save leaves behind when the program is killed
// inside its commit: every file of ours is written beside itself under a
// temporary name and renamed into place, and nothing else ever removes such
// a copy. The start-up clears them once.
#include <QString>
#include <QStringList>

// Removes, in the program folder, "History", "GIFGame", the shared folder
// one above and the private temporary folder, the temporary copies of the
// program's own files (settings, club files, history files, recordings,
// notice and radio state, the MIDI song) that are older than a minute.
// Nothing else is touched: no other name, no link, nothing through a link.
void RemoveStaleSaveCopies();

// The same for the folders given (each with or without a trailing '/'; an
// empty one is skipped), counting copies older than `minAgeSeconds`.
// Returns the paths removed.
QStringList RemoveStaleSaveCopies(const QString& programFolder, const QString& sharedFolder,
                                  const QString& tempFolder, int minAgeSeconds);
