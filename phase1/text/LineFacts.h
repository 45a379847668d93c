#pragma once
// What one reading of a file's logical lines in the parsers' form (LogicalLineMode::JoinTrimmed)
// tells the next reading of the same text and version, one byte a line: the VB.NET reader's line
// loop records them, and the phase-2 walk reads the file's lines again with them, without asking
// every line whether it goes on, and without seeking again the comment the first reading found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::LineFacts {

// Nothing is known of the line: it is read in full.
constexpr uint8_t kNone = 0;

// The fact of a logical line of physicalLines physical lines whose comment begins at commentStart
// of the trimmed line (0 none, -1 not sought). Only a line of one physical line has a fact.
constexpr uint8_t Of(int32_t physicalLines, int32_t commentStart) {
    if (physicalLines != 1) return kNone;
    if (commentStart < 0 || commentStart > 253) return 1;
    return static_cast<uint8_t>(commentStart + 2);
}

// VBParseShared::ReadLogicalLine(pos, text, line, vbVersion, LogicalLineMode::JoinTrimmed) for a
// line of which a reading of the same text and version recorded fact: the same line, pos and
// answer. commentStart is where the comment of the trimmed line begins (0 none), -1 when the fact
// does not tell.
int32_t ReadLine(uint8_t fact, int32_t& pos, std::u16string_view text, std::u16string& line, int vbVersion,
                 int32_t& commentStart);

// A fact with the place of its line in the text, for a reading that found the line's end (a CR LF)
// already: the units before the CR LF and the blanks before its trimmed text, so that the next
// reading seeks neither its end nor its start again. The fact is the low byte; a line whose
// place does not fit the bits left, or is not known, has the fact alone (its place all ones).
using PlacedFact = uint32_t;
constexpr int kPlaceBefore = 8;
constexpr int kPlaceUnits = 14;
constexpr PlacedFact kNoPlace = ~PlacedFact{0} << kPlaceBefore;

constexpr PlacedFact Placed(uint8_t fact, size_t units, size_t before) {
    if (units >= (size_t{1} << (32 - kPlaceUnits)) - 1 || before >= 63 || before > units)
        return kNoPlace | fact;
    return fact | static_cast<PlacedFact>(before << kPlaceBefore | units << kPlaceUnits);
}

// The facts alone, without places.
inline std::vector<PlacedFact> Unplaced(const std::vector<uint8_t>& facts) {
    std::vector<PlacedFact> placed(facts.size());
    for (size_t i = 0; i < facts.size(); ++i) placed[i] = kNoPlace | facts[i];
    return placed;
}

// ReadLine for a placed fact, the line read in read: a line whose place the part of the text read
// holds is taken where it stands, without a call, and read views it in text; any other is read
// into line, which read views. A place is recorded only by a full reading of the same text and
// version that took the line as that one physical line, so that no XML literal of a later
// version took the next lines in. Every line of every walked file is read here.
inline int32_t ReadPlacedLine(PlacedFact placed, int32_t& pos, std::u16string_view text, std::u16string& line,
                              std::u16string_view& read, int vbVersion, int32_t& commentStart) {
    const auto fact = static_cast<uint8_t>(placed);
    const size_t units = placed >> kPlaceUnits;
    const size_t from = static_cast<size_t>(pos) - 1;
    if ((placed & kNoPlace) != kNoPlace && fact != kNone && pos > 0 && from + units + 2 <= text.size())
        [[likely]] {
        const size_t before = (placed >> kPlaceBefore) & 63u;
        // The end's blanks go as the full reading trims them.
        std::u16string_view code(text.data() + from + before, units - before);
        while (!code.empty() && code.back() == u' ') code.remove_suffix(1);
        read = code;
        pos += static_cast<int32_t>(units) + 2;
        commentStart = fact >= 2 ? fact - 2 : -1;
        return 1;
    }
    const int32_t lines = ReadLine(fact, pos, text, line, vbVersion, commentStart);
    read = line;
    return lines;
}

}  // namespace codrovan::LineFacts
