#!/bin/sh
# Builds the libFuzzer targets of the readers with clang into build/fuzz (run from the repository
# root), e.g.  readers/fuzz/build-fuzzers.sh && build/fuzz/XMLReaderFuzz -max_total_time=60
set -eu
out=build/fuzz
mkdir -p "$out"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I."
sources="readers/*.cpp common/*.cpp platform/*.cpp"
for target in XMLReaderFuzz ProjFileReaderFuzz; do
    # shellcheck disable=SC2086
    clang++ $flags -o "$out/$target" "readers/fuzz/$target.cpp" $sources
done
