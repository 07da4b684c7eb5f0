#!/usr/bin/env bash
# Builds the fuzzers (clang, the whole game library instrumented) in
# build-fuzz/ and runs each on its seed corpus for a million executions or
# the given time, whichever comes first.
#   fuzz/run.sh [SECONDS] [TARGET ...]     default: 600 seconds, every target
# The seeds (build-fuzz/fuzz/corpus/KIND/) are made by the build; what a run
# finds new goes to build-fuzz/fuzz/work/KIND/, and a crashing input to
# build-fuzz/fuzz/findings/. Each run ends with libFuzzer's final figures
# (runs, exec/s, coverage), gathered in build-fuzz/fuzz/summary.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fmf_fuzz map_metadata_fuzz stage_file_fuzz chipset_table_fuzz
  music_descriptor_fuzz config_dat_fuzz config_ini_fuzz player_settings_fuzz replay_fuzz script_fuzz endless_record_fuzz sound_fuzz)

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVUN_FUZZ=ON \
  -DKAVUN_TESTS=OFF -DKAVUN_BENCH=OFF > /dev/null
cmake --build build-fuzz -j2 --target fuzzers

# Absolute paths: the fuzzers work inside scratch game folders of their own
# (they chdir there), and libFuzzer reads seeds and writes findings later.
out="$PWD/build-fuzz/fuzz"
summary="$out/summary.txt"
: > "$summary"
status=0
for target in "${targets[@]}"; do
  kind="${target%_fuzz}"
  mkdir -p "$out/work/$kind" "$out/findings"
  log="$out/work/$kind.log"
  echo "== $target: $seconds s"
  # A hang counts as a finding: no input may take 10 s.
  if ! "$out/$target" -max_total_time="$seconds" -runs=1000000 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$kind-" "$out/work/$kind" "$out/corpus/$kind" > "$log" 2>&1; then
    status=1
    echo "$target: FINDING, see $log and $out/findings/" | tee -a "$summary"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -E '^#[0-9]+' "$log" | grep -o 'cov: [0-9]* ft: [0-9]*' | tail -1 || true)
  echo "$target: $runs runs, $speed exec/s, $cov" | tee -a "$summary"
done
exit $status
