#!/usr/bin/env bash
# Cross-builds libgettextpo (static, without iconv) from the upstream tarball that Debian's
# archive holds for its gettext source package (Debian's patches would need autoreconf), for
# as long as the programs link it. Built once into a cache folder keyed by the version, the
# compiler's version and this script.
#   tools/windows/gettextpo.sh CACHE   prints the prefix
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:?usage: gettextpo.sh CACHE}
jobs=${MHSTRINGS_WINDOWS_JOBS:-$(nproc)}

version=$(apt-cache showsrc gettext | sed -n 's/^Version: //p' | sort -V | tail -1)
gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
recipe=$(sha256sum <"$here/gettextpo.sh" | cut -c1-12)
key=$(echo "gettext=$version mingw=$gcc recipe=$recipe" | sha256sum | cut -c1-16)
prefix="$cache/gettextpo-$key"

if [ ! -e "$prefix/.complete" ]; then
  echo "Building libgettextpo $version into $prefix" >&2
  rm -rf "$prefix" "$prefix.work"
  work="$prefix.work"
  mkdir -p "$work/build" "$prefix/lib" "$prefix/include"
  (cd "$work" && apt-get source -qq --download-only "gettext=$version" >&2)
  tar -C "$work" -xf "$work"/gettext_*.orig.tar.*[!c]
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'gettext-*' | head -1)
  (cd "$work/build" && "$src/gettext-tools/configure" --host=x86_64-w64-mingw32 \
    CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix --disable-shared \
    --enable-static --disable-nls --disable-java --disable-csharp --disable-openmp \
    --disable-curses --disable-acl --disable-xattr --disable-c++ --without-emacs --without-git \
    --without-cvs --without-libiconv-prefix --without-bzip2 --without-xz >/dev/null \
    && make -s -j"$jobs" -C libgettextpo >/dev/null 2>&1) \
    || { echo "libgettextpo failed to build in $work" >&2; exit 1; }
  cp "$work/build/libgettextpo/.libs/libgettextpo.a" "$prefix/lib/"
  cp "$work/build/libgettextpo/gettext-po.h" "$prefix/include/"
  rm -rf "$work"
  touch "$prefix/.complete"
fi
echo "$prefix"
