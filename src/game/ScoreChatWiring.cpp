#include "game/ScoreChatWiring.h"

#include "game/EndOfGame.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "online/ChatWindow.h"
#include "online/PassportSteps.h"
#include "online/PassportWindow.h"
#include "online/ScoreWriteWindow.h"

#include <QApplication>

namespace {

// The windows open over the main window that lives when they are asked
// for, never over one captured when the steps were installed.
QWidget* MainForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1")) return w;
    return nullptr;
}

TChatPort NoticesChatPort() {
    TChatPort port;
    port.ChatLastNumber = &Notices.ChatLastNumber;
    port.ChatShownNumber = &Notices.ChatShownNumber;
    port.ChatNewestAtBottom = &Notices.ChatNewestAtBottom;
    port.ChatOpenOnNew = &Notices.ChatOpenOnNew;
    port.SaveChatNoticeState = [] { SaveChatNoticeState(); };
    return port;
}

} // namespace

void WireScoreAndChatWindows(TForm1&) {
    // A step a test has put in place stays.
    if (!EndOfGameSteps.ShowServerWriteWindow)
        EndOfGameSteps.ShowServerWriteWindow = [] { (new TFormServerWrite(MainForm()))->exec(); };
    if (!NoticeSteps.ShowChatWindow)
        NoticeSteps.ShowChatWindow = [] { (new TFormChat(NoticesChatPort(), MainForm()))->exec(); };
    // The passport opens over the window that asked for it.
    if (!PassportSteps.ShowPassport)
        PassportSteps.ShowPassport = [] { ShowPassportWindow(QApplication::activeWindow()); };
}
