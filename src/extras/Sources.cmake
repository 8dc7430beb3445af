# The sources of zv_extras: one a line, in alphabetical order (a new file goes in
# its place here; tests/SourcesCheck.cmake finds one left out).
set(_sources
    AboutWindow.cpp
    AboutWindow.h
    AdvertsWindow.cpp
    AdvertsWindow.h
    Calendar.cpp
    Calendar.h
    CalendarTiles.cpp
    CalendarTiles.h
    InfoState.cpp
    InfoState.h
    SupportWindow.cpp
    SupportWindow.h
)
