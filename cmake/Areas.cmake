# Each src/<area> is one static library holding the files that
# src/<area>/Sources.cmake lists. An explicit list, rather than a glob, means
# a new file reconfigures the build, so moc sees new headers too.
function(zorvak_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  include(${CMAKE_CURRENT_SOURCE_DIR}/${name}/Sources.cmake)
  list(TRANSFORM _sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/${name}/)
  add_library(zv_${name} STATIC ${_sources})
  target_include_directories(zv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                               ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(zv_${name} PUBLIC ${A_DEPS})
endfunction()
