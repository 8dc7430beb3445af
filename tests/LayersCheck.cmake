# Keeps the layers of src/ pointing one way. Run as
#   cmake -DSOURCE_DIR=... -DQT_HEADERS=... -P LayersCheck.cmake
# Fails when a library of src/ links, or a source of src/<area> includes, a
# library of the same or a higher layer than its own (the subsystems may
# use those listed before them), or when the engine includes a header of
# Qt Gui or Qt Widgets.
set(_order platform core engine online extras netplay options game app)

function(rank_of area out)
  list(FIND _order ${area} _r)
  set(${out} ${_r} PARENT_SCOPE)
endfunction()

set(_failures "")

# 1. The library graph as src/CMakeLists.txt states it.
file(READ ${SOURCE_DIR}/src/CMakeLists.txt _lists)
string(REGEX MATCHALL "zorvak_area\\(([a-z]+)[^)]*\\)" _areas "${_lists}")
foreach(_call IN LISTS _areas)
  string(REGEX REPLACE "zorvak_area\\(([a-z]+).*" "\\1" _name "${_call}")
  rank_of(${_name} _rank)
  if(_rank EQUAL -1)
    list(APPEND _failures "library zv_${_name} has no place in the layer order")
    continue()
  endif()
  string(REGEX MATCHALL "zv_([a-z]+)" _deps "${_call}")
  foreach(_dep IN LISTS _deps)
    string(REPLACE "zv_" "" _dep "${_dep}")
    if(_dep STREQUAL _name)
      continue()
    endif()
    rank_of(${_dep} _drank)
    if(NOT _drank LESS _rank)
      list(APPEND _failures "zv_${_name} links zv_${_dep}, which is not below it")
    endif()
  endforeach()
endforeach()

# 2. What each source includes of the other areas.
foreach(_area IN LISTS _order)
  rank_of(${_area} _rank)
  file(GLOB_RECURSE _files ${SOURCE_DIR}/src/${_area}/*.h ${SOURCE_DIR}/src/${_area}/*.cpp)
  foreach(_file IN LISTS _files)
    file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include")
    foreach(_line IN LISTS _includes)
      if(_line MATCHES "#[ \t]*include[ \t]*\"([a-z]+)/")
        set(_other ${CMAKE_MATCH_1})
        rank_of(${_other} _orank)
        if(NOT _orank EQUAL -1 AND NOT _other STREQUAL _area AND NOT _orank LESS _rank)
          list(APPEND _failures "${_file} includes from ${_other}/: ${_line}")
        endif()
      endif()
      if(_area STREQUAL "engine" AND _line MATCHES "#[ \t]*include[ \t]*<(Qt[A-Za-z]+/)?([A-Za-z0-9_.]+)>")
        set(_header ${CMAKE_MATCH_2})
        if(CMAKE_MATCH_1 MATCHES "^Qt(Gui|Widgets)/$"
           OR EXISTS ${QT_HEADERS}/QtGui/${_header} OR EXISTS ${QT_HEADERS}/QtWidgets/${_header})
          list(APPEND _failures "${_file} includes a Qt Gui or Widgets header: ${_line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "layering broken:\n  ${_text}")
endif()
message(STATUS "layers point one way")
