# The find-and-replace and Go-to dialogs, driven in the real window.
mhs_add_window_test(test_findreplace_window SOURCES test_findreplace_window.cpp)
mhs_add_window_test(test_gotoform SOURCES test_gotoform.cpp)

# A million strings: Find and Replace all without a noticeable pause.
mhs_add_window_test(test_findreplace_large SOURCES test_findreplace_large.cpp LABELS performance)
