# The game's short sounds, synthesised (no outside samples).
zorvak_resource_generator(NAME sounds SET program SOURCES ${CMAKE_CURRENT_LIST_DIR}/Sounds.cpp)
