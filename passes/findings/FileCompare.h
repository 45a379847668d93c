#pragma once
// The matching engine of duplicate code detection: the normalised, non-empty logical lines of one
// source file in file order, indexed by content, compared with another file (or with itself) to
// find every run of consecutive equal lines. The owner reads and normalises the lines; line numbers
// are opaque values that are only stored and handed back.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace codrovan {

class FileCompare {
  public:
    // Raised before a line that has matches is tried as the first line of runs; the owner sets
    // skip to forbid runs that start at it.
    using FirstMatchLineEvent = std::function<void(std::u16string_view lineContents, bool& skip)>;
    // One run: the line numbers of its first and last line here and there, and its line count.
    using MatchEvent = std::function<void(int32_t myStartLine, int32_t myEndLine, int32_t otherStartLine,
                                          int32_t otherEndLine, int32_t lines)>;

    FirstMatchLineEvent OnFirstMatchLine;
    MatchEvent Match;

    // Prepares room for numLines lines (0 is taken as 1).
    void Init(int32_t numLines);
    void AddLine(std::u16string lineContents, int32_t lineNr);
    // Ends the input: sorts the lines and builds the groups of equal lines.
    void AddDone();
    // Reports every run of at least minMatch equal lines between this object and other (which may
    // be this very object) through Match.
    void Compare(const FileCompare& other, int32_t minMatch);

    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    const std::u16string& Text(int32_t index) const { return entries_[static_cast<size_t>(index) - 1].text; }
    int32_t GetLineNr(int32_t index) const { return entries_[static_cast<size_t>(index) - 1].lineNr; }
    // The entry indexes of the group of an entry, in ascending order (the group's own list, which
    // every member and every matching entry of another object shares).
    const std::vector<int32_t>& GroupMembers(int32_t index) const;
    // The number of indexes in the match list of an entry during the last Compare (0 after it:
    // the lists are cleared before Compare returns); for tests, the last lists are kept here.
    int32_t LastMatchCount(int32_t index) const;

  private:
    struct LineEntry {
        std::u16string text;
        int32_t lineNr = 0;
        int32_t head = 0;  // the group head (lowest index of equal text)
    };
    // Position of the other object's Sorted list at which the text of entry h is found, or 0.
    int32_t FindInOther(const std::u16string& text, int32_t& position) const;
    int32_t MatchLength(int32_t i, int32_t j, const FileCompare& other);
    bool Consumed(int32_t i, int32_t j) const;

    std::vector<LineEntry> entries_;
    std::vector<int32_t> sorted_;                   // entry indexes in text order
    std::vector<std::vector<int32_t>> groupLists_;  // per head (index into by head), members ascending
    std::vector<int32_t> groupOf_;                  // entry -> its slot in groupLists_
    // During one Compare: per entry the head of the equal group in the other object (0 none);
    // pairs consumed by the extension of a run.
    std::vector<int32_t> matchHead_;
    std::vector<int32_t> lastMatchCounts_;
    std::unordered_set<uint64_t> consumed_;
};

}  // namespace codrovan
