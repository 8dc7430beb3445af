# The players' name plates in five colours, at the small window's size and
# twice that: SPYellow, SPBlue, SPGreen, SPRed, SPFiolet and the same + "B".
zorvak_resource_generator(NAME tableart_plates SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Plates.cpp)
