# The club profile's pictures in the program: the photo frame and the icons
# of the fourteen profile rows, drawn in code.
zorvak_resource_generator(NAME profile_art SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfileArt.cpp)
