# The WebP path to the box against the exact area average of dwebp's full
# decode blended over white: lossless within 1, lossy reported (and the bench
# photos, once tools/generators/make_bench_webp.sh has made them).
if(NOT WIN32)
  add_test(NAME ${MOXILO_TEST_PREFIX}pictures.webp
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/pictures_webp.sh $<TARGET_FILE:moxilo-probe>
            ${CMAKE_BINARY_DIR}/pictures-webp ${CMAKE_BINARY_DIR}/bench-data)
  set_tests_properties(${MOXILO_TEST_PREFIX}pictures.webp PROPERTIES TIMEOUT 600)
endif()
