#pragma once
// The hand-off of analysed code to the flowchart program Flowquill, reached only through its
// command server "Flowquill|MainWindow": the language, the file and the part of it, then "Draw"
// or "Birdseye". The program is started once from the path its own settings name.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DDE.h"

namespace codrovan {

namespace FlowquillConnect {

inline constexpr std::u16string_view kTopic = u"Flowquill|MainWindow";
inline constexpr std::u16string_view kStartSwitch = u"/DDE";
inline constexpr std::u16string_view kCannotConnect =
    u"Cannot connect to Flowquill to flowchart.\r\nRun Flowquill v3.1 or later and try again.\r\n\r\n";

// Hands the code between the 1-based positions of file fileNr (0: none) to Flowquill; true when
// every command was delivered.
bool FlowchartCode(DDELink& link, int32_t fileNr, int32_t startPos, int32_t endPos, bool birdseye);
// Where the file's code starts (after a classic form or class header), cached in the file's
// record; 0 for a binary or unrecognised classic file (asked again next time).
int32_t GetCodeStartPos(int32_t fileNr);

}  // namespace FlowquillConnect

namespace FlowquillEXE {

// The program the flowchart program's own settings name ("General", "Exe" in
// $XDG_CONFIG_HOME/flowquill/), when that file exists; else empty.
std::u16string GetFlowquillPath();

}  // namespace FlowquillEXE
}  // namespace codrovan
