#!/usr/bin/env bash
# Builds the OV2 library's libFuzzer target with clang (fuzz/CMakeLists.txt, the target the
# normal build makes) and runs it for a while.
# Usage: scripts/fuzz-ov2.sh [seconds, default 60] [work folder, default build-fuzz]
# The corpus grows in the work folder; a crash leaves its input there as crash-*.
# Exits with 3 when there is no clang, 4 when the target does not build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out=${2:-$root/build-fuzz}
clang=${CLANGXX:-clang++-14}

if ! command -v "$clang" >/dev/null; then
    echo "fuzz-ov2: $clang not found" >&2
    exit 3
fi
mkdir -p "$out/corpus"
if ! { cmake -S "$root/fuzz" -B "$out/build" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    && cmake --build "$out/build" --target fuzz_ov2 -j "${JOBS:-4}"; } >"$out/build.log" 2>&1; then
    cat "$out/build.log" >&2
    echo "fuzz-ov2: the fuzz target does not build" >&2
    exit 4
fi
cp -n "$root"/fuzz/corpus/* "$out/corpus/"
cd "$out"
exec build/fuzz_ov2 -max_total_time="$seconds" -max_len=65536 -malloc_limit_mb=512 \
    -dict="$root/fuzz/ov2.dict" -print_final_stats=1 corpus
