# ard_write_if_changed(<file> <content>): writes the file only when its content differs, so that what
# depends on it (Ninja's compiles of a unity batch, CTest's lists of suites) keeps its time and stays
# up to date. Used at configure time and by scripts run with -P.
function(ard_write_if_changed file content)
  set(old "")
  if(EXISTS "${file}")
    file(READ "${file}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${file}" "${content}")
  endif()
endfunction()
