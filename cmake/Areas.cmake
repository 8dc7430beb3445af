# Each src/<area> is one static library holding every .cpp of its folder,
# so adding a file needs no edit here.
function(zorvak_area name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  add_library(zv_${name} STATIC ${_src})
  # Ninja's moc step looks again only at the files it saw last time: when
  # the folder's list of files changes, its stamp goes, so that a new header
  # reaches moc in a build directory that exists already.
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/zv_${name}_files.txt)
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL "${_src}")
    file(WRITE ${_list} "${_src}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/zv_${name}_autogen/timestamp)
  endif()
  target_include_directories(zv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                               ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(zv_${name} PUBLIC ${A_DEPS})
endfunction()
