# The card backs: style 0 for the program (16-colour bitmaps and PNGs) and
# every library back style for QivCards06B.dll. Optimised even in debug
# builds: some backs are computed pixel by pixel.
set(_backs_src ${CMAKE_CURRENT_LIST_DIR}/Backs.cpp)
zorvak_resource_generator(NAME backs_program SET program SOURCES ${_backs_src} ARGS program)
zorvak_resource_generator(NAME backs_library SET QivCards06B.dll SOURCES ${_backs_src} ARGS library)
foreach(_t zvgen_backs_program zvgen_backs_library)
  target_compile_options(${_t} PRIVATE -O2)
  target_include_directories(${_t} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endforeach()
