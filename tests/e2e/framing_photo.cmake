# A 24-megapixel JPEG framed at 1:1 (tests/e2e/framing_photo_test.cpp)
# against djpeg's decode of the spot it shows. A step on this side makes the
# photo (once per build folder, in bench-data) and cuts the reference
# (tests/reference/photo_spot_reference.sh); the driver's regular run leaves
# the suite out, as it cannot make them.
if(NOT TARGET e2e_tests)
  return()
endif()
set(framing_photo ${CMAKE_BINARY_DIR}/framing-photo)
# Where the driver's gestures end: zooms to 1:1 about the centre (3000, 2000),
# six Ctrl+Shift+Right and four Ctrl+Shift+Up put the box's top-left here.
set(framing_photo_spot 2872 1975)
add_test(NAME ${e2e_prefix}.FramingPhoto.reference
  COMMAND ${PROJECT_SOURCE_DIR}/tests/reference/photo_spot_reference.sh ${CMAKE_BINARY_DIR}/bench-data
    ${framing_photo} ${framing_photo_spot})
set_tests_properties(${e2e_prefix}.FramingPhoto.reference PROPERTIES FIXTURES_SETUP ${e2e_prefix}.framing_photo TIMEOUT 300)
add_test(NAME ${e2e_prefix}.FramingPhoto
  COMMAND ${PROJECT_SOURCE_DIR}/tools/wine/run_program.sh ${e2e_wine}
    $<TARGET_FILE:e2e_tests> --gtest_filter=FramingPhoto.*)
# A filter that selects nothing would pass silently.
set_tests_properties(${e2e_prefix}.FramingPhoto PROPERTIES ENVIRONMENT MOXILO_FRAMING_PHOTO=${framing_photo}
  FIXTURES_REQUIRED ${e2e_prefix}.framing_photo RESOURCE_LOCK ${e2e_wine} TIMEOUT 300 SKIP_RETURN_CODE 77
  FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
