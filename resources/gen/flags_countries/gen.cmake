# The six country flag lists (ILEuro000 ... ILAfri054, 14 x 12), in the order
# of the country tables; from the famfamfam flags Debian installs
# (famfamfam-flag-png), the missing few drawn in code.
zorvak_resource_generator(NAME flags_countries SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Flags.cpp
  DEPENDS ${PROJECT_SOURCE_DIR}/src/online/Countries.h)
target_include_directories(zvgen_flags_countries PRIVATE ${PROJECT_SOURCE_DIR}/src)
