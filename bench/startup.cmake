# Start-up time of moxilo.exe against a minimal Win32 program, under Wine:
#   tools/wine/run_program.sh <build>/wine <build>/startup_bench.exe [runs]
# or: cmake --build <build> --target run_startup_bench
if(WIN32)
  add_executable(startup_peer WIN32 ${CMAKE_CURRENT_LIST_DIR}/startup_peer_win.cpp)
  target_link_libraries(startup_peer PRIVATE user32)
  moxilo_warnings(startup_peer)

  add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench_win.cpp)
  target_link_libraries(startup_bench PRIVATE user32)
  target_include_directories(startup_bench PRIVATE ${PROJECT_SOURCE_DIR})
  moxilo_warnings(startup_bench)
  # Both programs sit next to the benchmark, beside moxilo.exe.
  set_target_properties(startup_peer startup_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(startup_bench moxilo startup_peer)
  add_custom_target(run_startup_bench
    COMMAND ${PROJECT_SOURCE_DIR}/tools/wine/run_program.sh ${CMAKE_BINARY_DIR}/wine ${CMAKE_BINARY_DIR}/startup_bench.exe
    DEPENDS startup_bench USES_TERMINAL)
endif()

# Many starts in a row, each from a fresh folder, with how each one ended and
# the spread of the time to MainWindow; a diagnostic run, not part of the tests:
#   tools/wine/run_program.sh <build>/wine <build>/start_repeat.exe [starts]
# or: cmake --build <build> --target run_start_repeat
if(WIN32)
  add_executable(start_repeat ${CMAKE_CURRENT_LIST_DIR}/start_repeat_win.cpp)
  target_link_libraries(start_repeat PRIVATE user32)
  target_include_directories(start_repeat PRIVATE ${PROJECT_SOURCE_DIR})
  moxilo_warnings(start_repeat)
  set_target_properties(start_repeat PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(start_repeat moxilo)
  add_custom_target(run_start_repeat
    COMMAND ${PROJECT_SOURCE_DIR}/tools/wine/run_program.sh ${CMAKE_BINARY_DIR}/wine ${CMAKE_BINARY_DIR}/start_repeat.exe
    DEPENDS start_repeat USES_TERMINAL)
endif()
