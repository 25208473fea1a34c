# Registers a GoogleTest executable with CTest as a few shards of its tests.
#
# Run by CTest (script mode) just before the tests run, so that the shards
# follow the executable as it was last built. A sanitizer build pays about a
# second of start-up per process, so one process per test case would cost
# more than the tests themselves; shards of a few dozen cases keep that
# small while `ctest -j` still spreads an executable over every core. A
# failing shard's output names the failing cases.
#
# Expects: QM_EXE (the executable), QM_NAME (prefix of the test names),
# QM_WORKDIR, QM_ENV (a ;-list of VAR=value for every shard),
# QM_TESTS_PER_SHARD and QM_PROCESSORS_PER_SHARD (the cores one shard keeps
# busy, which `ctest -j` counts).
#
# A shard's time limit only catches a hang: its cases' own waits give up
# after minutes, so a shard of a few slow cases on a busy machine stays
# well inside it.

if(NOT EXISTS "${QM_EXE}")
  add_test("${QM_NAME}_NOT_BUILT" "${QM_NAME}_NOT_BUILT")
  return()
endif()

execute_process(
  COMMAND "${QM_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${QM_WORKDIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_status)
if(NOT listing_status EQUAL 0)
  # Keep the failure visible as a failing test rather than a silent gap.
  add_test("${QM_NAME}_LISTING_FAILED" "${QM_EXE}" --gtest_list_tests)
  set_tests_properties("${QM_NAME}_LISTING_FAILED" PROPERTIES
    WORKING_DIRECTORY "${QM_WORKDIR}" ENVIRONMENT "${QM_ENV}")
  return()
endif()

# Count the test cases (the indented lines) and cut them into shards of
# about QM_TESTS_PER_SHARD; GoogleTest deals the cases out round-robin.
string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^  [^ ]")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
math(EXPR shards "(${count} + ${QM_TESTS_PER_SHARD} - 1) / ${QM_TESTS_PER_SHARD}")
if(shards LESS 1)
  set(shards 1)
endif()
math(EXPR last "${shards} - 1")
foreach(index RANGE ${last})
  set(name "${QM_NAME}:${index}/${shards}")
  add_test("${name}" "${QM_EXE}")
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${QM_WORKDIR}" TIMEOUT 1800 PROCESSORS ${QM_PROCESSORS_PER_SHARD}
    ENVIRONMENT "${QM_ENV};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
endforeach()
