# Run after a test program is linked: lists its GoogleTest suites and writes one CTest entry per suite
# into OUT, so that no entry runs a whole program (a loaded machine then keeps every entry short and
# CTest spreads the suites over every core).
# -DEXE=<program> -DNAME=<ctest prefix> -DOUT=<file> -DPROPS=<ENVIRONMENT value, ';' as '|'>
# A program whose tests passed but skipped some exits with 77 (SkippedExitCode, tests/TestSupport.h):
# CTest shows the entry as skipped and counts it in its summary.
execute_process(
  COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 300)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends with '.', perhaps followed by a type comment.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
string(REPLACE "|" ";" props "${PROPS}")
set(content "")
foreach(suite IN LISTS suites)
  string(APPEND content "add_test([=[${NAME}.${suite}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n")
  string(APPEND content "set_tests_properties([=[${NAME}.${suite}]=] PROPERTIES ENVIRONMENT [=[${props}]=] SKIP_RETURN_CODE 77)\n")
endforeach()
if(NOT suites)
  # A program with no suite still runs once, so that its failure to start shows.
  string(APPEND content "add_test([=[${NAME}]=] [=[${EXE}]=])\n")
  string(APPEND content "set_tests_properties([=[${NAME}]=] PROPERTIES ENVIRONMENT [=[${props}]=] SKIP_RETURN_CODE 77)\n")
endif()
# Written only when it changes, so that CTest's files stay as they are after a rebuild that adds nothing.
include(${CMAKE_CURRENT_LIST_DIR}/ArdWriteIfChanged.cmake)
ard_write_if_changed("${OUT}" "${content}")
