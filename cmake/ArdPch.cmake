# Precompiled headers: the Qt and standard headers that nearly every file of the project reaches through
# the platform layer's headers, parsed once per library and once for all test programs instead of in
# each of some 800 files. Off: ARD_PCH=ON builds with them. Measured on the sanitizer tree's platform
# library (111 steps, no compiler cache, two cores of their own while the other six built): 533 s against
# 668 s, but as much processor time (586 s user + 312 s system against 729 s + 138 s: each file maps the
# large header image). A fifth off a cold build's wall time does not outweigh the open question of the
# cache below, which is what a warm CI run lives on.
#
# With the compiler cache: a precompiled header is no input ccache can hash by its text, so it hashes
# the .gch itself. GCC's .gch differs from one run to the next (and holds the build folder's path), so
# files compiled with it hit the cache only if the making of the .gch is itself a hit that gives back the
# same bytes; whether it is from a clone in another folder is what the measurement must show. ccache
# asks for the sloppiness set in CMakeLists.txt.
option(ARD_PCH "Precompile the Qt and standard headers every file includes" OFF)

set(ARD_PCH_HEADERS
    <QByteArray> <QChar> <QColor> <QHash> <QImage> <QList> <QPoint> <QPointF> <QRect> <QRegion> <QSize>
    <QString> <QStringList> <QStringView>
    <algorithm> <any> <bitset> <climits> <cmath> <cstdint> <cstring> <deque> <functional> <map> <memory>
    <mutex> <span> <string> <vector>)

# Clang stamps its precompiled headers with their time unless told not to, which no cache can match.
if(ARD_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# The project's libraries: one precompiled header each.
function(ard_precompile target)
  if(ARD_PCH)
    target_precompile_headers(${target} PRIVATE ${ARD_PCH_HEADERS})
  endif()
endfunction()
