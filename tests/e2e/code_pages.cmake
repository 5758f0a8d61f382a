# The end-to-end driver again under other ANSI code pages: 950 (Traditional
# Chinese), 1252 (Western) and 932 (Japanese), each in a Wine prefix of its own
# (a prefix keeps what it set up for the code page it last ran under). A
# focused set runs there: every text of MainWindow, AboutWindow and the
# message boxes, MainWindow's pixels against those of e2e.cp936, and names that
# no code page holds whole, opened, saved, dropped, pasted and run from.
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(code_page_subset
    "CodePages.*"
    "MainWindow.OpensCentredWithItsBorderAndTitle"
    "MainWindow.ControlsHaveTheirDesignPlaceTextParentAndOrder"
    "MainWindow.ContactButtonDrawsItsCaptionInItsOwnLargeFont"
    "MainWindow.AltMnemonicsRunTheirButtonsWhereverTheFocusIs"
    "AboutWindow.OpensCentredModalAndOwnedByTheHiddenOwner"
    "SaveAvatar.WithoutAPictureShowsOnlyTheMessage"
    "DropFile.ANameOutsideTheCodePageOpensAndIsProposed"
    "PastePicture.ACopiedFileOfANameOutsideTheCodePageOpensAndIsProposed")
  list(JOIN code_page_subset ":" code_page_filter)
  set(wine_run ${PROJECT_SOURCE_DIR}/tools/wine/run_program.sh)
  # Under 936 the whole suite runs anyway: this one leaves the reference
  # pixels of MainWindow, in the suite's own prefix.
  add_test(NAME ${e2e_prefix}.cp936
    COMMAND ${wine_run} ${e2e_wine} $<TARGET_FILE:e2e_tests> --gtest_filter=CodePages.*)
  set_tests_properties(${e2e_prefix}.cp936 PROPERTIES
    ENVIRONMENT "MOXILO_LC_ALL=zh_CN.UTF-8;MOXILO_CODE_PAGE=936"
    FIXTURES_SETUP ${e2e_prefix}.chinese_pixels
    RESOURCE_LOCK ${e2e_wine} TIMEOUT 600 SKIP_RETURN_CODE 77)
  foreach(code_page_locale 950:zh_TW 1252:en_US 932:ja_JP)
    string(REPLACE ":" ";" pair ${code_page_locale})
    list(GET pair 0 code_page)
    list(GET pair 1 locale)
    add_test(NAME ${e2e_prefix}.cp${code_page}
      COMMAND ${wine_run} ${CMAKE_BINARY_DIR}/wine-cp${code_page} $<TARGET_FILE:e2e_tests>
        --gtest_filter=${code_page_filter})
    set_tests_properties(${e2e_prefix}.cp${code_page} PROPERTIES
      ENVIRONMENT "MOXILO_LC_ALL=${locale}.UTF-8;MOXILO_CODE_PAGE=${code_page}"
      FIXTURES_REQUIRED ${e2e_prefix}.chinese_pixels
      RESOURCE_LOCK ${CMAKE_BINARY_DIR}/wine-cp${code_page} TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
endif()
