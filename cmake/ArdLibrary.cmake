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
    qt_add_resources(${target} "${target}_resources" PREFIX "/${target}" OPTIONS --no-compress
                     FILES ${resources} "${list_file}")
  endif()
endfunction()

# ard_test(<name> LIBS <libs...>)
# One GoogleTest binary for the calling folder (its .cpp files, not those of sub-folders that have a
# CMakeLists.txt of their own), with the shared test main, run by CTest.
function(ard_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*_bench\\.cpp$")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ard_testmain ${ARG_LIBS})
  file(GLOB resources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.dfm ${CMAKE_CURRENT_SOURCE_DIR}/*.str ${CMAKE_CURRENT_SOURCE_DIR}/*.bmp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ico ${CMAKE_CURRENT_SOURCE_DIR}/*.cur ${CMAKE_CURRENT_SOURCE_DIR}/data/*)
  if(resources)
    qt_add_resources(${name} "${name}_resources" PREFIX "/tests" FILES ${resources})
  endif()
  # One CTest entry per suite (cmake/ArdSuites.cmake), listed once the program is linked.
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DNAME=${name} -DOUT=${suites_file}
            "-DPROPS=QT_QPA_PLATFORM=offscreen|ASAN_OPTIONS=detect_leaks=1|UBSAN_OPTIONS=print_stacktrace=1"
            -P ${ARD_CMAKE_DIR}/ArdSuites.cmake
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(WRITE "${include_file}"
       "if(EXISTS \"${suites_file}\")\n  include(\"${suites_file}\")\nelse()\n"
       "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
