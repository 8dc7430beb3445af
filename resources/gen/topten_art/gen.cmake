# The refresh button of the world top-ten viewer: AdvButR (at rest) and
# AdvButG (under the mouse), 32 x 32, drawn in code.
zorvak_resource_generator(NAME topten_art SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RefreshButtons.cpp)
