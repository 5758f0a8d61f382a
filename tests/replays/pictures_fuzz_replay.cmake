# Replays of every picture fuzzer (fuzz/picture_*_fuzzer.cpp): its seed corpus,
# the crashers and the generated picture corpus.
if(NOT WIN32)
  file(GLOB picture_fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/picture_*_fuzzer.cpp)
  foreach(source ${picture_fuzzers})
    get_filename_component(name ${source} NAME_WE)
    moxilo_fuzz_replay(${name} LINK moxilo_picture
      INPUTS ${CMAKE_BINARY_DIR}/picture-corpus FIXTURE ${MOXILO_TEST_PREFIX}picture_corpus)
  endforeach()
endif()
