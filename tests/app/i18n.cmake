# The settings file, the catalogues, the interface language and the About dialog.
find_program(MHS_MSGFMT msgfmt REQUIRED)

# Settings and catalogue lookup on their own, without a window.
add_executable(mhs_i18n_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_catalogue.cpp
)
target_link_libraries(mhs_i18n_tests PRIVATE mhs_app GTest::gtest_main)
target_compile_definitions(mhs_i18n_tests PRIVATE MHS_MSGFMT="${MHS_MSGFMT}")
gtest_discover_tests(mhs_i18n_tests)

# The real windows offscreen. The executable has a folder of its own, because the settings
# file and the catalogues are looked for beside it and the tests put them there; its cases
# run in one process, one after the other, for the same reason.
add_executable(mhs_i18n_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_language_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_aboutform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_stringsform_main.cpp
)
target_link_libraries(mhs_i18n_window_tests PRIVATE mhs_app Qt6::Test GTest::gtest)
target_compile_definitions(mhs_i18n_window_tests PRIVATE
  MHS_CATALOGUES="${PROJECT_SOURCE_DIR}/resources/languages" MHS_MSGFMT="${MHS_MSGFMT}")
set_target_properties(mhs_i18n_window_tests PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/i18n_window)
add_test(NAME mhs_i18n_window_tests COMMAND mhs_i18n_window_tests)
set_tests_properties(mhs_i18n_window_tests PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C")

# The shipped catalogues are valid and complete.
foreach(catalogue mhstrings.fr.po mhstrings.ja.po mhstrings.pot)
  add_test(NAME mhs_catalogue_check_${catalogue}
    COMMAND ${MHS_MSGFMT} --check -o /dev/null ${PROJECT_SOURCE_DIR}/resources/languages/${catalogue})
endforeach()
