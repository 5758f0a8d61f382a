# JPEG and GIF decode-and-scale against djpeg, gif2rgb and ImageMagick, with
# peak memory. Run: build/<dir>/bench/jpeg_gif_bench [work-folder]
if(NOT WIN32)
  moxilo_picture_bench(jpeg_gif_bench moxilo::gif)
endif()
