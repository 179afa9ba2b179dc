#!/usr/bin/env bash
# run_fuzzers.sh [SECONDS] [BUILD_DIR]: runs every fuzz target one after the other within SECONDS
# in all (default 150), each given an equal share of the time left, from the seeds of make_seeds.sh
# and the corpus kept in BUILD_DIR (default build-fuzz, configured with -DRUZERUR_FUZZ=ON and built
# with "--target fuzzers"); first, each seed too long to be fuzzed at speed once, whole (within
# the target's share). Prints the executions and seconds of each target and their total; exits
# non-zero when a target crashed, hung, ran out of memory or got a sanitizer report, leaving the
# input in BUILD_DIR/fuzz-artifacts/TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
budget=${1:-150}
build=$(cd "${2:-$root/build-fuzz}" && pwd)

# target:max_len:dictionary. Inputs go well past a list reader item's 4,000 bytes and a file read
# in pieces.
targets=(
    list_reader_fuzzer:65536:list
    coefficients_fuzzer:16384:list
    locations_fuzzer:65536:list
    series_fuzzer:65536:list
    place_input_fuzzer:65536:table
    picture_fuzzer:512:picture
    viewer_text_fuzzer:65536:text
    fixed_format_fuzzer:9:fixed
    residual_model_fuzzer:65536:list
)

"$root/fuzz/make_seeds.sh" "$build/fuzz-seeds" >/dev/null
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=print_stacktrace=1

# The targets built: viewer_text_fuzzer needs Qt Core, which a build without Qt leaves out.
runnable=()
for entry in "${targets[@]}"; do
    target=${entry%%:*}
    if [ "$target" = viewer_text_fuzzer ] && [ ! -x "$build/bin/$target" ]; then
        printf '%-22s %12s\n' "$target" "not built, skipped"
        continue
    fi
    runnable+=("$entry")
done

total=0
failed=()
deadline=$((SECONDS + budget))
left=${#runnable[@]}
for entry in "${runnable[@]}"; do
    IFS=: read -r target max_len dict <<<"$entry"
    # An equal share of the time left, so a target that ends early (or a whole seed run that
    # takes long) moves time to the others, and the total stays within the budget.
    seconds=$(((deadline - SECONDS) / left))
    [ "$seconds" -ge 1 ] || seconds=1
    left=$((left - 1))
    started=$SECONDS
    corpus=$build/fuzz-corpus/$target
    artifacts=$build/fuzz-artifacts/$target
    log=$build/fuzz-logs/$target.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    status=0
    whole=$build/fuzz-seeds/whole/$target
    if [ -d "$whole" ]; then
        # No -max_len: each is run as long as it is.
        "$build/bin/$target" -timeout=60 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$whole"/* \
            >"$log" 2>&1 || status=$?
        if [ "$status" -ne 0 ]; then
            failed+=("$target")
            printf '%-22s %12s  FAILED on a whole seed (exit %s), log %s\n' "$target" "" "$status" "$log"
            grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|.*runtime error)' "$log" | head -n 5 || true
            continue
        fi
    fi
    # What the whole seeds took comes out of the share.
    seconds=$((started + seconds - SECONDS))
    [ "$seconds" -ge 1 ] || seconds=1
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$root/fuzz/dicts/$dict.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$corpus" "$build/fuzz-seeds/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    runs=${runs:-0}
    total=$((total + runs))
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
        printf '%-22s %12s executions  FAILED (exit %s), log %s\n' "$target" "$runs" "$status" "$log"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|.*runtime error)' "$log" | head -n 5 || true
    else
        printf '%-22s %12s executions %4d s\n' "$target" "$runs" "$((SECONDS - started))"
    fi
done
printf '%-22s %12s executions %4d s\n' total "$total" "$((SECONDS - deadline + budget))"
[ ${#failed[@]} -eq 0 ] || { echo "fuzzing found faults in: ${failed[*]}" >&2; exit 1; }
