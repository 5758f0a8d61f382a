# WebP decode-and-scale against dwebp, and animation composing against the
# library's own animation decoder, with peak memory.
# Run: build/<dir>/bench/webp_bench [work-folder]
if(NOT WIN32)
  moxilo_picture_bench(webp_bench moxilo::webp)
endif()
