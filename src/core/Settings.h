#pragma once
// The settings file "Zorvak.ini" in the program folder: 35 lines of
// Windows-1251 text ended by CR LF. Every setting lives in `Core`; this file
// keeps them between runs.
#include <QString>
#include <string>
#include <vector>

struct CoreState;

// The settings file's name inside the program folder.
inline const QString SettingsFileName = QStringLiteral("Zorvak.ini");

// Sets every default (the built-in server addresses included), reads the
// settings file when there is one, then asks the configuration page for the
// current server addresses. A missing or broken file is not reported.
void LoadSettings();
// Writes the whole file again. Writes nothing after a failed start-up check
// of the club files; a file that cannot be written (after one retry) gives
// "Can`t save options!" and the old file stays as it was.
void SaveSettings();
// The first settings file of a new installation: the defaults, with the
// installation not yet counted and the vote not yet sent.
void SeedSettingsFile(const QString& programFolder);

// The pieces of the two above, for callers that need one step alone.

// Every setting to its default, in `s`. SaluteButtons and SaluteCards are set
// once at program start and are left alone here.
void SetSettingDefaults(CoreState& s);
// The lines of a file's bytes: CR LF, LF or CR end a line; an empty piece
// after the last line end is no line.
std::vector<std::string> SplitSettingsLines(const std::string& bytes);
// Takes the lines of the settings file into `s` over what it holds. Fewer
// than 35 lines take nothing; reading ends at the first line that fails its
// test. Returns the number of the line where reading stopped (36 when it
// went through, 0 when nothing was taken).
int TakeSettingsLines(const std::vector<std::string>& lines, CoreState& s);
// The file's bytes as SaveSettings writes them from `s`.
std::string SettingsFileBytes(const CoreState& s);
// Asks the configuration page for the World Top Ten, statistics and account
// addresses and whether the top ten and chat are open, then unscrambles the
// addresses in use.
void ApplyConfigurationPage();
