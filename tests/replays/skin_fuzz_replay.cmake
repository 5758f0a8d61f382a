# Replay of the skin format fuzzer: its seed corpus, the crashers and the 33 skins.
if(NOT WIN32)
  moxilo_fuzz_replay(skin_format_fuzzer LINK skin_engine_format INPUTS ${PROJECT_SOURCE_DIR}/resources/skins)
endif()
