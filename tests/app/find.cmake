# The find-and-replace and Go-to dialogs, driven in the real window on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(MHS_FIND_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)

add_executable(test_findreplace_window test_stringsform_main.cpp test_findreplace_window.cpp)
target_link_libraries(test_findreplace_window PRIVATE mhs_app Qt6::Test GTest::gtest)
gtest_discover_tests(test_findreplace_window PROPERTIES ENVIRONMENT "${MHS_FIND_TEST_ENVIRONMENT}"
                     DISCOVERY_TIMEOUT 60)

add_executable(test_gotoform test_stringsform_main.cpp test_gotoform.cpp)
target_link_libraries(test_gotoform PRIVATE mhs_app Qt6::Test GTest::gtest)
gtest_discover_tests(test_gotoform PROPERTIES ENVIRONMENT "${MHS_FIND_TEST_ENVIRONMENT}"
                     DISCOVERY_TIMEOUT 60)

# A million strings: Find and Replace all without a noticeable pause.
add_executable(test_findreplace_large test_stringsform_main.cpp test_findreplace_large.cpp)
target_link_libraries(test_findreplace_large PRIVATE mhs_app Qt6::Test GTest::gtest)
gtest_discover_tests(test_findreplace_large PROPERTIES ENVIRONMENT "${MHS_FIND_TEST_ENVIRONMENT}"
                     LABELS performance DISCOVERY_TIMEOUT 60)
