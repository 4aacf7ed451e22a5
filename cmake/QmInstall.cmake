# Installation with GNUInstallDirs: the program in bin/, its data in share/quillmaze/ (where the
# program looks when nothing is beside it), and the desktop's entry, file type, icons and
# metainfo. CPack makes a .deb of the same tree.
include(GNUInstallDirs)

set(QM_APP_ID org.quillmaze.Quillmaze)
set(qm_data ${CMAKE_INSTALL_DATADIR}/quillmaze)

install(TARGETS quillmaze RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET qm_title_library)
  install(FILES ${QM_TITLE_LIBRARY} DESTINATION ${qm_data})
endif()
install(DIRECTORY ${QM_EXAMPLES_DIR}/ DESTINATION ${qm_data}/Puzzles FILES_MATCHING PATTERN "*.qmz")
install(FILES ${CMAKE_SOURCE_DIR}/dist/quillmaze.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/quillmaze.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${CMAKE_SOURCE_DIR}/dist/${QM_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/dist/${QM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QM_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
add_dependencies(quillmaze qm_icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmaze)
set(CPACK_PACKAGE_VENDOR Quillmaze)
set(CPACK_PACKAGE_CONTACT "Quillmaze <quillmaze@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Make, solve and print word search puzzles")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Named by hand: the platform plugins (xcb, wayland) and the fonts are loaded at run time, so no
# scan of the executable's libraries would find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6multimedia6, qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, shared-mime-info, desktop-file-utils")
include(CPack)
