# PNG pictures against ImageMagick over the PNG test suite from libpng's
# source package (tools/bootstrap.sh unpacks it).
if(NOT WIN32)
  add_test(NAME ${MOXILO_TEST_PREFIX}pictures.png_reference
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/pictures_png_reference.sh $<TARGET_FILE:moxilo-probe>
            ${MOXILO_DEPS_CACHE}/libpng1.6/contrib/pngsuite)
  set_tests_properties(${MOXILO_TEST_PREFIX}pictures.png_reference PROPERTIES TIMEOUT 900)
endif()

# The same pictures through the real open dialog (tests/e2e/open_png_test.cpp),
# with their references made on the build machine.
if(TARGET e2e_tests)
  set(png_references ${CMAKE_BINARY_DIR}/png-references)
  add_custom_command(OUTPUT ${png_references}/list.txt
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make_png_references.sh ${MOXILO_DEPS_CACHE}/libpng1.6/contrib/pngsuite
            ${png_references}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_png_references.sh ${CMAKE_CURRENT_LIST_DIR}/png_without_colour_chunks.py
    VERBATIM)
  add_custom_target(png_references DEPENDS ${png_references}/list.txt)
  add_dependencies(e2e_tests png_references)
  target_compile_definitions(e2e_tests PRIVATE MOXILO_PNG_REFERENCES="${png_references}")
endif()
