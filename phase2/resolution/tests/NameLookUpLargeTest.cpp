// Name lookup tables beyond the memory limit of 2,097,152 raw entries: with two and with three
// runs on disk the table answers every question as a plain in-memory table of the same names
// does, and no run file remains after Sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/tests/NameLookUpTestAccess.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

constexpr int32_t kNames = 50000;
constexpr int32_t kLocations = 40;
const int16_t kScopes[] = {1, 2, 3, 4, 6, 8};
// Single bits, so that a lookup mask can select any combination of them.
const int16_t kTypes[] = {1, 2, 4, 16, 64, 256, 1024};

// Distinct without regard to case; some are prefixes of others, some are not ASCII.
std::u16string NameOf(int32_t id) {
    // The prefix comes from id % 7 and the digits from id / 7 in base 36, lowest digit first, so
    // different ids give different names. Id 254 has prefix 2 and number 36, which makes "Ab_01".
    static const char16_t* const kPrefixes[] = {u"", u"a", u"Ab", u"proc", u"Ärger", u"x_", u"ПРОЦ"};
    std::u16string name = kPrefixes[id % 7];
    name += u'_';
    // The test for the end sits inside the loop because the number 0 needs a digit too: id 0 gives
    // "_0".
    for (int32_t n = id / 7;; n /= 36) {
        name += static_cast<char16_t>(n % 36 < 10 ? u'0' + n % 36 : u'a' + n % 36 - 10);
        if (n < 36) break;
    }
    return name;
}

// The table as the in-memory description gives it: copy requests applied one after the other
// over every entry, then the entries of each name in the order they were added.
class ReferenceTable {
  public:
    void AddName(int32_t id, const LookUpDataRefRecord& target) { entries_.push_back({id, ++seq_, target}); }
    void CopyNames(const LookUpCopyRecord& request) { requests_.push_back(request); }
    void Sort() {
        for (const auto& r : requests_) {
            // The count is fixed before the loop, so a request doesn't pick up the copies it is
            // adding itself, while the next request does see them.
            const size_t count = entries_.size();
            for (size_t i = 0; i < count; ++i) {
                // Taken by value, because push_back below may move the entries and would leave a
                // reference dangling.
                const Entry e = entries_[i];
                if (e.target.LocationNr == r.SourceLoc && e.target.Scope == r.SourceScope) {
                    // The copy keeps the sequence number of its source. After the stable sort it
                    // therefore stands right behind the source and any earlier copies, not at the
                    // end of the list.
                    Entry copy = e;
                    copy.target.LocationNr = r.DestLoc;
                    copy.target.Scope = static_cast<int16_t>(r.DestScope);
                    entries_.push_back(copy);
                }
            }
        }
        byName_.assign(kNames, {});
        for (const auto& e : entries_) byName_[static_cast<size_t>(e.id)].push_back(e);
        for (auto& list : byName_)
            std::stable_sort(list.begin(), list.end(),
                             [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    }
    size_t EntryCount() const { return entries_.size(); }
    std::vector<std::pair<int32_t, int32_t>> LookUpAll(int32_t id, int32_t type, int32_t location,
                                                       int32_t mask, bool first) const {
        std::vector<std::pair<int32_t, int32_t>> results;
        for (const auto& e : byName_[static_cast<size_t>(id)]) {
            if (e.target.Scope != type || (e.target.DataRefType & mask) == 0) continue;
            // Only a first-match lookup of type 0 or 1 ignores the location; listing all matches
            // compares it for every type.
            if (!(first && type <= 1) && e.target.LocationNr != location) continue;
            results.emplace_back(e.target.RefNr, e.target.DataRefType);
            if (first) break;
        }
        return results;
    }

  private:
    struct Entry {
        int32_t id;
        int32_t seq;
        LookUpDataRefRecord target;
    };
    std::vector<Entry> entries_;
    std::vector<std::vector<Entry>> byName_;
    std::vector<LookUpCopyRecord> requests_;
    int32_t seq_ = 0;
};

// Feeds the same random names and copy requests to both tables, sorts them and compares their
// answers for every name. The reference works with ids and never compares text.
void CompareWithReference(int32_t entryCount, size_t expectedRunFiles) {
    // Seeded with the entry count, so a failing run repeats with the same data.
    std::mt19937 random(entryCount);
    NameLookUp table;
    ReferenceTable reference;
    // Has to exist before Sort, since the run files are gone once Sort returns.
    RunFileWatch watch(table);
    table.Init(1024);
    for (int32_t i = 0; i < entryCount; ++i) {
        const int32_t id = static_cast<int32_t>(random() % kNames);
        std::u16string name = NameOf(id);
        // About half the names are added in upper case, so the table must fold case to bring
        // together what the reference joins by id.
        if (random() % 2 == 0) {
            for (auto& c : name) c = CaseFold::Upper(c);
        }
        // Values in a braced list are evaluated from left to right, so the random numbers are
        // drawn in a fixed order. As plain function arguments they would not be.
        const LookUpDataRefRecord target{
            static_cast<int32_t>(random() % kLocations), kScopes[random() % std::size(kScopes)],
            kTypes[random() % std::size(kTypes)], static_cast<int32_t>(random() % 100000)};
        table.AddName(name, target.LocationNr, target.Scope, target.DataRefType, target.RefNr);
        reference.AddName(id, target);
    }
    // The order matters: the second request copies what the first one produced, and the fourth
    // brings those entries back to where the first one started, as duplicates. The last one
    // changes only the scope.
    const LookUpCopyRecord requests[] = {
        {3, 6, 10, 8}, {10, 8, 11, 8}, {5, 4, 5, 3}, {11, 8, 3, 6}, {7, 3, 7, 4}};
    for (const auto& r : requests) {
        table.CopyNames(r.SourceLoc, r.SourceScope, r.DestLoc, r.DestScope);
        reference.CopyNames(r);
    }
    table.Sort();
    reference.Sort();

    ASSERT_EQ(watch.seen.size(), expectedRunFiles);
    for (const auto& path : watch.seen) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(static_cast<size_t>(table.DataRefCount()), reference.EntryCount());
    const auto names = NameLookUpTestAccess::Names(table);
    // Searches for a neighbour that is not strictly greater, so a name stored twice fails as well
    // as a wrong order.
    EXPECT_TRUE(std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()) == names.end());

    int32_t mismatches = 0;
    // Stops after about ten mismatches, because a broken merge would otherwise flood the output.
    for (int32_t id = 0; id < kNames && mismatches < 10; ++id) {
        const std::u16string name = NameOf(id);
        // The leading dot must be ignored by Locate. Every name can be expected to exist, since
        // over two million draws from 50000 names give each about 42 entries.
        ASSERT_TRUE(table.Locate(u"." + name)) << ToUtf8(name);
        // The range includes values such as 0, 5 and 9 that no entry has as its scope, so lookups
        // that must stay empty are compared too.
        for (int32_t type = 0; type <= 9; ++type) {
            const int32_t location = static_cast<int32_t>(random() % kLocations);
            // A third of the masks accept every type; the others combine one random type bit with
            // 4.
            const int32_t mask = (random() % 3 == 0) ? -1 : kTypes[random() % std::size(kTypes)] | 4;
            int32_t ref = 0, resultType = 0;
            std::vector<std::pair<int32_t, int32_t>> first;
            if (table.LookUp(type, location, ref, resultType, mask)) first.emplace_back(ref, resultType);
            std::vector<std::pair<int32_t, int32_t>> all;
            for (const auto& r : table.LookUpAll(type, location, mask))
                all.emplace_back(r.RefNr, r.DataRefType);
            // For type 2 the single lookup finds nothing, although LookUpAll does list such
            // entries.
            const auto expectedFirst = type == 2 ? std::vector<std::pair<int32_t, int32_t>>{}
                                                 : reference.LookUpAll(id, type, location, mask, true);
            const auto expectedAll = reference.LookUpAll(id, type, location, mask, false);
            // Comparing the vectors checks the order of the results too, which has to survive the
            // merging of the runs.
            if (first != expectedFirst || all != expectedAll ||
                table.LookUpAllCount(type, location, mask) != static_cast<int32_t>(expectedAll.size())) {
                auto text = [](const std::vector<std::pair<int32_t, int32_t>>& list) {
                    std::string out;
                    for (const auto& [r, t] : list) out += " " + std::to_string(r) + "/" + std::to_string(t);
                    return out;
                };
                ADD_FAILURE() << ToUtf8(name) << " type " << type << " at " << location << " mask " << mask
                              << ": first" << text(first) << ", expected" << text(expectedFirst) << "; all"
                              << text(all) << ", expected" << text(expectedAll);
                ++mismatches;
            }
        }
    }
    // All real names contain an underscore followed by at least one digit or letter. "ab_" is only
    // the beginning of real names, so a prefix must not count as a match.
    for (const char16_t* absent : {u"ärger", u"proc-", u"x_", u"ab_"}) EXPECT_FALSE(table.Locate(absent));
}

// The 5000 entries above the limit force a second, much shorter run. Three files are expected in
// all, more than the two runs themselves.
TEST(NameLookUpLarge, TwoRunsAnswerAsTheTableInMemory) {
    CompareWithReference(NameLookUp::kMaxRawInMemory + 5000, 3);
}

// Two full runs and a short third one, which brings the expected number of files to five.
TEST(NameLookUpLarge, ThreeRunsAnswerAsTheTableInMemory) {
    CompareWithReference(2 * NameLookUp::kMaxRawInMemory + 5000, 5);
}

}  // namespace
}  // namespace codrovan
