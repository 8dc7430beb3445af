# The spoken card names of the voice library, 32 cards in ten languages,
# made with espeak-ng at build time (several voices at once).
zorvak_resource_generator(NAME voices SET QivCVoice3.dll SOURCES ${CMAKE_CURRENT_LIST_DIR}/Voices.cpp)
