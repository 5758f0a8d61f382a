# Small test engines that stand in for SkinH_EL.dll in the end-to-end tests.
# Built next to moxilo.exe and e2e_tests.exe; a test copies one into the
# program's fresh folder as SkinH_EL.dll.
if(NOT WIN32)
  return()
endif()

function(moxilo_test_engine name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  moxilo_warnings(${name})
  # The .def lists the undecorated names; on i686 the stdcall symbols carry an
  # @n suffix that the fixup resolves and --kill-at keeps out of the exports.
  target_link_options(${name} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup
    -Wl,--nxcompat -Wl,--dynamicbase)
endfunction()

set(testdlls ${CMAKE_CURRENT_LIST_DIR})
moxilo_test_engine(test_engine_recording ${testdlls}/recording_engine.cpp ${testdlls}/recording_engine.def)
moxilo_test_engine(test_engine_no_aero ${testdlls}/no_aero_engine.cpp ${testdlls}/no_aero_engine.def)
if(MOXILO_ARCH STREQUAL "i686")
  # Only i686 has two conventions to mix up: the stack check's end-to-end test.
  moxilo_test_engine(test_engine_cdecl ${testdlls}/cdecl_engine.cpp ${testdlls}/cdecl_engine.def)
  # What that engine is for: both entries leave their arguments behind (a plain
  # `ret`), where the engine checker wants the callee-cleaned `ret $n`.
  add_test(NAME static.test_engine_cdecl_leaves_arguments
    COMMAND ${PROJECT_SOURCE_DIR}/tools/ci/check_engine_exports.sh $<TARGET_FILE:test_engine_cdecl>)
  set_tests_properties(static.test_engine_cdecl_leaves_arguments PROPERTIES PASS_REGULAR_EXPRESSION
    "SkinH_AttachRes returns with 'ret', want[^\n]*\n[^\n]*SkinH_SetAero returns with 'ret', want")
endif()
# The stand-in engines have the real engine's binary contract.
add_test(NAME static.test_engines_contract COMMAND ${PROJECT_SOURCE_DIR}/tools/ci/check_engine_exports.sh
  $<TARGET_FILE:test_engine_recording>)
