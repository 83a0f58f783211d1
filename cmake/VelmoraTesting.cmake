# velmora_add_qt_test(NAME <name> SOURCES <files...> [INTERNAL] [LIBRARIES <libs...>]
#                     [LABELS <labels...>] [ENVIRONMENT <VAR=value...>] [TIMEOUT <seconds>])
#
# One Qt Test executable registered with CTest. Tests run offscreen with a UTF-8
# locale unless they carry the label "xserver": those need a real X server and
# are run by scripts/test under Xvfb; without one they report "skipped" (see
# velmora_register_test). INTERNAL links the static twin of the library, so the
# test can use classes that the shared library does not export.
find_package(${VELMORA_QT} ${VELMORA_QT_MIN_VERSION} REQUIRED COMPONENTS Test)

# What every test of a sanitizer build runs with, so that a plain `ctest` in
# that tree needs nothing set by hand: leaks are checked, the first error ends
# the test, and the allocations that system libraries keep until exit are
# suppressed. VELMORA_TEST_ENVIRONMENT is empty in other builds.
set(VELMORA_TEST_ENVIRONMENT "")
if(VELMORA_SANITIZE)
  set(VELMORA_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")
endif()

# The launcher of the X server tests: exits with 77 (skipped) when no X
# server can be opened, and otherwise runs the test in its place.
find_package(X11 QUIET)
add_executable(velmora-xserver-launch ${PROJECT_SOURCE_DIR}/tests/support/XServerLaunch.cpp)
set_target_properties(velmora-xserver-launch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
if(X11_FOUND)
  target_link_libraries(velmora-xserver-launch PRIVATE X11::X11)
  target_compile_definitions(velmora-xserver-launch PRIVATE VELMORA_HAVE_X11=1)
endif()
set(VELMORA_XSERVER_SKIP_CODE 77)
set(VELMORA_XSERVER_LOCK velmora-x-server)

# velmora_register_test(NAME <name> TARGET <executable> [LABELS <labels...>]
#                       [ENVIRONMENT <VAR=value...>] [TIMEOUT <seconds>])
#
# Registers one run of a test executable (an executable may be run more than
# once, with different environments). The label "xserver" runs it through the
# launcher above; every other test runs offscreen.
function(velmora_register_test)
  cmake_parse_arguments(T "" "NAME;TARGET;TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  set(env LC_ALL=C.UTF-8 LANG=C.UTF-8 ${VELMORA_TEST_ENVIRONMENT})
  if(NOT "xserver" IN_LIST T_LABELS)
    add_test(NAME ${T_NAME} COMMAND ${T_TARGET})
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  else()
    add_test(NAME ${T_NAME} COMMAND velmora-xserver-launch $<TARGET_FILE:${T_TARGET}>)
    # No test needs OpenGL. Without Qt's GLX integration Mesa's driver is never
    # loaded; it keeps an allocation that the leak checker reports, with a stack
    # inside the unloaded driver that no suppression can name.
    list(APPEND env QT_XCB_GL_INTEGRATION=none)
    # They look at the screen: one at a time, even under `ctest -j`.
    set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE ${VELMORA_XSERVER_SKIP_CODE}
      RESOURCE_LOCK ${VELMORA_XSERVER_LOCK})
  endif()
  list(APPEND env ${T_ENVIRONMENT})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

function(velmora_add_qt_test)
  cmake_parse_arguments(T "INTERNAL" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  if(T_INTERNAL)
    target_link_libraries(${T_NAME} PRIVATE ${VELMORA_QT}::Test VelmoraQtInternal ${T_LIBRARIES})
  else()
    target_link_libraries(${T_NAME} PRIVATE ${VELMORA_QT}::Test VelmoraQt::VelmoraQt ${T_LIBRARIES})
  endif()
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    VELMORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  velmora_register_test(NAME ${T_NAME} TARGET ${T_NAME} LABELS ${T_LABELS}
    ENVIRONMENT ${T_ENVIRONMENT} TIMEOUT ${T_TIMEOUT})
endfunction()

# velmora_add_installed_project_test(NAME <name> PROJECT_DIR <dir> PROGRAM <exe>
#                                    [RUN] [FILES <files...>] [EXPECT <files...>]
#                                    [PKG_CONFIG_SOURCES <files...>]
#                                    [ALSO_INSTALL <build trees...>])
#
# Installs the build into a private prefix and builds the project against it
# alone (see cmake/BuildInstalledProject.cmake); RUN runs the program offscreen.
# PKG_CONFIG_SOURCES are built once more with the compiler and pkg-config only.
# ALSO_INSTALL: build trees (of the other Qt version) installed into the same
# prefix first; the project is then built against each.
function(velmora_add_installed_project_test)
  cmake_parse_arguments(T "RUN" "NAME;PROJECT_DIR;PROGRAM" "FILES;EXPECT;PKG_CONFIG_SOURCES;ALSO_INSTALL" ${ARGN})
  set(flags "")
  if(VELMORA_SANITIZE)
    string(REPLACE ";" " " flags "${VELMORA_SANITIZER_FLAGS}")
  endif()
  string(REPLACE ";" "|" files "${T_FILES}")
  string(REPLACE ";" "|" expect "${T_EXPECT}")
  string(REPLACE ";" "|" pc_sources "${T_PKG_CONFIG_SOURCES}")
  set(builds ${T_ALSO_INSTALL} ${PROJECT_BINARY_DIR})
  string(REPLACE ";" "|" builds "${builds}")
  add_test(NAME ${T_NAME}
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIRS=${builds}
      -DPROJECT_DIR=${T_PROJECT_DIR}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}
      -DPROGRAM=${T_PROGRAM}
      -DRUN=${T_RUN}
      -DFILES=${files}
      -DEXPECT=${expect}
      -DPKG_CONFIG_SOURCES=${pc_sources}
      -DCXX_FLAGS=${flags}
      -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
      -P ${PROJECT_SOURCE_DIR}/cmake/BuildInstalledProject.cmake)
  set(env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${VELMORA_TEST_ENVIRONMENT})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${env}"
    TIMEOUT 600
    LABELS packaging)
endfunction()
