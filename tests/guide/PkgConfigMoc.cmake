# Runs the guide's pkg-config commands, moc included, as printed: installs the
# build tree into a private prefix, copies the test's viewer.h and main.cpp
# beside the commands, runs them with bash and runs the program they make.
#   BUILD_DIR, WORK_DIR, COMMANDS (the guide's block), SOURCES (a folder),
#   CXX_FLAGS (the sanitizer flags of the build, or empty)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(source ${WORK_DIR}/source)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${source}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${source})
file(COPY ${SOURCES}/viewer.h ${SOURCES}/main.cpp ${COMMANDS} DESTINATION ${source})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
load_cache(${BUILD_DIR} READ_WITH_PREFIX build_ CMAKE_INSTALL_LIBDIR)
set(ENV{PKG_CONFIG_PATH} "${prefix}/${build_CMAKE_INSTALL_LIBDIR}/pkgconfig")
set(ENV{CXXFLAGS} "${CXX_FLAGS}")
get_filename_component(commands ${COMMANDS} NAME)
run(bash -e ${commands})
if(NOT EXISTS ${source}/moc_viewer.cpp OR NOT EXISTS ${source}/viewer)
  message(FATAL_ERROR "the guide's commands made no moc_viewer.cpp and viewer")
endif()
run(${source}/viewer)
