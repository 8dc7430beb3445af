/*
 * Writes the current interface language into the main window's menu screen and pop-up menu, and
 * into the options window when that one is open. Controls and menu items are found by name through
 * MainWindowPort(), so a name that finds nothing of the right kind is passed over. The options
 * window and the drawn captions are reached through TCaptionPort, which may be absent.
 */
#include "options/Captions.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Languages.h"
#include "core/MainWindowPort.h"
#include "core/Word.h"
#include "platform/Dialogs.h"
#include "words/Words.generated.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace {

// The cast gives null for a missing control and for one that is not a button, so neither is
// touched. MainWindowPort() itself is dereferenced unchecked: call this only after the null test
// in LocalizeOptionsAndMenu.
void SetCaption(const char* control, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(MainWindowPort()->Control(control)))
        b->setText(text);
}

void SetItem(const char* item, const QString& text) {
    if (QAction* a = MainWindowPort()->MenuItem(item)) a->setText(text);
}

} // namespace

void LocalizeOptionsAndMenu(bool mainMenuOnly) {
    // Qt's standard buttons and our message titles follow the language too.
    InstallPlatformTranslations(CurrentLanguage());
    Dialogs::SetTitles(
        {W::DialogWarning(), W::DialogError(), W::DialogInformation(), W::DialogConfirm()});
    if (!mainMenuOnly && IsFormOpen(QStringLiteral("FormOptions"))) {
        if (auto* captions = PortOf<TCaptionPort>()) {
            captions->LayoutOptionsWindow();
            captions->OptionsCaptions();
            captions->DrawLanguageFlag();
        }
    }
    // Guards SetCaption and SetItem, which use the port without a test of their own.
    if (!MainWindowPort()) return;
    MainWindowPort()->Window()->setWindowTitle(TitleText(CurrentLanguage()));
    SetCaption("Button6", W::NewPlayer());
    SetCaption("Button9", W::TopTen());
    SetCaption("Button10", W::Options());
    SetCaption("Button11", W::ExitProgram());
    SetCaption("BMode", W::ModeButton());
    SetCaption("BHistory", W::HistoryButton());
    SetCaption("Panel4", Core.RecordsViewMode == 2 ? W::RecordsHeading2() : W::RecordsHeading1());
    auto* captions = PortOf<TCaptionPort>();
    // With no port the title screen counts as showing, so captions is never null inside the branch
    // below.
    const bool intro = captions ? captions->IntroShowing() : true;
    if (!intro) {
        captions->DrawLanguageCaption();
        captions->DrawModeCaption(Core.NetworkGame);
    }
    SetItem("GenCount", W::GeneralScore());
    SetItem("Quit", W::ExitToMenu());
    SetItem("ChangeName", W::ToChangeAName());
    SetItem("MSpeed", W::SpeedItem());
    SetItem("Help", W::HelpItem());
    SetItem("About", W::AboutItem());
    SetItem("MRadio", W::RadioItem());
    SetItem("MChat", W::ChatItem());
}
