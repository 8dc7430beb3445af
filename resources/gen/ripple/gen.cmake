# The click ripple strip "GTouch" of the graphics library.
zorvak_resource_generator(NAME ripple SET QivCGraph1.dll SOURCES ${CMAKE_CURRENT_LIST_DIR}/Ripple.cpp)
