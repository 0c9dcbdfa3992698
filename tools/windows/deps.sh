#!/usr/bin/env bash
# Cross-builds the Windows dependencies from Debian's sources: ICU, Qt's qtbase (with ICU, so
# that Qt decodes the legacy code pages), GoogleTest, and libgettextpo while the programs still
# link it. Each is built once into a cache folder keyed by its source's version, the compiler's
# version and this script, so that a second run only prints the folder.
#   tools/windows/deps.sh CACHE   prints the prefix that holds everything
# MHSTRINGS_WINDOWS_JOBS sets the parallel jobs (default: the number of processors).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=${1:?usage: deps.sh CACHE}
jobs=${MHSTRINGS_WINDOWS_JOBS:-$(nproc)}
mkdir -p "$cache"

srcversion() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }
recipe=$(cat "$here/deps.sh" "$here/toolchain.cmake" | sha256sum | cut -c1-12)
gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
qtv=$(srcversion qt6-base)
icuv=$(srcversion icu)
gtestv=$(dpkg-query -W -f='${Version}' googletest)
key=$(echo "qt6-base=$qtv icu=$icuv googletest=$gtestv mingw=$gcc recipe=$recipe" | sha256sum | cut -c1-16)
prefix="$cache/$key"

# Fetches a Debian source package into $2 and prints the unpacked folder.
fetch() {
  local work=$2
  mkdir -p "$work"
  (cd "$work" && apt-get source -qq "$1=$3" >&2)
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -1
}

export CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix

if [ ! -e "$prefix/.complete" ]; then
  echo "Building the Windows dependencies into $prefix (qt6-base $qtv, icu $icuv, googletest $gtestv)" >&2
  rm -rf "$prefix" "$prefix.work"
  work="$prefix.work"
  mkdir -p "$work" "$prefix"

  # ICU: a native build of the same source first, whose tools make the cross build's data.
  icusrc=$(fetch icu "$work/icu-src" "$icuv")
  mkdir -p "$work/icu-native" "$work/icu-cross"
  (cd "$work/icu-native" && CC=gcc CXX=g++ "$icusrc/source/runConfigureICU" Linux \
    --disable-tests --disable-samples >/dev/null && make -s -j"$jobs" >/dev/null)
  (cd "$work/icu-cross" && "$icusrc/source/runConfigureICU" MinGW --host=x86_64-w64-mingw32 \
    --with-cross-build="$work/icu-native" --prefix="$prefix" --enable-shared --disable-static \
    --disable-tools --disable-tests --disable-samples >/dev/null \
    && make -s -j"$jobs" >/dev/null && make -s install >/dev/null)

  # qtbase with Debian's own host tools (the same version). Debian's source lacks the wintab
  # headers, hence no tablet events; the editor uses no SQL, network, XML or printing.
  qtsrc=$(fetch qt6-base "$work/qt-src" "$qtv")
  mkdir -p "$work/qt-build"
  (cd "$work/qt-build" && "$qtsrc/configure" -prefix "$prefix" -xplatform win32-g++ \
    -qt-host-path /usr -release -shared -nomake examples -nomake tests -no-dbus \
    -no-feature-tabletevent -icu -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
    -qt-pcre -qt-doubleconversion -no-feature-sql -no-feature-network -no-feature-xml \
    -no-feature-printsupport -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
    -DMHSTRINGS_WINDOWS_PREFIX="$prefix" -DICU_ROOT="$prefix" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DFEATURE_tabletevent=OFF >/dev/null)
  cmake --build "$work/qt-build" -j"$jobs" >"$work/qt-build.log" 2>&1 \
    || { tail -50 "$work/qt-build.log" >&2; exit 1; }
  cmake --install "$work/qt-build" >/dev/null

  # GoogleTest from the source that Debian's googletest package ships.
  cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/gtest-build" -j"$jobs" >/dev/null
  cmake --install "$work/gtest-build" >/dev/null

  rm -rf "$work"
  touch "$prefix/.complete"
fi
echo "$prefix"
