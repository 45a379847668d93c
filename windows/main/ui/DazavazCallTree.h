#pragma once
// The program's call-tree window as the current view opens it: loaded once and kept until the
// analysis closes, placed at the main window's left edge; the current view decides what it builds
// and selects.
#include <cstdint>

namespace codrovan {

class Dazavaz;

bool CallTreeWindowLoaded();
void LoadCallTreeWindow(Dazavaz& main);
// kind 0 a file tree (0: the empty selection), 1 a procedure tree.
void BuildCallTree(int32_t kind, int32_t nr);
void SelectCallTreeProcedure(int32_t procNr);
void SelectCallTreeFile(int32_t fileNr);
void ShowCallTreeWindow();

}  // namespace codrovan
