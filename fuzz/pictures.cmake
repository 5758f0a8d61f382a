# Picture fuzzers: every fuzz/picture_<name>_fuzzer.cpp becomes the libFuzzer
# program picture_<name>_fuzzer, over a moxilo_picture built with coverage,
# ASan and UBSan. Run one with a per-input limit of one second, so that a small
# file that keeps the decoder busy is reported as a finding:
#   build/<dir>/fuzz/picture_bmp_fuzzer -timeout=1 -max_total_time=1800 CORPUS
set(picture_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_compile_options(moxilo_picture PRIVATE ${picture_sanitizers} -fsanitize=fuzzer-no-link)
# The PNG and WebP libraries are compiled here from their sources, so their
# branches count as coverage too.
foreach(library moxilo_zlib moxilo_spng moxilo_webp)
  target_compile_options(${library} PRIVATE ${picture_sanitizers} -fsanitize=fuzzer-no-link)
endforeach()

file(GLOB picture_fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/picture_*_fuzzer.cpp)
foreach(source ${picture_fuzzers})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE moxilo_picture)
  target_compile_options(${name} PRIVATE ${picture_sanitizers} -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE ${picture_sanitizers} -fsanitize=fuzzer)
  moxilo_warnings(${name})
endforeach()
