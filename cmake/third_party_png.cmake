# PNG: libspng on zlib (which the decoder calls too), as the target moxilo::png. Native builds use the
# system's packages; the Windows builds, and the fuzz build so that coverage
# guides the fuzzer through the library too, compile the C files of Debian's
# source packages straight into static libraries (libspng's own build cannot
# make a static library alone), their folders mapped away like the other libraries'.
if(NOT CMAKE_CROSSCOMPILING AND NOT MOXILO_FUZZ)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
  find_package(ZLIB REQUIRED)
  add_library(moxilo_png INTERFACE)
  target_link_libraries(moxilo_png INTERFACE PkgConfig::SPNG ZLIB::ZLIB)
  add_library(moxilo::png ALIAS moxilo_png)
  return()
endif()

foreach(package libspng zlib)
  if(NOT EXISTS "${MOXILO_DEPS_CACHE}/${package}/.ready")
    message(FATAL_ERROR "${package} sources missing in ${MOXILO_DEPS_CACHE}: run tools/bootstrap.sh")
  endif()
endforeach()

set(zlib_src ${MOXILO_DEPS_CACHE}/zlib)
add_library(moxilo_zlib STATIC
  ${zlib_src}/adler32.c ${zlib_src}/compress.c ${zlib_src}/crc32.c ${zlib_src}/deflate.c
  ${zlib_src}/infback.c ${zlib_src}/inffast.c ${zlib_src}/inflate.c ${zlib_src}/inftrees.c
  ${zlib_src}/trees.c ${zlib_src}/uncompr.c ${zlib_src}/zutil.c)
target_include_directories(moxilo_zlib SYSTEM PUBLIC ${zlib_src})
target_compile_options(moxilo_zlib PRIVATE -w -ffile-prefix-map=${MOXILO_DEPS_CACHE}=deps)

# The library's SIMD filters need SSE2, which the i686 program does not ask of
# the machines it runs on; there they are left out.
add_library(moxilo_spng STATIC ${MOXILO_DEPS_CACHE}/libspng/spng/spng.c)
target_include_directories(moxilo_spng SYSTEM PUBLIC ${MOXILO_DEPS_CACHE}/libspng/spng)
target_compile_definitions(moxilo_spng PUBLIC SPNG_STATIC)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  target_compile_definitions(moxilo_spng PRIVATE SPNG_DISABLE_OPT)
endif()
target_compile_options(moxilo_spng PRIVATE -w -ffile-prefix-map=${MOXILO_DEPS_CACHE}=deps)
target_link_libraries(moxilo_spng PUBLIC moxilo_zlib)
add_library(moxilo::png ALIAS moxilo_spng)
