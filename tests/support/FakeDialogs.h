#pragma once
// Answers the program's message boxes from a queue and records what was
// shown. Installed for the lifetime of the object.
#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

struct ShownDialog {
    enum Kind { Message, Plain, Input, Link } kind;
    QString text;  // MessageDlg / ShowMessage text, InputQuery prompt, Link line 1
    QString line2; // Link line 2, InputQuery caption
    QString line3; // Link line 3
    Dialogs::MsgType type = Dialogs::MsgType::Custom;
    int buttons = 0;
};

class FakeDialogs : public Dialogs::Provider {
public:
    FakeDialogs();
    ~FakeDialogs() override;

    // Answers for MessageDlg, in order; when the queue is empty the first
    // button offered answers (OK, else Yes).
    std::deque<Dialogs::Result> answers;
    // Answers for InputQuery: nullopt-like empty list entry means Cancel.
    std::deque<std::pair<bool, QString>> inputs;
    std::vector<ShownDialog> shown;

    QStringList Texts() const; // the first text of everything shown, in order
    void Clear() { shown.clear(); }

    Dialogs::Result MessageDlg(const QString& text, Dialogs::MsgType type, int buttons) override;
    void ShowMessage(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    bool LinkMessage(const QString& l1, const QString& l2, const QString& l3) override;
};
