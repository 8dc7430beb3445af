/*
 * Each call first records what it was asked to show and then picks its answer. Scripted answers
 * leave their queue from the front, one per call. The object is the provider from construction
 * until destruction, which leaves none set.
 */
#include "support/FakeDialogs.h"

FakeDialogs::FakeDialogs() {
    Dialogs::SetProvider(this);
}
FakeDialogs::~FakeDialogs() {
    Dialogs::SetProvider(nullptr);
}

QStringList FakeDialogs::Texts() const {
    QStringList l;
    for (const auto& s : shown)
        l << s.text;
    return l;
}

Dialogs::Result FakeDialogs::MessageDlg(const QString& text, Dialogs::MsgType type, int buttons) {
    shown.push_back({ShownDialog::Message, text, {}, {}, type, buttons});
    if (!answers.empty()) {
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    // `buttons` is a bit mask: with both OK and Yes set OK wins, and with neither the result is
    // None.
    if (buttons & Dialogs::mbOK) return Dialogs::Result::OK;
    if (buttons & Dialogs::mbYes) return Dialogs::Result::Yes;
    return Dialogs::Result::None;
}

void FakeDialogs::ShowMessage(const QString& text) {
    shown.push_back({ShownDialog::Plain, text, {}, {}, Dialogs::MsgType::Custom, 0});
}

bool FakeDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value) {
    shown.push_back({ShownDialog::Input, prompt, caption, {}, Dialogs::MsgType::Custom, 0});
    if (inputs.empty()) return false;
    auto [ok, v] = inputs.front();
    inputs.pop_front();
    // A cancelled query leaves the caller's text as it was.
    if (ok) value = v;
    return ok;
}

bool FakeDialogs::LinkMessage(const QString& l1, const QString& l2, const QString& l3) {
    shown.push_back({ShownDialog::Link, l1, l2, l3, Dialogs::MsgType::Custom, 0});
    return true;
}
