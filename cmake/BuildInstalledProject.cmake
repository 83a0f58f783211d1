# Script for the packaging tests (see velmora_add_installed_project_test):
# installs one or more build trees into one private prefix (given only at
# install time), then, for each of them, configures and builds a project that
# knows only that prefix, checks the program finds every library it needs and
# no library of the other Qt version, and runs it when asked.
#
# BUILD_DIRS: "|"-separated build trees (a Qt 5 and a Qt 6 one may be given
#   together: they are installed into the same prefix, and first each into a
#   prefix of its own to check that they share no file but the platform's).
# PROJECT_DIR, WORK_DIR, CXX_COMPILER, CXX_FLAGS: as named.
# PROGRAM: the executable the project makes. RUN: run it as well.
# FILES: "|"-separated files of PROJECT_DIR to build alone (default: all of it).
# EXPECT: "|"-separated files that must stand in the project's build folder.
# PKG_CONFIG_SOURCES: "|"-separated files of PROJECT_DIR that are also built
#   into PROGRAM-pc with nothing but the compiler and `pkg-config`.
# The project is configured with -DVELMORA_PACKAGE=VelmoraQt or VelmoraQt6.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

# What a build tree's cache says: its package, its Qt and the libdir.
function(read_build dir)
  load_cache(${dir} READ_WITH_PREFIX build_ VELMORA_QT_MAJOR CMAKE_INSTALL_LIBDIR Qt5_DIR Qt6_DIR)
  if(build_VELMORA_QT_MAJOR STREQUAL "6")
    set(package VelmoraQt6 PARENT_SCOPE)
    set(qt Qt6 PARENT_SCOPE)
    set(other_qt Qt5 PARENT_SCOPE)
    set(qt_dir "${build_Qt6_DIR}" PARENT_SCOPE)
  else()
    set(package VelmoraQt PARENT_SCOPE)
    set(qt Qt5 PARENT_SCOPE)
    set(other_qt Qt6 PARENT_SCOPE)
    set(qt_dir "${build_Qt5_DIR}" PARENT_SCOPE)
  endif()
  set(libdir "${build_CMAKE_INSTALL_LIBDIR}" PARENT_SCOPE)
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

string(REPLACE "|" ";" builds "${BUILD_DIRS}")
list(LENGTH builds build_count)

# Side by side: each build alone, then the files they both install. Only the
# platform's may be shared, and the shared text files (headers, CMake files)
# must be the same, so that installing one build does not change the other.
if(build_count GREATER 1)
  set(index 0)
  foreach(dir ${builds})
    run(${CMAKE_COMMAND} --install ${dir} --prefix ${WORK_DIR}/alone-${index})
    file(GLOB_RECURSE installed RELATIVE ${WORK_DIR}/alone-${index} ${WORK_DIR}/alone-${index}/*)
    set(files_${index} ${installed})
    math(EXPR index "${index} + 1")
  endforeach()
  set(shared "")
  foreach(name ${files_0})
    if(name IN_LIST files_1)
      list(APPEND shared ${name})
    endif()
  endforeach()
  if(NOT shared)
    message(FATAL_ERROR "the two builds share no file: the platform should be installed by both")
  endif()
  foreach(name ${shared})
    if(NOT name MATCHES "VelmoraAPI")
      message(FATAL_ERROR "both builds install ${name}: one would overwrite the other's")
    endif()
    if(NOT name MATCHES "\\.so")
      file(SHA256 ${WORK_DIR}/alone-0/${name} first)
      file(SHA256 ${WORK_DIR}/alone-1/${name} second)
      if(NOT first STREQUAL second)
        message(FATAL_ERROR "both builds install ${name}, with different contents")
      endif()
    endif()
  endforeach()
  message(STATUS "shared by both builds: ${shared}")
endif()

# Every build into the one prefix.
foreach(dir ${builds})
  run(${CMAKE_COMMAND} --install ${dir} --prefix ${prefix})
endforeach()

find_program(LDD ldd)
find_program(PKG_CONFIG NAMES pkg-config pkgconf)

# Checks that <program> finds every library it needs, and that of the two Qt
# versions and the two shell libraries it loads only its own.
function(check_libraries program)
  if(NOT LDD)
    return()
  endif()
  execute_process(COMMAND ${LDD} ${program} OUTPUT_VARIABLE libraries ERROR_VARIABLE libraries)
  if(libraries MATCHES "not found")
    message(FATAL_ERROR "${program} does not find its libraries:\n${libraries}")
  endif()
  if(libraries MATCHES "lib${other_qt}")
    message(FATAL_ERROR "${program}, built against ${package}, loads ${other_qt}:\n${libraries}")
  endif()
  if(NOT libraries MATCHES "lib${package}\\.so")
    message(FATAL_ERROR "${program} does not load lib${package}:\n${libraries}")
  endif()
  if(package STREQUAL "VelmoraQt6" AND libraries MATCHES "libVelmoraQt\\.so")
    message(FATAL_ERROR "${program} loads both shell libraries:\n${libraries}")
  endif()
  if(package STREQUAL "VelmoraQt" AND libraries MATCHES "libVelmoraQt6\\.so")
    message(FATAL_ERROR "${program} loads both shell libraries:\n${libraries}")
  endif()
endfunction()

# The installed programs (the checkers) start from the prefix, each on one Qt.
file(GLOB installed_programs ${prefix}/bin/*)
foreach(program ${installed_programs})
  if(LDD)
    execute_process(COMMAND ${LDD} ${program} OUTPUT_VARIABLE libraries ERROR_VARIABLE libraries)
    if(libraries MATCHES "not found")
      message(FATAL_ERROR "${program} does not find its libraries:\n${libraries}")
    endif()
    if(libraries MATCHES "libQt5" AND libraries MATCHES "libQt6")
      message(FATAL_ERROR "${program} loads both Qt 5 and Qt 6:\n${libraries}")
    endif()
  endif()
endforeach()

string(REPLACE "|" ";" expected "${PROGRAM}|${EXPECT}")
foreach(dir ${builds})
  read_build(${dir})
  if(build_count GREATER 1)
    set(out ${WORK_DIR}/build-${package})
  else()
    set(out ${WORK_DIR}/build)
  endif()
  # Only the install prefix (and Qt itself) is visible to the project.
  run(${CMAKE_COMMAND} -S ${source} -B ${out}
    -DCMAKE_PREFIX_PATH=${prefix}
    -DVELMORA_PACKAGE=${package}
    -D${qt}_DIR=${qt_dir}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
  run(${CMAKE_COMMAND} --build ${out})
  foreach(name ${expected})
    if(name AND NOT EXISTS ${out}/${name})
      message(FATAL_ERROR "the project's build for ${package} gave no ${name}")
    endif()
  endforeach()
  # The program must start from the install prefix alone: every library it
  # needs, the platform behind the shell included, is found without help.
  check_libraries(${out}/${PROGRAM})
  if(RUN)
    run(${out}/${PROGRAM})
  endif()
  message(STATUS "${PROGRAM} built against ${package} in ${prefix}")

  if(PKG_CONFIG_SOURCES)
    if(NOT PKG_CONFIG)
      message(FATAL_ERROR "pkg-config is not installed")
    endif()
    # The prefix was given only at install time: the file must find it.
    set(ENV{PKG_CONFIG_PATH} "${prefix}/${libdir}/pkgconfig")
    execute_process(COMMAND ${PKG_CONFIG} --variable=includedir ${package}
      RESULT_VARIABLE rc OUTPUT_VARIABLE includedir ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "pkg-config does not find ${package}: ${err}")
    endif()
    get_filename_component(includedir "${includedir}" REALPATH)
    get_filename_component(expected_includedir "${prefix}/include" REALPATH)
    if(NOT includedir STREQUAL expected_includedir)
      message(FATAL_ERROR "${package}.pc names ${includedir} as its includedir, not ${expected_includedir}")
    endif()
    execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ${package}
      RESULT_VARIABLE rc OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${PKG_CONFIG} --variable=libdir ${package}
      OUTPUT_VARIABLE pc_libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "pkg-config --cflags --libs ${package} failed: ${err}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
    string(REPLACE "|" ";" pc_sources "${PKG_CONFIG_SOURCES}")
    list(TRANSFORM pc_sources PREPEND ${PROJECT_DIR}/)
    set(pc_program ${out}/${PROGRAM}-pc)
    run(${CXX_COMPILER} -std=c++17 -fPIC ${extra} ${pc_sources} ${flags} -Wl,-rpath,${pc_libdir} -o ${pc_program})
    check_libraries(${pc_program})
    if(RUN)
      run(${pc_program})
    endif()
    message(STATUS "${PROGRAM}-pc built through pkg-config against ${package}")
  endif()
endforeach()
