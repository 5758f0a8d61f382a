# The download for Windows users: dist/moxilo-<version>-win32.zip in the build
# folder, made by the target moxilo_zip (tools/package.sh builds it from a clean
# build folder).
if(NOT MOXILO_ARCH STREQUAL "i686")
  return()
endif()

# The shipped program is linked without symbols, so the i686 end-to-end tests
# run exactly the bytes that the zip carries.
target_link_options(moxilo PRIVATE -s)

set(package_dir ${PROJECT_SOURCE_DIR}/tools/package)
set(zip ${CMAKE_BINARY_DIR}/dist/moxilo-${PROJECT_VERSION}-win32.zip)
add_custom_command(OUTPUT ${zip}
  COMMAND python3 ${package_dir}/make_zip.py
    --version ${PROJECT_VERSION} --program $<TARGET_FILE:moxilo>
    --source ${PROJECT_SOURCE_DIR} --deps ${MOXILO_DEPS_CACHE} --output ${zip}
  DEPENDS moxilo ${package_dir}/make_zip.py ${package_dir}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Download for Windows: ${zip}"
  VERBATIM)
add_custom_target(moxilo_zip DEPENDS ${zip})
