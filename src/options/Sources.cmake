# The sources of zv_options: one a line, in alphabetical order (a new file goes in
# its place here; tests/SourcesCheck.cmake finds one left out).
set(_sources
    AddOns.cpp
    AddOns.h
    Appliers.cpp
    Appliers.h
    Captions.cpp
    Captions.h
    OptionsWindow.cpp
    OptionsWindow.h
    SpeedWindow.cpp
    SpeedWindow.h
    TabRows.cpp
    TabRows.h
)
