# BMP and PCX decode-and-scale against ImageMagick and netpbm, with peak memory.
# Run: build/<dir>/bench/pictures_bench [work-folder]
if(NOT WIN32)
  moxilo_picture_bench(pictures_bench)
endif()
