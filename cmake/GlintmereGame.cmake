# The game itself: one shared library, libglintmere.so, made of the rooms app/, board/, session/,
# menu/, promotion/ and platform/. It is shared so that a JVM that loads it (the desktop host's
# System.load, as a phone's host would) binds the exported native methods to the very copy the launcher
# runs. Every engine object goes into it, so the launcher and the tests, which link it, share one copy of
# the engine's state (the main queue, the log, the director) with the game.
file(GLOB_RECURSE GLINTMERE_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp
  ${CMAKE_SOURCE_DIR}/board/*.cpp
  ${CMAKE_SOURCE_DIR}/session/*.cpp
  ${CMAKE_SOURCE_DIR}/menu/*.cpp
  ${CMAKE_SOURCE_DIR}/promotion/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/*.cpp)
add_library(glintmere_game SHARED ${GLINTMERE_GAME_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
set_target_properties(glintmere_game PROPERTIES
  OUTPUT_NAME glintmere
  LIBRARY_OUTPUT_DIRECTORY ${GLINTMERE_RUNTIME_DIR})
target_include_directories(glintmere_game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(glintmere_game
  PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,engine>"
  PUBLIC JNI::JNI JNI::JVM)
# Users get the engine's headers and dependencies; its objects they find in the library, which comes
# first on their link line.
target_link_libraries(glintmere_game INTERFACE engine)
glintmere_warnings(glintmere_game)
