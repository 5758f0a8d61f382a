# End-to-end tests on real faults: a small disk that fills up and a read-only
# folder, mounted for each run by tools/ci/with_fault_mounts.sh (as root;
# ctest reports them skipped otherwise, as it does where the i686 build cannot
# run). The driver's regular run leaves these suites out.
if(NOT TARGET e2e_tests)
  return()
endif()
foreach(suite MountedSaveFaults MountedEngineFaults MountedLibrarySearch)
  add_test(NAME ${e2e_prefix}.${suite}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/ci/with_fault_mounts.sh ${CMAKE_BINARY_DIR}/faults
      ${PROJECT_SOURCE_DIR}/tools/wine/run_program.sh ${e2e_wine}
      $<TARGET_FILE:e2e_tests> --gtest_filter=${suite}.*)
  # A filter that selects nothing would pass silently.
  set_tests_properties(${e2e_prefix}.${suite} PROPERTIES RESOURCE_LOCK ${e2e_wine} TIMEOUT 300 SKIP_RETURN_CODE 77
    FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
endforeach()
