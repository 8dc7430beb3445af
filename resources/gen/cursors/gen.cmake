# The program's cursors: the plain arrow and the animated hand, wait and edit cursors.
zorvak_resource_generator(NAME cursors SET program SOURCES ${CMAKE_CURRENT_LIST_DIR}/Cursors.cpp)
