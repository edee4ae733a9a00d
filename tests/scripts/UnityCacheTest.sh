#!/usr/bin/env bash
# A unity build from a clone in another folder takes every compile from the compiler cache the first
# clone filled, directly (by the batch's text and its files, without running the preprocessor).
#
#   UnityCacheTest.sh CMAKE_DIR [ard|cmake]
#
# Two copies of a small project, at different depths, built through the project's own cmake/ files
# (the compiler cache's launcher and the unity batches) with debug information, one cache for both:
# the second build must be all direct hits, depending on its own files, and a compile error in a batch's file must name that file
# (a path that leads to it from the build folder) and its line. "cmake" builds the same with CMake's own UNITY_BUILD
# instead, whose batches name their files by absolute path, and passes only if the check finds
# compiles there that were no direct hit (which shows that the check can fail).
set -euo pipefail
cmake_dir=$(cd "$1" && pwd)
mode=${2:-ard}
if ! command -v ccache >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "UnityCacheTest: CI=true and ccache is missing (scripts/setup installs it)" >&2
    exit 1
  fi
  echo "UnityCacheTest: skipped, no ccache" >&2
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A cache of the test's own, with nothing from the caller's settings.
for v in ${!CCACHE_@}; do unset "$v"; done
export CCACHE_DIR="$tmp/cache"

src="$tmp/first/src"
mkdir -p "$src/lib" "$src/app"
cat >"$src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(UnityCache CXX)
set(CMAKE_CXX_STANDARD 20)
include($cmake_dir/ArdCcache.cmake)
include($cmake_dir/ArdUnity.cmake)
include($cmake_dir/ArdLibrary.cmake)
add_library(lib STATIC lib/a.cpp lib/b.cpp lib/c.cpp lib/d.cpp lib/Lib.h)
target_include_directories(lib PUBLIC \${CMAKE_SOURCE_DIR})
add_executable(prog app/main.cpp app/e.cpp app/f.cpp)
target_link_libraries(prog PRIVATE lib)
if(ARD_UNITY)
  ard_unity_batches()
endif()
CMAKE
printf '#pragma once\n#include <string>\n#include <vector>\nint A(); int B(); int C(); int D(); int E(); int F();\n' >"$src/lib/Lib.h"
for f in a b c d e f; do
  dir=lib
  case $f in e | f) dir=app ;; esac
  F=$(echo $f | tr a-z A-Z)
  printf '#include "lib/Lib.h"\nint %s() { std::vector<std::string> v{"%s"}; return int(v[0].size()); }\n' "$F" "$f" \
    >"$src/$dir/$f.cpp"
done
printf '#include "lib/Lib.h"\nint main() { return A() + B() + C() + D() + E() + F() == 6 ? 0 : 1; }\n' >"$src/app/main.cpp"
mkdir -p "$tmp/second/deeper"
cp -r "$src" "$tmp/second/deeper/src"

case $mode in
  ard) unity=(-DARD_UNITY=ON) ;;
  cmake) unity=(-DARD_UNITY=OFF -DCMAKE_UNITY_BUILD=ON) ;;
  *) echo "UnityCacheTest: mode ard or cmake, not $mode" >&2; exit 2 ;;
esac
build() {
  cmake -S "$1" -B "$1/build/debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${unity[@]}" >"$tmp/log" 2>&1 &&
    cmake --build "$1/build/debug" >>"$tmp/log" 2>&1 && "$1/build/debug/prog" ||
    { cat "$tmp/log"; echo "UnityCacheTest: the build in $1 failed" >&2; exit 2; }
}
stat() { ccache --print-stats | awk -F'\t' -v k="$1" '$1 == k { print $2 }'; }

build "$src"
batches=$(find "$src/build/debug" \( -path '*/ArdUnity/*.cpp' -o -name 'unity_*_cxx.cxx' \) | wc -l)
if [ "$batches" -lt 2 ]; then
  echo "UnityCacheTest: $batches unity batches, expected one per target" >&2
  exit 2
fi
ccache --zero-stats >/dev/null
build "$tmp/second/deeper/src"
direct=$(stat direct_cache_hit)
preprocessed=$(stat preprocessed_cache_hit)
missed=$(stat cache_miss)
echo "UnityCacheTest ($mode): from another folder $direct direct hits, $preprocessed preprocessed hits," \
     "$missed misses ($batches batches)"
all_direct=true
if [ "$direct" -lt "$batches" ] || [ "$preprocessed" != 0 ] || [ "$missed" != 0 ]; then all_direct=false; fi
if [ $mode = ard ] && [ $all_direct = false ]; then
  echo "UnityCacheTest: a compile from another folder was no direct hit" >&2
  exit 1
fi
if [ $mode = cmake ] && [ $all_direct = true ]; then
  echo "UnityCacheTest: CMake's own batches hit directly from another folder: the check cannot fail" >&2
  exit 1
fi

if [ $mode = ard ]; then
  second="$tmp/second/deeper/src"
  # A hit gives back the first build's dependency file: Ninja must be left with the second's files.
  if (cd "$second/build/debug" && ninja -t deps) | grep -q "$tmp/first/"; then
    echo "UnityCacheTest: the second build's dependencies name files of the first folder" >&2
    exit 1
  fi
  printf '#include "lib/Lib.h"\nint B() { return undeclared_name; }\n' >"$second/lib/b.cpp"
  if cmake --build "$second/build/debug" >"$tmp/error.log" 2>&1; then
    echo "UnityCacheTest: a file with an error compiled" >&2
    exit 1
  fi
  named=$(sed -n 's/^\(.*b\.cpp\):2:[0-9]*: error: .*undeclared_name.*/\1/p' "$tmp/error.log" | head -1)
  if [ -z "$named" ] || ! (cd "$second/build/debug" && [ "$named" -ef "$second/lib/b.cpp" ]); then
    cat "$tmp/error.log"
    echo "UnityCacheTest: the error does not name lib/b.cpp and its line 2 (named: '$named')" >&2
    exit 1
  fi
  echo "UnityCacheTest: the error names $named, line 2"
fi
