# End-to-end tests on real faults: a small disk that fills up and a read-only
# folder, mounted for each run by tools/wine/with_fault_mounts.sh (as root;
# ctest reports them skipped otherwise). The driver's regular run leaves these
# suites out (its discovery filters Mounted*).
if(NOT TARGET e2e_tests)
  return()
endif()
target_link_libraries(e2e_tests PRIVATE shell32)
foreach(suite MountedSaveFaults MountedEngineFaults)
  add_test(NAME e2e.${suite}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/wine/with_fault_mounts.sh ${CMAKE_BINARY_DIR}/faults
      ${PROJECT_SOURCE_DIR}/tools/wine/run.sh ${CMAKE_BINARY_DIR}/wine
      $<TARGET_FILE:e2e_tests> --gtest_filter=${suite}.*)
  # A filter that selects nothing would pass silently.
  set_tests_properties(e2e.${suite} PROPERTIES RUN_SERIAL TRUE TIMEOUT 300 SKIP_RETURN_CODE 77
    FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
endforeach()
