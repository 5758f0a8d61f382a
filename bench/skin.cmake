# Skinned against unskinned repaint, run under Wine:
#   tools/wine/run_program.sh <build>/wine <build>/skin_repaint_bench.exe
if(WIN32 AND MOXILO_ARCH STREQUAL "x86_64")
  add_executable(skin_repaint_bench ${CMAKE_CURRENT_SOURCE_DIR}/skin_repaint_bench_win.cpp)
  target_compile_definitions(skin_repaint_bench PRIVATE
    MOXILO_SKIN_ENGINE_DLL="$<TARGET_FILE:SkinH_EL>" MOXILO_SKINS_DIR="${PROJECT_SOURCE_DIR}/resources/skins")
  target_link_libraries(skin_repaint_bench PRIVATE moxilo_sample_window)
  add_dependencies(skin_repaint_bench SkinH_EL)
  moxilo_warnings(skin_repaint_bench)
endif()
