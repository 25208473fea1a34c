# Helpers that give every subsystem folder the same shape.
#
#   qm_library(NAME <target> [DEPS <targets...>])
#     A static library of every .cpp in the calling folder. Sources include
#     headers by their path from the project root ("platform/rt/streams.h").
#     With QM_UNITY_BUILD its sources compile in batches, which parse the
#     shared headers once a batch: names private to a source file must
#     therefore differ between the files of one folder.
#
#   qm_test(NAME <target> [DEPS <targets...>] [TESTS_PER_SHARD <n>]
#           [PROCESSORS_PER_SHARD <p>])
#     A GoogleTest executable of every .cpp in the calling folder, registered
#     with CTest in shards of a few dozen cases (n, for suites whose cases
#     each take many seconds, such as those that start the program; p, the
#     cores a shard keeps busy, for those that run a server beside it). With QM_UNITY_BUILD its
#     sources compile in batches of eight, so, as in a library, names a test
#     file keeps to itself must differ between the files of one suite.
#     QM_TEST_DATA_DIR names tests/testdata; the leak checker is told which
#     system libraries keep caches by design, and the program runs headless
#     (QM_PLATFORM) unless a test says so.

function(qm_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose first headers have landed before any source: header-only
    # until then, so that configuring never fails on it.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  if(QM_UNITY_BUILD)
    set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
endfunction()

# Every test is compiled with -pthread, as those of the drawing libraries
# must be, so that one precompiled header serves all. In the checking build
# the tests' own sources leave out the undefined-behaviour checks, which
# cost them a third of their compile time: the code under test keeps them.
set(QM_TEST_COMPILE_OPTIONS -pthread $<$<BOOL:${QM_SANITIZE}>:-fno-sanitize=undefined>)

# The test framework's headers, compiled once for every test executable:
# they cost more to parse than most test files themselves.
function(qm_test_precompiled_headers)
  file(WRITE ${CMAKE_BINARY_DIR}/qm_test_pch.cpp "")
  add_library(qm_test_pch OBJECT ${CMAKE_BINARY_DIR}/qm_test_pch.cpp)
  target_link_libraries(qm_test_pch PRIVATE GTest::gmock GTest::gtest)
  target_compile_options(qm_test_pch PRIVATE ${QM_TEST_COMPILE_OPTIONS})
  target_compile_definitions(qm_test_pch PRIVATE
    QM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/testdata")
  target_precompile_headers(qm_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

function(qm_test)
  cmake_parse_arguments(ARG "" "NAME;TESTS_PER_SHARD;PROCESSORS_PER_SHARD" "DEPS" ${ARGN})
  if(NOT ARG_TESTS_PER_SHARD)
    set(ARG_TESTS_PER_SHARD 40)
  endif()
  if(NOT ARG_PROCESSORS_PER_SHARD)
    set(ARG_PROCESSORS_PER_SHARD 1)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_options(${ARG_NAME} PRIVATE ${QM_TEST_COMPILE_OPTIONS})
  target_compile_definitions(${ARG_NAME} PRIVATE
    QM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/testdata")
  target_precompile_headers(${ARG_NAME} REUSE_FROM qm_test_pch)
  if(QM_UNITY_BUILD)
    set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  # CTest runs the executable in shards (see QmTestShards.cmake); the list
  # of cases is read just before the tests run. Tests run headless even on
  # a desktop; those of the screen ask for it themselves. The address
  # checker of GCC 12 can take a thread's dynamic TLS block for one of an
  # old C library's and crash its leak tracer as a program ends ("Tracer
  # caught signal 11", no leak found, status 1); without its interception
  # of __tls_get_addr it reads the threads as they are.
  set(shards_file "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_shards.cmake")
  file(GENERATE OUTPUT "${shards_file}" CONTENT
"set(QM_EXE \"$<TARGET_FILE:${ARG_NAME}>\")
set(QM_NAME \"${ARG_NAME}\")
set(QM_TESTS_PER_SHARD ${ARG_TESTS_PER_SHARD})
set(QM_PROCESSORS_PER_SHARD ${ARG_PROCESSORS_PER_SHARD})
set(QM_WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
set(QM_ENV \"LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-system-libraries.supp:print_suppressions=0;ASAN_OPTIONS=intercept_tls_get_addr=0;QM_PLATFORM=headless\")
include(\"${PROJECT_SOURCE_DIR}/cmake/QmTestShards.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${shards_file}")
endfunction()

#   qm_check_layering(FOLDERS <folders...>)
#     Fails the configure step when a library links a library of a folder
#     that comes after its own in FOLDERS: the order in the top-level list is
#     the layering docs/layout.md states, so it must stay true.
function(qm_check_layering)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(rank 0)
  foreach(folder IN LISTS ARG_FOLDERS)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      set(rank_of_${target} ${rank})
      set(folder_of_${target} ${folder})
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  foreach(folder IN LISTS ARG_FOLDERS)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
      else()
        get_target_property(deps ${target} LINK_LIBRARIES)
      endif()
      foreach(dep IN LISTS deps)
        if(DEFINED rank_of_${dep} AND rank_of_${dep} GREATER rank_of_${target})
          message(FATAL_ERROR "${target} (${folder}) links ${dep} of ${folder_of_${dep}}, "
                              "which comes after it in QM_FOLDERS")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
