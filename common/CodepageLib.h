#pragma once
// Which code pages the program can read.
namespace codrovan::CodepageLib {

// True when text of the code page can be converted. 0 (the system's page) and negative numbers
// are no code pages.
bool IsValidCodepage(int codePage);

}  // namespace codrovan::CodepageLib
