# Checks of the skin engine SkinH_EL.dll.
if(WIN32)
  # Static: exports, machine, imports, and on i686 the callee-cleaned stack.
  add_test(NAME skin_engine_exports
    COMMAND ${PROJECT_SOURCE_DIR}/tools/ci/check_engine_exports.sh $<TARGET_FILE:SkinH_EL>)
endif()
if(NOT WIN32 AND NOT MOXILO_SANITIZE)
  # The committed skins are exactly what the generator makes of its table.
  add_test(NAME skin_files_up_to_date COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/generators/make_skins.py --check)
endif()
