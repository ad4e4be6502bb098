# The include check on a small project of its own: configured with cmake/Layers.cmake, then
# each case writes one include into one file and builds the check. An include the links do
# not allow must fail the build in every spelling; one they allow must pass.
#   cmake -DSEG_SOURCE=<tree> -DWORK=<scratch folder> -DGENERATOR=<generator> -P this file
cmake_minimum_required(VERSION 3.22)

set(probe ${WORK}/probe)
file(REMOVE_RECURSE ${WORK})

# low <- high (public), hidden <- high (private); top links high; a test of each of low and high.
set(files low/Low.h low/Low.cpp hidden/Hidden.h hidden/Hidden.cpp high/High.h high/High.cpp
          high/Unlisted.h top/Top.cpp tests/low/LowFixture.h tests/low/test_low.cpp
          tests/high/HighFixture.h tests/high/test_high.cpp)
foreach(f IN LISTS files)
  file(WRITE ${probe}/${f} "// probe\n")
endforeach()
file(WRITE ${probe}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.22)
project(probe LANGUAGES CXX)
include(${SEG_SOURCE}/cmake/Layers.cmake)
add_library(low STATIC low/Low.cpp low/Low.h)
add_library(hidden STATIC hidden/Hidden.cpp hidden/Hidden.h)
add_library(high STATIC high/High.cpp high/High.h)
target_link_libraries(high PUBLIC low PRIVATE hidden)
add_executable(top top/Top.cpp)
target_link_libraries(top PRIVATE high)
add_executable(test_low tests/low/test_low.cpp tests/low/LowFixture.h)
target_link_libraries(test_low PRIVATE low)
add_executable(test_high tests/high/test_high.cpp tests/high/HighFixture.h)
target_link_libraries(test_high PRIVATE high)
]=])

execute_process(COMMAND ${CMAKE_COMMAND} -S ${probe} -B ${WORK}/build -G ${GENERATOR}
                        -DSEG_SOURCE=${SEG_SOURCE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The probe project does not configure:\n${out}")
endif()

# expected result | file | the line written into it
set(cases
  [=[fail|low/Low.cpp|#include "high/High.h"]=]
  [=[fail|low/Low.cpp|#include <high/High.h>]=]
  [=[fail|low/Low.cpp|#include "../high/High.h"]=]
  [=[fail|low/Low.cpp|  #  include "./../high/High.h"]=]
  [=[fail|low/Low.cpp|#include "low/../high/High.h"]=]
  [=[fail|low/Low.h|#include "high/High.h"]=]
  [=[fail|high/Unlisted.h|#include "top/Top.cpp"]=]
  [=[fail|top/Top.cpp|#include "hidden/Hidden.h"]=]
  [=[fail|tests/low/test_low.cpp|#include "high/High.h"]=]
  [=[fail|tests/low/test_low.cpp|#include "tests/high/HighFixture.h"]=]
  [=[fail|high/High.cpp|#include "tests/low/LowFixture.h"]=]
  [=[pass|high/High.cpp|#include "low/Low.h"]=]
  [=[pass|high/High.cpp|#include <low/Low.h>]=]
  [=[pass|high/High.cpp|#include "../low/Low.h"]=]
  [=[pass|high/High.cpp|#include "High.h"]=]
  [=[pass|high/High.cpp|#include "hidden/Hidden.h"]=]
  [=[pass|high/High.cpp|#include <vector>]=]
  [=[pass|high/High.cpp|#include "ui_High.h"]=]
  [=[pass|top/Top.cpp|#include "low/Low.h"]=]
  [=[pass|top/Top.cpp|#include "high/Unlisted.h"]=]
  [=[pass|tests/high/test_high.cpp|#include "tests/low/LowFixture.h"]=]
  [=[pass|tests/high/test_high.cpp|#include "tests/high/HighFixture.h"]=]
)

set(wrong)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 expected)
  list(GET parts 1 file)
  list(GET parts 2 line)
  file(WRITE ${probe}/${file} "// probe\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target check_includes
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(WRITE ${probe}/${file} "// probe\n")
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
    if(NOT out MATCHES "${file}:2: ")
      set(got "fail without naming ${file}:2")
    endif()
  endif()
  if(NOT got STREQUAL expected)
    list(APPEND wrong "${line} in ${file}: expected ${expected}, got ${got}\n${out}")
  endif()
endforeach()

if(wrong)
  list(JOIN wrong "\n" text)
  message(FATAL_ERROR "${text}")
endif()
