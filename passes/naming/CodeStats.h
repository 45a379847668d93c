#pragma once
// Per-line measurements of source code for the line-length and indentation sections of the
// design reports. The report code passes every analysed file in turn with one statistics series,
// so that the series gathers the values of the whole project. Only the space counts as blank;
// tabs are not expanded here. Lengths are UTF-16 code units.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "tables/metricdata/CStats.h"

namespace codrovan::CodeStats {

// Adds the length of every line with its trailing blanks removed (with trimBothEnds, with the
// blanks of both ends removed); empty lines add 0. A null series is replaced by a new one.
std::unique_ptr<CStats> LineLengths(std::span<const std::u16string> lines, std::unique_ptr<CStats> stats,
                                    bool trimBothEnds);
// The same over views, so that a report splits a file's text once for all its series.
std::unique_ptr<CStats> LineLengths(std::span<const std::u16string_view> lines, std::unique_ptr<CStats> stats,
                                    bool trimBothEnds);

// Splits the text at CR LF and adds the number of leading blanks of every line that holds more
// than blanks. A null series is replaced by a new one.
std::unique_ptr<CStats> Indentations(std::u16string_view text, std::unique_ptr<CStats> stats);
// The same over lines already split.
std::unique_ptr<CStats> Indentations(std::span<const std::u16string_view> lines,
                                     std::unique_ptr<CStats> stats);

}  // namespace codrovan::CodeStats
