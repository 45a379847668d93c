#!/bin/sh
# Builds the libFuzzer targets with clang into build/fuzz (run from the repository root), e.g.
#   readers/fuzz/build-fuzzers.sh && build/fuzz/readers/XMLReaderFuzz -max_total_time=60
set -eu
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCODROVAN_FUZZ=ON -DCODROVAN_TESTS=OFF >/dev/null
cmake --build build/fuzz --target XMLReaderFuzz ProjFileReaderFuzz
