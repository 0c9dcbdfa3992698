#!/usr/bin/env bash
# Makes the Debian package of a build folder and checks it as a user meets it: lintian
# finds no error, the desktop entry and the AppStream entry validate, the dependencies
# came from dpkg-shlibdeps, and both programs run from the unpacked package: the converter
# converts, the editor starts offscreen with the French catalogue installed beside it.
#   debian_package_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(echo "$work"/package/mhstrings_*.deb)
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian found errors"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libicu; do
  [[ $depends == *"$library"* ]] || { echo "Depends lacks $library: $depends"; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/mhstrings.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
for page in mhstrings mhstrings-cli; do
  [ -s "$root/usr/share/man/man1/$page.1.gz" ] || { echo "no manual page $page.1"; exit 1; }
done

# The converter: Russian text to code page 1251 and back.
printf '\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\r\n' >"$work/in.txt"
"$root/usr/bin/mhstrings-cli" convert --output-codepage 1251 "$work/in.txt" "$work/out.dat"
cmp "$work/out.dat" <(printf '\xcf\xf0\xe8\xe2\xe5\xf2\x00\x00')
"$root/usr/bin/mhstrings-cli" convert --codepage 1251 "$work/out.dat" "$work/back.txt"
cmp "$work/in.txt" "$work/back.txt"

# The editor: still running when stopped after a few seconds, having read the French
# catalogue and Qt's French translation from the package's own folders.
status=0
HOME="$work/home" QT_QPA_PLATFORM=offscreen strace -f -qq -e trace=openat -o "$work/trace" \
  timeout 5 "$root/usr/bin/mhstrings" --lang fr || status=$?
[ "$status" -eq 124 ] || { echo "the editor ended with status $status"; exit 1; }
for file in languages/mhstrings.fr.po translations/qtbase_fr.qm; do
  grep -F "\"$root/usr/share/mhstrings/$file\"" "$work/trace" | grep -qv ENOENT \
    || { echo "the editor did not read $file from the package"; exit 1; }
done
echo "the package and its programs passed"
