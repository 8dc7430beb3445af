# The about window's two animated pictures in its link box, drawn in code.
zorvak_resource_generator(NAME about_art SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AboutArt.cpp)
