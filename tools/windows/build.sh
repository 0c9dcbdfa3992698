#!/usr/bin/env bash
# Builds MHStrings for 64-bit Windows on Debian, runs every test under Wine, and writes the
# zip and the installer:
#   tools/windows/build.sh            into build-windows/ (MHSTRINGS_WINDOWS_BUILD)
# The cross-built dependencies are kept in /var/cache/mhstrings-windows (MHSTRINGS_WINDOWS_CACHE)
# under a key of their versions, so that only the first run on a machine builds them.
# MHSTRINGS_WINDOWS_TESTS=0 leaves the tests out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=${MHSTRINGS_WINDOWS_CACHE:-/var/cache/mhstrings-windows}
build=${MHSTRINGS_WINDOWS_BUILD:-$repo/build-windows}
jobs=${MHSTRINGS_WINDOWS_JOBS:-$(nproc)}
export MHSTRINGS_WINDOWS_JOBS=$jobs

"$here/packages.sh"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo mkdir -p "$cache"
[ -w "$cache" ] || $sudo chown "$(id -u):$(id -g)" "$cache"
# One build of the dependencies at a time on a machine; a second run waits for the first.
exec 9>"$cache/.lock"
flock 9
prefix=$("$here/deps.sh" "$cache")
prefixes="$prefix"
cmake_extra=()
# libgettextpo only while the programs still link it.
if grep -qs gettextpo "$repo/src/document/CMakeLists.txt"; then
  gettextpo=$("$here/gettextpo.sh" "$cache")
  prefixes="$prefixes;$gettextpo"
  cmake_extra+=(-DGETTEXTPO_INCLUDE_DIR="$gettextpo/include"
    -DGETTEXTPO_LIBRARY="$gettextpo/lib/libgettextpo.a")
fi
flock -u 9

# Wine: its own prefix in the build folder; Debian keeps wine64 off PATH.
mkdir -p "$build"
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthreaddir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
winpath() { echo "Z:${1//\//\\}"; }
cat >"$build/wine-run.sh" <<WINE
#!/bin/sh
# Runs a Windows program of this build under Wine, with the DLLs' folders on its path.
export WINEPREFIX="$build/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$(winpath "$prefix/bin");$(winpath "$gccdir");$(winpath "$pthreaddir")"
export QT_PLUGIN_PATH="$(winpath "$prefix/plugins")"
exec /usr/lib/wine/wine64 "\$@"
WINE
chmod +x "$build/wine-run.sh"
if [ ! -e "$build/wine/system.reg" ]; then
  # The first start makes the prefix; a failed one is tried again before giving up.
  for attempt in 1 2 3; do
    "$build/wine-run.sh" wineboot --init >/dev/null 2>&1 && break
    sleep 5
  done
  WINEPREFIX="$build/wine" /usr/lib/wine/wineserver -w
fi

# SimpleIni is a header alone: its folder holds nothing else of the host's.
mkdir -p "$build/simpleini"
cp /usr/include/SimpleIni.h "$build/simpleini/"

cmake -S "$repo" -B "$build/tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DMHSTRINGS_WINDOWS_PREFIX="$prefixes" \
  -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DICU_ROOT="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run.sh" -DBUILD_TESTING=ON \
  -DMHSTRINGS_BUILD_BENCH=OFF -DMHSTRINGS_QT_TRANSLATIONS=/usr/share/qt6/translations \
  -DSIMPLEINI_INCLUDE_DIR="$build/simpleini" "${cmake_extra[@]}" >/dev/null
cmake --build "$build/tree" -j"$jobs"
