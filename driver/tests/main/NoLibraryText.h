#pragma once
// The choice of the test programs whose analyses show no library text, where a program's root
// installs the code views' builder (InstallLibraryHypertext): library modules keep no pseudo-source.
// The test program makes it before its first test (NoLibraryText.cpp, linked into the programs that
// choose it); a test that installs a builder of its own puts this choice back after it.

namespace codrovan::testing {

void KeepNoLibraryText();

}  // namespace codrovan::testing
