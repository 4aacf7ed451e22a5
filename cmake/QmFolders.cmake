# One library per folder of src/, and the table of which folders each may include.
#
# qm_folder(<name> [USES <folder>...] [QT])
#   Makes the static library qm_<name> from <name>/*.cpp (and <name>/qt/*.cpp), linked to the
#   libraries of the folders it uses. A folder may only use folders declared before it, so the
#   graph cannot have a cycle. QT links Qt privately; only the platform does that.
#
#   Each library compiles against an include root of its own that holds only itself and the
#   folders it reaches through its uses, so a header of a folder above it does not even resolve.
#   The layering test (tests/layering) checks every #include against the direct uses below.
#
# qm_root_files(USES <folder>...) declares what the files directly in src/ (the entry) may use.

set(QM_FOLDER_TABLE "${CMAKE_BINARY_DIR}/folders.txt" CACHE INTERNAL "The folder table the layering test reads")
file(WRITE "${QM_FOLDER_TABLE}" "")
set_property(GLOBAL PROPERTY QM_FOLDERS "")

function(qm_folder name)
  cmake_parse_arguments(F "QT" "" "USES" ${ARGN})
  get_property(known GLOBAL PROPERTY QM_FOLDERS)
  set(reach ${name})
  foreach(dep ${F_USES})
    if(NOT dep IN_LIST known)
      message(FATAL_ERROR "qm_folder(${name}): ${dep} must be declared before the folders that use it")
    endif()
    get_property(dep_reach GLOBAL PROPERTY QM_REACH_${dep})
    list(APPEND reach ${dep_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY QM_REACH_${name} ${reach})
  set_property(GLOBAL APPEND PROPERTY QM_FOLDERS ${name})
  list(JOIN F_USES " " uses)
  file(APPEND "${QM_FOLDER_TABLE}" "${name}: ${uses}\n")

  set(root "${CMAKE_BINARY_DIR}/include-roots/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder ${reach})
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${name}/qt/*.cpp")
  add_library(qm_${name} STATIC ${sources})
  target_include_directories(qm_${name} PRIVATE "${root}")
  target_link_libraries(qm_${name} PUBLIC qm_options)
  foreach(dep ${F_USES})
    target_link_libraries(qm_${name} PUBLIC qm_${dep})
  endforeach()
  if(F_QT)
    target_link_libraries(qm_${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Multimedia)
    set_target_properties(qm_${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

function(qm_root_files)
  cmake_parse_arguments(F "" "" "USES" ${ARGN})
  list(JOIN F_USES " " uses)
  file(APPEND "${QM_FOLDER_TABLE}" ".: ${uses}\n")
endfunction()
