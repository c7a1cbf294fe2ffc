# Shared build helpers: one static library per source folder, one test program per test folder.

set(KEST_ASSET_DIR "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Where the game's assets live")

function(kest_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A unity build includes each .cpp into a batch file, so GCC takes a file's anonymous namespace for a
    # header's; the warning says nothing about the code itself.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(KEST_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(KEST_SANITIZE)
  add_compile_options(-fsanitize=${KEST_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KEST_SANITIZE})
  if(KEST_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# The fuzz preset instruments every library for libFuzzer; only the fuzz programs link its main.
# clang 14 cannot emit the function sanitizer's prologue data for coroutines instrumented for fuzzing
# ("cannot represent a difference across sections"), so that one check is left out there.
if(KEST_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# kest_library(<name> [DEPS targets...]): library kest_<name> from every .cpp in the current folder.
function(kest_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "kest_${name}: no sources yet")
    return()
  endif()
  add_library(kest_${name} STATIC ${srcs})
  target_include_directories(kest_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kest_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  kest_apply_flags(kest_${name})
endfunction()

# kest_test(<label> [DEPS targets...]): test program test_<label> from every .cpp in the current folder.
function(kest_test label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  string(REPLACE "." "_" exe "test_${label}")
  if(NOT srcs)
    message(STATUS "${exe}: no sources yet")
    return()
  endif()
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE kest_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  kest_apply_flags(${exe})
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label}
    ENVIRONMENT "KEST_ASSETS=${KEST_ASSET_DIR}")
endfunction()

# kest_bench(<name> [DEPS targets...]): benchmark program bench_<name> from every .cpp in the folder.
function(kest_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${srcs})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  kest_apply_flags(bench_${name})
endfunction()
