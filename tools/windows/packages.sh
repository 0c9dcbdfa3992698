#!/usr/bin/env bash
# Installs the Debian packages that the Windows build needs: the MinGW-w64 compilers with
# POSIX threads, Wine to run the tests and NSIS for the installer, and a deb-src entry for
# Debian's archive so that apt-get source can fetch Qt's and ICU's sources.
# Does nothing when all is present; uses sudo when not run as root.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 nsis zip dpkg-dev xz-utils python3 perl
  cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  googletest libsimpleini-dev
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

sources=/etc/apt/sources.list.d/mhstrings-deb-src.sources
updated=""
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | $sudo tee "$sources" >/dev/null
  $sudo apt-get update -qq
  updated=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ -n "$updated" ] || $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
