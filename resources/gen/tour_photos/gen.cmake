# The tournament's pictures of a player without a photo: GAcNoM and GAcNoF,
# 200 x 250 like a member photo, drawn in code.
zorvak_resource_generator(NAME tour_photos SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NoPhoto.cpp)
