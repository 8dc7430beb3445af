#include "game/MainWindow.h"

#include "core/CoreState.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/Settings.h"
#include "core/Word.h"

#include <QCloseEvent>
#include <QFile>
#include <QTimer>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(Core.MainClientWidth, Core.MainClientHeight);
    move(0, 0);
    setWindowTitle(TitleText(CurrentLanguage()));
}

void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (firstShowPending_) {
        firstShowPending_ = false;
        // Never inside a paint: the start-up may show message boxes.
        QTimer::singleShot(0, this, &TForm1::StartUp);
    }
}

void TForm1::StartUp() {
    if (startUpDone_) return;
    startUpDone_ = true;
    LoadSettings();
    setWindowTitle(TitleText(CurrentLanguage()));
    SaveSettings();
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (startUpDone_) SaveSettings();
    // The song file is removed only on the way out: the player keeps it open
    // while the program runs.
    if (!Res.MidiFileName.isEmpty()) QFile::remove(Res.TempFolder + Res.MidiFileName);
    e->accept();
}
