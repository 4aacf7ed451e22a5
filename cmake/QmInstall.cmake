# Installation with GNUInstallDirs: the program in bin/, its data in share/quillmaze/ (where the
# program looks when nothing is beside it), the desktop's entry, file type, icons and metainfo,
# the manual page, the shell completions, and the licence and changelog in share/doc/quillmaze/.
# CPack makes a .deb of the same tree, with the debug symbols in a -dbgsym package beside it;
# the uninstall target removes what `cmake --install` installed.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/QmChangelog.cmake)

set(QM_APP_ID org.quillmaze.Quillmaze)
set(qm_data ${CMAKE_INSTALL_DATADIR}/quillmaze)
set(qm_doc ${CMAKE_INSTALL_DATADIR}/doc/quillmaze)
set(qm_dist ${CMAKE_BINARY_DIR}/dist)
# Every rule below is of this component. CPack installs the component alone, so its install
# writes install_manifest_quillmaze.txt and leaves the manifest of `cmake --install` (the one the
# uninstall target reads) as it was.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME quillmaze)

qm_read_changelog(${CMAKE_SOURCE_DIR}/dist/changelog)
if(NOT QM_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/changelog's newest entry is ${QM_RELEASE_VERSION}, the project is ${PROJECT_VERSION}")
endif()

# Made at build time: the compressed changelog and manual page, and the screenshots the metainfo
# names, drawn and printed by the program itself from an example puzzle.
find_program(QM_PDFTOPPM pdftoppm REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/dist/${QM_APP_ID}.metainfo.xml ${qm_dist}/${QM_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/docs/quillmaze.1.in ${qm_dist}/quillmaze.1 @ONLY)
add_custom_command(OUTPUT ${qm_dist}/quillmaze.1.gz
  COMMAND gzip -9nkf ${qm_dist}/quillmaze.1
  DEPENDS ${qm_dist}/quillmaze.1 VERBATIM)
add_custom_command(OUTPUT ${qm_dist}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/changelog ${qm_dist}/changelog
  COMMAND gzip -9nkf ${qm_dist}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog VERBATIM)
set(qm_shots ${qm_dist}/screenshots)
# The sanitizers' leak report would fail a debug build's step; the home folder is the build's.
set(qm_run ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QUILLMAZE_HOME=${qm_dist} $<TARGET_FILE:quillmaze>)
add_custom_command(OUTPUT ${qm_shots}/puzzle.png ${qm_shots}/answer-key.png ${qm_shots}/worksheet.png ${qm_shots}/solution.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_shots}
  COMMAND ${qm_run} render "${QM_EXAMPLES_DIR}/Under the Sea.qmz" -o ${qm_shots}/puzzle.png --seed 1
  COMMAND ${qm_run} render "${QM_EXAMPLES_DIR}/Under the Sea.qmz" -o ${qm_shots}/answer-key.png --seed 1 --key
  COMMAND ${qm_run} print ${QM_EXAMPLES_DIR}/Planets.qmz -o ${qm_shots}/worksheet.pdf --seed 1 --layout
  COMMAND ${qm_run} print ${QM_EXAMPLES_DIR}/Planets.qmz -o ${qm_shots}/solution.pdf --seed 1 --layout --solution
  COMMAND ${QM_PDFTOPPM} -png -r 96 -singlefile ${qm_shots}/worksheet.pdf ${qm_shots}/worksheet
  COMMAND ${QM_PDFTOPPM} -png -r 96 -singlefile ${qm_shots}/solution.pdf ${qm_shots}/solution
  COMMAND ${CMAKE_COMMAND} -E rm -f ${qm_shots}/worksheet.pdf ${qm_shots}/solution.pdf
  DEPENDS quillmaze VERBATIM)
add_custom_target(qm_dist ALL DEPENDS ${qm_dist}/quillmaze.1.gz ${qm_dist}/changelog.gz
  ${qm_shots}/puzzle.png ${qm_shots}/answer-key.png ${qm_shots}/worksheet.png ${qm_shots}/solution.png)
add_dependencies(qm_dist quillmaze qm_examples)

install(TARGETS quillmaze RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET qm_title_library)
  install(FILES ${QM_TITLE_LIBRARY} DESTINATION ${qm_data})
endif()
install(DIRECTORY ${QM_EXAMPLES_DIR}/ DESTINATION ${qm_data}/Puzzles FILES_MATCHING PATTERN "*.qmz")
install(FILES ${CMAKE_SOURCE_DIR}/dist/quillmaze.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/quillmaze.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${qm_dist}/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QM_ICONS_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
add_dependencies(quillmaze qm_icons)
install(FILES ${qm_dist}/quillmaze.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${qm_dist}/changelog.gz DESTINATION ${qm_doc})
# Where each shell looks: bash-completion and fish in share/ under any prefix; zsh in its vendor
# folder under /usr (Debian's) and in site-functions under any other prefix (/usr/local's).
install(FILES ${CMAKE_SOURCE_DIR}/completion/quillmaze.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME quillmaze)
install(FILES ${CMAKE_SOURCE_DIR}/completion/quillmaze.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(qm_zsh_dir zsh/vendor-completions)
  else()
    set(qm_zsh_dir zsh/site-functions)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/\${qm_zsh_dir}\" TYPE FILE
       FILES \"${CMAKE_SOURCE_DIR}/completion/_quillmaze\")")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DQM_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P ${CMAKE_CURRENT_LIST_DIR}/QmUninstall.cmake
  COMMENT "Removing what cmake --install installed" VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmaze)
set(CPACK_PACKAGE_VENDOR "The Quillmaze developers")
set(CPACK_PACKAGE_CONTACT "The Quillmaze developers <developers@quillmaze.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make, solve and print word search puzzles for the classroom")
set(CPACK_PACKAGE_DESCRIPTION [=[
Quillmaze is for teachers, parents and anyone who prepares word search
puzzles for learners. Type a list of words, one a line, and Quillmaze hides
them in a grid of letters in the directions you allow, fills the other cells
with random letters and shows the grid beside the list of words to find.

A puzzle is solved on the screen by dragging across the letters, with hints
and sounds, or printed with or without its solution: from the
screen's layout or from a print layout with a title, fonts, a border, grid
lines and pictures. Each puzzle is one .qmz file; eleven examples are included.

Commands make, inspect, draw and print puzzles without a window, so a class
set of worksheets and answer keys can be prepared from a script.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};quillmaze;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A program for making and printing teaching material: Debian's education section, whose
# programs live in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The binary stripped, its debug symbols in quillmaze-dbgsym (a .ddeb beside the .deb).
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/QmDebugPackage.cmake)
# Named by hand: the platform plugins (xcb, wayland) and the fonts are loaded at run time, so no
# scan of the executable's libraries would find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6multimedia6, qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, shared-mime-info, desktop-file-utils")
include(CPack)
