# Zoom and pan: steps of zoom and pan from the working copy, the first zoomed
# view, detailed views at 1:1 against djpeg, dwebp and libspng, peak memory.
# Run: build/<dir>/bench/zoom_bench [work-folder]
if(NOT WIN32)
  moxilo_picture_bench(zoom_bench)
  target_compile_definitions(zoom_bench PRIVATE MOXILO_PNG_PEER="$<TARGET_FILE:png_peer>")
  add_dependencies(zoom_bench png_peer)
endif()
