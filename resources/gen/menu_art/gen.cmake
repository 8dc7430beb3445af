# The menu screen's pictures, drawn in code: the title and the captions of
# every language, the menu animations, candelabra and flames, the link
# icons, the notice shelf with its sirens and the radio, the wait bar, the
# medal glyphs, and the clock with its digit sets.
set(_menu_art ${CMAKE_CURRENT_LIST_DIR})
zorvak_resource_generator(NAME menu_art SET program
  SOURCES ${_menu_art}/MenuArt.cpp ${_menu_art}/MenuKit.cpp ${_menu_art}/TitleArt.cpp
          ${_menu_art}/MenuPictures.cpp ${_menu_art}/LinkIcons.cpp ${_menu_art}/NoticeArt.cpp
          ${_menu_art}/ClockArt.cpp)
