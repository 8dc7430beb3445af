# The MIDI song "MidiSong": a short tune of our own, as a standard MIDI file.
zorvak_resource_generator(NAME music SET program SOURCES ${CMAKE_CURRENT_LIST_DIR}/MidiSong.cpp)
