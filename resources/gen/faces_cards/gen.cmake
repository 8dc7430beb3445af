# The card faces: deck 0 of the program and the 47 decks of the three card
# libraries, drawn in code (one deck from the Tigullio International SVG deck
# of kdegames-card-data-kf5, see CREDITS).
set(_faces_src ${CMAKE_CURRENT_LIST_DIR}/Faces.cpp ${CMAKE_CURRENT_LIST_DIR}/FaceArt.cpp)
set(_faces_dep ${CMAKE_CURRENT_LIST_DIR}/FaceArt.h ${PROJECT_SOURCE_DIR}/src/core/CardArtShared.h)
zorvak_resource_generator(NAME faces_program SET program SOURCES ${_faces_src}
  ARGS program DEPENDS ${_faces_dep})
zorvak_resource_generator(NAME faces_a SET QivCards06A.dll SOURCES ${_faces_src}
  ARGS A DEPENDS ${_faces_dep})
zorvak_resource_generator(NAME faces_b SET QivCards06B.dll SOURCES ${_faces_src}
  ARGS B DEPENDS ${_faces_dep})
zorvak_resource_generator(NAME faces_c SET QivCards06C.dll SOURCES ${_faces_src}
  ARGS C DEPENDS ${_faces_dep})
