# The warnings every target of ours builds with.
function(seg_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Adds every .cpp, .h, .ui and .qrc of a folder to a target. A folder the build names and
# that does not exist stops the configuration: a misspelt or lost folder must not become a
# silently empty target.
function(seg_sources target dir)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "The folder ${dir} of target ${target} does not exist")
  endif()
  file(GLOB _files CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h
    ${CMAKE_SOURCE_DIR}/${dir}/*.ui ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  target_sources(${target} PRIVATE ${_files})
  seg_warnings(${target})
endfunction()

# One library per folder: every .cpp of the folder, so adding a file needs no edit here.
# A folder without sources yet (kept by a .keep file) gives an interface target.
function(seg_library name dir)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "The folder ${dir} of library ${name} does not exist")
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(_src)
    add_library(${name} STATIC)
    seg_sources(${name} ${dir})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One GoogleTest executable per test folder. Every test source sees the shared printers
# first, so a QString or a vb::Variant prints one way in a whole executable.
function(seg_tests name dir)
  add_executable(${name})
  seg_sources(${name} ${dir})
  target_link_libraries(${name} PRIVATE ${ARGN} seg_testsupport GTest::gtest GTest::gtest_main Qt6::Test)
  target_compile_definitions(${name} PRIVATE SEG_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/Printers.h)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
