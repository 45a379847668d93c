#pragma once
// Normalises every text loaded for analysis: CR LF line breaks only, tabs as four blanks and, in
// code files, the ordinary space as the only blank.
#include <string>
#include <string_view>

namespace codrovan::VBCodeManipulator {

// replaceSpaces: the file's kind holds code; replaceNoBreakSpace: it belongs to a VB.NET project
// (U+00A0 is replaced only when both are set).
void NormalizeText(std::u16string& text, bool replaceSpaces, bool replaceNoBreakSpace);
// The same for the bytes of a Windows-1252 text, as NormalizeText changes the text they stand for
// (the code page holds no blank of its own but U+00A0, nor a line or paragraph separator).
void NormalizeWindows1252(std::string& text, bool replaceSpaces, bool replaceNoBreakSpace);
// The same for bytes that stay where they are: the normalised bytes go to `out` when they differ
// from `text` (true), else nothing is made (false). `out` keeps the room it grew to, so that one
// string serves text after text.
bool NormalizeWindows1252(std::string_view text, bool replaceSpaces, bool replaceNoBreakSpace,
                          std::string& out);

}  // namespace codrovan::VBCodeManipulator
