#!/usr/bin/env bash
# Times mhstrings-cli on every conversion path side by side with the standard tools doing the
# same work on the same generated files (1,000,000 strings of 5 to 60 characters), reports
# the peak memory of each, then (unless SKIP_WINDOW=1) times the editor window offscreen.
#
#   bench/compare.sh                 builds into build-bench/ and runs everything
#   RUNS=20 bench/compare.sh         more timed runs per command (default 5)
#   BEFORE_CLI=/path/mhstrings-cli   times that converter too, in the same run, as "before"
#   BUILD_DIR=... WORK_DIR=... STRINGS=...   other build folder, scratch folder, table size
#   PATHS="852 949"                  only the rows whose name holds one of these words
#   KINDS="western korean"           only those inputs (the CSV rows use these two; a row
#                                    whose input was not made is left out)
#   SKIP_PO=1                        without the translations round trip
#
# The references: iconv of the same text followed by `sync --data` of its output (the
# converter flushes its output before it renames it over the target), `cat` of the input
# followed by the same sync (the floor: reading and durably writing the bytes), and for CSV
# Python's csv module. The translation import is also timed beside msgfmt, polib and a C
# scanner of catalogues (bench/poscan.c, the floor) on the same catalogue. Needs hyperfine,
# iconv (glibc), python3, polib for /usr/bin/python3, msgfmt and GNU time (/usr/bin/time).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-5}"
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
targets=(mhstrings-cli mhstrings-bench)
[ "${SKIP_WINDOW:-0}" = 1 ] || targets+=(mhstrings-window-bench)
cmake --build "$build" --target "${targets[@]}" >/dev/null

cli="$build/bin/mhstrings-cli"
before="${BEFORE_CLI:-}"
bench="$build/bin/mhstrings-bench"
window="$build/bin/mhstrings-window-bench"
cd "$work"

# The inputs: one strings data file per kind of encoding, one with 30% repeated texts for
# the template, and their text and CSV forms. NAME CODEPAGE ICONV-NAME ICONV-ENCODING
# GENERATOR-OPTION: iconv has no game encoding, so the Russian bytes are decoded as 850 and
# the Russian text encoded as 866 (the same letters, one byte each).
kinds=(
  "western 850 CP850 CP850 "
  "russian -1 CP850 CP866 --russian"
  "central 852 CP852 CP852 --central-european"
  "korean 949 CP949 CP949 --korean"
  "japanese 932 CP932 CP932 --japanese"
  "chinese 936 CP936 CP936 --chinese"
)
# KINDS="western korean" keeps only those.
if [ -n "${KINDS:-}" ]; then
  chosen=()
  for kind in "${kinds[@]}"; do
    for word in $KINDS; do [[ "$kind" == "$word "* ]] && chosen+=("$kind"); done
  done
  kinds=("${chosen[@]}")
fi
for kind in "${kinds[@]}"; do
  read -r name cp iconvname iconvencoding option <<<"$kind"
  [ -f "$name.dat" ] || "$bench" generate --strings="$strings" $option "$name.dat"
  [ -f "$name.txt" ] || "$cli" convert --codepage "$cp" "$name.dat" "$name.txt"
  [ -f "$name.csv" ] || "$cli" convert --codepage "$cp" "$name.dat" "$name.csv"
  # iconv's input: the same strings in the plain code page, one per line (the Russian bytes
  # read as 850: iconv has no such encoding). For the game's Korean pairs iconv has no
  # decoding, so its input is 949 written by iconv itself from the text.
  if [ ! -f "$name.lines" ]; then
    case "$name" in
      korean|japanese|chinese) tr -d '\r' <"$name.txt" | iconv -f UTF-8 -t "$iconvname" >"$name.lines" ;;
      *) tr '\0' '\n' <"$name.dat" >"$name.lines" ;;
    esac
  fi
  # The text that iconv encodes: what the converter encodes, line ends as LF.
  [ -f "$name.lf" ] || tr -d '\r' <"$name.txt" >"$name.lf"
done
[ -n "${PATHS:-}" ] && [[ "$PATHS" != *pot* ]] || [ -f repeated.dat ] || "$bench" generate --strings="$strings" --repeat=30 repeated.dat
[ ! -f repeated.dat ] || [ -f repeated.lines ] || tr '\0' '\n' <repeated.dat >repeated.lines

# time_of COMMAND: mean wall time in seconds over the runs.
# A command that fails gives 0 and a warning.
time_of() {
  local shell=-N
  [[ "$1" != *"&&"* ]] || shell=
  if ! hyperfine --style none --warmup 1 --runs "$runs" --export-json t.json $shell "$1" \
    >/dev/null 2>&1; then
    echo "warning: failed: $1" >&2
    echo 0
    return
  fi
  python3 -c 'import json; print("%.4f" % json.load(open("t.json"))["results"][0]["mean"])'
}
# peak_of COMMAND: the peak resident memory in MB of one run.
peak_of() {
  /usr/bin/time -f %M -o peak.txt sh -c "$1" >/dev/null 2>&1 || true
  awk '{printf "%.1f", $1 / 1024}' peak.txt
}

results="$work/results.txt"
: >"$results"
# row NAME CLI-ARGUMENTS REFERENCE-COMMAND CAT-INPUT [LIMIT]: one path, its output in out.*.
row() {
  local name="$1" args="$2" reference="$3" input="$4" limit="${5:-1.0}"
  if [ -n "${PATHS:-}" ]; then
    local wanted=0 word
    for word in $PATHS; do [[ "$name" == *"$word"* ]] && wanted=1; done
    [ "$wanted" = 1 ] || return 0
  fi
  [ -f "$input" ] || return 0
  local ours peak old=0 oldpeak=0
  ours=$(time_of "$cli $args")
  peak=$(peak_of "$cli $args")
  if [ -n "$before" ]; then
    old=$(time_of "$before $args")
    oldpeak=$(peak_of "$before $args")
  fi
  local ref=0
  [ -z "$reference" ] || ref=$(time_of "$reference")
  local floor
  floor=$(time_of "cat $input > cat.out && sync --data cat.out")
  echo "$name|$ours|$peak|$old|$oldpeak|$ref|$floor|$limit" >>"$results"
  echo "measured: $name" >&2
}

sync_ref() { echo "iconv $1 -o ref.out && sync --data ref.out"; }

for kind in "${kinds[@]}"; do
  read -r name cp iconvname iconvencoding option <<<"$kind"
  row ".dat -> .txt, $name ($cp)" "convert --codepage $cp $name.dat out.txt" \
    "$(sync_ref "-f $iconvname -t UTF-8 $name.lines")" "$name.dat"
  row ".txt -> .dat, $name ($cp)" "convert --output-codepage $cp $name.txt out.dat" \
    "$(sync_ref "-f UTF-8 -t $iconvencoding $name.lf")" "$name.txt"
done
# CSV against iconv decoding or encoding the same strings (the targets allow 1.5 times).
for name in western korean; do
  cp=$([ "$name" = western ] && echo 850 || echo 949)
  iconvname=$([ "$name" = western ] && echo CP850 || echo CP949)
  row ".dat -> .csv, $name ($cp; iconv decoding as reference)" \
    "convert --codepage $cp $name.dat out.csv" \
    "$(sync_ref "-f $iconvname -t UTF-8 $name.lines")" "$name.dat" 1.5
  row ".csv -> .dat, $name ($cp; iconv encoding as reference)" \
    "convert --output-codepage $cp $name.csv out.dat" \
    "$(sync_ref "-f UTF-8 -t $iconvname $name.lf")" "$name.csv" 1.5
done
row ".txt -> .csv, western (python3 csv.writer as reference)" "convert western.txt out.csv" \
  "python3 $root/bench/csv_python.py write western.txt py.csv" "western.txt" 1.5
row ".csv -> .txt, western (python3 csv.reader as reference)" "convert western.csv out.txt" \
  "python3 $root/bench/csv_python.py read western.csv py.txt" "western.csv" 1.5
# The template against iconv decoding the same strings (the targets allow 1.5 times).
row ".dat -> .pot, western 30% repeated (850; iconv decoding as reference)" \
  "convert --codepage 850 repeated.dat out.pot" \
  "$(sync_ref "-f CP850 -t UTF-8 repeated.lines")" "repeated.dat" 1.5
row ".dat -> .pot, korean (949; iconv decoding as reference)" \
  "convert --codepage 949 korean.dat out.pot" \
  "$(sync_ref "-f CP949 -t UTF-8 korean.lines")" "korean.dat" 1.5
if [ "${SKIP_PO:-0}" != 1 ]; then
  # The translations round trip: the catalogue of every string of western.dat with its
  # translation (other texts, 30% repeated), then that catalogue applied back to western.dat.
  [ -n "${PATHS:-}" ] && [[ "$PATHS" != *po* ]] || [ -f french.dat ] || "$bench" generate --strings="$strings" --repeat=30 --seed=7 french.dat
  [ -n "${PATHS:-}" ] && [[ "$PATHS" != *po* ]] || [ -f fr.po ] || "$cli" po-export --codepage 850 --translation-codepage 850 western.dat french.dat fr.po
  [ ! -f french.dat ] || [ -f french.lines ] || tr '\0' '\n' <french.dat >french.lines
  # Against iconv decoding both tables.
  row "po-export, western (850; iconv decoding both as reference)" \
    "po-export --codepage 850 --translation-codepage 850 western.dat french.dat out.po" \
    "iconv -f CP850 -t UTF-8 western.lines -o ref.out && iconv -f CP850 -t UTF-8 french.lines -o ref2.out && sync --data ref.out ref2.out" \
    "western.dat" 1.5
  row "po-import, western (850; msgfmt -o /dev/null as reference)" \
    "po-import --codepage 850 western.dat fr.po out.dat" "msgfmt -o /dev/null fr.po" "fr.po" 1.5
fi

# The import beside every reader of the same catalogue: msgfmt, polib and the C scanner,
# the floor of splitting a catalogue into entries.
readers="$work/readers.txt"
: >"$readers"
if [ "${SKIP_PO:-0}" != 1 ] && [ -f fr.po ] && { [ -z "${PATHS:-}" ] || [[ "$PATHS" == *po-import* ]]; }; then
  cmake --build "$build" --target mhstrings-poscan >/dev/null
  for reader in "po-import|$cli po-import --codepage 850 western.dat fr.po out.dat" \
                "msgfmt -o /dev/null|msgfmt -o /dev/null fr.po" \
                "polib|/usr/bin/python3 -c 'import polib; polib.pofile(\"fr.po\")'" \
                "C scanner|$build/bin/mhstrings-poscan fr.po"; do
    name="${reader%%|*}"
    command="${reader#*|}"
    echo "$name|$(time_of "$command")|$(peak_of "$command")" >>"$readers"
    echo "measured: $name" >&2
  done
fi

python3 - "$results" "$strings" "$runs" "$before" <<'PYEOF'
import sys
results, strings, runs, before = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
print("%s strings; mean of %s runs each (hyperfine); peak memory of one run (GNU time)" % (strings, runs))
print()
head = "| Path | Time | / reference | / cat+sync | Peak MB |"
rule = "|---|---|---|---|---|"
if before:
    head += " Before | Before / reference | Before / cat+sync | Before peak MB |"
    rule += "---|---|---|---|"
print(head + " Reference | cat+sync |")
print(rule + "---|---|")
for line in open(results):
    name, ours, peak, old, oldpeak, ref, floor, limit = line.strip().split("|")
    ours, old, ref, floor = float(ours), float(old), float(ref), float(floor)
    ratio = "%.2f" % (ours / ref) if ref else ""
    cells = [name, "%.3f s" % ours, ratio, "%.1f" % (ours / floor), peak]
    if before:
        if old:
            cells += ["%.3f s" % old, "%.2f" % (old / ref) if ref else "", "%.1f" % (old / floor),
                      oldpeak]
        else:
            cells += ["(none)", "", "", ""]
    cells += ["%.3f s" % ref if ref else "", "%.3f s" % floor]
    print("| " + " | ".join(cells) + " |")
PYEOF

if [ -s "$readers" ]; then
  python3 - "$readers" "$(stat -c %s fr.po)" "$(stat -c %s western.dat)" <<'PYEOF'
import sys
rows = [line.strip().split("|") for line in open(sys.argv[1])]
po, source = int(sys.argv[2]) / 2**20, int(sys.argv[3]) / 2**20
floor = float(rows[-1][1]) or 1
print()
print("The catalogue fr.po (%.0f MiB; source table %.0f MiB) read by each tool, side by side:" % (po, source))
print()
print("| Reader | Time | / C scanner | Peak MB | Peak / (PO + source) |")
print("|---|---|---|---|---|")
for name, time, peak in rows:
    if not float(time):
        print("| %s | failed | | | |" % name)
        continue
    print("| %s | %.3f s | %.1f | %s | %.2f |" % (name, float(time), float(time) / floor, peak,
                                              float(peak) / (po + source)))
PYEOF
fi

[ "${SKIP_WINDOW:-0}" = 1 ] && exit 0
# The window: Google Benchmark figures, and the peak memory of opening the file once.
QT_QPA_PLATFORM=offscreen "$window" western.dat --benchmark_format=json \
  --benchmark_out=window.json --benchmark_out_format=json >/dev/null
QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o window-rss.txt "$window" --open-only western.dat
python3 - <<'PYEOF'
import json, os
print()
print("| Window operation (offscreen, western.dat) | Time |")
print("|---|---|")
for b in json.load(open("window.json"))["benchmarks"]:
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    print("| %s | %.1f ms |" % (b["name"], b["real_time"] * unit))
for line in open("window-rss.txt"):
    if "Maximum resident set size" in line:
        rss = int(line.split(":")[1]) / 1024
        size = os.path.getsize("western.dat") / 1024 / 1024
        print("\nPeak memory of the open window: %.1f MiB (file %.1f MiB)" % (rss, size))
PYEOF
