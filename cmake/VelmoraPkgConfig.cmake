# velmora_write_pkgconfig(<output file> <libdir> <includedir>)
#
# Writes the package's pkg-config file from cmake/VelmoraQt.pc.in. The file
# finds the prefix from its own place (${pcfiledir}), so it is right for
# whatever prefix `cmake --install --prefix` is given: the way up from
# <libdir>/pkgconfig to the prefix follows the depth of the libdir
# ("lib" -> ../.., "lib/x86_64-linux-gnu" -> ../../..). An absolute libdir or
# includedir does not move with the prefix and is written as it stands.
# Uses VELMORA_PACKAGE, VELMORA_QT, VELMORA_QT_MIN_VERSION, PROJECT_DESCRIPTION,
# PROJECT_VERSION and CMAKE_INSTALL_PREFIX of the caller.
set(VELMORA_PKGCONFIG_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VelmoraQt.pc.in)

function(velmora_write_pkgconfig output libdir includedir)
  if(IS_ABSOLUTE "${libdir}" OR IS_ABSOLUTE "${includedir}")
    set(VELMORA_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
    set(VELMORA_PC_LIBDIR "${libdir}")
    set(VELMORA_PC_INCLUDEDIR "${includedir}")
    if(NOT IS_ABSOLUTE "${libdir}")
      set(VELMORA_PC_LIBDIR "\${prefix}/${libdir}")
    endif()
    if(NOT IS_ABSOLUTE "${includedir}")
      set(VELMORA_PC_INCLUDEDIR "\${prefix}/${includedir}")
    endif()
  else()
    set(up "")
    string(REPLACE "/" ";" parts "${libdir}/pkgconfig")
    foreach(part ${parts})
      if(part STREQUAL "..")
        message(FATAL_ERROR "velmora_write_pkgconfig: a libdir with '..' (${libdir}) is not supported")
      elseif(NOT part STREQUAL "" AND NOT part STREQUAL ".")
        string(APPEND up "/..")
      endif()
    endforeach()
    set(VELMORA_PC_PREFIX "\${pcfiledir}${up}")
    set(VELMORA_PC_LIBDIR "\${prefix}/${libdir}")
    set(VELMORA_PC_INCLUDEDIR "\${prefix}/${includedir}")
  endif()
  configure_file(${VELMORA_PKGCONFIG_TEMPLATE} ${output} @ONLY)
endfunction()
