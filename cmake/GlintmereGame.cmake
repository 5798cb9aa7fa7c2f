# The game itself: one shared library, libglintmere.so, made of the rooms. It is shared so that a JVM
# that loads it (the desktop host's System.load, as a phone's host would) binds the exported native
# methods to the very copy the launcher runs. Every engine object goes into it, so the launcher and the
# tests, which link it, share one copy of the engine's state (the main queue, the log, the director)
# with the game.
#
# Each room is an object library of its folder's sources and names the rooms it may use; the list
# below is the one statement of the rooms' order (docs/architecture.md draws it). The same rules are
# written to <build>/room-rules.txt, and the RoomIncludes test fails for any file that includes a room
# its room may not use, or another room's scene header.

# glintmere_room(NAME DIR dir [USES room...] [SCENES header...])
function(glintmere_room name)
  cmake_parse_arguments(ROOM "" "DIR" "USES;SCENES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ROOM_DIR}/*.cpp)
  add_library(room_${name} OBJECT ${sources})
  target_link_libraries(room_${name} PUBLIC engine_usage)
  foreach(used ${ROOM_USES})
    if(NOT used STREQUAL "engine")
      target_link_libraries(room_${name} PUBLIC room_${used})
    endif()
  endforeach()
  glintmere_warnings(room_${name})
  glintmere_include_rule(${name} DIR ${ROOM_DIR} USES ${ROOM_USES} SCENES ${ROOM_SCENES})
endfunction()

glintmere_room(platform DIR platform USES engine)
target_link_libraries(room_platform PUBLIC JNI::JNI)
glintmere_room(app DIR app USES engine platform SCENES app/SplashScene.h)
glintmere_room(promotion DIR promotion USES engine platform app)
glintmere_room(board_model DIR board/model USES engine)
glintmere_room(session DIR session USES engine platform app promotion board_model)
glintmere_room(board DIR board USES engine platform app promotion board_model session
  SCENES board/GameScene.h)
glintmere_room(menu DIR menu USES engine platform app promotion session SCENES menu/MenuScene.h)

add_library(glintmere_game SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
set_target_properties(glintmere_game PROPERTIES
  OUTPUT_NAME glintmere
  LIBRARY_OUTPUT_DIRECTORY ${GLINTMERE_RUNTIME_DIR})
target_link_libraries(glintmere_game
  PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,engine>"
          room_platform room_app room_promotion room_board_model room_session room_board room_menu
  PUBLIC JNI::JNI JNI::JVM)
# Users get the engine's headers and dependencies; its objects they find in the library, which comes
# first on their link line.
target_link_libraries(glintmere_game INTERFACE engine)
glintmere_warnings(glintmere_game)
