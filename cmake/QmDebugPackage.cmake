# Run by CPack once the packages are made: mends the -dbgsym package that CPack's DEB generator
# writes, which Debian's tools refuse as it comes. Its md5sums name the files by their absolute
# paths in CPack's staging folder instead of their paths in the package; and it has no
# usr/share/doc/quillmaze-dbgsym, which a debug package makes a link to its program's (the
# copyright and changelog are the program's).
find_program(QM_DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "-dbgsym_[^/]*\\.ddeb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/qm-dbgsym-tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${QM_DPKG_DEB} -R "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${QM_DPKG_DEB} -f "${package}" Package OUTPUT_VARIABLE name
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "-dbgsym$" "" program "${name}")

  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${program}" "${tree}/usr/share/doc/${name}" SYMBOLIC)
  # The debug files are read, never run.
  file(GLOB_RECURSE debug_files "${tree}/usr/lib/debug/*.debug")
  set(sums "")
  foreach(f IN LISTS debug_files)
    file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 "${f}" sum)
    file(RELATIVE_PATH relative "${tree}" "${f}")
    string(APPEND sums "${sum}  ${relative}\n")
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")

  execute_process(COMMAND ${QM_DPKG_DEB} --root-owner-group -Zxz -b "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
