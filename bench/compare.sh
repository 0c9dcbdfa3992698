#!/usr/bin/env bash
# Times mhstrings-cli side by side with the standard tools doing the same work on the same
# generated files (1,000,000 strings of 5 to 60 characters), then the editor window
# (offscreen) on the same strings data file, and prints one table of figures and targets.
#
#   bench/compare.sh                 builds into build-bench/ and runs everything
#   RUNS=20 bench/compare.sh         more timed runs per command (default 10)
#   BUILD_DIR=... WORK_DIR=... STRINGS=...   other build folder, scratch folder, table size
#
# Needs hyperfine, iconv (glibc), python3 and GNU time (/usr/bin/time).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-10}"
strings="${STRINGS:-1000000}"
work="${WORK_DIR:-$(mktemp -d)}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

for tool in hyperfine iconv python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing" >&2; exit 1; }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    >/dev/null
fi
cmake --build "$build" --target mhstrings-cli mhstrings-bench mhstrings-window-bench >/dev/null

cli="$build/bin/mhstrings-cli"
bench="$build/bin/mhstrings-bench"
window="$build/bin/mhstrings-window-bench"
cd "$work"

# The inputs: strings data files in code page 850 and in the game's Russian encoding, one
# with 30% repeated texts for the template, and the text and CSV forms of the first.
"$bench" generate --strings="$strings" western.dat
"$bench" generate --strings="$strings" --russian russian.dat
"$bench" generate --strings="$strings" --repeat=30 repeated.dat
# A translation of western.dat for the translations round trip: other texts, 30% repeated.
"$bench" generate --strings="$strings" --repeat=30 --seed=7 french.dat
"$cli" convert --codepage 850 western.dat western.txt
"$cli" convert western.txt western.csv
# iconv gets the same bytes with the zero terminators turned into line ends.
tr '\0' '\n' <western.dat >western.lines
tr '\0' '\n' <russian.dat >russian.lines

# time NAME COMMAND...: mean wall time in seconds of COMMAND over the runs.
time_of() {
  local name="$1"
  shift
  hyperfine --style none --warmup 1 --runs "$runs" --export-json "$name.json" "$@" >/dev/null
  python3 -c 'import json,sys; print("%.4f" % json.load(open(sys.argv[1]))["results"][0]["mean"])' \
    "$name.json"
}

t_tr=$(time_of tr "tr '\\0' '\\n' < western.dat > tr.out")
t_cli_850=$(time_of cli850 -N "$cli convert --codepage 850 western.dat out850.txt")
t_iconv_850=$(time_of iconv850 -N "iconv -f CP850 -t UTF-8 western.lines -o iconv850.txt")
t_cli_rus=$(time_of clirus -N "$cli convert --codepage -1 russian.dat outrus.txt")
t_iconv_rus=$(time_of iconvrus -N "iconv -f CP850 -t UTF-8 russian.lines -o iconvrus.txt")
t_cli_enc=$(time_of clienc -N "$cli convert --codepage 850 western.txt out850.dat")
t_iconv_enc=$(time_of iconvenc -N "iconv -f UTF-8 -t CP850 western.txt -o iconv850.dat")
# The converter makes its output durable before it replaces the target (fdatasync, then a
# rename); iconv writes in place and leaves the data in the page cache. The same work, done
# as safely, is iconv followed by a data sync of its output.
t_iconv_850_sync=$(time_of iconv850s \
  "iconv -f CP850 -t UTF-8 western.lines -o iconv850.txt && sync --data iconv850.txt")
t_iconv_rus_sync=$(time_of iconvruss \
  "iconv -f CP850 -t UTF-8 russian.lines -o iconvrus.txt && sync --data iconvrus.txt")
t_iconv_enc_sync=$(time_of iconvencs \
  "iconv -f UTF-8 -t CP850 western.txt -o iconv850.dat && sync --data iconv850.dat")
t_pot=$(time_of pot -N "$cli convert --codepage 850 repeated.dat out.pot")
# The catalogue of every string of western.dat with its translation (one entry per string),
# then that catalogue applied back to western.dat.
t_poexport=$(time_of poexport -N \
  "$cli po-export --codepage 850 --translation-codepage 850 western.dat french.dat fr.po")
t_poimport=$(time_of poimport -N "$cli po-import --codepage 850 western.dat fr.po fr-out.dat")
t_msgfmt=$(time_of msgfmt -N "msgfmt -o /dev/null fr.po")
t_csvw=$(time_of csvw -N "$cli convert western.txt out.csv")
t_pycsvw=$(time_of pycsvw -N "python3 $root/bench/csv_python.py write western.txt py.csv")
t_csvr=$(time_of csvr -N "$cli convert western.csv outcsv.txt")
t_pycsvr=$(time_of pycsvr -N "python3 $root/bench/csv_python.py read western.csv pycsv.txt")

# The converters must have done the same work: the same text from both sides.
cmp -s out850.txt <(sed 's/$/\r/' iconv850.txt) || echo "warning: the 850 texts differ" >&2
cmp -s outcsv.txt pycsv.txt || echo "warning: the CSV readers' texts differ" >&2
# Every string of the catalogue is translated, so the import gives the translation back.
"$cli" convert --codepage 850 french.dat french.txt
"$cli" convert --codepage 850 fr-out.dat fr-out.txt
cmp -s french.txt fr-out.txt || echo "warning: the imported translation differs" >&2

# The window: Google Benchmark figures, and the peak memory of opening the file once.
QT_QPA_PLATFORM=offscreen "$window" western.dat --benchmark_format=json \
  --benchmark_out=window.json --benchmark_out_format=json >/dev/null
QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o window-rss.txt "$window" --open-only western.dat
rss_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' window-rss.txt)

python3 - <<EOF
import json, os
rows = [
    (".dat -> .txt, code page 850", $t_cli_850, "iconv -f CP850 -t UTF-8, then sync --data",
     $t_iconv_850_sync, 1.0),
    (".dat -> .txt, Russian (-1)", $t_cli_rus,
     "iconv -f CP850 -t UTF-8 of the same bytes, then sync --data", $t_iconv_rus_sync, 0.5),
    (".txt -> .dat, code page 850", $t_cli_enc, "iconv -f UTF-8 -t CP850, then sync --data",
     $t_iconv_enc_sync, 1.0),
    (".dat -> .txt, code page 850 (iconv without the sync)", $t_cli_850,
     "iconv -f CP850 -t UTF-8", $t_iconv_850, None),
    (".dat -> .txt, Russian (iconv without the sync)", $t_cli_rus,
     "iconv -f CP850 -t UTF-8, same bytes", $t_iconv_rus, None),
    (".txt -> .dat, code page 850 (iconv without the sync)", $t_cli_enc,
     "iconv -f UTF-8 -t CP850", $t_iconv_enc, None),
    ("CSV writer (.txt -> .csv)", $t_csvw, "python3 csv.writer", $t_pycsvw, 1.0),
    ("CSV reader (.csv -> .txt)", $t_csvr, "python3 csv.reader", $t_pycsvr, 1.0),
]
size = os.path.getsize("western.dat")
print("Inputs: %d strings; western.dat %d bytes, russian.dat %d bytes, repeated.dat %d bytes"
      % ($strings, size, os.path.getsize("russian.dat"), os.path.getsize("repeated.dat")))
print("Mean of $runs runs each (hyperfine). The tr step that prepares iconv's input: %.3f s" % $t_tr)
print()
print("| Work | mhstrings-cli | Reference | Reference time | Ratio | Target | Met |")
print("|---|---|---|---|---|---|---|")
for work, ours, ref, theirs, limit in rows:
    ratio = ours / theirs
    if limit is None:
        print("| %s | %.3f s | %s | %.3f s | %.2f | | |" % (work, ours, ref, theirs, ratio))
    else:
        print("| %s | %.3f s | %s | %.3f s | %.2f | <= %.1f | %s |"
              % (work, ours, ref, theirs, ratio, limit, "yes" if ratio <= limit else "NO"))
pot = $t_pot
print("| Template export (.dat -> .pot, 30%% repeated) | %.3f s | | | | < 2 s | %s |"
      % (pot, "yes" if pot < 2.0 else "NO"))
entries = sum(1 for line in open("fr.po", "rb") if line.startswith(b"msgid "))
print("| Translation export (po-export, %d entries, %d bytes) | %.3f s | | | | | |"
      % (entries - 1, os.path.getsize("fr.po"), $t_poexport))
print("| Translation import (po-import of that catalogue) | %.3f s | msgfmt -o /dev/null | %.3f s"
      " | %.2f | < 5 s | %s |" % ($t_poimport, $t_msgfmt, $t_poimport / $t_msgfmt,
                                 "yes" if $t_poimport < 5.0 else "NO"))
print()
print("Window (offscreen, %s):" % "western.dat")
print()
print("| Operation | Time | Target | Met |")
print("|---|---|---|---|")
names = {"BM_Open": ("Open until the first rows are painted", 1500.0),
         "BM_InsertTop": ("Insert at the top", 100.0),
         "BM_DeleteTop": ("Delete at the top", 100.0),
         "BM_FindLastRow/1/1": ("Find of the last string's whole text, matching case", 100.0),
         "BM_FindLastRow/0/1": ("Find of the last string's whole text, ignoring case (the default)",
                                100.0),
         "BM_FindLastRow/1/2": ("Find of the last string's longest word, matching case", 100.0),
         "BM_FindLastRow/0/2": ("Find of the last string's longest word, ignoring case", 100.0),
         "BM_ReplaceAll/1": ("Replace all, matching case", 100.0),
         "BM_ReplaceAll/0": ("Replace all, ignoring case (the default)", 100.0)}
for b in json.load(open("window.json"))["benchmarks"]:
    name = "/".join(part for part in b["name"].split("/") if not part.startswith("iterations:"))
    label, limit = names.get(name, (name, 100.0))
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    ms = b["real_time"] * unit
    print("| %s | %.1f ms | < %d ms | %s |" % (label, ms, limit, "yes" if ms < limit else "NO"))
mib = 1024 * 1024
rss = $rss_kb * 1024
limit = 3 * size + 100 * mib
print()
print("Peak memory of the open window (/usr/bin/time -v): %.1f MiB; target < 3 x %.1f MiB + 100 MiB"
      " = %.1f MiB: %s" % (rss / mib, size / mib, limit / mib, "yes" if rss < limit else "NO"))
EOF
