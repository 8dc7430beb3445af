# The account window's own pictures in the program: the grey looks'
# background, the frame of the state star and the three animated stars.
zorvak_resource_generator(NAME account_art SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AccountArt.cpp)
