# The generated picture corpus (a fixture shared by the reference test and the
# fuzzer replays) and the differential test against ImageMagick and netpbm.
if(NOT WIN32)
  set(picture_corpus ${CMAKE_BINARY_DIR}/picture-corpus)
  set(corpus_test ${MOXILO_TEST_PREFIX}pictures.corpus)
  set(reference_test ${MOXILO_TEST_PREFIX}pictures.reference)
  add_test(NAME ${corpus_test}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/generators/make_picture_corpus.sh ${picture_corpus})
  set_tests_properties(${corpus_test} PROPERTIES FIXTURES_SETUP ${MOXILO_TEST_PREFIX}picture_corpus TIMEOUT 300)
  add_test(NAME ${reference_test}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/pictures_reference.sh $<TARGET_FILE:moxilo-probe> ${picture_corpus})
  set_tests_properties(${reference_test} PROPERTIES FIXTURES_REQUIRED ${MOXILO_TEST_PREFIX}picture_corpus TIMEOUT 600)
endif()

# The JPEG path to the box against the exact area average of the full decode.
if(NOT WIN32)
  set(fast_jpeg_test ${MOXILO_TEST_PREFIX}pictures.fast_jpeg)
  add_test(NAME ${fast_jpeg_test}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/pictures_fast_jpeg.sh $<TARGET_FILE:moxilo-probe> ${picture_corpus}
            ${CMAKE_BINARY_DIR}/bench-data)
  set_tests_properties(${fast_jpeg_test} PROPERTIES FIXTURES_REQUIRED ${MOXILO_TEST_PREFIX}picture_corpus TIMEOUT 600)
endif()

# The framed view of rectangles of the picture against the full decode's.
if(NOT WIN32)
  set(region_test ${MOXILO_TEST_PREFIX}pictures.region)
  add_test(NAME ${region_test}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/pictures_region.sh $<TARGET_FILE:moxilo-probe> ${picture_corpus}
            ${CMAKE_BINARY_DIR}/pictures-region ${CMAKE_BINARY_DIR}/bench-data)
  set_tests_properties(${region_test} PROPERTIES FIXTURES_REQUIRED ${MOXILO_TEST_PREFIX}picture_corpus TIMEOUT 900)
endif()
