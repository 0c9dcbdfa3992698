# Tests of the main window, its grid model and helpers.
add_executable(test_stringtablemodel test_stringtablemodel.cpp)
target_link_libraries(test_stringtablemodel PRIVATE mhs_app Qt6::Test GTest::gtest_main)
gtest_discover_tests(test_stringtablemodel)

mhs_add_window_test(test_stringsform SOURCES
  test_stringsform_fixture.h
  test_stringsform.cpp
  test_stringsform_grid.cpp
  test_stringsform_files.cpp
  test_stringsform_helpers.cpp
  grid_editing_test.cpp
)

# A million strings: open, scroll, insert and delete without a noticeable pause.
mhs_add_window_test(test_stringsform_large SOURCES test_stringsform_large.cpp LABELS performance)
