#pragma once
// An animated picture control: plays a GIF from the program's resources or
// an add-on library, frame by frame. It can run once or loop, stand still on
// a chosen frame, and tells its owner each frame it reaches (a window stops
// a fanfare animation on its last frame this way). The picture is drawn
// stretched to the control.
#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>

class TGifAnimator : public QWidget {
    Q_OBJECT
public:
    explicit TGifAnimator(QWidget* parent = nullptr, const QString& name = QString());
    ~TGifAnimator() override;

    // Loads the "GIF" resource `name` from `library` ("" is the program's own
    // set). False (and an empty control) when it is not there or cannot be
    // read. The animation does not start by itself.
    bool LoadFromResource(const QString& name, const QString& library = QString());
    // Loads GIF bytes directly.
    bool LoadFromBytes(const QByteArray& gif);
    // Drops the picture (the control shows nothing).
    void ClearPicture();
    bool Empty() const;

    // Runs or stops the animation; a stopped animation keeps its frame.
    void SetAnimate(bool on);
    bool Animate() const { return animate_; }
    // Loop: after the last frame start again (true, the default) or stand
    // still on it.
    void SetLoop(bool on) { loop_ = on; }
    bool Loop() const { return loop_; }
    // The frame shown, 0-based; a number past the last frame shows the last.
    void SetFrameIndex(int frame);
    int FrameIndex() const { return frame_; }
    int FrameCount() const { return int(frames_.size()); }
    const QImage& CurrentFrame() const;

    // Called with the frame's index each time the animation reaches a frame.
    std::function<void(int)> OnFrameChanged;

    // Advances one frame as the timer would (tests step the animation).
    void Step();

    // Paced, the animation keeps no timer of its own: the owner's tick (the
    // main window's 20 ms timer) calls Pace(), which shows the next frame
    // once the frame's delay has passed (on Clock::SteadyMs), so the frame
    // is painted in the tick's repaint and the program is not woken for it
    // between ticks. The frames keep the animation's own pace, counted from
    // the moment each was due. Paced or not, an animation that cannot be
    // seen (hidden, or on a hidden window) stands still.
    void SetPaced(bool on);
    void Pace();

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ScheduleNext();

    std::vector<QImage> frames_;
    std::vector<int> delays_; // ms per frame
    int frame_ = 0;
    int timer_ = 0;
    bool animate_ = false;
    bool loop_ = true;
    bool paced_ = false;
    // Paced: when (on Clock::SteadyMs) the frame after the one shown is due.
    qint64 nextDue_ = 0;
};
