# The sex icons drawn beside a player's flag: FaceMan16 and FaceWoman16,
# 16 x 16, drawn in code.
zorvak_resource_generator(NAME flags_sexicons SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SexIcons.cpp)
