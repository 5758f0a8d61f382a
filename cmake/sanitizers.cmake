# The sanitizer build (preset asan): the platform-free code, its tests and tools
# with AddressSanitizer and UndefinedBehaviorSanitizer. Every report ends the
# process with a failure, so a test that meets one fails. Its tests carry the
# prefix "asan." so that one ctest run over several build folders tells them apart.
option(MOXILO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, every report fatal" OFF)
set(MOXILO_TEST_PREFIX "")
if(NOT MOXILO_SANITIZE)
  return()
endif()
if(MOXILO_FUZZ OR WIN32)
  message(FATAL_ERROR "MOXILO_SANITIZE is for the native build of the platform-free code")
endif()

set(MOXILO_TEST_PREFIX "asan.")
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# Every program carries the runtime options (halt on the first error, leaks
# checked at exit), so a probe or replay started by hand behaves as under ctest.
add_library(moxilo_sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_options.cpp)
link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:moxilo_sanitizer_options>)
