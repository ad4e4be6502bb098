# The include check: a source may include only the files of its own target and of the
# targets it links (transitively through their public links), so the link lists are the one
# table of what each folder may include. A test source may also include a header of the test
# folder of any library it links (tests/maintenance stands for maintenance).
#
# At the end of the configuration this file writes that table for every target of ours, and
# adds a step that scans the sources (cmake/CheckIncludes.cmake) before any of them compiles.
# An include that points elsewhere, in any spelling, fails the build there.

include_guard(GLOBAL)
set(SEG_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)
set(SEG_INCLUDE_CHECKER ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

function(_seg_all_targets out dir)
  get_property(_here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subs)
    _seg_all_targets(_more ${_sub})
    list(APPEND _here ${_more})
  endforeach()
  set(${out} ${_here} PARENT_SCOPE)
endfunction()

# The targets of ours a target links, and what they link publicly, all the way down.
function(_seg_closure out target)
  get_target_property(_todo ${target} LINK_LIBRARIES)
  if(NOT _todo)
    set(_todo)
  endif()
  set(_seen)
  list(LENGTH _todo _left)
  while(_left GREATER 0)
    list(POP_FRONT _todo _lib)
    list(LENGTH _todo _left)
    if(NOT TARGET ${_lib})
      continue()  # a system library, or a link-only one ($<LINK_ONLY:...>)
    endif()
    get_target_property(_aliased ${_lib} ALIASED_TARGET)
    if(_aliased)
      set(_lib ${_aliased})
    endif()
    get_target_property(_imported ${_lib} IMPORTED)
    if(_imported OR _lib IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_lib})
    get_target_property(_next ${_lib} INTERFACE_LINK_LIBRARIES)
    if(_next)
      list(APPEND _todo ${_next})
      list(LENGTH _todo _left)
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# The C++ sources and headers of a target that stand in the source tree, relative to it.
function(_seg_own_sources out target)
  get_target_property(_srcs ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_own)
  foreach(_s IN LISTS _srcs)
    if(NOT _s MATCHES "\\.(h|hpp|cpp|cc|cxx)$" OR _s MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_dir} NORMALIZE)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${_s} _generated)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${_s} _ours)
    if(CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
      set(_generated FALSE)  # an in-source build: the generated files are outside SOURCES
    endif()
    if(_ours AND NOT _generated)
      file(RELATIVE_PATH _s ${CMAKE_SOURCE_DIR} ${_s})
      list(APPEND _own ${_s})
    endif()
  endforeach()
  set(${out} ${_own} PARENT_SCOPE)
endfunction()

function(_seg_write_layers)
  _seg_all_targets(_all ${CMAKE_SOURCE_DIR})
  set(_targets)
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(STATIC|SHARED|OBJECT|MODULE|INTERFACE)_LIBRARY|EXECUTABLE$")
      list(APPEND _targets ${_t})
    endif()
  endforeach()

  set(_data "# Written by cmake/Layers.cmake; read by cmake/CheckIncludes.cmake.\n")
  string(APPEND _data "set(SEG_ROOT \"${CMAKE_SOURCE_DIR}\")\n")
  set(_units)
  set(_listed)
  set(_folders)
  set(_depends)
  foreach(_t IN LISTS _targets)
    _seg_own_sources(_files ${_t})
    if(NOT _files)
      continue()
    endif()
    _seg_closure(_links ${_t})
    set(_allowed ${_t} ${_links})
    list(APPEND _units ${_t})
    list(APPEND _listed ${_files})
    string(APPEND _data "set(SEG_FILES_${_t} \"${_files}\")\n"
                        "set(SEG_OWNERS_${_t} \"${_t}\")\n"
                        "set(SEG_ALLOWED_${_t} \"${_allowed}\")\n")
    get_target_property(_type ${_t} TYPE)
    foreach(_f IN LISTS _files)
      cmake_path(GET _f PARENT_PATH _folder)
      list(APPEND _folders ${_folder})
      list(APPEND _depends ${CMAKE_SOURCE_DIR}/${_f})
      list(APPEND _folder_targets_${_folder} ${_t})
      list(APPEND _folder_links_${_folder} ${_t} ${_links})
      if(NOT _type STREQUAL "EXECUTABLE" AND NOT _f MATCHES "^tests/")
        list(APPEND _libraries_${_folder} ${_t})
      endif()
    endforeach()
  endforeach()

  # A header no target lists belongs to the targets of its folder and may include what any
  # of them may.
  list(REMOVE_DUPLICATES _folders)
  foreach(_folder IN LISTS _folders)
    file(GLOB _headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${_folder}/*.h ${CMAKE_SOURCE_DIR}/${_folder}/*.hpp)
    list(REMOVE_ITEM _headers ${_listed})
    list(REMOVE_DUPLICATES _folder_targets_${_folder})
    list(REMOVE_DUPLICATES _folder_links_${_folder})
    if(_headers)
      string(MAKE_C_IDENTIFIER "${_folder}" _unit)
      set(_unit "headers_${_unit}")
      list(APPEND _units ${_unit})
      string(APPEND _data "set(SEG_FILES_${_unit} \"${_headers}\")\n"
                          "set(SEG_OWNERS_${_unit} \"${_folder_targets_${_folder}}\")\n"
                          "set(SEG_ALLOWED_${_unit} \"${_folder_links_${_folder}}\")\n")
      foreach(_h IN LISTS _headers)
        list(APPEND _depends ${CMAKE_SOURCE_DIR}/${_h})
      endforeach()
    endif()
    if(_libraries_${_folder})
      list(REMOVE_DUPLICATES _libraries_${_folder})
      string(APPEND _data "set(\"SEG_LIBRARY_${_folder}\" \"${_libraries_${_folder}}\")\n")
    endif()
  endforeach()
  string(APPEND _data "set(SEG_UNITS \"${_units}\")\n")

  file(MAKE_DIRECTORY ${SEG_LAYERS_DIR})
  file(CONFIGURE OUTPUT ${SEG_LAYERS_DIR}/layers.cmake CONTENT "${_data}" @ONLY)
  add_custom_command(
    OUTPUT ${SEG_LAYERS_DIR}/checked.stamp
    COMMAND ${CMAKE_COMMAND} -DSEG_LAYERS=${SEG_LAYERS_DIR}/layers.cmake
            -P ${SEG_INCLUDE_CHECKER}
    COMMAND ${CMAKE_COMMAND} -E touch ${SEG_LAYERS_DIR}/checked.stamp
    DEPENDS ${SEG_LAYERS_DIR}/layers.cmake ${SEG_INCLUDE_CHECKER} ${_depends}
    COMMENT "Checking that the includes follow the links"
    VERBATIM)
  add_custom_target(check_includes ALL DEPENDS ${SEG_LAYERS_DIR}/checked.stamp)
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${_t} check_includes)
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _seg_write_layers)
