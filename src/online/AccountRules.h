#pragma once
// The rules of the account form, apart from its window: rating the typed
// fields, the typing filters, which controls may be used, the registration
// date and the user file that lets the program sign in by itself.
#include <QDate>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameState.h"

// What a text is rated as.
enum : int {
    AccountChar = 0,     // one typed character
    AccountNick = 1,     // at most 12
    AccountCity = 2,     // at most 15, may be Cyrillic
    AccountPassword = 3, // 4 to 12
    AccountEMail = 4,    // at most 30, with an "@" inside
};
// 1 bad, 2 valid but holding Cyrillic (only a city may), 3 valid. The text
// is code page 1251 bytes; the QString form rates characters the code page
// lacks as bad.
int ValidateAccountField(std::string_view text, int kind);
int ValidateAccountField(const QString& text, int kind);

// The typing filter of an edit of the form: a nick or a city drops a
// character that alone rates 1, a password or an e-mail one that rates 1 or
// 2. Backspace and other control keys always pass.
bool AccountKeyPasses(QChar c, int kind);

// What the form's controls may do, from the state and the four ratings.
struct TAccountEnabling {
    bool Fields = false;    // the four edits and the three pickers
    bool CheckBox2 = false; // "Play global rating"
    bool CheckBox2Ticked = false;
    bool Button1 = false; // create
    bool Button2 = false; // log in / sign out
    bool Button3 = false; // save the user file (when set up so)
    bool Button4 = false; // delete the user file
};
struct TAccountRatings {
    int Nick = 1, City = 1, Password = 1, EMail = 1;
};
struct TAccountSituation {
    uint8_t UserState = UserStates::SignedOut;
    TAccountRatings Ratings;
    bool RatingCheckEnabled = false;
    bool RatingGameReady = false;
    bool RatingGameOn = false;
    // Button3 and Button4 as they stand before (they follow the user file,
    // not the fields alone).
    bool Button3 = false;
    bool Button4 = false;
};
TAccountEnabling AccountEnabling(const TAccountSituation& s);

// The registration date in the fixed form "dd.MM.yyyy": the log-in reply
// carries it as one blank-separated field.
std::string RegistrationDate(const QDate& day);

// ---- The user file ----

// "QivUser.qiv" in the folder shared by the maker's programs (above the
// program folder).
QString UserFilePath();
// Writes the three lines whole ("Qiv User File", the nick, the scrambled
// password; CR LF each) through a temporary file renamed into place, mode
// 0600. Refuses (false, nothing written) a nick that rates bad and an empty
// or non-base64 scrambled password.
bool SaveUserFile(const std::string& nick, const std::string& scrambledPassword);
// True when the file is gone afterwards (also when it was gone before).
bool DeleteUserFile();
