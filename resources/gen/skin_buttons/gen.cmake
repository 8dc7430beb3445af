# The skinned button's caps and middle slices, drawn by hand in code.
zorvak_resource_generator(NAME skin_buttons SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinButtons.cpp)
