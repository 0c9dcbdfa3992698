# The settings file, the interface language with its catalogues, the About dialog, the
# application's icon and desktop entry, and their install rules.
include(GNUInstallDirs)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SIMPLEINI REQUIRED IMPORTED_TARGET simpleini)
find_path(GETTEXTPO_INCLUDE_DIR gettext-po.h REQUIRED)
find_library(GETTEXTPO_LIBRARY gettextpo REQUIRED)

target_sources(mhs_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/aboutdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/aboutdialog.h
  ${CMAKE_CURRENT_LIST_DIR}/aboutdialog.qrc
  ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogue.h
  ${CMAKE_CURRENT_LIST_DIR}/languagesearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/languagesearch.h
  ${CMAKE_CURRENT_LIST_DIR}/languageswitch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/languageswitch.h
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.h
  ${CMAKE_CURRENT_LIST_DIR}/translator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translator.h
)
target_include_directories(mhs_app PRIVATE ${GETTEXTPO_INCLUDE_DIR})
target_link_libraries(mhs_app PUBLIC PkgConfig::SIMPLEINI ${GETTEXTPO_LIBRARY})

# The installed catalogues, as seen from the installed executable.
file(RELATIVE_PATH MHSTRINGS_INSTALLED_LANGUAGES ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/mhstrings/languages)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/languagesearch.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS MHSTRINGS_INSTALLED_LANGUAGES="${MHSTRINGS_INSTALLED_LANGUAGES}")

# The catalogues go beside the executable, where the editor looks for them.
set(MHSTRINGS_CATALOGUES
  ${PROJECT_SOURCE_DIR}/resources/languages/mhstrings.pot
  ${PROJECT_SOURCE_DIR}/resources/languages/mhstrings.fr.po
  ${PROJECT_SOURCE_DIR}/resources/languages/mhstrings.ja.po
)
set(copied_catalogues)
foreach(catalogue ${MHSTRINGS_CATALOGUES})
  get_filename_component(name ${catalogue} NAME)
  set(copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/languages/${name})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${catalogue} ${copy}
    DEPENDS ${catalogue} VERBATIM)
  list(APPEND copied_catalogues ${copy})
endforeach()
add_custom_target(mhs_catalogues ALL DEPENDS ${copied_catalogues})
add_dependencies(mhs_app mhs_catalogues)

install(FILES ${MHSTRINGS_CATALOGUES} DESTINATION ${CMAKE_INSTALL_DATADIR}/mhstrings/languages)
install(FILES ${PROJECT_SOURCE_DIR}/resources/mhstrings.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/mhstrings.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Windows builds carry the version in the executable's version resource too.
if(WIN32 AND TARGET mhstrings)
  enable_language(RC)
  configure_file(${PROJECT_SOURCE_DIR}/resources/mhstrings.rc.in
                 ${CMAKE_BINARY_DIR}/generated/mhstrings.rc @ONLY)
  target_sources(mhstrings PRIVATE ${CMAKE_BINARY_DIR}/generated/mhstrings.rc)
endif()
