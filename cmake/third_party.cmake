# JPEG, GIF, PNG and WebP libraries. Native builds use the system's packages (Debian's,
# or MSYS2's on Windows); the Windows
# builds compile Debian's source packages, which tools/bootstrap.sh unpacks into
# MOXILO_DEPS_CACHE. They give the targets moxilo::jpeg, moxilo::gif, moxilo::png
# and moxilo::webp.
set(MOXILO_DEPS_CACHE "$ENV{MOXILO_DEPS_CACHE}" CACHE PATH "Unpacked Debian source packages")
if(NOT MOXILO_DEPS_CACHE)
  set(MOXILO_DEPS_CACHE /var/cache/moxilo-deps CACHE PATH "" FORCE)
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(JPEG REQUIRED)
  find_library(GIF_LIBRARY gif REQUIRED)
  find_path(GIF_INCLUDE_DIR gif_lib.h REQUIRED)
  add_library(moxilo::jpeg ALIAS JPEG::JPEG)
  add_library(moxilo_gif INTERFACE)
  target_link_libraries(moxilo_gif INTERFACE ${GIF_LIBRARY})
  target_include_directories(moxilo_gif INTERFACE ${GIF_INCLUDE_DIR})
  add_library(moxilo::gif ALIAS moxilo_gif)
  include(${CMAKE_CURRENT_LIST_DIR}/third_party_png.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/third_party_webp.cmake)
  return()
endif()

foreach(package libjpeg-turbo giflib)
  if(NOT EXISTS "${MOXILO_DEPS_CACHE}/${package}/.ready")
    message(FATAL_ERROR "${package} sources missing in ${MOXILO_DEPS_CACHE}: run tools/bootstrap.sh")
  endif()
endforeach()

# libjpeg-turbo: static, with its SIMD code (nasm), 6b API. Built reproducibly
# like the rest: its folders are mapped away, and its build string, which would
# be today's date, is the date of the source package's changelog entry, as in
# Debian's own build.
execute_process(
  COMMAND dpkg-parsechangelog -l ${MOXILO_DEPS_CACHE}/libjpeg-turbo/debian/changelog -STimestamp
  OUTPUT_VARIABLE jpeg_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d @${jpeg_epoch} +%Y%m%d
  OUTPUT_VARIABLE jpeg_build OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(ExternalProject)
set(jpeg_prefix ${CMAKE_BINARY_DIR}/third_party/jpeg)
ExternalProject_Add(libjpeg_turbo_build
  SOURCE_DIR ${MOXILO_DEPS_CACHE}/libjpeg-turbo
  BINARY_DIR ${jpeg_prefix}/build
  INSTALL_DIR ${jpeg_prefix}
  CMAKE_ARGS
    -G Ninja
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=<INSTALL_DIR>/lib
    -DCMAKE_INSTALL_INCLUDEDIR=<INSTALL_DIR>/include
    -DENABLE_SHARED=OFF
    -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF
    -DREQUIRE_SIMD=ON
    -DCMAKE_ASM_NASM_COMPILER=nasm
    -DBUILD=${jpeg_build}
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=${MOXILO_DEPS_CACHE}=deps -ffile-prefix-map=${jpeg_prefix}=jpeg"
  BUILD_BYPRODUCTS ${jpeg_prefix}/lib/libjpeg.a
  USES_TERMINAL_BUILD OFF)
file(MAKE_DIRECTORY ${jpeg_prefix}/include)
add_library(moxilo_jpeg STATIC IMPORTED GLOBAL)
set_target_properties(moxilo_jpeg PROPERTIES
  IMPORTED_LOCATION ${jpeg_prefix}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${jpeg_prefix}/include)
add_dependencies(moxilo_jpeg libjpeg_turbo_build)
add_library(moxilo::jpeg ALIAS moxilo_jpeg)

# giflib: its decoding half compiled straight from the source package, its
# folder mapped away like libjpeg-turbo's.
set(gif_src ${MOXILO_DEPS_CACHE}/giflib)
add_library(moxilo_gif STATIC
  ${gif_src}/dgif_lib.c ${gif_src}/gif_err.c ${gif_src}/gif_hash.c
  ${gif_src}/gifalloc.c ${gif_src}/openbsd-reallocarray.c)
target_include_directories(moxilo_gif SYSTEM PUBLIC ${gif_src})
target_compile_options(moxilo_gif PRIVATE -w -ffile-prefix-map=${MOXILO_DEPS_CACHE}=deps)
add_library(moxilo::gif ALIAS moxilo_gif)

include(${CMAKE_CURRENT_LIST_DIR}/third_party_png.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/third_party_webp.cmake)
