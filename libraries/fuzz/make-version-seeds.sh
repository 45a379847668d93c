#!/usr/bin/env bash
# Seeds of VersionResourceFuzz: the DLLs of the Toolbox fixture, which carry version resources,
# and the PE fixtures of the library tests.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p seeds/VersionResourceFuzz
cp ../../testsupport/fixtures/Toolbox/Tools.dll ../../testsupport/fixtures/Toolbox/Tally.dll seeds/VersionResourceFuzz/
cp seeds/PEFuzz/* seeds/VersionResourceFuzz/
