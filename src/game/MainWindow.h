#pragma once
// The main window: title screen, menu screen and card table live here.
#include <QWidget>

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    // The one-time start-up; queued from the first show.
    void StartUp();
    bool StartUpDone() const { return startUpDone_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool firstShowPending_ = true;
    bool startUpDone_ = false;
};

extern TForm1* Form1;
