#include "passes/findings/FileCompare.h"

#include <algorithm>

namespace codrovan {

namespace {
uint64_t PairKey(int32_t i, int32_t j) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32) | static_cast<uint32_t>(j);
}
}  // namespace

void FileCompare::Init(int32_t numLines) {
    entries_.reserve(static_cast<size_t>(std::max(numLines, 1)));
}

void FileCompare::AddLine(std::u16string lineContents, int32_t lineNr) {
    entries_.push_back({std::move(lineContents), lineNr, 0});
}

void FileCompare::AddDone() {
    const int32_t count = Count();
    if (count == 0) return;
    sorted_.resize(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) sorted_[static_cast<size_t>(k)] = k + 1;
    // Ordinal order of the UTF-16 units, equal texts by ascending index: the order is complete, so
    // any sort gives the same list.
    std::sort(sorted_.begin(), sorted_.end(), [this](int32_t a, int32_t b) {
        const int c = Text(a).compare(Text(b));
        return c != 0 ? c < 0 : a < b;
    });
    groupOf_.assign(static_cast<size_t>(count) + 1, 0);
    groupLists_.clear();
    int32_t head = 0;
    for (const int32_t e : sorted_) {
        if (head == 0 || Text(e) != Text(head)) {
            head = e;
            groupLists_.emplace_back();
        }
        entries_[static_cast<size_t>(e) - 1].head = head;
        groupLists_.back().push_back(e);
        groupOf_[static_cast<size_t>(e)] = static_cast<int32_t>(groupLists_.size()) - 1;
    }
}

const std::vector<int32_t>& FileCompare::GroupMembers(int32_t index) const {
    return groupLists_[static_cast<size_t>(groupOf_[static_cast<size_t>(index)])];
}

int32_t FileCompare::LastMatchCount(int32_t index) const {
    return index >= 1 && index < static_cast<int32_t>(lastMatchCounts_.size())
               ? lastMatchCounts_[static_cast<size_t>(index)]
               : 0;
}

int32_t FileCompare::FindInOther(const std::u16string& text, int32_t& position) const {
    // The cursor only moves forward and always stands on a group head: a whole group is skipped
    // at once.
    while (position <= Count()) {
        const int32_t o = sorted_[static_cast<size_t>(position) - 1];
        const int c = text.compare(Text(o));
        if (c == 0) return o;
        if (c < 0) return 0;
        position += static_cast<int32_t>(GroupMembers(o).size());
    }
    return 0;
}

bool FileCompare::Consumed(int32_t i, int32_t j) const {
    return consumed_.contains(PairKey(i, j));
}

int32_t FileCompare::MatchLength(int32_t i, int32_t j, const FileCompare& other) {
    // Entry i + d matches entry j + d of the other object when both lie in the equal groups; a
    // pair used by a run is consumed, so the lines after a run's first line start no run along it.
    int32_t len = 0;
    for (int32_t d = 1;; ++d) {
        if (i + d > Count() || j + d > other.Count()) break;
        const int32_t want = matchHead_[static_cast<size_t>(i + d)];
        if (want == 0 || other.entries_[static_cast<size_t>(j + d) - 1].head != want) break;
        if (!consumed_.insert(PairKey(i + d, j + d)).second) break;
        ++len;
    }
    return len;
}

void FileCompare::Compare(const FileCompare& other, int32_t minMatch) {
    const bool self = &other == this;
    const int32_t count = Count();
    // Each entry shares the member list of the equal group of the other object instead of keeping
    // a copy of its own: a line such as "End If" occurs thousands of times.
    matchHead_.assign(static_cast<size_t>(count) + 1, 0);
    consumed_.clear();
    int32_t position = 1;
    for (int32_t a = 1; a <= count;) {
        const int32_t h = sorted_[static_cast<size_t>(a) - 1];
        const int32_t n = static_cast<int32_t>(GroupMembers(h).size());
        const int32_t found = other.FindInOther(Text(h), position);
        if (found != 0)
            for (const int32_t member : GroupMembers(h)) matchHead_[static_cast<size_t>(member)] = found;
        a += n;
    }
    lastMatchCounts_.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t found = matchHead_[static_cast<size_t>(i)];
        if (found != 0)
            lastMatchCounts_[static_cast<size_t>(i)] = static_cast<int32_t>(other.GroupMembers(found).size());
    }
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t found = matchHead_[static_cast<size_t>(i)];
        if (found == 0) continue;
        bool skip = false;
        if (OnFirstMatchLine) OnFirstMatchLine(Text(i), skip);
        if (skip) continue;
        for (const int32_t j : other.GroupMembers(found)) {
            if (self && j <= i) continue;
            if (Consumed(i, j)) continue;
            const int32_t len = MatchLength(i, j, other);
            const int32_t lines = len + 1;
            if (lines < minMatch || (self && i + len >= j)) continue;
            if (Match)
                Match(GetLineNr(i), GetLineNr(i + len), other.GetLineNr(j), other.GetLineNr(j + len), lines);
        }
    }
    matchHead_.clear();
    consumed_.clear();
}

}  // namespace codrovan
