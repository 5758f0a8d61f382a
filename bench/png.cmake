# PNG decode-and-scale against libspng's whole-image decode (bench/png_peer.cpp)
# and pngtopam, with peak memory. Run: build/<dir>/bench/png_bench [work-folder]
if(NOT WIN32)
  add_executable(png_peer ${CMAKE_CURRENT_LIST_DIR}/png_peer.cpp)
  target_link_libraries(png_peer PRIVATE moxilo::png moxilo_base)
  moxilo_warnings(png_peer)
  add_executable(png_bench ${CMAKE_CURRENT_LIST_DIR}/png_bench.cpp)
  target_link_libraries(png_bench PRIVATE moxilo_picture moxilo::png)
  target_compile_definitions(png_bench PRIVATE MOXILO_BINARY_DIR="${CMAKE_BINARY_DIR}"
    MOXILO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MOXILO_PROBE="$<TARGET_FILE:moxilo-probe>"
    MOXILO_PNG_PEER="$<TARGET_FILE:png_peer>")
  add_dependencies(png_bench moxilo-probe png_peer)
  moxilo_warnings(png_bench)
endif()
