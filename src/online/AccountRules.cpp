/*
 * Makes the account form's decisions without touching a window: it rates typed text, filters keys,
 * works out which controls may be used, and writes or deletes the user file. The byte check is the
 * base: the QString check converts and calls it, the key filter applies it to one character, and
 * the user file is written only for a nick it passes. The ratings come back to AccountEnabling
 * through the situation its caller fills in. No state is kept between calls.
 */
#include "online/AccountRules.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include "platform/CodePage.h"
#include "platform/Folders.h"

Q_LOGGING_CATEGORY(lcAccountRules, "zorvak.online.accountform")

namespace {

bool IsCyrillic(unsigned char b) {
    // 0xC0..0xFF are А..я in code page 1251, 0xA8 and 0xB8 are Ё and ё.
    return b >= 0xC0 || b == 0xA8 || b == 0xB8;
}

bool IsAllowed(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '!' ||
           b == '(' || b == ')' || b == ',' || b == '-' || b == '.' || b == '@' || b == '_' ||
           IsCyrillic(b);
}

// An empty text passes here, so SaveUserFile tests for that itself. The padding sign "=" is
// refused.
bool IsBase64Text(std::string_view s) {
    for (const char ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        if (!((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
              b == '+' || b == '/'))
            return false;
    }
    return true;
}

} // namespace

int ValidateAccountField(std::string_view text, int kind) {
    if (text.empty()) return 1;
    const size_t n = text.size();
    if (kind == AccountNick && n > 12) return 1;
    if (kind == AccountCity && n > 15) return 1;
    if (kind == AccountPassword && (n < 4 || n > 12)) return 1;
    if (kind == AccountEMail && n > 30) return 1;
    // One character is enough only for AccountChar, the kind AccountKeyPasses asks with, so the
    // length rules do not block typing.
    if (kind >= AccountNick && kind <= AccountEMail && n == 1) return 1;
    int result = 3;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (!IsAllowed(b)) return 1;
        if (IsCyrillic(b)) result = 2;
    }
    if (result == 2 && (kind == AccountNick || kind == AccountPassword || kind == AccountEMail))
        return 1;
    if (kind == AccountEMail) {
        // 1-based position 2 .. length - 1.
        const size_t at = text.find('@');
        // For "a@b" at is 1 and n is 3, which passes; "@ab" fails with at 0, and "ab@" fails
        // because at + 1 reaches 3.
        if (at == std::string_view::npos || at < 1 || at + 1 >= n) return 1;
    }
    return result;
}

int ValidateAccountField(const QString& text, int kind) {
    for (const QChar c : text) {
        unsigned char b = 0;
        if (!CodePage::CharToByte(c.unicode(), b)) return 1;
    }
    return ValidateAccountField(CodePage::FromUnicode(text), kind);
}

bool AccountKeyPasses(QChar c, int kind) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    const int r = ValidateAccountField(QString(c), AccountChar);
    // A Cyrillic letter alone rates 2, so it can be typed into a nick, though the whole nick then
    // rates 1.
    if (kind == AccountNick || kind == AccountCity) return r != 1;
    return r == 3;
}

TAccountEnabling AccountEnabling(const TAccountSituation& s) {
    TAccountEnabling e;
    const bool signedIn = s.UserState >= UserStates::SignedIn;
    const TAccountRatings& r = s.Ratings;
    e.Fields = !signedIn;
    e.CheckBox2 = signedIn && s.RatingCheckEnabled;
    e.CheckBox2Ticked = s.UserState == UserStates::RatingGame;
    // A city in Cyrillic rates 2 and is good enough; the other three must reach 3.
    e.Button1 = !signedIn && r.Nick == 3 && r.Password == 3 && r.EMail == 3 && r.City >= 2;
    e.Button2 = signedIn || (r.Nick == 3 && r.Password == 3);
    e.Button3 = s.Button3;
    e.Button4 = s.Button4;
    if (s.RatingGameReady || s.RatingGameOn) {
        // A game that counts for the rating is under way: the account stays
        // as it is until the game is filed.
        e.Fields = e.CheckBox2 = e.Button1 = e.Button2 = e.Button3 = e.Button4 = false;
    }
    return e;
}

std::string RegistrationDate(const QDate& day) {
    return day.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

QString UserFilePath() {
    return Folders::SharedFolder() + QStringLiteral("QivUser.qiv");
}

bool SaveUserFile(const std::string& nick, const std::string& scrambledPassword) {
    if (ValidateAccountField(std::string_view(nick), AccountNick) == 1) {
        qCInfo(lcAccountRules) << "user file not written: the nick is no valid nick";
        return false;
    }
    if (scrambledPassword.empty() || !IsBase64Text(scrambledPassword)) {
        qCInfo(lcAccountRules) << "user file not written: no stored password";
        return false;
    }
    QSaveFile file(UserFilePath());
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Set before the first byte goes out, so the password line is not written under wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string text = "Qiv User File\r\n" + nick + "\r\n" + scrambledPassword + "\r\n";
    // A short write is dropped before the commit, which leaves an earlier user file as it was.
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        file.cancelWriting();
        return false;
    }
    return Folders::CommitSave(file);
}

bool DeleteUserFile() {
    const QString path = UserFilePath();
    if (!QFile::exists(path)) return true;
    // A failed remove still counts as success when the file has gone in the meantime.
    return QFile::remove(path) || !QFile::exists(path);
}
