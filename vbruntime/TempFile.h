#pragma once
// Names of temporary files in the program's private temporary folder.
#include <string>
#include <string_view>

namespace codrovan::TempFile {

// The program's temporary folder, ending in "/" (a private folder of this user).
std::u16string GetTempDirectory();

// The full path of a new file in the temporary folder named prefix + base-38 digits (from
// "0123456789abcdefghijklmnopqrstuvwxyz-+") of a random number + "." + extension; while the
// name is taken the number is increased by one. The file is created, empty and exclusively, so
// nobody else can plant a file or link under that name before the caller writes it.
std::u16string GetTempFilename(std::u16string_view extension, std::u16string_view prefix);

// Deletes a file that GetTempFilename created; any other file is left alone (false).
bool RemoveTempFile(std::u16string_view path);

}  // namespace codrovan::TempFile
