# The transparent blank "GFree" and the paper scroll "GSvitok".
zorvak_resource_generator(NAME draw_paper SET program SOURCES ${CMAKE_CURRENT_LIST_DIR}/Paper.cpp)
