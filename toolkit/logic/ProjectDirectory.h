#pragma once
// The project directory: where the program's open and save dialogs start and where the folder of
// the last opened project is remembered.
#include <string>
#include <string_view>

namespace codrovan::DazavazMainModule {

// The project directory ("General" "DazavazDirectory", loaded with the options; the program's
// folder by default).
std::u16string GetDazavazDirectory();
// Stores folder (the current folder when empty) as the project directory and, with write, writes
// it to the settings at once; while the directory is fixed, only force changes it.
void SetDazavazDirectory(std::u16string_view folder, bool force, bool write = true);
// Makes the project directory current, or its nearest existing parent when it is gone; errors
// leave the current folder as it was.
void ChDirToDazavazDirectory();

}  // namespace codrovan::DazavazMainModule
