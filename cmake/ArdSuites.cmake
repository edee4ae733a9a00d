cmake_minimum_required(VERSION 3.25)
# Run after a test program is linked: lists its GoogleTest suites and writes one CTest entry per suite
# into OUT, so that no entry runs a whole program (a loaded machine then keeps every entry short and
# CTest spreads the suites over every core).
# -DEXE=<program> -DNAME=<ctest prefix> -DOUT=<file> -DPROPS=<ENVIRONMENT value, ';' as '|'>
# [-DTIMER=/usr/bin/time -DTIMES=<file>]: each entry runs under the timer (ard_entry_timer).
# [-DSUITES=<regex>]: only the suites it matches get an entry.
# [-DCOSTS=<file>]: the suites' measured processor times; the short ones share entries (below).
# [-DEACH=<suite|suite:N|...>]: the tests of these suites get an entry each, or with :N the suite is
# split into N entries by GoogleTest's sharding (a suite whose tests take minutes together; ard_test's
# TEST_EACH).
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
string(REPLACE "|" ";" each_listed "${EACH}")
set(each)
foreach(named IN LISTS each_listed)
  if(named MATCHES "^(.+):([0-9]+)$")
    list(APPEND each "${CMAKE_MATCH_1}")
    set(shards_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  else()
    list(APPEND each "${named}")
  endif()
endforeach()
set(suite "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends with '.', perhaps followed by a type comment; its
  # tests follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "(^|/)DISABLED_" AND (NOT SUITES OR suite MATCHES "${SUITES}"))
      if(DEFINED shards_${suite})
        foreach(k RANGE 1 ${shards_${suite}})
          list(APPEND suites "${suite}.${k}/${shards_${suite}}")
        endforeach()
      elseif(NOT suite IN_LIST each)
        list(APPEND suites "${suite}")
      endif()
    endif()
  elseif(line MATCHES "^  ([^ #]+)" AND suite IN_LIST each AND NOT DEFINED shards_${suite}
         AND (NOT SUITES OR suite MATCHES "${SUITES}"))
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND suites "${suite}.${test}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
string(REPLACE "|" ";" props "${PROPS}")
set(content "")
# The timer's prefix for an entry (ard_entry_timer, cmake/ArdLibrary.cmake).
function(timed out entry)
  if(TIMER)
    set(${out} "[=[${TIMER}]=] -a -o [=[${TIMES}]=] -f [=[%U %S %e ${entry}]=] " PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
# entry(<name> <filter> [env...]): an entry that runs the tests the filter names.
macro(entry name filter)
  timed(prefix "${NAME}.${name}")
  string(APPEND content "add_test([=[${NAME}.${name}]=] ${prefix}[=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n")
  string(APPEND content "set_tests_properties([=[${NAME}.${name}]=] PROPERTIES ENVIRONMENT [=[${ARGN}]=] SKIP_RETURN_CODE 77)\n")
endmacro()
# The suites' last measured processor time (-DCOSTS=tests/suite-costs.txt): the suites of under
# PACK_BELOW seconds go into shared entries of up to PACK_UPTO seconds, named by their suites joined
# with '+': each entry starts the program once (under the sanitizers a start costs a second or more).
set(PACK_BELOW 4)
set(PACK_UPTO 16)
if(COSTS AND EXISTS "${COSTS}")
  file(STRINGS "${COSTS}" cost_lines REGEX "^${NAME}\\.[^ ]+ [0-9]+$")
  foreach(line IN LISTS cost_lines)
    if(line MATCHES "^${NAME}\\.([^ ]+) ([0-9]+)$")
      set("cost_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()
set(pack_names)
set(pack_filters)
set(pack_cost 0)
macro(flush_pack)
  if(pack_names)
    string(JOIN "+" pack_name ${pack_names})
    string(JOIN ":" pack_filter ${pack_filters})
    entry("${pack_name}" "${pack_filter}" ${props})
  endif()
  set(pack_names)
  set(pack_filters)
  set(pack_cost 0)
endmacro()
foreach(suite IN LISTS suites)
  # A suite's entry runs its tests; a test's (TEST_EACH) that test alone; a shard's (Suite.K/N) every
  # N-th of the suite's tests.
  if(suite MATCHES "^(.+)\\.([0-9]+)/([0-9]+)$")
    math(EXPR index "${CMAKE_MATCH_2} - 1")
    entry("${suite}" "${CMAKE_MATCH_1}.*" ${props} "GTEST_TOTAL_SHARDS=${CMAKE_MATCH_3}" "GTEST_SHARD_INDEX=${index}")
  elseif(suite MATCHES "\\.")
    entry("${suite}" "${suite}" ${props})
  elseif(DEFINED "cost_${suite}" AND "${cost_${suite}}" LESS PACK_BELOW)
    list(APPEND pack_names "${suite}")
    list(APPEND pack_filters "${suite}.*")
    math(EXPR pack_cost "${pack_cost} + ${cost_${suite}}")
    if(pack_cost GREATER_EQUAL PACK_UPTO)
      flush_pack()
    endif()
  else()
    entry("${suite}" "${suite}.*" ${props})
  endif()
endforeach()
flush_pack()
if(NOT suites)
  # A program with no suite still runs once, so that its failure to start shows.
  timed(prefix "${NAME}")
  string(APPEND content "add_test([=[${NAME}]=] ${prefix}[=[${EXE}]=])\n")
  string(APPEND content "set_tests_properties([=[${NAME}]=] PROPERTIES ENVIRONMENT [=[${props}]=] SKIP_RETURN_CODE 77)\n")
endif()
# Written only when it changes, so that CTest's files stay as they are after a rebuild that adds nothing.
include(${CMAKE_CURRENT_LIST_DIR}/ArdWriteIfChanged.cmake)
ard_write_if_changed("${OUT}" "${content}")
