# Each src/<area> is one static library holding every .cpp of its folder,
# so adding a file needs no edit here.
function(zorvak_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  add_library(zv_${name} STATIC ${_src})
  target_include_directories(zv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                               ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(zv_${name} PUBLIC ${A_DEPS})
endfunction()
