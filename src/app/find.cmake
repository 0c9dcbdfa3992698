# Find and replace, and the Go-to dialog.
target_sources(mhs_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gotodialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gotodialog.h
  ${CMAKE_CURRENT_LIST_DIR}/findreplacedialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findreplacedialog.h
)
