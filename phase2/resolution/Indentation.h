#pragma once
// The block nesting of one analysed source file: phase 2 reports, in line order, every line on
// which a block opens or closes (#If blocks and the statement blocks), and the record list answers
// which nesting levels hold before and after a line and where the vertical block brackets of
// printed code stand and how much room they need left of the code.
#include <cstdint>
#include <string_view>
#include <vector>

namespace codrovan {

class Indentation {
  public:
    // The line of the end records that Complete writes for blocks never closed: beyond any line.
    static constexpr int32_t kEndOfFile = 2147483647;
    // One byte: a file holds a record for each block start and end (a large file millions), and
    // with the level it fits in the four bytes after the end index.
    enum class RecordKind : uint8_t { Start = 0, End = 1 };
    struct BlockRecord {
        int32_t Line = 0;
        int32_t EndIndex = 0;  // a start record's end record; 0 while open
        int16_t Level = 0;     // the level in force after the event
        RecordKind Kind = RecordKind::Start;
        int32_t Column = 0;  // working value of GetRequiredSpace3
    };
    static_assert(sizeof(BlockRecord) == 16);

    Indentation();

    // Recording, in line order.
    void Indent(int32_t lineNr);
    // Closes the innermost open block; a block opened on the same line leaves no record.
    void Undent(int32_t lineNr);
    // True closes every block still open at kEndOfFile.
    void Complete(bool complete);
    bool IsComplete() const { return complete_; }

    // Records 1 to Count(); record 0 is the permanent zero record.
    int32_t Count() const { return static_cast<int32_t>(records_.size()) - 1; }
    const BlockRecord& Record(int32_t index) const { return records_[static_cast<size_t>(index)]; }
    int32_t CurrentLevel() const { return currentLevel_; }
    int32_t MaxLevel() const { return maxLevel_; }

    void GetLineProperties(int32_t lineNr, int16_t& levelBefore, int16_t& levelAfter, int16_t& changeLevelMin,
                           int16_t& changeLevelMax) const;
    void GetLineProperties2(int32_t lineNr, int16_t& levelBefore, int16_t& levelAfter, int16_t& endLevelMin,
                            int16_t& startLevelMin) const;
    // The margin brackets drawn inside the code's own indentation need.
    float GetRequiredSpace(std::u16string_view text, int32_t startLineNr, float spaceWidth,
                           float bracketWidth, int16_t unindentLevel) const;
    // One bracket column per level for the whole text; levelX is indexed by level.
    float GetRequiredSpace2(std::u16string_view text, int32_t startLineNr, float spaceWidth,
                            float bracketWidth, int16_t unindentLevel, std::vector<double>& levelX) const;
    // Per-line bracket columns in indentation units: levelX[line - firstLine][level - firstLevel],
    // with firstLine the start line and firstLevel 1 (0 when only the single level 0 is given).
    struct LevelColumns {
        int32_t FirstLine = 0, LastLine = 0, FirstLevel = 0, LastLevel = 0;
        std::vector<std::vector<double>> Columns;
        double At(int32_t lineNr, int32_t level) const {
            return Columns[static_cast<size_t>(lineNr - FirstLine)][static_cast<size_t>(level - FirstLevel)];
        }
    };
    float GetRequiredSpace3(std::u16string_view text, int32_t startLineNr, int16_t unindentLevel,
                            LevelColumns& levelX);

  private:
    void AddRecord(int32_t line, int32_t level, RecordKind kind);
    // The first record on or after a line, and the level in force before it.
    int32_t SeekLine(int32_t lineNr, int32_t& levelBefore) const;

    std::vector<BlockRecord> records_;
    std::vector<int32_t> openBlock_;
    int32_t currentLevel_ = 0, maxLevel_ = 0;
    bool complete_ = false;
};

}  // namespace codrovan
