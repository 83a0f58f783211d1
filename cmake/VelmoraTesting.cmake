# velmora_add_qt_test(NAME <name> SOURCES <files...> [INTERNAL] [LIBRARIES <libs...>]
#                     [LABELS <labels...>] [ENVIRONMENT <VAR=value...>] [TIMEOUT <seconds>])
#
# One Qt Test executable registered with CTest. Tests run offscreen with a UTF-8
# locale unless they carry the label "xserver": those need a real X server and
# are run by scripts/test under Xvfb. INTERNAL links the static twin of the
# library, so the test can use classes that the shared library does not export.
find_package(Qt5 5.15 REQUIRED COMPONENTS Test)

function(velmora_add_qt_test)
  cmake_parse_arguments(T "INTERNAL" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  if(T_INTERNAL)
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test VelmoraQtInternal ${T_LIBRARIES})
  else()
    target_link_libraries(${T_NAME} PRIVATE Qt5::Test VelmoraQt::VelmoraQt ${T_LIBRARIES})
  endif()
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    VELMORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env LC_ALL=C.UTF-8 LANG=C.UTF-8 ${T_ENVIRONMENT})
  if(NOT "xserver" IN_LIST T_LABELS)
    list(APPEND env QT_QPA_PLATFORM=offscreen)
  else()
    # No test needs OpenGL. Without Qt's GLX integration Mesa's driver is never
    # loaded; it keeps an allocation that the leak checker reports, with a stack
    # inside the unloaded driver that no suppression can name.
    list(APPEND env QT_XCB_GL_INTEGRATION=none)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# velmora_add_installed_project_test(NAME <name> PROJECT_DIR <dir> PROGRAM <exe>
#                                    [RUN] [FILES <files...>] [EXPECT <files...>])
#
# Installs the build into a private prefix and builds the project against it
# alone (see cmake/BuildInstalledProject.cmake); RUN runs the program offscreen.
function(velmora_add_installed_project_test)
  cmake_parse_arguments(T "RUN" "NAME;PROJECT_DIR;PROGRAM" "FILES;EXPECT" ${ARGN})
  set(flags "")
  if(VELMORA_SANITIZE)
    string(REPLACE ";" " " flags "${VELMORA_SANITIZER_FLAGS}")
  endif()
  string(REPLACE ";" "|" files "${T_FILES}")
  string(REPLACE ";" "|" expect "${T_EXPECT}")
  add_test(NAME ${T_NAME}
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DPROJECT_DIR=${T_PROJECT_DIR}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}
      -DPROGRAM=${T_PROGRAM}
      -DRUN=${T_RUN}
      -DFILES=${files}
      -DEXPECT=${expect}
      -DCXX_FLAGS=${flags}
      -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DQT_DIR=${Qt5_DIR}
      -P ${PROJECT_SOURCE_DIR}/cmake/BuildInstalledProject.cmake)
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 600
    LABELS packaging)
endfunction()
