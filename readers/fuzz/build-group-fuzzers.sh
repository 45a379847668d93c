#!/bin/sh
# Builds the libFuzzer target of the group and solution readers with clang into build/fuzz-groups
# (run from the repository root), e.g.
#   readers/fuzz/build-group-fuzzers.sh && build/fuzz-groups/GroupReadFuzz readers/tests/fixtures/groups -max_total_time=60
set -eu
out=build/fuzz-groups
mkdir -p "$out/obj"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -I."
for source in readers/*.cpp database/*.cpp common/*.cpp platform/*.cpp readers/fuzz/GroupReadFuzz.cpp; do
    echo "$source"
done | xargs -P 4 -I{} sh -c 'o='"$out"'/obj/$(echo {} | tr / _).o; clang++ '"$flags"' -c {} -o "$o"'
# shellcheck disable=SC2086
clang++ -fsanitize=fuzzer,address,undefined -o "$out/GroupReadFuzz" "$out"/obj/*.o
