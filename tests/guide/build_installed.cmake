# Driven by the guide_cmake_project test: installs the build into a private
# prefix, then configures and builds the guide's three files with the guide's
# own CMakeLists.txt. Running the program is tst_guide's part.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

# Only the three files of the guide, not the rest of the build folder.
file(MAKE_DIRECTORY ${WORK_DIR}/source)
foreach(name main.cpp minimal-ui.xml CMakeLists.txt)
  file(COPY ${PROJECT_DIR}/${name} DESTINATION ${WORK_DIR}/source)
endforeach()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${WORK_DIR}/source -B ${WORK_DIR}/build
  -DCMAKE_PREFIX_PATH=${prefix}
  -DQt5_DIR=${QT_DIR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
if(NOT EXISTS ${WORK_DIR}/build/minimal OR NOT EXISTS ${WORK_DIR}/build/minimal-ui.xml)
  message(FATAL_ERROR "the guide's project gave no program with its command file beside it")
endif()
# The program must start from the install prefix alone: every library it
# needs, the platform behind the shell included, is found without help.
find_program(LDD ldd)
if(LDD)
  execute_process(COMMAND ${LDD} ${WORK_DIR}/build/minimal OUTPUT_VARIABLE libraries ERROR_VARIABLE libraries)
  if(libraries MATCHES "not found")
    message(FATAL_ERROR "the guide's program does not find its libraries:\n${libraries}")
  endif()
endif()
message(STATUS "the guide's project built against ${prefix}")
