#pragma once
// Saving a corrected copy of a text file in the encoding of the original: the byte-order mark of
// the original decides. It belongs with ExtFilesave, but the ANSI case goes through the output
// rules of SaveFileModule (Trash first, temporary file, warning boxes), so it lives beside them.
#include <string_view>

namespace codrovan::ExtFilesave {

// No mark: ANSI through SaveFileModule::SaveTextFile; UTF-16 LE, UTF-16 BE and UTF-8 marks: that
// encoding with its mark (UTF-8 falls back to ANSI when the conversion gives nothing). A UTF-32
// mark: nothing is written and the answer is false. Failures are told in a warning box.
bool SaveTextFileLike(std::u16string_view path, std::u16string_view text, std::u16string_view likeFile);

}  // namespace codrovan::ExtFilesave
