# PNG pictures against ImageMagick over the PNG test suite from libpng's
# source package (tools/bootstrap.sh unpacks it).
if(NOT WIN32)
  add_test(NAME ${MOXILO_TEST_PREFIX}pictures.png_reference
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/pictures_png_reference.sh $<TARGET_FILE:moxilo-probe>
            ${MOXILO_DEPS_CACHE}/libpng1.6/contrib/pngsuite)
  set_tests_properties(${MOXILO_TEST_PREFIX}pictures.png_reference PROPERTIES TIMEOUT 900)
endif()
