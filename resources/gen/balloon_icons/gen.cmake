# The balloon hints' title icons, drawn in code.
zorvak_resource_generator(NAME balloon_icons SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BalloonIcons.cpp)
