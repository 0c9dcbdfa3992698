add_executable(test_findreplace ${CMAKE_CURRENT_LIST_DIR}/test_findreplace.cpp)
target_link_libraries(test_findreplace PRIVATE mhs_document GTest::gtest_main)
gtest_discover_tests(test_findreplace)
