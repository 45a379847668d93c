#pragma once
// What the group and solution readers share: reading their file whole with the error that
// stopped it.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::GroupFileText {

struct ReadResult {
    std::u16string text;              // decoded by the byte-order mark, else the ANSI code page;
                                      // every line end (LF, CR, CR LF) as CR LF
    int32_t errorNumber = 0;          // VB error number; 0 when the file was read
    std::u16string errorDescription;  // the VB description of that error
};

ReadResult ReadWholeFile(std::u16string_view path);

}  // namespace codrovan::GroupFileText
