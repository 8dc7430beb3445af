# Keeps the logging categories to one scheme. Run as
#   cmake -DSOURCE_DIR=... -P LoggingCheck.cmake
# Fails when a category defined under src/<area>/ is not named
# zorvak.<area>.<part> (part in lower case letters and digits), when two
# definitions share a name, or when a name is missing from the README's
# table (or the table lists one that no longer exists), so that the table
# stays the one place to find them.
cmake_minimum_required(VERSION 3.25)
set(_failures "")
set(_names "")

file(GLOB_RECURSE _files ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
foreach(_file IN LISTS _files)
  file(STRINGS ${_file} _defs REGEX "Q_LOGGING_CATEGORY\\(")
  file(RELATIVE_PATH _rel ${SOURCE_DIR}/src ${_file})
  string(REGEX REPLACE "/.*" "" _area "${_rel}")
  foreach(_line IN LISTS _defs)
    if(NOT _line MATCHES "Q_LOGGING_CATEGORY\\([ \t]*[A-Za-z0-9_]+[ \t]*,[ \t]*\"([^\"]*)\"")
      list(APPEND _failures "src/${_rel}: no name in quotes on the line: ${_line}")
      continue()
    endif()
    set(_name ${CMAKE_MATCH_1})
    if(NOT _name MATCHES "^zorvak\\.${_area}\\.[a-z][a-z0-9]*$")
      list(APPEND _failures "src/${_rel}: ${_name} is not zorvak.${_area}.<part>")
    endif()
    if(_name IN_LIST _names)
      list(APPEND _failures "src/${_rel}: ${_name} is defined twice")
    endif()
    list(APPEND _names ${_name})
  endforeach()
endforeach()

file(STRINGS ${SOURCE_DIR}/README.md _rows REGEX "^\\| `zorvak\\.")
set(_listed "")
foreach(_row IN LISTS _rows)
  string(REGEX REPLACE "^\\| `([^`]*)`.*" "\\1" _name "${_row}")
  list(APPEND _listed ${_name})
  if(NOT _name IN_LIST _names)
    list(APPEND _failures "README.md lists ${_name}, which no source defines")
  endif()
endforeach()
foreach(_name IN LISTS _names)
  if(NOT _name IN_LIST _listed)
    list(APPEND _failures "${_name} is missing from the README's table of categories")
  endif()
endforeach()

if(_failures)
  list(JOIN _failures "\n  " _text)
  message(FATAL_ERROR "logging categories:\n  ${_text}")
endif()
list(LENGTH _names _count)
message(STATUS "${_count} logging categories, all named and listed")
