# The generated picture corpus (a fixture shared by the checks below and the
# fuzzer replays), and the probe's pictures checked against full decodes of it.
if(WIN32)
  return()
endif()
set(picture_corpus ${CMAKE_BINARY_DIR}/picture-corpus)
add_test(NAME ${MOXILO_TEST_PREFIX}pictures.corpus
  COMMAND ${PROJECT_SOURCE_DIR}/tools/generators/make_picture_corpus.sh ${picture_corpus})
set_tests_properties(${MOXILO_TEST_PREFIX}pictures.corpus PROPERTIES
  FIXTURES_SETUP ${MOXILO_TEST_PREFIX}picture_corpus TIMEOUT 300)

# pictures.NAME: SCRIPT (in this folder) run with moxilo-probe, the corpus and
# the further arguments.
function(add_corpus_check name script timeout)
  set(test ${MOXILO_TEST_PREFIX}pictures.${name})
  add_test(NAME ${test}
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${script} $<TARGET_FILE:moxilo-probe> ${picture_corpus} ${ARGN})
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED ${MOXILO_TEST_PREFIX}picture_corpus TIMEOUT ${timeout})
endfunction()

# Every kind against ImageMagick and netpbm.
add_corpus_check(reference pictures_reference.sh 600)
# The JPEG path to the box against the exact area average of the full decode.
add_corpus_check(fast_jpeg pictures_fast_jpeg.sh 600 ${CMAKE_BINARY_DIR}/bench-data)
# The zoomed view of rectangles of the picture against the full decode's.
add_corpus_check(region pictures_region.sh 900 ${CMAKE_BINARY_DIR}/pictures-region ${CMAKE_BINARY_DIR}/bench-data)
