# The table backgrounds (ten textures in seven colours, two sizes) and the
# lilac design-1 picture, all computed in code. Optimised even in debug
# builds: they are per-pixel fields of a few million pixels.
set(_bg_src ${CMAKE_CURRENT_LIST_DIR}/Textures.cpp ${CMAKE_CURRENT_LIST_DIR}/Noise.h)
zorvak_resource_generator(NAME bg_program SET program SOURCES ${_bg_src} ARGS program)
zorvak_resource_generator(NAME bg_library SET QivBackG03.dll SOURCES ${_bg_src} ARGS library)
zorvak_resource_generator(NAME bg_lilu SET QivCGraph1.dll SOURCES ${_bg_src} ARGS lilu)
foreach(_t zvgen_bg_program zvgen_bg_library zvgen_bg_lilu)
  target_compile_options(${_t} PRIVATE -O2)
endforeach()
