# Tests of the main window, its grid model and helpers. The window tests drive the real
# window on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(test_stringtablemodel test_stringtablemodel.cpp)
target_link_libraries(test_stringtablemodel PRIVATE mhs_app Qt6::Test GTest::gtest_main)
gtest_discover_tests(test_stringtablemodel)

set(MHS_WINDOW_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)

add_executable(test_stringsform
  test_stringsform_main.cpp
  test_stringsform_fixture.h
  test_stringsform.cpp
  test_stringsform_grid.cpp
  test_stringsform_files.cpp
  test_stringsform_helpers.cpp
)
target_link_libraries(test_stringsform PRIVATE mhs_app Qt6::Test GTest::gtest)
gtest_discover_tests(test_stringsform PROPERTIES ENVIRONMENT "${MHS_WINDOW_TEST_ENVIRONMENT}"
                     DISCOVERY_TIMEOUT 60)

# A million strings: open, scroll, insert and delete without a noticeable pause.
add_executable(test_stringsform_large test_stringsform_main.cpp test_stringsform_large.cpp)
target_link_libraries(test_stringsform_large PRIVATE mhs_app Qt6::Test GTest::gtest)
gtest_discover_tests(test_stringsform_large PROPERTIES ENVIRONMENT "${MHS_WINDOW_TEST_ENVIRONMENT}"
                     LABELS performance DISCOVERY_TIMEOUT 60)
