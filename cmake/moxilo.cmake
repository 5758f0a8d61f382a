# Build rules shared by every folder.

option(MOXILO_WERROR "Treat compiler warnings as errors" ON)

# Windows builds are reproducible: the same sources give the same bytes in any
# folder at any time. Paths that reach the code (__FILE__) are written relative
# to the source and build folders; the build folder's map comes last because it
# may lie inside the source folder and the last matching map wins. The linker
# writes no time stamp into the PE header or the export table. (Directory
# options rather than the toolchain's initial flags, so that build folders
# configured before keep up.)
if(WIN32)
  set(MOXILO_PREFIX_MAPS
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${MOXILO_PREFIX_MAPS}>")
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# Outside the Windows builds (native, asan, fuzz) the standard library checks
# every index into a std::span, vector or array and aborts on one past the
# end, so the unit, reference and fuzz runs catch a read that slipped past a
# ByteReader even without AddressSanitizer. The shipped program goes without.
# Off only to measure what the checks cost.
option(MOXILO_STDLIB_ASSERTIONS "Check standard library indexing outside the Windows builds" ON)
if(NOT WIN32 AND MOXILO_STDLIB_ASSERTIONS)
  add_compile_definitions($<$<COMPILE_LANGUAGE:CXX>:_GLIBCXX_ASSERTIONS>)
endif()

# Warnings for the project's own code.
function(moxilo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
  if(MOXILO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The program's texts are GBK: sources stay readable UTF-8 and the compiler
# writes every narrow literal in GBK. (clang has no such option; the fuzz build
# only compiles code without Chinese texts.)
function(moxilo_gbk target)
  target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endfunction()

# Collects the sources of a folder tree: <out>_PORTABLE gets every .cpp that is
# not a *_win.cpp, <out>_WIN every *_win.cpp. EXCLUDE drops subfolders.
function(moxilo_collect dir out)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(portable)
  set(win)
  foreach(f ${all})
    set(skip OFF)
    foreach(ex ${arg_EXCLUDE})
      string(FIND "${f}" "${dir}/${ex}/" pos)
      if(pos EQUAL 0)
        set(skip ON)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    if(f MATCHES "_win\\.cpp$")
      list(APPEND win ${f})
    else()
      list(APPEND portable ${f})
    endif()
  endforeach()
  set(${out}_PORTABLE ${portable} PARENT_SCOPE)
  set(${out}_WIN ${win} PARENT_SCOPE)
endfunction()

# A static library of the given sources, or an interface library when there are
# none yet, so that dependants link either way.
function(moxilo_library name)
  cmake_parse_arguments(arg "GBK" "" "SOURCES;LINK" ${ARGN})
  if(arg_SOURCES)
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    moxilo_warnings(${name})
    if(arg_GBK)
      moxilo_gbk(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${arg_LINK})
  endif()
endfunction()

# A fuzzer's entry point (fuzz/<name>.cpp) built with fuzz/fuzz_replay_main.cpp
# into the plain program <name>_replay, which needs no libFuzzer, and the test
# fuzz_replay.<name>: it replays the fuzzer's committed seed corpus
# fuzz/corpus/<name>, the crashers in fuzz/crashers and any further INPUTS.
# FIXTURE names a test fixture that makes some of those inputs.
function(moxilo_fuzz_replay name)
  cmake_parse_arguments(arg "" "FIXTURE" "LINK;INPUTS" ${ARGN})
  # The replay's main, compiled once for every fuzzer.
  if(NOT TARGET moxilo_fuzz_replay_main)
    add_library(moxilo_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/fuzz_replay_main.cpp)
    moxilo_warnings(moxilo_fuzz_replay_main)
  endif()
  add_executable(${name}_replay ${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp $<TARGET_OBJECTS:moxilo_fuzz_replay_main>)
  target_link_libraries(${name}_replay PRIVATE ${arg_LINK})
  moxilo_warnings(${name}_replay)
  set(inputs ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(EXISTS ${PROJECT_SOURCE_DIR}/fuzz/crashers)
    list(APPEND inputs ${PROJECT_SOURCE_DIR}/fuzz/crashers)
  endif()
  set(test ${MOXILO_TEST_PREFIX}fuzz_replay.${name})
  add_test(NAME ${test} COMMAND ${name}_replay ${inputs} ${arg_INPUTS})
  set_tests_properties(${test} PROPERTIES TIMEOUT 300)
  if(arg_FIXTURE)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURE})
  endif()
endfunction()
