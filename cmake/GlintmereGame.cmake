# The game itself: one library made of the rooms app/, board/, session/, menu/, promotion/ and platform/.
file(GLOB_RECURSE GLINTMERE_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/app/*.cpp
  ${CMAKE_SOURCE_DIR}/board/*.cpp
  ${CMAKE_SOURCE_DIR}/session/*.cpp
  ${CMAKE_SOURCE_DIR}/menu/*.cpp
  ${CMAKE_SOURCE_DIR}/promotion/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/*.cpp)
add_library(glintmere_game STATIC ${GLINTMERE_GAME_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(glintmere_game PUBLIC ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_link_libraries(glintmere_game PUBLIC engine ${JNI_LIBRARIES})
glintmere_warnings(glintmere_game)
