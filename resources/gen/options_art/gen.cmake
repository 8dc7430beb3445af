# The options window's own animation "GOpt": a 90 x 120 card fan that turns
# over a gear, drawn in code.
zorvak_resource_generator(NAME options_art SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionsArt.cpp)
