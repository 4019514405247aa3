#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/fuzz and runs each one for a bounded time, starting from the seeds in tests/fuzz/corpus.
#
#   scripts/fuzz.sh            about 30 seconds per target, as scripts/test.sh runs it
#   scripts/fuzz.sh 3600       an hour per target
#   scripts/fuzz.sh 60 Integer one target only
#
# Inputs that the fuzzers find interesting are kept in build/fuzz/corpus; an input that crashes a
# target is written to build/fuzz/findings and the script fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(TextLines Integer LookupList PilotProfile)
    targets+=(LogbookReport FlightGpx PlaceRecognition MapTrack)
    targets+=(SimBriefPlan XPlanePlan SimBriefAnswer)
    targets+=(FlightGearReplies XPlaneDatagram FlightJournal)
fi

build="$PWD/build/fuzz"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    -DPIMALORVESTA_BUILD_UI=OFF \
    -DPIMALORVESTA_BUILD_FUZZERS=ON \
    -DPIMALORVESTA_PUGIXML_FROM_SOURCE=ON \
    -DPIMALORVESTA_WERROR=ON >/dev/null
cmake --build "$build" --target fuzzers

# The targets write data files in a private temporary folder; a memory file system keeps the many
# flushes to disk cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

mkdir -p "$build/findings"
status=0
summary=""
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    log="$build/$target.log"
    echo "== $target: $seconds s"
    # The seed folder comes second, so libFuzzer only reads it and adds its finds to the first.
    if ! "$build/tests/fuzz/${target}Fuzzer" "$corpus" "$PWD/tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" >"$log" 2>&1; then
        status=1
        tail -n 40 "$log"
        echo "!! $target failed; the input is in $build/findings"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary+=$(printf '%-14s %12s executions in %s s\n' "$target" "${runs:-?}" "$seconds")$'\n'
done
echo "== fuzzing summary"
printf '%s' "$summary"
exit $status
