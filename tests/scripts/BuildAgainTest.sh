#!/usr/bin/env bash
# scripts/build on a project whose header a "merge" rewrites while a file that read it compiles: the
# object is written after the change, so Ninja takes it as up to date; the build must end with the
# program the new header gives, and a build with nothing changed must make one pass.
set -euo pipefail
build_script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src"
cat >"$tmp/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(BuildAgain CXX)
add_executable(prog main.cpp)
CMAKE
printf '#define VALUE 1\n' >"$tmp/src/value.h"
printf '#include "value.h"\nint main() { return VALUE; }\n' >"$tmp/src/main.cpp"
# The compiler as launched: after a compile while $tmp/merge exists, the header changes and the object
# is written once more, as a compile that read the old header and ended after the change would.
cat >"$tmp/launch" <<'LAUNCH'
#!/usr/bin/env bash
"$@" || exit
dir=$(dirname "$0")
if [ -f "$dir/merge" ]; then
  rm "$dir/merge"
  printf '#define VALUE 2\n' >"$dir/src/value.h"
  while [ $# -gt 1 ] && [ "$1" != -o ]; do shift; done
  sleep 0.05
  touch "$2"
fi
LAUNCH
chmod +x "$tmp/launch"
cmake -S "$tmp/src" -B "$tmp/src/build" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER="$tmp/launch" >/dev/null
touch "$tmp/merge"
bash "$build_script" "$tmp/src/build" >"$tmp/first.log" 2>&1 || { cat "$tmp/first.log"; exit 1; }
status=0
"$tmp/src/build/prog" || status=$?
if [ "$status" != 2 ]; then
  echo "the program gives $status: the object compiled from the old header was kept" >&2
  exit 1
fi
grep -q 'built again' "$tmp/first.log" || { echo "no second pass was reported" >&2; exit 1; }
bash "$build_script" "$tmp/src/build" >"$tmp/second.log" 2>&1
if grep -q 'built again' "$tmp/second.log"; then
  echo "a build with nothing changed was made twice" >&2
  exit 1
fi
