#pragma once
// Normalises every text loaded for analysis: CR LF line breaks only, tabs as four blanks and, in
// code files, the ordinary space as the only blank.
#include <string>

namespace codrovan::VBCodeManipulator {

// replaceSpaces: the file's kind holds code; replaceNoBreakSpace: it belongs to a VB.NET project
// (U+00A0 is replaced only when both are set).
void NormalizeText(std::u16string& text, bool replaceSpaces, bool replaceNoBreakSpace);

}  // namespace codrovan::VBCodeManipulator
