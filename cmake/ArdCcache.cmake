# The compiler cache, when there is one, launches every compile (the unity test of tests/scripts builds
# through this file too, so that it measures what the project's trees do).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Paths relative to the source root and the working directory left out of the hash, so that a clone
  # in another folder (CI clones afresh) hits what the last build put in the cache.
  set(ard_ccache_sloppiness time_macros)
  if(ARD_PCH)
    # What ccache needs to cache files compiled with a precompiled header (cmake/ArdPch.cmake): it
    # cannot see the macros inside one, and the .gch is always newer than the build's start.
    list(APPEND ard_ccache_sloppiness pch_defines include_file_mtime include_file_ctime)
  endif()
  # Without a precompiled header ccache keeps its check of headers newer than the compile's start: one
  # changed while a file compiled (a merge or checkout during a build) could otherwise be stored as
  # what the new text gives, and every tree sharing the cache would take the old object from it.
  list(JOIN ard_ccache_sloppiness "," ard_ccache_sloppiness)
  # Depend mode: a compile the cache misses runs the compiler alone, and ccache takes the headers from
  # the dependency file Ninja asks for (-MD), instead of running the preprocessor first to hash its
  # output: 15 % less processor time for a cold build's compiles (README). What the preprocessor's run
  # bought, a "preprocessed" hit where the direct one misses, a clone elsewhere needs only for the few
  # sources made during the build (each resource list's, whose comments name each file by its absolute
  # path): some 25 small compiles a tree, which now miss there.
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_DEPEND=1 CCACHE_SLOPPINESS=${ard_ccache_sloppiness} ${CCACHE_PROGRAM})
endif()
