#pragma once
// The one seam for the program's message boxes. Windows call these free
// functions; tests install a provider that answers from a queue and records
// what was asked.
#include <QString>

namespace Dialogs {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };
// Button sets as flags, as the message boxes of the program combine them.
enum Buttons : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
enum class Result { None, OK, Cancel, Yes, No };

class Provider {
public:
    virtual ~Provider() = default;
    virtual Result MessageDlg(const QString& text, MsgType type, int buttons) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    // Returns true when the user confirmed; `value` holds the text entered.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // The Attention window. Returns false to let the caller show the real
    // window (the program's provider does that); a test provider records the
    // lines and returns true.
    virtual bool LinkMessage(const QString& line1, const QString& line2, const QString& line3) = 0;
};

// The titles of the message boxes, in the interface language (English until
// set).
struct Titles {
    QString Warning = QStringLiteral("Warning");
    QString Error = QStringLiteral("Error");
    QString Information = QStringLiteral("Information");
    QString Confirm = QStringLiteral("Confirm");
};
void SetTitles(const Titles& titles);
const Titles& CurrentTitles();

// Installs a provider (not owned); nullptr restores the program's own.
void SetProvider(Provider* provider);
Provider& Current();

inline Result MessageDlg(const QString& text, MsgType type, int buttons) {
    return Current().MessageDlg(text, type, buttons);
}
inline void ShowMessage(const QString& text) {
    Current().ShowMessage(text);
}
inline bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
    return Current().InputQuery(caption, prompt, value);
}
// The error box with one OK button used for file errors.
inline void ErrorBox(const QString& text) {
    MessageDlg(text, MsgType::Error, mbOK);
}

} // namespace Dialogs
