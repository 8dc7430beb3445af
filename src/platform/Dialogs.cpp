/*
 * Shows the program's message boxes as modal Qt dialogs and keeps the two settings behind them,
 * the installed provider and the titles. Current() picks the installed provider or else the
 * built-in one. The built-in one looks titles up each time a box opens, so new titles show from
 * the next box on.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace Dialogs {
namespace {

// Boxes belong to the active window, or to none when the program has no active one. Each call
// blocks in a nested event loop until the box closes.
class WidgetProvider final : public Provider {
public:
    Result MessageDlg(const QString& text, MsgType type, int buttons) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(Title(type));
        box.setText(text);
        box.setIcon(Icon(type));
        QMessageBox::StandardButtons b;
        if (buttons & mbYes) b |= QMessageBox::Yes;
        if (buttons & mbNo) b |= QMessageBox::No;
        if (buttons & mbOK) b |= QMessageBox::Ok;
        if (buttons & mbCancel) b |= QMessageBox::Cancel;
        // No known flag set would leave the choice of buttons to Qt, so OK is asked for
        // explicitly. mbYes | mbNo is 3 and gives Yes and No.
        if (!b) b = QMessageBox::Ok;
        box.setStandardButtons(b);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Result::Yes;
        case QMessageBox::No:
            return Result::No;
        case QMessageBox::Ok:
            return Result::OK;
        case QMessageBox::Cancel:
            return Result::Cancel;
        default:
            return Result::None;
        }
    }
    void ShowMessage(const QString& text) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(QApplication::applicationName());
        box.setText(text);
        box.exec();
    }
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override {
        bool ok = false;
        QString v = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                          QLineEdit::Normal, value, &ok);
        // Cancelling leaves the caller's text untouched; confirming an empty field returns true
        // with an empty value.
        if (ok) value = v;
        return ok;
    }
    bool LinkMessage(const QString&, const QString&, const QString&) override { return false; }

private:
    static QString Title(MsgType t) {
        switch (t) {
        case MsgType::Warning:
            return CurrentTitles().Warning;
        case MsgType::Error:
            return CurrentTitles().Error;
        case MsgType::Information:
            return CurrentTitles().Information;
        case MsgType::Confirmation:
            return CurrentTitles().Confirm;
        // Custom has no title of its own and shows the application's name.
        default:
            return QApplication::applicationName();
        }
    }
    static QMessageBox::Icon Icon(MsgType t) {
        switch (t) {
        case MsgType::Warning:
            return QMessageBox::Warning;
        case MsgType::Error:
            return QMessageBox::Critical;
        case MsgType::Information:
            return QMessageBox::Information;
        case MsgType::Confirmation:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
        }
    }
};

// Not owned: whoever installs a provider must keep it alive until another one or nullptr takes its
// place.
Provider* g_provider = nullptr;
Titles g_titles;

} // namespace

void SetTitles(const Titles& titles) {
    g_titles = titles;
}

// Refers to the stored titles themselves, so a later SetTitles shows through a reference kept from
// here.
const Titles& CurrentTitles() {
    return g_titles;
}

void SetProvider(Provider* provider) {
    g_provider = provider;
}

Provider& Current() {
    // Built on the first call and kept until the program ends, so it is there to fall back on when
    // a provider is taken out.
    static WidgetProvider widgets;
    return g_provider ? *g_provider : widgets;
}

} // namespace Dialogs
