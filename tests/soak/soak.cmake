# The soak tests (tests/e2e/soak_test.cpp) and the program that leaks on
# purpose for them: moxilo_leaky.exe is the program's own sources plus
# tests/soak/, built for the tests only and never shipped.
if(NOT WIN32 OR NOT TARGET moxilo)
  return()
endif()
get_target_property(program_sources moxilo SOURCES)
get_target_property(program_libraries moxilo LINK_LIBRARIES)
add_executable(moxilo_leaky WIN32 ${program_sources}
  ${CMAKE_CURRENT_LIST_DIR}/leak_on_badge_move_win.cpp)
target_link_libraries(moxilo_leaky PRIVATE ${program_libraries})
moxilo_warnings(moxilo_leaky)
moxilo_gbk(moxilo_leaky)
