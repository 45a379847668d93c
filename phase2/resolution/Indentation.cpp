/*
 * Turns block opens and closes, reported in line order, into one list of records, and answers from
 * it by line number. Recording ends in AddRecord, which also links a start record to the end
 * record that closes its block. Questions about a line or a printed text find their first record
 * with SeekLine and walk forward from there. The space calculations split the text and pair its
 * lines with the records by counting up from the start line. GetRequiredSpace3 also writes working
 * columns into the records, so it changes the object, unlike the other queries.
 */
#include "phase2/resolution/Indentation.h"

#include <algorithm>
#include <cmath>

namespace codrovan {

namespace {

// A line of nothing but spaces is blank and has Indent 0, however many spaces it holds; a tab
// counts as text.
struct TextLine {
    int32_t Indent = 0;
    bool Blank = true;
};

// The lines of a text (CR LF separated) with their leading blanks.
std::vector<TextLine> SplitLines(std::u16string_view text) {
    // Never returned empty: an empty text gives one blank line, and a text ending in CR LF gives a
    // blank last line.
    std::vector<TextLine> lines;
    size_t pos = 0;
    for (;;) {
        const size_t brk = text.find(u"\r\n", pos);
        const std::u16string_view line =
            text.substr(pos, brk == std::u16string_view::npos ? text.npos : brk - pos);
        TextLine entry;
        const size_t first = line.find_first_not_of(u' ');
        entry.Blank = first == std::u16string_view::npos;
        entry.Indent = entry.Blank ? 0 : static_cast<int32_t>(first);
        lines.push_back(entry);
        if (brk == std::u16string_view::npos) break;
        pos = brk + 2;
    }
    return lines;
}

}  // namespace

// Index 0 is taken by the zero record, so 0 can stand for "no record" in EndIndex and openBlock_,
// and reading it gives level 0 and column 0.
Indentation::Indentation() : records_(1), openBlock_(1, 0) {}

void Indentation::AddRecord(int32_t line, int32_t level, RecordKind kind) {
    currentLevel_ = level;
    BlockRecord record;
    record.Line = line;
    record.Level = static_cast<int16_t>(level);
    record.Kind = kind;
    records_.push_back(record);
    const auto index = static_cast<int32_t>(records_.size()) - 1;
    if (kind == RecordKind::Start) {
        if (level > maxLevel_) {
            // openBlock_ has a place for each level from 0 to maxLevel_. Neither shrinks when
            // Undent removes a record, so maxLevel_ may exceed every level in the list.
            maxLevel_ = level;
            openBlock_.resize(static_cast<size_t>(level) + 1, 0);
        }
        openBlock_[static_cast<size_t>(level)] = index;
    } else if (static_cast<size_t>(level) + 1 < openBlock_.size()) {
        // An end record carries the level left after closing, so the block it closes is one
        // deeper: an end at level 1 completes the last start at level 2.
        records_[static_cast<size_t>(openBlock_[static_cast<size_t>(level) + 1])].EndIndex = index;
    }
}

void Indentation::Indent(int32_t lineNr) {
    AddRecord(lineNr, currentLevel_ + 1, RecordKind::Start);
}

void Indentation::Undent(int32_t lineNr) {
    // An end without an open block is ignored, which keeps the level from going below 0.
    if (currentLevel_ < 1) return;
    // The last record is the start of the current block, on this same line. Because such pairs
    // vanish, the records of one line are its ends first, then its starts.
    if (Count() == openBlock_[static_cast<size_t>(currentLevel_)] && records_.back().Line == lineNr) {
        // Opened and closed on one line: nothing to bracket.
        records_.pop_back();
        currentLevel_ = Count() > 0 ? records_.back().Level : 0;
        return;
    }
    AddRecord(lineNr, currentLevel_ - 1, RecordKind::End);
}

void Indentation::Complete(bool complete) {
    complete_ = complete;
    // Undent lowers the level by one each time, so the loop ends with one end record for each
    // block still open, innermost first.
    if (!complete) return;
    while (currentLevel_ > 0) Undent(kEndOfFile);
}

// With no record on or after the line the result is Count() + 1, which the callers' loops test
// before they read a record.
int32_t Indentation::SeekLine(int32_t lineNr, int32_t& levelBefore) const {
    // Records are in line order: the first on or after the line by binary search, so that asking
    // line by line through a file does not walk the list from its start each time.
    const auto it = std::lower_bound(records_.begin() + 1, records_.end(), lineNr,
                                     [](const BlockRecord& r, int32_t line) { return r.Line < line; });
    const auto index = static_cast<int32_t>(it - records_.begin());
    levelBefore = index > 1 ? records_[static_cast<size_t>(index) - 1].Level : 0;
    return index;
}

void Indentation::GetLineProperties(int32_t lineNr, int16_t& levelBefore, int16_t& levelAfter,
                                    int16_t& changeLevelMin, int16_t& changeLevelMax) const {
    int32_t before = 0;
    int32_t k = SeekLine(lineNr, before);
    levelBefore = levelAfter = static_cast<int16_t>(before);
    changeLevelMin = changeLevelMax = 0;
    for (; k <= Count() && records_[static_cast<size_t>(k)].Line == lineNr; ++k) {
        const BlockRecord& r = records_[static_cast<size_t>(k)];
        levelAfter = r.Level;
        // The level of the block that opens or closes, not the level after it: closing level 2
        // leaves level 1 but counts as 2. Real blocks start at 1, so 0 is free to mean no change.
        const auto changed = static_cast<int16_t>(r.Level + (r.Kind == RecordKind::End ? 1 : 0));
        if (changeLevelMin == 0 || changed < changeLevelMin) changeLevelMin = changed;
        if (changed > changeLevelMax) changeLevelMax = changed;
    }
}

// Example: in level 2, a line that closes two blocks and opens one gives before 2, after 1,
// endLevelMin 1 and startLevelMin 1.
void Indentation::GetLineProperties2(int32_t lineNr, int16_t& levelBefore, int16_t& levelAfter,
                                     int16_t& endLevelMin, int16_t& startLevelMin) const {
    int32_t before = 0;
    int32_t k = SeekLine(lineNr, before);
    levelBefore = levelAfter = static_cast<int16_t>(before);
    endLevelMin = startLevelMin = 0;
    for (; k <= Count() && records_[static_cast<size_t>(k)].Line == lineNr; ++k) {
        const BlockRecord& r = records_[static_cast<size_t>(k)];
        levelAfter = r.Level;
        if (r.Kind == RecordKind::End) {
            const auto ending = static_cast<int16_t>(r.Level + 1);
            if (endLevelMin == 0 || endLevelMin > ending) endLevelMin = ending;
        } else if (startLevelMin == 0) {
            // The first start is the outermost one, since no end can stand between the starts of
            // one line.
            startLevelMin = r.Level;
        }
    }
}

float Indentation::GetRequiredSpace(std::u16string_view text, int32_t startLineNr, float spaceWidth,
                                    float bracketWidth, int16_t unindentLevel) const {
    int32_t level = 0;
    int32_t k = SeekLine(startLineNr, level);
    const std::vector<TextLine> lines = SplitLines(text);
    float result = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Blank) continue;
        const int32_t lineNr = startLineNr + static_cast<int32_t>(i);
        // Indentation that the printout strips from the text gives no room for brackets: 6 spaces
        // with unindentLevel 4 leave 2.
        const int32_t indent = std::max(0, lines[i].Indent - unindentLevel);
        // Begins with the level before the line, so a line that closes a block still needs room
        // for that block's bracket.
        int32_t deepest = level;
        for (; k <= Count() && records_[static_cast<size_t>(k)].Line <= lineNr; ++k) {
            const BlockRecord& r = records_[static_cast<size_t>(k)];
            if (r.Kind == RecordKind::Start && r.Line == lineNr)
                deepest = std::max<int32_t>(deepest, r.Level);
            level = r.Level;
        }
        // Example: two brackets of width 3 beside an indent of 2 spaces of width 2 need 6 - 4 = 2
        // more. Starting from 0, the result is never negative.
        result = std::max(
            result, static_cast<float>(deepest) * bracketWidth - spaceWidth * static_cast<float>(indent));
    }
    return result;
}

float Indentation::GetRequiredSpace2(std::u16string_view text, int32_t startLineNr, float spaceWidth,
                                     float bracketWidth, int16_t unindentLevel,
                                     std::vector<double>& levelX) const {
    int32_t level = 0;
    int32_t k = SeekLine(startLineNr, level);
    const std::vector<TextLine> lines = SplitLines(text);
    // The smallest indent of the lines that open a block at each level. The text length is a start
    // value no indent can exceed.
    std::vector<double> least(static_cast<size_t>(maxLevel_) + 1, static_cast<double>(text.size()));
    int32_t highest = 0, lowest = maxLevel_;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Blank) continue;
        const int32_t lineNr = startLineNr + static_cast<int32_t>(i);
        const int32_t indent = std::max(0, lines[i].Indent - unindentLevel);
        for (; k <= Count() && records_[static_cast<size_t>(k)].Line <= lineNr; ++k) {
            const BlockRecord& r = records_[static_cast<size_t>(k)];
            if (r.Kind != RecordKind::Start || r.Line != lineNr) continue;
            double& l = least[static_cast<size_t>(r.Level)];
            l = std::min(l, static_cast<double>(indent));
            highest = std::max<int32_t>(highest, r.Level);
            lowest = std::min<int32_t>(lowest, r.Level);
        }
    }
    // Block levels start at 1, so 0 means that no block opens on a line of the text that has code.
    if (highest == 0) {
        levelX.assign(1, 0);
        return 0;
    }
    // From the inside out, because moving one level left can make the next outer one collide in
    // turn. Levels with no start here still hold the text length and are placed left of their
    // inner neighbour too.
    for (int32_t lv = highest - 1; lv >= lowest; --lv) {
        double& l = least[static_cast<size_t>(lv)];
        const double inner = least[static_cast<size_t>(lv) + 1];
        // Example: levels 1 and 2 both at indent 4 with bracketWidth 1 put level 1 at 3.
        if (l >= inner) l = std::nearbyint(inner - bracketWidth);
    }
    levelX.assign(static_cast<size_t>(highest) + 1, 0);
    for (int32_t lv = lowest; lv <= highest; ++lv)
        levelX[static_cast<size_t>(lv)] = spaceWidth * least[static_cast<size_t>(lv)] - bracketWidth;
    // The lowest level stands furthest left and decides the room: at 0 it takes one bracket width,
    // at 1 or more none.
    const double result = bracketWidth * (1 - least[static_cast<size_t>(lowest)]);
    return result > 0 ? static_cast<float>(result) : 0;
}

float Indentation::GetRequiredSpace3(std::u16string_view text, int32_t startLineNr, int16_t unindentLevel,
                                     LevelColumns& levelX) {
    const std::vector<TextLine> lines = SplitLines(text);
    const int32_t lastLineNr = startLineNr + static_cast<int32_t>(lines.size()) - 1;
    auto indentOf = [&](int32_t lineNr) { return lines[static_cast<size_t>(lineNr - startLineNr)].Indent; };
    // Guards indentOf, which indexes the lines directly; a block may end after the text, even at
    // kEndOfFile.
    auto inRange = [&](int32_t lineNr) { return lineNr >= startLineNr && lineNr <= lastLineNr; };

    // 2. The column of each start record in the range: its less indented boundary line.
    int32_t dummy = 0;
    const int32_t from = SeekLine(startLineNr, dummy);
    int32_t firstStart = 0, lastRecord = 0;
    for (int32_t k = from; k <= Count() && records_[static_cast<size_t>(k)].Line <= lastLineNr; ++k) {
        BlockRecord& r = records_[static_cast<size_t>(k)];
        lastRecord = k;
        if (r.Kind != RecordKind::Start) continue;
        if (firstStart == 0) firstStart = k;
        int32_t column = indentOf(r.Line);
        if (r.EndIndex != 0) {
            const int32_t endLine = records_[static_cast<size_t>(r.EndIndex)].Line;
            if (inRange(endLine)) column = std::min(column, indentOf(endLine));
        }
        // Set anew for every start in the range, so columns left by an earlier call are not used.
        r.Column = std::max(0, column - unindentLevel);
    }

    levelX = LevelColumns();
    levelX.FirstLine = startLineNr;
    levelX.LastLine = lastLineNr;
    if (firstStart == 0) {
        levelX.Columns.assign(lines.size(), std::vector<double>(1, 0));
        return 0;
    }

    // 3. Nested brackets stand at least one unit apart: outer ones give way to the left.
    std::vector<int32_t> open(static_cast<size_t>(maxLevel_) + 1, 0);
    // The column of the bracket that encloses the next start, or 0 when that block opened before
    // the range.
    int32_t previous = 0;
    for (int32_t k = firstStart; k <= lastRecord; ++k) {
        BlockRecord& r = records_[static_cast<size_t>(k)];
        if (r.Kind == RecordKind::End) {
            // After an end the enclosing block is the current one again, so the next start is
            // compared with its column and not with that of the closed neighbour.
            previous = records_[static_cast<size_t>(open[static_cast<size_t>(r.Level)])].Column;
            continue;
        }
        open[static_cast<size_t>(r.Level)] = k;
        // Level 1 has no outer bracket to move. Example: three nested starts all at column 0 end
        // up at -2, -1 and 0.
        if (r.Level >= 2 && r.Column <= previous) {
            for (int32_t lv = r.Level - 1; lv >= 1; --lv) {
                const int32_t outer = open[static_cast<size_t>(lv)],
                              inner = open[static_cast<size_t>(lv) + 1];
                // A block opened before the range has no column here; the zero record stays zero.
                if (outer == 0) break;
                BlockRecord& o = records_[static_cast<size_t>(outer)];
                const int32_t innerColumn = records_[static_cast<size_t>(inner)].Column;
                // The outer bracket is already left of the inner one, and those further out were
                // spaced when their inner blocks were reached.
                if (o.Column < innerColumn) break;
                o.Column = innerColumn - 1;
            }
        }
        previous = r.Column;
    }

    // 4. Room left of the text so that no bracket falls left of column 0.
    int32_t least = 0;
    bool any = false;
    for (int32_t k = firstStart; k <= lastRecord; ++k) {
        const BlockRecord& r = records_[static_cast<size_t>(k)];
        if (r.Kind != RecordKind::Start) continue;
        least = any ? std::min(least, r.Column) : r.Column;
        any = true;
    }
    // With columns -2, -1 and 0 the room is 1 + 2 = 3, and step 5 draws them at 0, 1 and 2. If the
    // least is 4, no room is needed and that bracket stands at 3, one unit left of its code.
    const int32_t space = least > 0 ? 0 : 1 - least;

    // 5. The bracket column of every level, line by line.
    if (maxLevel_ > 0) {
        levelX.FirstLevel = 1;
        levelX.LastLevel = maxLevel_;
        levelX.Columns.assign(lines.size(), std::vector<double>(static_cast<size_t>(maxLevel_), 0));
        // Carried from line to line: a level keeps its column until another block opens at that
        // level, even after its block closed, and has 0 before its first start. Which levels are
        // open on a line is not told here.
        std::vector<double> columns(static_cast<size_t>(maxLevel_) + 1, 0);
        int32_t next = firstStart;
        for (int32_t lineNr = startLineNr; lineNr <= lastLineNr; ++lineNr) {
            for (; next <= lastRecord && records_[static_cast<size_t>(next)].Line <= lineNr; ++next) {
                const BlockRecord& r = records_[static_cast<size_t>(next)];
                if (r.Kind == RecordKind::Start) columns[static_cast<size_t>(r.Level)] = space - 1 + r.Column;
            }
            auto& row = levelX.Columns[static_cast<size_t>(lineNr - startLineNr)];
            for (int32_t lv = 1; lv <= maxLevel_; ++lv)
                row[static_cast<size_t>(lv) - 1] = columns[static_cast<size_t>(lv)];
        }
    } else {
        levelX.Columns.assign(lines.size(), std::vector<double>(1, 0));
    }
    return static_cast<float>(space);
}

}  // namespace codrovan
