# The main window, its grid and model, the dialog seam, and the editor executable.
target_sources(mhs_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/qtdialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qtdialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/startupfiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startupfiles.h
  ${CMAKE_CURRENT_LIST_DIR}/stringgrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringgrid.h
  ${CMAKE_CURRENT_LIST_DIR}/stringgriddelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringgriddelegate.h
  ${CMAKE_CURRENT_LIST_DIR}/stringsunit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringsunit.h
  ${CMAKE_CURRENT_LIST_DIR}/stringsunitfiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringsunitfind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringsunitgrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringsunitsettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringtablemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stringtablemodel.h
  ${CMAKE_SOURCE_DIR}/resources/icons/icons.qrc
)

add_executable(mhstrings ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(mhstrings PRIVATE mhs_app)
set_target_properties(mhstrings PROPERTIES WIN32_EXECUTABLE ON MACOSX_BUNDLE OFF)
install(TARGETS mhstrings RUNTIME DESTINATION bin)
