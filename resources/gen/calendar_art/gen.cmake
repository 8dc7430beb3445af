# The calendar library QivCalendar01.dll: the tile background, the zodiac
# signs, the eastern-year animals and the holiday pictures, drawn in code.
zorvak_resource_generator(NAME calendar_art SET QivCalendar01.dll
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CalendarArt.cpp ${CMAKE_CURRENT_LIST_DIR}/BaseAndSigns.cpp
          ${CMAKE_CURRENT_LIST_DIR}/Holidays.cpp ${CMAKE_CURRENT_LIST_DIR}/Animals.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CalendarKit.h)
