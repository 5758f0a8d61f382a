# WebP decode-and-scale against dwebp, and animation composing against the
# library's own animation decoder, with peak memory.
# Run: build/<dir>/bench/webp_bench [work-folder]
if(NOT WIN32)
  add_executable(webp_bench ${CMAKE_CURRENT_LIST_DIR}/webp_bench.cpp)
  target_link_libraries(webp_bench PRIVATE moxilo_picture moxilo::webp)
  target_compile_definitions(webp_bench PRIVATE MOXILO_BINARY_DIR="${CMAKE_BINARY_DIR}"
    MOXILO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MOXILO_PROBE="$<TARGET_FILE:moxilo-probe>")
  add_dependencies(webp_bench moxilo-probe)
  moxilo_warnings(webp_bench)
endif()
