# Find and replace, and the Go-to dialog.
target_sources(mhs_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gotounit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gotounit.h
  ${CMAKE_CURRENT_LIST_DIR}/replacedialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replacedialog.h
)
