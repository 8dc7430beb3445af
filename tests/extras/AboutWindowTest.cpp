// The about window's link box plays its two animated pictures, or shows them
// standing on their first frame when animation is off, and stops them when
// it closes.
#include "extras/AboutWindow.h"
#include "core/CoreState.h"
#include "core/GifAnimator.h"

#include <QFrame>

#include <gtest/gtest.h>

TEST(AboutWindow, LinkBoxPicturesFollowTheAnimationSetting) {
    const bool was = Core.GifAnimationOn;
    for (bool on : {true, false}) {
        Core.GifAnimationOn = on;
        TFormAbout w;
        w.show();
        for (TGifAnimator* g : {w.RxGIFAn1, w.RxGIFAn2}) {
            ASSERT_NE(g, nullptr);
            EXPECT_FALSE(g->Empty()) << g->objectName().toStdString();
            EXPECT_GT(g->FrameCount(), 1) << g->objectName().toStdString();
            EXPECT_EQ(g->Animate(), on);
            EXPECT_EQ(g->FrameIndex(), 0);
            EXPECT_EQ(g->parentWidget(), static_cast<QWidget*>(w.PanelLinks));
        }
        EXPECT_EQ(w.RxGIFAn1->geometry(), QRect(60, 5, 130, 28));
        EXPECT_EQ(w.RxGIFAn2->geometry(), QRect(56, 78, 35, 35));
        w.close();
        EXPECT_FALSE(w.RxGIFAn1->Animate());
        EXPECT_FALSE(w.RxGIFAn2->Animate());
    }
    Core.GifAnimationOn = was;
}
