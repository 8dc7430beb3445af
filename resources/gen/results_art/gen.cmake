# The pictures and animations of the result windows (sign-in, score sheet,
# end of cycle, top ten) in the program, and the purple look's club
# medallions in the graphics library.
set(_results_src ${CMAKE_CURRENT_LIST_DIR}/ResultsArt.cpp ${CMAKE_CURRENT_LIST_DIR}/ArtKit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArtKit.h ${CMAKE_CURRENT_LIST_DIR}/Emblems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Emblems.h)
zorvak_resource_generator(NAME results_program SET program SOURCES ${_results_src} ARGS program)
zorvak_resource_generator(NAME results_library SET QivCGraph1.dll SOURCES ${_results_src}
  ARGS library)
