# ard_library(<target> DEPS <libs...> [EXCLUDE <regex>])
# Builds every .cpp below the calling folder into one library, static or, with ARD_SHARED_LIBS, shared
# (but the files EXCLUDE matches, which the folder builds otherwise, e.g. into a loadable module). Form resources (*.dfm), string
# tables (*.str) and images (*.bmp, *.ico, *.cur: named resources) below it are compiled into the binary
# under :/<target>/, uncompressed: they are small, and start-up reads many of them. Their list goes in
# as :/<target>/.files, one path below :/<target>/ a line.
set(ARD_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(ard_library target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${target} ${ARD_LIBRARY_KIND} ${sources})
  ard_precompile(${target})
  # No <target>_EXPORTS define: nothing uses it, and the compile lines stay those of the static build
  # (one compiler cache for both).
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.dfm ${CMAKE_CURRENT_SOURCE_DIR}/*.str ${CMAKE_CURRENT_SOURCE_DIR}/*.bmp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ico ${CMAKE_CURRENT_SOURCE_DIR}/*.cur)
  # What EXCLUDE leaves to another library takes its resources along.
  if(ARG_EXCLUDE)
    set(kept)
    foreach(r IN LISTS resources)
      if(NOT "${CMAKE_CURRENT_SOURCE_DIR}/${r}" MATCHES "${ARG_EXCLUDE}")
        list(APPEND kept ${r})
      endif()
    endforeach()
    set(resources ${kept})
  endif()
  if(resources)
    # The list of these files goes in with them (":/<target>/.files", a hidden name): start-up reads it
    # instead of walking the library's tree folder by folder. Written only when the list changes.
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt")
    string(REPLACE ";" "\n" listed "${resources}")
    file(CONFIGURE OUTPUT "${list_file}" CONTENT "${listed}\n" @ONLY)
    set_source_files_properties("${list_file}" PROPERTIES QT_RESOURCE_ALIAS ".files")
    # Format 1 keeps no modification times, which a fresh clone changes: the generated source is then
    # the same in every clone and hits the compiler cache (nothing reads a resource's time).
    qt_add_resources(${target} "${target}_resources" PREFIX "/${target}"
                     OPTIONS --no-compress --format-version 1 FILES ${resources} "${list_file}")
  endif()
endfunction()

# ard_test_path(<target> <Name> <path>)
# A path of this checkout or build tree ($<TARGET_FILE:...> allowed) that the target's code reads as
# ArdPath::<Name> (tests/TestPaths.h), from a one-line file generated for the target. Not a definition:
# the compiler cache makes paths on the command line relative to the source root but not a path inside a
# definition's value, so in a clone in another folder every file given one missed the cache (the biggest
# test files among them); now only this file, compiled in a moment, does. Every ard_test() program has
# SourceDir.
function(ard_test_path target name path)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_path_${name}.cpp")
  file(GENERATE OUTPUT "${out}"
       CONTENT "namespace ArdPath {\nextern const char ${name}[];\nconst char ${name}[] = \"${path}\";\n}\n")
  target_sources(${target} PRIVATE "${out}")
  set_source_files_properties("${out}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# What AddressSanitizer does in every test entry and the programs it starts (they inherit it): leaks
# reported at exit, and freed memory held back 32 MB deep instead of 256 MB. A test's processes touch
# far less memory then, which took some 20 % off an entry's processor time; a use after free is still
# found while the freed block is among the last 32 MB freed.
set(ARD_ASAN_TEST_OPTIONS "detect_leaks=1:quarantine_size_mb=32")
set(ARD_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=${ARD_ASAN_TEST_OPTIONS};UBSAN_OPTIONS=print_stacktrace=1")

# ard_entry_timer(<out> <entry name>)
# The command prefix that runs a CTest entry under /usr/bin/time, which appends the entry's processor
# time (user, system, wall, name) to ARD_ENTRY_TIMES; scripts/test lists the longest entries from it.
# Empty where there is no /usr/bin/time.
find_program(ARD_TIME_PROGRAM time PATHS /usr/bin NO_DEFAULT_PATH)
if(ARD_TIME_PROGRAM)
  set(ARD_ENTRY_TIMES ${CMAKE_BINARY_DIR}/Testing/entry-times.txt)
else()
  set(ARD_TIME_PROGRAM "")
  set(ARD_ENTRY_TIMES "")
endif()
function(ard_entry_timer out name)
  if(ARD_TIME_PROGRAM)
    set(${out} ${ARD_TIME_PROGRAM} -a -o ${ARD_ENTRY_TIMES} -f "%U %S %e ${name}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# ard_test(<name> LIBS <libs...> [TEST_EACH <suites...>])
# One GoogleTest binary for the calling folder (its .cpp files, not those of sub-folders that have a
# CMakeLists.txt of their own), with the shared test main, run by CTest: an entry per suite, and per
# test for the suites TEST_EACH names (those whose tests take minutes together under the sanitizers).
function(ard_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;TEST_EACH" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*_bench\\.cpp$")
  # Support files several programs share are compiled once, in their own object library (tests/).
  get_property(shared GLOBAL PROPERTY ARD_TEST_SUPPORT_SOURCES)
  if(shared)
    list(REMOVE_ITEM sources ${shared})
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ard_testmain ${ARG_LIBS})
  ard_test_path(${name} SourceDir "${CMAKE_SOURCE_DIR}")
  # The test main's precompiled header (with GoogleTest's) serves every test program.
  if(ARD_PCH)
    target_precompile_headers(${name} REUSE_FROM ard_testmain)
  endif()
  file(GLOB resources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.dfm ${CMAKE_CURRENT_SOURCE_DIR}/*.str ${CMAKE_CURRENT_SOURCE_DIR}/*.bmp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ico ${CMAKE_CURRENT_SOURCE_DIR}/*.cur ${CMAKE_CURRENT_SOURCE_DIR}/data/*)
  if(resources)
    qt_add_resources(${name} "${name}_resources" PREFIX "/tests" OPTIONS --format-version 1 FILES ${resources})
  endif()
  # One CTest entry per suite (cmake/ArdSuites.cmake), listed once the program is linked; in the
  # optimised test scope only the suites it names (tests/CMakeLists.txt).
  string(JOIN "|" each ${ARG_TEST_EACH})
  set(suites_regex "")
  if(ARD_TEST_SCOPE STREQUAL "optimised")
    set(suites_regex "${ARD_OPTIMISED_SUITES}")
  endif()
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  # The entries' environment, its list separator written as '|' for the script's command line.
  string(REPLACE ";" "|" props "${ARD_TEST_ENVIRONMENT}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DNAME=${name} -DOUT=${suites_file}
            "-DPROPS=${props}"
            "-DTIMER=${ARD_TIME_PROGRAM}" "-DTIMES=${ARD_ENTRY_TIMES}" "-DSUITES=${suites_regex}" "-DEACH=${each}"
            "-DCOSTS=${CMAKE_SOURCE_DIR}/tests/suite-costs.txt"
            -P ${ARD_CMAKE_DIR}/ArdSuites.cmake
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include_file}"
       "if(EXISTS \"${suites_file}\")\n  include(\"${suites_file}\")\nelse()\n"
       "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# ard_localize_path_definitions()
# Called once at the end of the top-level list. A definition whose value holds a path of this checkout or
# build tree (the product's loadable modules' $<TARGET_FILE:...>, the DWG helper's folder) is moved from its
# target to the target's files that use it: the compiler cache cannot make a path inside a definition
# relative, so in a clone in another folder every file of the target missed the cache, not only the few
# small ones that use the path. The test programs have no such definitions (ard_test_path).
# A file uses a definition when its text, or the text of a header it includes (by file name, to any
# depth), names it.
# ard_all_targets(OUT): every target of the project, folder by folder (called once every target exists).
function(ard_all_targets out)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(targets)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(ts DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${ts})
  endwhile()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ard_localize_path_definitions)
  ard_all_targets(targets)
  set(word "[^A-Za-z0-9_]")
  file(GLOB_RECURSE headers ${CMAKE_SOURCE_DIR}/*.h)
  list(FILTER headers EXCLUDE REGEX "^${CMAKE_BINARY_DIR}/|/node_modules/|/build/")
  # Each header's includes, read once.
  set(i 0)
  foreach(h IN LISTS headers)
    file(STRINGS ${h} inc_${i} REGEX "^#include \"")
    math(EXPR i "${i} + 1")
  endforeach()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(defs ${t} COMPILE_DEFINITIONS)
    if(NOT defs)
      continue()
    endif()
    set(kept)
    set(moved)
    foreach(d IN LISTS defs)
      string(FIND "${d}" "${CMAKE_SOURCE_DIR}" in_source)
      string(FIND "${d}" "${CMAKE_BINARY_DIR}" in_build)
      string(FIND "${d}" "$<TARGET_FILE" target_file)
      if(d MATCHES "^[A-Za-z_][A-Za-z0-9_]*=" AND (in_source GREATER -1 OR in_build GREATER -1 OR target_file GREATER -1))
        list(APPEND moved "${d}")
      else()
        list(APPEND kept "${d}")
      endif()
    endforeach()
    if(NOT moved)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(source_dir ${t} SOURCE_DIR)
    foreach(d IN LISTS moved)
      string(REGEX REPLACE "=.*" "" name "${d}")
      # The headers naming it, then those including one of them, until no more come (once per name).
      if(NOT DEFINED named_${name})
        set(named)
        foreach(h IN LISTS headers)
          file(STRINGS ${h} hit REGEX "(^|${word})${name}(${word}|$)" LIMIT_COUNT 1)
          if(hit)
            get_filename_component(n ${h} NAME)
            list(APPEND named ${n})
          endif()
        endforeach()
        set(grown TRUE)
        while(grown AND named)
          set(grown FALSE)
          set(i 0)
          foreach(h IN LISTS headers)
            get_filename_component(n ${h} NAME)
            if(NOT n IN_LIST named)
              foreach(m IN LISTS named)
                string(REPLACE "." "\\." m "${m}")
                if(inc_${i} MATCHES "\"([^\"]*/)?${m}\"")
                  list(APPEND named ${n})
                  set(grown TRUE)
                  break()
                endif()
              endforeach()
            endif()
            math(EXPR i "${i} + 1")
          endforeach()
        endwhile()
        set(named_${name} "${named}")
      endif()
      foreach(s IN LISTS sources)
        if(NOT s MATCHES "\\.(cpp|cc|cxx)$")
          continue()
        endif()
        if(NOT IS_ABSOLUTE "${s}")
          set(s "${source_dir}/${s}")
        endif()
        if(NOT EXISTS "${s}")
          continue()
        endif()
        file(STRINGS ${s} hit REGEX "(^|${word})${name}(${word}|$)" LIMIT_COUNT 1)
        if(NOT hit AND named_${name})
          file(STRINGS ${s} includes REGEX "^#include \"")
          foreach(m IN LISTS named_${name})
            string(REPLACE "." "\\." m "${m}")
            if(includes MATCHES "\"([^\"]*/)?${m}\"")
              set(hit TRUE)
              break()
            endif()
          endforeach()
        endif()
        if(hit)
          set_property(SOURCE ${s} TARGET_DIRECTORY ${t} APPEND PROPERTY COMPILE_DEFINITIONS "${d}")
        endif()
      endforeach()
    endforeach()
    set_target_properties(${t} PROPERTIES COMPILE_DEFINITIONS "${kept}")
  endforeach()
endfunction()
