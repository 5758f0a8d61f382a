# The version resource takes the project's version, written once in project()
# of the top CMakeLists.txt; the download's name takes the same value.
set(version_header ${CMAKE_CURRENT_BINARY_DIR}/moxilo_version.h)
file(CONFIGURE OUTPUT ${version_header} CONTENT
"#define MOXILO_VERSION_FIELDS ${PROJECT_VERSION_MAJOR}, ${PROJECT_VERSION_MINOR}, \
${PROJECT_VERSION_PATCH}, ${PROJECT_VERSION_TWEAK}
#define MOXILO_VERSION_TEXT L\"${PROJECT_VERSION}\"
")
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app.rc PROPERTIES OBJECT_DEPENDS ${version_header})
