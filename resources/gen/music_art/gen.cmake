# The web music player's buttons "MP_Play", "MP_Pause", "MP_Next" and
# "MP_Volume" (60 x 60, drawn here).
zorvak_resource_generator(NAME music_art SET program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MusicArt.cpp)
