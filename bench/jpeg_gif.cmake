# JPEG and GIF decode-and-scale against djpeg, gif2rgb and ImageMagick, with
# peak memory. Run: build/<dir>/bench/jpeg_gif_bench [work-folder]
if(NOT WIN32)
  add_executable(jpeg_gif_bench ${CMAKE_CURRENT_LIST_DIR}/jpeg_gif_bench.cpp)
  target_link_libraries(jpeg_gif_bench PRIVATE moxilo_picture moxilo::gif)
  target_compile_definitions(jpeg_gif_bench PRIVATE MOXILO_BINARY_DIR="${CMAKE_BINARY_DIR}"
    MOXILO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MOXILO_PROBE="$<TARGET_FILE:moxilo-probe>")
  add_dependencies(jpeg_gif_bench moxilo-probe)
  moxilo_warnings(jpeg_gif_bench)
endif()
