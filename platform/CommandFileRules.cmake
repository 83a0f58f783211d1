# VelmoraCommandFileRules: what the platform's command file reader and the
# command file checker must agree on, compiled once into a small static
# library that both link: the size limits, the record rules and their
# reasons, the line index, and the refusal of paths that are no regular
# file. Qt-free, like the rest of the platform. Included from the platform's
# CMakeLists.txt, or by the checker when the shell is built against an
# installed platform.
set(VELMORA_COMMAND_FILE_RULES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/commands/CommandFileLimits.h
  ${CMAKE_CURRENT_LIST_DIR}/src/commands/LineIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/commands/LineIndex.h
  ${CMAKE_CURRENT_LIST_DIR}/src/commands/RecordRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/commands/RecordRules.h
  ${CMAKE_CURRENT_LIST_DIR}/src/io/RegularFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/io/RegularFile.h)
add_library(VelmoraCommandFileRules STATIC ${VELMORA_COMMAND_FILE_RULES_SOURCES})
target_include_directories(VelmoraCommandFileRules PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/src>)
set_target_properties(VelmoraCommandFileRules PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
