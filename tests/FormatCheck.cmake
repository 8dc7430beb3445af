# Keeps every C++ file of the repository in the form the repository's
# .clang-format gives it. Run as
#   cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P FormatCheck.cmake
# The files are the tracked ones (git ls-files), or in a copy without git
# every .cpp and .h of the source folders; the build folders never count.
cmake_minimum_required(VERSION 3.25)
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format-14 is missing (scripts/setup installs it)")
endif()
execute_process(COMMAND git ls-files -- "*.cpp" "*.h"
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE _git OUTPUT_VARIABLE _out ERROR_QUIET)
if(_git EQUAL 0 AND _out)
  string(REGEX REPLACE "\n$" "" _out "${_out}")
  string(REPLACE "\n" ";" _files "${_out}")
else()
  file(GLOB_RECURSE _files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/tests/*.cpp
       ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
       ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/resources/*.cpp
       ${SOURCE_DIR}/resources/*.h ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h)
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${_files}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" _bad "${_err}")
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "" _bad "${_bad}")
  if(NOT _bad)
    message(FATAL_ERROR "${CLANG_FORMAT} failed:\n${_err}")
  endif()
  list(REMOVE_DUPLICATES _bad)
  list(JOIN _bad "\n  " _text)
  message(FATAL_ERROR "not formatted (clang-format-14 -i FILE):\n  ${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "${_count} files formatted")
