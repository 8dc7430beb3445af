#pragma once
// The card speed window: a slider from 1 (slowest) to 6 that writes
// Core.CardSpeed as it moves, with a scale under it. In the purple look an
// icon strip turns, the faster the higher the speed. There is no cancel, and
// Esc does not close it: only "Ok" and the close box do.
#include "core/SecondaryWindow.h"

#include <cstdint>

class ImageControl;
class QLabel;
class QSlider;
class TQivCardsButton;

// The strip's frame, kept between openings.
extern uint8_t SpeedIconFrame;

// The strip's interval in milliseconds for a speed 1..6 (a speed outside
// counts as the nearest end).
int SpeedStripInterval(int cardSpeed);

class TFormSpeed : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormSpeed(QWidget* parent = nullptr);

    ImageControl* Image1 = nullptr;
    QLabel* Label0 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* ScaleLabels[6] = {};
    TQivCardsButton* Button1 = nullptr;

    void TrackBar1Change();
    void Timer48Tick();

    // The prompt grows up towards the caption and right to the window's edge
    // where its designed box cannot hold it at a readable size.
    void FitTexts() override;

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void showEvent(QShowEvent* e) override;
};

// Opens the window modally over `parent`; it frees itself.
void ShowSpeedWindow(QWidget* parent);
