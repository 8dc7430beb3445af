# The pictures of the secondary windows' looks: caption plates, ribbons, the
# menu frames and the language flags in the program; each window's purple
# look and name pictures in the graphics library.
set(_looks_src ${CMAKE_CURRENT_LIST_DIR}/LooksArt.cpp)
# The windows' name pictures are drawn from words of many tables.
file(GLOB _looks_words CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/words/*.tsv)
zorvak_resource_generator(NAME looks_program SET program SOURCES ${_looks_src} ARGS program)
zorvak_resource_generator(NAME looks_library SET QivCGraph1.dll SOURCES ${_looks_src} ARGS library
  DEPENDS ${_looks_words})
