# The internet radio's picture library QivRadio02.dll (switch, volume steps,
# logo frame and a logo for every station of the program's station list),
# and in the program the station list itself (in the 8-bit code page) with
# the pictures of the about, adverts and support windows.
set(_radio_src ${CMAKE_CURRENT_LIST_DIR}/RadioArt.cpp ${PROJECT_SOURCE_DIR}/src/platform/CodePage.cpp)
set(_radio_list ${PROJECT_SOURCE_DIR}/resources/radio/QivRadio.rad.txt)
zorvak_resource_generator(NAME radio_library SET QivRadio02.dll SOURCES ${_radio_src}
  ARGS library DEPENDS ${_radio_list})
zorvak_resource_generator(NAME radio_program SET program SOURCES ${_radio_src}
  ARGS program DEPENDS ${_radio_list})
target_include_directories(zvgen_radio_library PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(zvgen_radio_program PRIVATE ${PROJECT_SOURCE_DIR}/src)
