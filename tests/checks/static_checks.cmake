# The built program is a PE file of the target's machine that needs nothing but
# system DLLs.
if(WIN32)
  if(MOXILO_ARCH STREQUAL "i686")
    set(pe_machine i386)
  else()
    set(pe_machine x86-64)
  endif()
  add_test(NAME static.moxilo_pe COMMAND ${PROJECT_SOURCE_DIR}/tools/ci/check_pe.sh
    $<TARGET_FILE:moxilo> ${pe_machine})
endif()

# Every #include of the production folders follows the layer order; once, in
# the native build.
if(NOT WIN32 AND NOT MOXILO_SANITIZE)
  add_test(NAME static.layering
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/layering_check.py ${PROJECT_SOURCE_DIR})
endif()

# Every byte read in picture/ and the fuzzers goes through the checked reads of
# picture/byte_reads.h; once, in the native build.
if(NOT WIN32 AND NOT MOXILO_SANITIZE)
  add_test(NAME static.checked_reads
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/checked_reads_check.py ${PROJECT_SOURCE_DIR})
endif()

# The Wine prefix's set-up tries a failed step once more and names a step
# that keeps failing; once, in the native build.
if(NOT WIN32 AND NOT MOXILO_SANITIZE)
  add_test(NAME static.prefix_setup_steps COMMAND ${CMAKE_CURRENT_LIST_DIR}/setup_step_check.sh)
endif()

# Texts and paths go to Windows in UTF-16: the program and the engine import
# no ANSI call but the few that the runtimes make without a text of ours.
if(WIN32)
  if(MOXILO_ARCH STREQUAL "i686")
    set(mingw_objdump i686-w64-mingw32-objdump)
  else()
    set(mingw_objdump x86_64-w64-mingw32-objdump)
  endif()
  add_test(NAME static.no_ansi_imports COMMAND ${PROJECT_SOURCE_DIR}/tools/ci/check_no_ansi_imports.sh
    ${mingw_objdump} $<TARGET_FILE:moxilo> $<TARGET_FILE:SkinH_EL>)
endif()
