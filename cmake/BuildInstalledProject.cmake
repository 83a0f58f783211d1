# Script for the packaging tests (see velmora_add_installed_project_test):
# installs the build into a private prefix, then configures and builds a
# project that knows only that prefix, checks the program finds every library
# it needs, and runs it when asked.
#
# BUILD_DIR, PROJECT_DIR, WORK_DIR, CXX_COMPILER, CXX_FLAGS: as named.
# QT_PACKAGE, QT_DIR: Qt5 or Qt6, and the folder of its CMake package.
# PROGRAM: the executable the project makes. RUN: run it as well.
# FILES: "|"-separated files of PROJECT_DIR to build alone (default: all of it).
# EXPECT: "|"-separated files that must stand in the project's build folder.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

set(source ${PROJECT_DIR})
if(FILES)
  set(source ${WORK_DIR}/source)
  file(MAKE_DIRECTORY ${source})
  string(REPLACE "|" ";" files "${FILES}")
  foreach(name ${files})
    file(COPY ${PROJECT_DIR}/${name} DESTINATION ${source})
  endforeach()
endif()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# Only the install prefix (and Qt itself) is visible to the project.
run(${CMAKE_COMMAND} -S ${source} -B ${WORK_DIR}/build
  -DCMAKE_PREFIX_PATH=${prefix}
  -D${QT_PACKAGE}_DIR=${QT_DIR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)

string(REPLACE "|" ";" expected "${PROGRAM}|${EXPECT}")
foreach(name ${expected})
  if(name AND NOT EXISTS ${WORK_DIR}/build/${name})
    message(FATAL_ERROR "the project's build gave no ${name}")
  endif()
endforeach()
# The program must start from the install prefix alone: every library it
# needs, the platform behind the shell included, is found without help.
find_program(LDD ldd)
if(LDD)
  execute_process(COMMAND ${LDD} ${WORK_DIR}/build/${PROGRAM} OUTPUT_VARIABLE libraries ERROR_VARIABLE libraries)
  if(libraries MATCHES "not found")
    message(FATAL_ERROR "${PROGRAM} does not find its libraries:\n${libraries}")
  endif()
endif()
if(RUN)
  run(${WORK_DIR}/build/${PROGRAM})
endif()
message(STATUS "${PROGRAM} built against ${prefix}")
