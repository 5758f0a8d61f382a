# A 24-megapixel JPEG zoomed to 1:1 (tests/e2e/zoom_photo_test.cpp)
# against djpeg's decode of the spot it shows. A step on this side makes the
# photo (once per build folder, in bench-data) and cuts the reference
# (tests/reference/photo_spot_reference.sh); the driver's regular run leaves
# the suite out, as it cannot make them.
if(NOT TARGET e2e_tests)
  return()
endif()
set(zoom_photo ${CMAKE_BINARY_DIR}/zoom-photo)
# Where the driver's gestures end: zooms to 1:1 about the centre (3000, 2000),
# six Ctrl+Shift+Right and four Ctrl+Shift+Up put the box's top-left here.
set(zoom_photo_spot 2872 1975)
add_test(NAME ${e2e_prefix}.ZoomPhoto.reference
  COMMAND ${PROJECT_SOURCE_DIR}/tests/reference/photo_spot_reference.sh ${CMAKE_BINARY_DIR}/bench-data
    ${zoom_photo} ${zoom_photo_spot})
set_tests_properties(${e2e_prefix}.ZoomPhoto.reference PROPERTIES FIXTURES_SETUP ${e2e_prefix}.zoom_photo TIMEOUT 300)
add_test(NAME ${e2e_prefix}.ZoomPhoto
  COMMAND ${PROJECT_SOURCE_DIR}/tools/wine/run_program.sh ${e2e_wine}
    $<TARGET_FILE:e2e_tests> --gtest_filter=ZoomPhoto.*)
# A filter that selects nothing would pass silently.
set_tests_properties(${e2e_prefix}.ZoomPhoto PROPERTIES ENVIRONMENT MOXILO_ZOOM_PHOTO=${zoom_photo}
  FIXTURES_REQUIRED ${e2e_prefix}.zoom_photo RESOURCE_LOCK ${e2e_wine} TIMEOUT 300 SKIP_RETURN_CODE 77
  FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
