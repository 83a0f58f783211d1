# The pkg-config file for several libdir layouts, each put into a prefix of
# its own: pkg-config must resolve libdir and includedir into that prefix,
# whatever the depth of the libdir. WORK_DIR and SOURCE_DIR are given.
include(${SOURCE_DIR}/cmake/VelmoraPkgConfig.cmake)
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config is not installed")
endif()
file(REMOVE_RECURSE ${WORK_DIR})

set(VELMORA_PACKAGE VelmoraQtLayout)
set(VELMORA_QT Qt5)
set(VELMORA_QT_MIN_VERSION 5.15)
set(PROJECT_DESCRIPTION "layout check")
set(PROJECT_VERSION 0.1.0)
# Where the build was configured to install: never where it is installed.
set(CMAKE_INSTALL_PREFIX /nonexistent/configure-time-prefix)

function(pc_variable prefix libdir name out)
  set(ENV{PKG_CONFIG_PATH} "${prefix}/${libdir}/pkgconfig")
  execute_process(COMMAND ${PKG_CONFIG} --variable=${name} ${VELMORA_PACKAGE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE value ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config --variable=${name} (libdir ${libdir}): ${err}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# libdir | includedir | libdir pkg-config must give (relative: to the prefix)
set(cases
  "lib|include|lib"
  "lib64|include|lib64"
  "lib/x86_64-linux-gnu|include|lib/x86_64-linux-gnu"
  "lib/x86_64-linux-gnu/velmora|include/velmora|lib/x86_64-linux-gnu/velmora")
set(index 0)
foreach(entry ${cases})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 libdir)
  list(GET entry 1 includedir)
  set(prefix ${WORK_DIR}/case${index})
  file(MAKE_DIRECTORY ${prefix}/${libdir}/pkgconfig ${prefix}/${includedir})
  velmora_write_pkgconfig(${prefix}/${libdir}/pkgconfig/${VELMORA_PACKAGE}.pc "${libdir}" "${includedir}")
  foreach(name libdir includedir)
    pc_variable(${prefix} ${libdir} ${name} value)
    get_filename_component(value "${value}" REALPATH)
    get_filename_component(expected "${prefix}/${${name}}" REALPATH)
    if(NOT value STREQUAL expected)
      message(FATAL_ERROR "libdir ${libdir}: pkg-config gives ${name} ${value}, not ${expected}")
    endif()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

# An absolute libdir stays as it is (it does not move with the prefix).
set(prefix ${WORK_DIR}/absolute)
file(MAKE_DIRECTORY ${prefix}/pc)
velmora_write_pkgconfig(${prefix}/pc/${VELMORA_PACKAGE}.pc /opt/velmora/lib include)
set(ENV{PKG_CONFIG_PATH} "${prefix}/pc")
execute_process(COMMAND ${PKG_CONFIG} --variable=libdir ${VELMORA_PACKAGE} OUTPUT_VARIABLE value
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT value STREQUAL "/opt/velmora/lib")
  message(FATAL_ERROR "an absolute libdir became ${value}")
endif()
message(STATUS "pkg-config resolves every layout into its own prefix")
