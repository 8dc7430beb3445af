// The pictures of the menu screen, drawn in code (see MenuKit.h for the
// parts): title and captions, the menu animations and candelabra, the link
// icons, the notice shelf with its sirens and the radio, the wait bar, the
// medal glyphs, and the clock with its digit sets.
#include "MenuKit.h"

int main(int argc, char** argv) {
    return GenMain(argc, argv, [] {
        Menu::MakeTitles();
        Menu::MakeMenuPictures();
        Menu::MakeLinkIcons();
        Menu::MakeNotices();
        Menu::MakeClock();
    });
}
