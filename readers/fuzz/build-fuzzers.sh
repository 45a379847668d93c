#!/bin/sh
# Builds the libFuzzer targets of the readers with clang into build/fuzz (run from the repository
# root), e.g.  readers/fuzz/build-fuzzers.sh && build/fuzz/XMLReaderFuzz -max_total_time=60
set -eu
out=build/fuzz
mkdir -p "$out/obj"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -I."
# shellcheck disable=SC2086
ls readers/*.cpp database/*.cpp common/*.cpp platform/*.cpp readers/fuzz/*.cpp |
    xargs -P 4 -I{} sh -c 'o='"$out"'/obj/$(echo {} | tr / _).o; clang++ '"$flags"' -c {} -o "$o"'
objects=$(ls "$out"/obj/*.o | grep -v '_fuzz_')
for target in XMLReaderFuzz ProjFileReaderFuzz; do
    # shellcheck disable=SC2086
    clang++ -fsanitize=fuzzer,address,undefined -o "$out/$target" "$out/obj/readers_fuzz_$target.cpp.o" $objects
done
