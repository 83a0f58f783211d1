# The settings every target of the project is compiled with: the language,
# the build type, the sanitizers, the warnings, and the Qt version with the
# names that follow from it. Included once, from the top-level CMakeLists.txt,
# after the options.
include(GNUInstallDirs)
include(GenerateExportHeader)
include(CMakePackageConfigHelpers)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

if(VELMORA_SANITIZE)
  # float-cast-overflow is not part of "undefined": a float out of an int's range is
  # caught too.
  set(VELMORA_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_compile_options(${VELMORA_SANITIZER_FLAGS})
  add_link_options(${VELMORA_SANITIZER_FLAGS})
endif()

# Every target here is the project's own; Qt's and the other packages'
# headers come in as system headers and are not warned about.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra)
  if(VELMORA_WERROR)
    add_compile_options(-Werror)
  endif()
endif()

# The Qt 5 build is the library VelmoraQt. The Qt 6 build installs under names
# of its own (library, CMake package and namespace, pkg-config file, header
# folder, translations, checker), so that both can live in one prefix; the
# Qt-free platform is the same in both and shared.
#   VELMORA_QT            Qt5 or Qt6: the prefix of Qt's packages and targets
#   VELMORA_PACKAGE       VelmoraQt or VelmoraQt6: every installed name
#   VELMORA_NAME_SUFFIX   "" or "6": appended to the installed program names
if(VELMORA_QT_MAJOR STREQUAL "5")
  set(VELMORA_QT Qt5)
  set(VELMORA_QT_MIN_VERSION 5.15)
  set(VELMORA_PACKAGE VelmoraQt)
  set(VELMORA_NAME_SUFFIX "")
  set(VELMORA_DEPRECATED_FLOOR 0x050F00)
elseif(VELMORA_QT_MAJOR STREQUAL "6")
  set(VELMORA_QT Qt6)
  set(VELMORA_QT_MIN_VERSION 6.4)
  set(VELMORA_PACKAGE VelmoraQt6)
  set(VELMORA_NAME_SUFFIX "6")
  set(VELMORA_DEPRECATED_FLOOR 0x060400)
else()
  message(FATAL_ERROR "VELMORA_QT_MAJOR must be 5 or 6, not '${VELMORA_QT_MAJOR}'")
endif()
# Where translations/ installs the .qm files; the package tells applications.
set(VELMORA_TRANSLATIONS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${VELMORA_PACKAGE}/translations)
find_package(${VELMORA_QT} ${VELMORA_QT_MIN_VERSION} REQUIRED COMPONENTS Core Gui Widgets)
set(VELMORA_QT_LIBRARIES ${VELMORA_QT}::Core ${VELMORA_QT}::Gui ${VELMORA_QT}::Widgets)
# Everything of this project compiles without the API that its Qt version
# deprecated (applications that use the library are not affected).
add_compile_definitions(QT_DISABLE_DEPRECATED_BEFORE=${VELMORA_DEPRECATED_FLOOR})
# The icon guard measures compressed drawings without keeping them.
find_package(ZLIB REQUIRED)
