#!/usr/bin/env bash
# Times mhstrings-cli update side by side with msgmerge --previous doing the same work on the
# equivalent catalogue and template, in one run: a new version of 1,000,000 strings with 1%
# of them inserted, removed or changed, and a version that shares nothing with the old one.
# Reports the peak memory of each, and the alignment alone (mhstrings-bench).
#
#   bench/update.sh                      builds into build-bench/ and runs everything
#   RUNS=10 STRINGS=200000 bench/update.sh
#   MSGMERGE_TIMEOUT=600 bench/update.sh msgmerge gets this many seconds a run (default 300)
#
# Needs hyperfine, python3, msgmerge (gettext) and GNU time (/usr/bin/time).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-5}"
strings="${STRINGS:-1000000}"
timeout="${MSGMERGE_TIMEOUT:-300}"
work="${WORK_DIR:-$(mktemp -d)}"
mkdir -p "$work"
[ -n "${WORK_DIR:-}" ] || trap 'rm -rf "$work"' EXIT

for tool in hyperfine python3 msgmerge /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "update.sh: $tool is missing" >&2; exit 1; }
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    >/dev/null
fi
cmake --build "$build" --target mhstrings-cli mhstrings-bench >/dev/null
cli="$build/bin/mhstrings-cli"
cd "$work"

python3 "$root/bench/update_versions.py" --strings="$strings" .
# The catalogue msgmerge starts from holds the same translations; the templates are the new
# versions'.
"$cli" po-export old.txt fra.txt old.fr.po >/dev/null
"$cli" convert new.txt new.pot
"$cli" convert unrelated.txt unrelated.pot

echo "== $strings strings, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for case in new unrelated; do
  echo "-- $case"
  "$cli" update old.txt fra.txt $case.txt out.po | head -5
  hyperfine --warmup 1 --runs "$runs" --export-markdown "$case.md" \
    -n "mhstrings-cli update (.po)" "$cli update old.txt fra.txt $case.txt out.po" \
    -n "mhstrings-cli update (.dat)" "$cli update old.txt fra.txt $case.txt out.dat" >/dev/null
  cat "$case.md"
  /usr/bin/time -f "peak memory of update: %M KB" "$cli" update old.txt fra.txt $case.txt out.po \
    >/dev/null
  # msgmerge once, timed by GNU time, ended after the time limit: it may take very long.
  if /usr/bin/time -f "msgmerge --previous: %e s, peak memory %M KB" \
    timeout "$timeout" msgmerge --previous -q old.fr.po $case.pot -o merged.po; then
    echo "msgmerge fuzzy entries: $(grep -c '^#, fuzzy' merged.po || true)"
  else
    echo "msgmerge --previous: not done after $timeout s"
  fi
done

echo "-- the alignment alone"
"$build/bin/mhstrings-bench" --benchmark_filter=SourceUpdate --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true
