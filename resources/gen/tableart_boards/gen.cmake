# The table's boards: memo frames, round panels, scoreboards, move-timer
# dials and lead markers.
zorvak_resource_generator(NAME tableart_boards SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Boards.cpp)
