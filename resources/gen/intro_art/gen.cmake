# The title screen's logo and runner pictures, the stock's plaque and the
# felt under a recorded game, drawn in code.
zorvak_resource_generator(NAME intro_art SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/IntroArt.cpp)
