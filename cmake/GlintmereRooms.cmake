# The include rules of the source folders. Each folder states which others its files may include:
#   glintmere_include_rule(NAME DIR dir [USES name...] [SCENES header...])
# A folder may always include itself; a scene header (SCENES) may be included only from its own
# folder, since scenes reach each other through the factories of app/Scenes.h. The rules are written to
# <build>/room-rules.txt once the whole tree is configured, for the RoomIncludes test
# (cmake/CheckRoomIncludes.cmake).

function(glintmere_include_rule name)
  cmake_parse_arguments(RULE "" "DIR" "USES;SCENES" ${ARGN})
  set(lines "room ${name} ${RULE_DIR}\n")
  foreach(used ${RULE_USES})
    string(APPEND lines "uses ${name} ${used}\n")
  endforeach()
  foreach(header ${RULE_SCENES})
    string(APPEND lines "scene ${name} ${header}\n")
  endforeach()
  set_property(GLOBAL APPEND_STRING PROPERTY GLINTMERE_INCLUDE_RULES "${lines}")
endfunction()

function(glintmere_write_include_rules)
  get_property(rules GLOBAL PROPERTY GLINTMERE_INCLUDE_RULES)
  file(WRITE ${CMAKE_BINARY_DIR}/room-rules.txt "${rules}")
endfunction()
