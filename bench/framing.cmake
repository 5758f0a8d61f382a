# Framing: steps of zoom and pan from the working copy, the first framed
# view, detailed views at 1:1 against djpeg, dwebp and libspng, peak memory.
# Run: build/<dir>/bench/framing_bench [work-folder]
if(NOT WIN32)
  moxilo_picture_bench(framing_bench)
  target_compile_definitions(framing_bench PRIVATE MOXILO_PNG_PEER="$<TARGET_FILE:png_peer>")
  add_dependencies(framing_bench png_peer)
endif()
