#include "options/Captions.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Languages.h"
#include "core/Word.h"
#include "game/MainWindow.h"
#include "words/Words.generated.h"

#include <QAbstractButton>

TCaptionSteps CaptionSteps;

namespace {

void SetCaption(QWidget* w, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
}

void SetItem(QAction* a, const QString& text) {
    if (a) a->setText(text);
}

} // namespace

void LocalizeOptionsAndMenu(bool mainMenuOnly) {
    if (!mainMenuOnly && IsFormOpen(QStringLiteral("FormOptions"))) {
        if (CaptionSteps.LayoutOptionsWindow) CaptionSteps.LayoutOptionsWindow();
        if (CaptionSteps.OptionsCaptions) CaptionSteps.OptionsCaptions();
        if (CaptionSteps.DrawLanguageFlag) CaptionSteps.DrawLanguageFlag();
    }
    if (!Form1) return;
    Form1->setWindowTitle(TitleText(CurrentLanguage()));
    SetCaption(Form1->Button6, W::NewPlayer());
    SetCaption(Form1->Button9, W::TopTen());
    SetCaption(Form1->Button10, W::Options());
    SetCaption(Form1->Button11, W::ExitProgram());
    SetCaption(Form1->BMode, W::ModeButton());
    SetCaption(Form1->BHistory, W::HistoryButton());
    SetCaption(Form1->Panel4,
               Core.RecordsViewMode == 2 ? W::RecordsHeading2() : W::RecordsHeading1());
    const bool intro = CaptionSteps.IntroShowing ? CaptionSteps.IntroShowing() : true;
    if (!intro) {
        if (CaptionSteps.DrawLanguageCaption) CaptionSteps.DrawLanguageCaption();
        if (CaptionSteps.DrawModeCaption) CaptionSteps.DrawModeCaption(Core.NetworkGame);
    }
    SetItem(Form1->GenCount, W::GeneralScore());
    SetItem(Form1->Quit, W::ExitToMenu());
    SetItem(Form1->ChangeName, W::ToChangeAName());
    SetItem(Form1->MSpeed, W::SpeedItem());
    SetItem(Form1->Help, W::HelpItem());
    SetItem(Form1->About, W::AboutItem());
    SetItem(Form1->MRadio, W::RadioItem());
    SetItem(Form1->MChat, W::ChatItem());
}
