#!/bin/sh
# Runs one test command in a private environment, so that a test never sees or changes the
# user's settings, data or runtime folders, however CTest was started: the offscreen Qt platform
# and fresh folders (mode 0700) for XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and HOME, made
# under SCRATCH (in the build folder), and for XDG_RUNTIME_DIR and TMPDIR, made under a short
# private folder of the system's temporary folder; all of them are removed after the test.
# Sockets live in those two (chromium's singleton socket in TMPDIR, the programs' local link in
# the runtime folder), and a socket's path holds at most 107 bytes: inside a build folder of a
# clone in an ordinary home folder they did not fit.
#
# usage: TestEnvironment.sh SCRATCH COMMAND [ARGUMENT...]
set -u
base=$1
shift
mkdir -p "$base" && base=$(cd "$base" && pwd) || exit 1
scratch=$(mktemp -d "$base/test-XXXXXX") || exit 1
short=$(mktemp -d /tmp/cdv-XXXXXX) || { rm -rf "$scratch"; exit 1; }
trap 'rm -rf "$scratch" "$short"' EXIT
for folder in config data cache home; do
    mkdir -m 0700 "$scratch/$folder" || exit 1
done
for folder in run tmp; do
    mkdir -m 0700 "$short/$folder" || exit 1
done
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$short/run" XDG_CONFIG_HOME="$scratch/config" \
    XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" HOME="$scratch/home" TMPDIR="$short/tmp"
# No framework assemblies of the machine: tests that want a store name its folders themselves.
export CODROVAN_ASSEMBLY_FOLDERS=
# The leak check's tracer follows the dynamic TLS blocks it saw handed out; in a test program that
# loads Qt's plugins and libzip it read a block that no longer existed and died ("Tracer caught
# signal 11") instead of checking: it keeps to the static TLS and the stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# Leaks inside system libraries, each named in the file; a test that names suppressions of its
# own keeps them. The path is quoted: the sanitizers split their options at blanks.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions='$here/lsan-system.supp':print_suppressions=0}"
"$@"
status=$?
exit $status
