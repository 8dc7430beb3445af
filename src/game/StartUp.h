#pragma once
// The main window's one-time start-up, run once after the window is first
// shown: the settings, the title picture, the check of both club files, the
// looks, the news, the launch statistics, the automatic sign-in and the
// MIDI song, in this order.
#include <QString>
#include <string>

class TForm1;

// The markers of the start-up information page.
inline constexpr const char* InfoNewsMarker = "NewsZorvak5.3";
inline constexpr const char* InfoDownloadMarker = "DownLoad_Link_Zorvak";
inline constexpr const char* InfoStoreMarker = "Google_Play_Link_Zorvak";

// Makes the program folder (DIR, or the default when empty) and gives a new
// one the files an installation provides; installs the bundled add-on
// libraries and the radio station list and maps the fonts. False when the
// folder cannot be made. Runs before the main window is made.
bool PrepareProgramFolder(const QString& folder);

// Fetches the start-up information page (news entry and links), once the
// intro screen is on the screen.
void FetchStartUpInformation();

// Runs the start-up once. Returns false when a club file failed its check:
// the check has said so and closed the window, and nothing after it ran.
bool StartUpOnFirstPaint(TForm1& form);

// Application hints: red, shown after 250 ms, hidden after 5000 ms.
void ApplyHintSettings();

// The launch post to the statistics server (stat1 1, stat2 1 until the
// installation has once been counted) and the save of the settings; both
// skipped when the club marker is "kuv".
void PostLaunchAndSaveSettings();

// The stored password as the sign-in sends it: every blank, '#' and '$'
// becomes '-'.
std::string SignInPassword(std::string password);

// Signs in with the nick and scrambled password of the user file, when
// there is one: UserState 2 on success, else 1.
void AutoSignIn();
