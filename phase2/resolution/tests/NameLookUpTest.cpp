// The name lookup table: locating names, the matching rules of the three lookups, copy
// requests, runs on disk and what goes wrong with them, and the status report rows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/tests/NameLookUpTestAccess.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/RecordingReport.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

using Access = NameLookUpTestAccess;
using Results = std::vector<std::pair<int32_t, int32_t>>;

struct Entry {
    std::u16string name;
    int32_t location;
    int16_t scope;
    int16_t type;
    int32_t ref;
};

Results All(NameLookUp& table, int32_t type, int32_t location, int32_t mask) {
    Results results;
    for (const auto& r : table.LookUpAll(type, location, mask)) results.emplace_back(r.RefNr, r.DataRefType);
    return results;
}

std::optional<int32_t> First(const NameLookUp& table, int32_t type, int32_t location, int32_t mask) {
    int32_t ref = -1, resultType = -1;
    if (!table.LookUp(type, location, ref, resultType, mask)) {
        EXPECT_EQ(ref, -1);  // left untouched
        EXPECT_EQ(resultType, -1);
        return std::nullopt;
    }
    return ref;
}

// Fills a table; with spill set the raw entries go to runs on disk every 8 entries.
void Fill(NameLookUp& table, const std::vector<Entry>& entries, bool spill) {
    if (spill) Access::SetMaxRawInMemory(table, 8);
    table.Init(4);
    for (const auto& e : entries) table.AddName(e.name, e.location, e.scope, e.type, e.ref);
}

// The entries of a table filled with entries and sorted, kept for a table filled again from them.
std::unique_ptr<NameLookUp::KeptEntries> KeptTableOf(const std::vector<Entry>& entries) {
    NameLookUp keeping;
    Fill(keeping, entries, false);
    keeping.KeepEntries();
    keeping.Sort();
    return keeping.TakeKept();
}

void ExpectError(const std::function<void()>& action, int number, const std::string& source,
                 const std::string& description) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), number);
        EXPECT_EQ(e.Source(), source);
        EXPECT_EQ(e.Description(), description);
    }
}

TEST(NameLookUp, LocateIgnoresCaseAndOneDotOnEachSide) {
    NameLookUp table;
    table.Init(16);
    table.AddName(u"Form1", 0, 1, 256, 1);
    table.AddName(u"FORM1", 0, 1, 256, 2);
    table.AddName(u"Ärger", 0, 1, 256, 3);
    table.Sort();
    EXPECT_EQ(Access::Names(table), (std::vector<std::u16string>{u"form1", u"ärger"}));
    const struct {
        const char16_t* name;
        std::optional<int32_t> first;
        int32_t count;
    } cases[] = {
        {u"form1", 1, 2}, {u"fOrM1", 1, 2},    {u".Form1", 1, 2},   {u"Form1.", 1, 2}, {u".form1.", 1, 2},
        {u"ÄRGER", 3, 1}, {u"..form1", {}, 0}, {u"form1..", {}, 0}, {u"form", {}, 0},  {u"form12", {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.Locate(c.name), c.first.has_value()) << ToUtf8(c.name);
        EXPECT_EQ(First(table, 1, 0, -1), c.first) << ToUtf8(c.name);
        EXPECT_EQ(table.LookUpAllCount(1, 0, -1), c.count) << ToUtf8(c.name);
    }
}

// A filler passes one name many times in a row, often from one buffer that it rewrites between
// calls: a text equal to the last call's is its name, and any other text (the same name in
// another case, a shorter text in the same buffer, another name of the same length) is its own,
// with the entries of each name in the order added.
TEST(NameLookUp, RepeatedAndRewrittenTextsFindTheirOwnNames) {
    const struct {
        const char16_t* text;
        int32_t ref;
    } added[] = {
        {u"Count", 1},     {u"Count", 2},  {u"COUNT", 3},     {u"Coun", 4},  {u"Count", 5},
        {u"Mount", 6},     {u"Mount", 7},  {u"Counts", 8},    {u"Count", 9}, {u"Änderung", 10},
        {u"äNDERUNG", 11}, {u"Count", 12}, {u"Änderung", 13},
    };
    NameLookUp table;
    table.Init(4);
    std::u16string buffer;
    buffer.reserve(16);
    for (const auto& a : added) {
        buffer = a.text;
        table.AddName(buffer, 0, 1, 1, a.ref);
    }
    table.Sort();
    EXPECT_EQ(Access::Names(table),
              (std::vector<std::u16string>{u"coun", u"count", u"counts", u"mount", u"änderung"}));
    const struct {
        const char16_t* name;
        Results refs;
    } cases[] = {
        {u"count", {{1, 1}, {2, 1}, {3, 1}, {5, 1}, {9, 1}, {12, 1}}},
        {u"coun", {{4, 1}}},
        {u"counts", {{8, 1}}},
        {u"MOUNT", {{6, 1}, {7, 1}}},
        {u"ÄNDERUNG", {{10, 1}, {11, 1}, {13, 1}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(table.Locate(c.name)) << ToUtf8(c.name);
        EXPECT_EQ(All(table, 1, 0, -1), c.refs) << ToUtf8(c.name);
    }
}

// Names up to sixteen units are keyed by windows of their first and last units, longer ones four
// units at a time and the longest by another path: every length up to past those bounds is found
// in another case, and a name that differs in any one unit is not, though the name it differs
// from is current and compared first.
TEST(NameLookUp, LocateNamesOfEveryLength) {
    constexpr int32_t kLongest = 70;
    auto nameOf = [](int32_t length, bool upper) {
        std::u16string name;
        for (int32_t i = 0; i < length; ++i)
            name +=
                static_cast<char16_t>(i % 5 == 4 ? (upper ? u'Ö' : u'ö') : (upper ? u'A' : u'a') + i % 26);
        return name;
    };
    NameLookUp table;
    table.Init(kLongest);
    for (int32_t length = 1; length <= kLongest; ++length)
        table.AddName(nameOf(length, true), 0, 1, 256, length);
    table.Sort();
    for (int32_t length = 1; length <= kLongest; ++length) {
        EXPECT_TRUE(table.Locate(nameOf(length, false))) << length;
        EXPECT_EQ(First(table, 1, 0, -1), length);
        for (int32_t at = 0; at < length; ++at) {
            std::u16string other = nameOf(length, false);
            other[static_cast<size_t>(at)] = u'#';
            ASSERT_TRUE(table.Locate(nameOf(length, true))) << length;
            EXPECT_FALSE(table.Locate(other)) << length << " " << at;
            EXPECT_EQ(First(table, 1, 0, -1), std::nullopt);
        }
    }
}

// The names of a table stand in the ordinal order of their lowered units: names that share
// their first eight or nine units or more, are prefixes of one another, or differ in case, in
// memory and in runs, of ASCII names and with names beyond ASCII among them (before and after
// units that order the other way, and beside the last unit of ASCII).
TEST(NameLookUp, NamesStandInOrdinalOrder) {
    const std::vector<std::u16string> ascii = {u"GetWindowTextA",
                                               u"getwindowtextw",
                                               u"GetWindowText",
                                               u"GetWindowLongA",
                                               u"getwindow",
                                               u"GetWindo",
                                               u"GetWindowTextLengthA",
                                               u"b",
                                               u"",
                                               u"a_b",
                                               u"a1",
                                               u"A",
                                               u"ab",
                                               u"zz",
                                               u"Z_",
                                               u"m_sValue",
                                               u"m_sValue2",
                                               u"m_sValues",
                                               u"m_sValuf",
                                               u"frmMain_cmdOK_Click",
                                               u"frmMain_cmdOK_ClickEx",
                                               u"frmMain_cmdOk",
                                               u"~tilde",
                                               u"123",
                                               u"GETWINDOWTEXTA"};
    for (const bool wide : {false, true}) {
        std::vector<std::u16string> added = ascii;
        if (wide)
            added.insert(added.end(), {u"Änderung", u"ändern", u"GetWindowTÄxt", u"\u00FF", u"xäz", u"xöa",
                                       u"xÄa", u"ab\u007F", u"abä", u"ab\u007Fz", u"abäa"});
        std::vector<std::u16string> expected;
        for (const auto& name : added) {
            std::u16string lowered;
            for (const char16_t unit : name)
                lowered += unit == u'Ä' ? u'ä' : (unit >= u'A' && unit <= u'Z' ? unit + 32 : unit);
            expected.push_back(lowered);
        }
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        for (const bool spill : {false, true}) {
            std::vector<Entry> entries;
            for (size_t i = 0; i < added.size(); ++i)
                entries.push_back({added[(i * 7) % added.size()], 0, 1, 1, static_cast<int32_t>(i)});
            NameLookUp table;
            Fill(table, entries, spill);
            table.Sort();
            EXPECT_EQ(Access::Names(table), expected) << wide << spill;
        }
    }
}

// One name with entries in several scopes and locations, added out of order.
const std::vector<Entry> kEntriesOfX = {
    {u"x", 7, 6, 1, 14}, {u"x", 0, 1, 4, 10}, {u"x", 5, 6, 1, 12},  {u"X", 3, 2, 1, 15},
    {u"x", 0, 1, 1, 11}, {u"x", 5, 6, 4, 13}, {u"x", 0, 6, 16, 16}, {u"x", 5, 9, 32, 17},
};

TEST(NameLookUp, LookUpsMatchByScopeLocationAndType) {
    const struct {
        int32_t type, location, mask;
        std::optional<int32_t> first;
        Results all;
    } cases[] = {
        {1, 0, 5, 10, {{10, 4}, {11, 1}}},  // the first added answers LookUp
        {1, 0, 1, 11, {{11, 1}}},
        {1, 99, 4, 10, {}},  // LookUp in scope 1 at any location, LookUpAll only at its own
        {6, 5, -1, 12, {{12, 1}, {13, 4}}},
        {6, 5, 4, 13, {{13, 4}}},
        {6, 7, -1, 14, {{14, 1}}},
        {6, 0, -1, 16, {{16, 16}}},
        {6, 0, 1, std::nullopt, {}},
        {6, 9, -1, std::nullopt, {}},
        {2, 3, -1, std::nullopt, {{15, 1}}},  // scope 2 only through LookUpAll
        {9, 5, 32, 17, {{17, 32}}},
        {3, 0, -1, std::nullopt, {}},
        {0, 0, -1, std::nullopt, {}},
    };
    for (const bool spill : {false, true}) {
        NameLookUp table;
        std::vector<Entry> entries = kEntriesOfX;
        for (int i = 0; i < 20; ++i) entries.push_back({u"filler" + FromUtf8(std::to_string(i)), 5, 6, 1, i});
        Fill(table, entries, spill);
        table.Sort();
        ASSERT_TRUE(table.Locate(u"x"));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "spill " << spill << " type " << c.type << " at " << c.location
                                            << " mask " << c.mask);
            EXPECT_EQ(First(table, c.type, c.location, c.mask), c.first);
            EXPECT_EQ(All(table, c.type, c.location, c.mask), c.all);
            EXPECT_EQ(table.LookUpAllCount(c.type, c.location, c.mask), static_cast<int32_t>(c.all.size()));
        }
    }
}

// A name with entries at many locations of a scope (a control name in every form) is found at
// each of them; a scope without any entry of the name, or a location outside the name's first and
// last of a scope, is told apart before any search.
TEST(NameLookUp, ManyLocationsOfOneNameAndScopesWithoutIt) {
    std::vector<Entry> entries;
    for (int32_t location = 30; location >= 2; location -= 2)
        entries.push_back({u"Y", location, 6, 1, location * 10});
    entries.push_back({u"y", 0, 1, 4, 7});
    NameLookUp table;
    Fill(table, entries, false);
    table.Sort();
    ASSERT_TRUE(table.Locate(u"y"));
    for (const int32_t location : {2, 4, 16, 30}) EXPECT_EQ(First(table, 6, location, -1), location * 10);
    for (const int32_t location : {0, 1, 3, 29, 31}) EXPECT_EQ(First(table, 6, location, -1), std::nullopt);
    EXPECT_TRUE(table.HasEntries(6));
    EXPECT_TRUE(table.HasEntries(1));
    EXPECT_FALSE(table.HasEntries(4));
    EXPECT_FALSE(table.HasEntries(-1));
    EXPECT_FALSE(table.HasEntries(NameLookUp::kScopeCount));
    for (const int32_t location : {2, 3, 16, 30}) EXPECT_TRUE(table.MayHaveEntriesAt(6, location));
    for (const int32_t location : {0, 1, 31}) EXPECT_FALSE(table.MayHaveEntriesAt(6, location));
    EXPECT_FALSE(table.MayHaveEntriesAt(4, 2));
    EXPECT_FALSE(table.Locate(u"z"));
    EXPECT_FALSE(table.HasEntries(6));
    EXPECT_FALSE(table.MayHaveEntriesAt(6, 2));
}

// The entries of a name stand by scope, and in the scopes asked at a location by location, each
// group in the order added, as a stable sort leaves them: names of up to 600 entries added in
// order, with their scopes interleaved, with their locations falling, both at random, or at
// random far apart, in memory and from runs on disk.
TEST(NameLookUp, EntriesOfANameStandInTableOrderAsAdded) {
    uint32_t seed = 12345;
    const auto random = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 16) % below);
    };
    std::vector<Entry> entries;
    for (const int32_t count : {1, 5, 32, 33, 40, 200, 600}) {
        for (int32_t arrangement = 0; arrangement < 5; ++arrangement) {
            const std::u16string name =
                u"n" + FromUtf8(std::to_string(count)) + u"_" + FromUtf8(std::to_string(arrangement));
            for (int32_t i = 0; i < count; ++i) {
                int32_t scope = 2 + i * 8 / count, location = i;
                if (arrangement == 1) scope = random(NameLookUp::kScopeCount);
                if (arrangement == 2) scope = 6, location = (count - i) / 3;
                if (arrangement == 3) scope = random(NameLookUp::kScopeCount), location = random(7);
                if (arrangement == 4) scope = 2, location = random(static_cast<uint32_t>(count) * 4);
                entries.push_back({name, location, static_cast<int16_t>(scope), 1, i});
            }
        }
    }
    const auto before = [](const Access::Entry& a, const Access::Entry& b) {
        if (a.scope != b.scope) return a.scope < b.scope;
        return a.scope >= 2 && a.location < b.location;
    };
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "runs" : "memory");
        NameLookUp table;
        if (spill) Access::SetMaxRawInMemory(table, 256);
        table.Init(4);
        for (const auto& e : entries) table.AddName(e.name, e.location, e.scope, e.type, e.ref);
        table.Sort();
        std::vector<Access::Entry> expected;
        for (const std::u16string& name : Access::Names(table)) {
            const size_t from = expected.size();
            for (const auto& e : entries)
                if (e.name == name) expected.push_back({e.name, e.location, e.scope, e.type, e.ref});
            std::stable_sort(expected.begin() + static_cast<std::ptrdiff_t>(from), expected.end(), before);
        }
        EXPECT_EQ(expected.size(), entries.size());
        EXPECT_TRUE(Access::Entries(table) == expected);
    }
}

// A name added at many locations at once makes the table that adding it at each in turn makes:
// names of runs of locations among names added one at a time, in order or not, in memory and from
// runs on disk (a run written amid the locations of one name).
TEST(NameLookUp, NameAddedAtManyLocationsAsAtEachInTurn) {
    const std::vector<int32_t> locations = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7};
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "runs" : "memory");
        NameLookUp each, atOnce;
        for (NameLookUp* table : {&each, &atOnce}) {
            if (spill) Access::SetMaxRawInMemory(*table, 8);
            table->Init(4);
        }
        for (int32_t ref = 1; ref <= 6; ++ref) {
            const char16_t* name = ref % 3 == 0 ? u"Other" : u"Item";
            each.AddName(u"single", ref, 6, 1, ref);
            atOnce.AddName(u"single", ref, 6, 1, ref);
            // Neighbours 2 and 3, and 4 and 5, share their locations.
            const std::span<const int32_t> at(locations.data(),
                                              locations.size() - static_cast<size_t>(ref / 2));
            for (const int32_t location : at) each.AddName(name, location, 2, 4, ref);
            atOnce.AddNameAt(name, at, 2, 4, ref);
        }
        // Three neighbours at one list of locations in order, of two names.
        const std::vector<int32_t> inOrder = {1, 2, 3, 5, 6, 8, 9};
        for (int32_t ref = 7; ref <= 9; ++ref) {
            const char16_t* name = ref == 8 ? u"Other" : u"Item";
            for (const int32_t location : inOrder) each.AddName(name, location, 2, 4, ref);
            atOnce.AddNameAt(name, inOrder, 2, 4, ref);
        }
        atOnce.AddNameAt(u"none", {}, 2, 4, 0);
        for (NameLookUp* table : {&each, &atOnce}) table->Sort();
        EXPECT_TRUE(Access::Entries(each) == Access::Entries(atOnce));
        EXPECT_EQ(Access::Names(atOnce), (std::vector<std::u16string>{u"item", u"other", u"single"}));
    }
}

// LookUp answers with the first entry of the current name, in table order, that is in the scope,
// at the location (scopes 0 and 1: at any), and of a required type: a generated table of names
// with runs of entries at one location, and short and long ranges of locations, is asked about
// every scope, location and type mask and checked against a walk of its entries.
TEST(NameLookUp, LookUpAnswersAsAWalkOfTheEntries) {
    const std::u16string names[] = {u"Alpha", u"b", u"Gamma"};
    std::vector<Entry> entries;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int32_t i = 0; i < 600; ++i) {
        const std::u16string& name = names[next(3)];
        const auto scope = static_cast<int16_t>(next(NameLookUp::kScopeCount));
        // "b" has few locations per scope (a short walk), "Alpha" and "Gamma" many (halving).
        const int32_t location = static_cast<int32_t>(name == u"b" ? next(3) : next(40));
        const auto type = static_cast<int16_t>(int16_t{1} << next(5));
        entries.push_back({name, location, scope, type, i + 1});
    }
    NameLookUp table;
    Fill(table, entries, false);
    table.Sort();
    const std::vector<Access::Entry> sorted = Access::Entries(table);
    int32_t answered = 0;
    for (const std::u16string& name : names) {
        ASSERT_TRUE(table.Locate(name));
        std::u16string lowered = name;
        for (auto& c : lowered) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
        for (int32_t scope = 0; scope < NameLookUp::kScopeCount; ++scope) {
            for (int32_t location = -1; location <= 41; ++location) {
                for (const int32_t mask : {-1, 1, 2, 6, 16, 31, 64}) {
                    std::optional<int32_t> expected;
                    if (scope != 2) {
                        for (const auto& e : sorted) {
                            if (e.name == lowered && e.scope == scope &&
                                (scope <= 1 || e.location == location) && (e.type & mask) != 0) {
                                expected = e.refNr;
                                break;
                            }
                        }
                    }
                    EXPECT_EQ(First(table, scope, location, mask), expected)
                        << "scope " << scope << " location " << location << " mask " << mask;
                    if (expected) ++answered;
                }
            }
            // A set of locations: those marked, some beyond the last entry's, in table order.
            const std::vector<uint8_t> marks = {0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1};
            for (const int32_t mask : {-1, 6}) {
                std::vector<std::pair<int32_t, int32_t>> expected, found;
                for (const auto& e : sorted)
                    if (e.name == lowered && e.scope == scope &&
                        marks[static_cast<size_t>(e.location)] != 0 && (e.type & mask) != 0)
                        expected.emplace_back(e.refNr, e.type);
                for (const LookUpResult& r : table.LookUpAllAt(scope, marks, mask))
                    found.emplace_back(r.RefNr, r.DataRefType);
                EXPECT_EQ(found, expected) << "scope " << scope << " mask " << mask;
                answered += static_cast<int32_t>(found.size());
            }
            EXPECT_TRUE(table.LookUpAllAt(scope, {}, -1).empty());
        }
    }
    EXPECT_GT(answered, 500);
}

TEST(NameLookUp, EmptyTableAndTableOfOneName) {
    NameLookUp empty;
    empty.Init(1024);
    empty.Sort();
    EXPECT_FALSE(empty.Locate(u"anything"));
    EXPECT_EQ(First(empty, 1, 0, -1), std::nullopt);
    EXPECT_TRUE(empty.LookUpAll(1, 0, -1).empty());
    EXPECT_EQ(empty.LookUpAllCount(1, 0, -1), 0);

    NameLookUp one;
    one.Init(1024);
    one.AddName(u"Only", 4, 6, 1, 9);
    one.Sort();
    for (const char16_t* other : {u"a", u"onlx", u"onl", u"zzz"}) EXPECT_FALSE(one.Locate(other));
    EXPECT_EQ(First(one, 6, 4, -1), std::nullopt);  // no name is current after a failed Locate
    EXPECT_TRUE(one.Locate(u"ONLY"));
    EXPECT_EQ(First(one, 6, 4, -1), 9);
    one.Sort();  // a second Sort empties the table
    EXPECT_FALSE(one.Locate(u"only"));
    EXPECT_EQ(one.DataRefCount(), 0);
}

TEST(NameLookUp, CopyRequestsApplyInTheOrderRecorded) {
    constexpr int32_t A = 1, B = 2, C = 3;
    const struct {
        const char* what;
        std::vector<LookUpCopyRecord> requests;
        int32_t atA, atB, atC;
    } cases[] = {
        {"A to B, then B to C", {{A, 6, B, 6}, {B, 6, C, 6}}, 1, 1, 1},
        {"B to C, then A to B", {{B, 6, C, 6}, {A, 6, B, 6}}, 1, 1, 0},
        {"the same request twice in a row", {{A, 6, B, 6}, {A, 6, B, 6}}, 1, 1, 0},
        {"the same request twice, another between", {{A, 6, B, 6}, {A, 6, C, 6}, {A, 6, B, 6}}, 1, 2, 1},
        {"A to A", {{A, 6, A, 6}}, 2, 0, 0},
        {"A to B and C, B to C", {{A, 6, B, 6}, {A, 6, C, 6}, {B, 6, C, 6}}, 1, 1, 2},
        {"other scope", {{A, 4, B, 6}}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        for (const bool spill : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (spill ? ", runs on disk" : ""));
            std::vector<Entry> entries;
            for (int i = 0; i < 30; ++i) entries.push_back({u"n" + FromUtf8(std::to_string(i)), A, 6, 1, i});
            NameLookUp table;
            Fill(table, entries, spill);
            for (const auto& r : c.requests)
                table.CopyNames(r.SourceLoc, r.SourceScope, r.DestLoc, r.DestScope);
            table.Sort();
            for (const char16_t* name : {u"n0", u"n17", u"n29"}) {
                ASSERT_TRUE(table.Locate(name));
                EXPECT_EQ(table.LookUpAllCount(6, A, -1), c.atA);
                EXPECT_EQ(table.LookUpAllCount(6, B, -1), c.atB);
                EXPECT_EQ(table.LookUpAllCount(6, C, -1), c.atC);
            }
            EXPECT_EQ(table.DataRefCount(), 30 * (c.atA + c.atB + c.atC));
        }
    }
}

// The copies of a generated table equal those of applying every request in its turn to every
// entry and the copies made before it: entries at places many requests copy from and at places
// none does (the sort passes over those without searching the requests), negative and far locations,
// sources in scopes of no entry, chains and cycles of requests; in memory and in runs on disk.
TEST(NameLookUp, CopiesAsEveryRequestAppliedInTurn) {
    uint32_t seed = 777;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    auto place = [&next] { return static_cast<int32_t>(next(60)) - 3; };
    std::vector<Entry> entries;
    for (int32_t i = 0; i < 400; ++i) {
        const auto scope = static_cast<int16_t>(next(3) == 0 ? next(NameLookUp::kScopeCount) : 6);
        entries.push_back({u"n" + FromUtf8(std::to_string(next(25))), place(), scope,
                           static_cast<int16_t>(int16_t{1} << next(5)), i + 1});
    }
    // Entries at a location far beyond those of modules.
    for (int32_t i = 0; i < 5; ++i)
        entries.push_back({u"n" + FromUtf8(std::to_string(i)), 3000000, 6, 1, 500 + i});
    std::vector<LookUpCopyRecord> requests;
    for (int32_t r = 0; r < 40; ++r) {
        const int32_t sourceScope = next(4) == 0 ? static_cast<int32_t>(next(NameLookUp::kScopeCount)) : 6;
        requests.push_back({next(3) == 0 ? -static_cast<int32_t>(next(3)) : static_cast<int32_t>(next(12)),
                            sourceScope, static_cast<int32_t>(next(12)), next(2) == 0 ? 6 : 8});
    }
    requests.push_back({200, 6, 201, 6});  // a source beyond every entry's location
    requests.push_back({3000000, 6, 5, 6});
    // Every request in its turn copies what is at its source then, copies of earlier requests too.
    std::vector<Access::Entry> expected;
    for (const Entry& e : entries) {
        std::vector<Access::Entry> copies{{e.name, e.location, e.scope, e.type, e.ref}};
        for (const LookUpCopyRecord& request : requests) {
            const size_t before = copies.size();
            for (size_t i = 0; i < before; ++i)
                if (copies[i].location == request.SourceLoc && copies[i].scope == request.SourceScope) {
                    Access::Entry copy = copies[i];
                    copy.location = request.DestLoc;
                    copy.scope = request.DestScope;
                    copies.push_back(copy);
                }
        }
        expected.insert(expected.end(), copies.begin(), copies.end());
    }
    auto order = [](const Access::Entry& a, const Access::Entry& b) {
        return std::tie(a.name, a.scope, a.location, a.refNr, a.type) <
               std::tie(b.name, b.scope, b.location, b.refNr, b.type);
    };
    std::sort(expected.begin(), expected.end(), order);
    ASSERT_GT(expected.size(), entries.size() + 100);
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "runs on disk" : "in memory");
        NameLookUp table;
        Fill(table, entries, spill);
        for (const LookUpCopyRecord& r : requests)
            table.CopyNames(r.SourceLoc, r.SourceScope, r.DestLoc, r.DestScope);
        table.Sort();
        std::vector<Access::Entry> sorted = Access::Entries(table);
        std::sort(sorted.begin(), sorted.end(), order);
        EXPECT_EQ(sorted, expected);
    }
}

// A table of many entries a name is placed in table order at once, one of few entries a name and
// one merged from runs on disk are sorted name by name: a generated table of many entries a name,
// with copies into the scope of their source and into another, in which entries at one scope and
// location come from raw entries and copies alike, stands in memory as it stands from runs; with
// locations close together (counted) and with one far beyond the others (compared).
TEST(NameLookUp, TableOfManyEntriesANameStandsAsSortedNameByName) {
    for (const bool farLocation : {false, true}) {
        SCOPED_TRACE(farLocation ? "a far location" : "close locations");
        uint32_t seed = 4242;
        auto next = [&seed](uint32_t below) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % below;
        };
        std::vector<Entry> entries;
        for (int32_t i = 0; i < 900; ++i) {
            const int16_t scopes[] = {6, 6, 6, 8, 2, 3, 0};
            entries.push_back({u"n" + FromUtf8(std::to_string(next(9))), static_cast<int32_t>(next(16)) - 2,
                               scopes[next(7)], static_cast<int16_t>(int16_t{1} << next(5)), i + 1});
        }
        if (farLocation) entries.push_back({u"n1", 3000000, 6, 1, 1000});
        std::vector<LookUpCopyRecord> requests;
        for (int32_t r = 0; r < 12; ++r)
            requests.push_back(
                {static_cast<int32_t>(next(6)), 6, static_cast<int32_t>(next(14)), next(2) == 0 ? 6 : 8});
        NameLookUp inMemory, fromRuns;
        Fill(inMemory, entries, false);
        Fill(fromRuns, entries, true);
        for (NameLookUp* table : {&inMemory, &fromRuns}) {
            for (const LookUpCopyRecord& r : requests)
                table->CopyNames(r.SourceLoc, r.SourceScope, r.DestLoc, r.DestScope);
            table->Sort();
        }
        ASSERT_GT(inMemory.DataRefCount(), static_cast<int32_t>(entries.size()) + 100);
        EXPECT_TRUE(Access::Entries(inMemory) == Access::Entries(fromRuns));
        // Where each scope of a name begins and ends is set as FinishTable sets it.
        for (int32_t n = 0; n < 9; ++n) {
            const std::u16string name = u"n" + FromUtf8(std::to_string(n));
            ASSERT_TRUE(inMemory.Locate(name));
            ASSERT_TRUE(fromRuns.Locate(name));
            for (int32_t scope = 0; scope < NameLookUp::kScopeCount; ++scope) {
                EXPECT_EQ(inMemory.HasEntries(scope), fromRuns.HasEntries(scope)) << n << " " << scope;
                for (int32_t location = -2; location < 16; ++location)
                    EXPECT_EQ(All(inMemory, scope, location, -1), All(fromRuns, scope, location, -1))
                        << n << " " << scope << " " << location;
            }
        }
    }
}

// A table of many entries a name filled again from a kept one (InitFrom) holds the kept names
// whether or not they have entries again: those without are no names of the table, as when the
// entries are sorted name by name.
TEST(NameLookUp, NamesOfAKeptTableWithoutEntriesAreNoNamesOfAPlacedTable) {
    std::vector<Entry> first;
    for (int32_t i = 0; i < 12; ++i)
        first.push_back({u"k" + FromUtf8(std::to_string(i)), i % 3, 6, 1, i + 1});
    const std::unique_ptr<NameLookUp::KeptEntries> kept = KeptTableOf(first);
    ASSERT_TRUE(kept);
    // The kept entries of k4 to k11 are entered again; many entries of k5 and a new name follow.
    std::vector<Entry> again(first.begin() + 4, first.end());
    for (int32_t i = 0; i < 300; ++i)
        again.push_back(
            {i % 2 == 0 ? u"k5" : u"new", 40 - i % 37, static_cast<int16_t>(i % 3 == 0 ? 2 : 8), 2, i});
    NameLookUp placed, fromRuns;
    placed.InitFrom(*kept, 4);
    placed.AppendKept(*kept, 4, kept->Count());
    for (size_t i = first.size() - 4; i < again.size(); ++i)
        placed.AddName(again[i].name, again[i].location, again[i].scope, again[i].type, again[i].ref);
    Fill(fromRuns, again, true);
    placed.Sort();
    fromRuns.Sort();
    EXPECT_EQ(Access::Names(placed), Access::Names(fromRuns));
    EXPECT_TRUE(Access::Entries(placed) == Access::Entries(fromRuns));
    for (const char16_t* name : {u"k0", u"k3"}) EXPECT_FALSE(placed.Locate(name));
    ASSERT_TRUE(placed.Locate(u"k5"));
    ASSERT_TRUE(fromRuns.Locate(u"k5"));
    for (int32_t location = 0; location < 42; ++location)
        EXPECT_EQ(All(placed, 8, location, -1), All(fromRuns, 8, location, -1)) << location;
}

// A table filled again from a kept one sorts only the names it adds and merges them with the
// kept names' order: added names that fall before, between and after the kept ones, or equal one
// but for case, give the order of a table filled afresh, whether its entries are sorted name by
// name, placed at once, or written to runs after the kept names were taken over (a run written
// amid the kept entries too).
TEST(NameLookUp, NamesAddedToAKeptTableSortAmongTheKeptNames) {
    std::vector<Entry> first;
    for (const char16_t* name : {u"delta", u"bravo", u"hotel", u"foxtrot", u"b"})
        first.push_back({name, 1, 6, 1, static_cast<int32_t>(first.size()) + 1});
    const std::vector<const char16_t*> added = {u"zulu", u"alpha", u"Delta", u"charlie",
                                                u"golf", u"",      u"bravo2"};
    struct Case {
        int32_t entriesPerName;
        int32_t maxRawInMemory;  // 0: as the table has it
    };
    for (const Case c : {Case{1, 0}, Case{12, 0}, Case{1, 8}, Case{1, 2}}) {
        const bool spill = c.maxRawInMemory != 0;
        const std::unique_ptr<NameLookUp::KeptEntries> kept = KeptTableOf(first);
        ASSERT_TRUE(kept);
        std::vector<Entry> again = first;
        for (int32_t i = 0; i < c.entriesPerName; ++i)
            for (const char16_t* name : added) again.push_back({name, i, 8, 2, i});
        NameLookUp refilled, afresh;
        if (spill) Access::SetMaxRawInMemory(refilled, c.maxRawInMemory);
        refilled.InitFrom(*kept, 4);
        refilled.AppendKept(*kept, 0, kept->Count());
        for (size_t i = first.size(); i < again.size(); ++i)
            refilled.AddName(again[i].name, again[i].location, again[i].scope, again[i].type, again[i].ref);
        Fill(afresh, again, false);
        refilled.Sort();
        afresh.Sort();
        EXPECT_EQ(Access::Names(refilled), Access::Names(afresh))
            << c.entriesPerName << " " << c.maxRawInMemory;
        EXPECT_TRUE(Access::Entries(refilled) == Access::Entries(afresh))
            << c.entriesPerName << " " << c.maxRawInMemory;
    }
}

std::string Prefix(const std::string& path) {
    return std::filesystem::path(path).filename().string().substr(0, 10);
}

TEST(NameLookUp, RunsMergeInPairsAndAreGoneAfterSort) {
    std::vector<Entry> entries;
    for (int i = 0; i < 20; ++i)
        entries.push_back({u"Name" + FromUtf8(std::to_string((i * 7) % 13)), i % 3, 6, 1, i});
    NameLookUp inMemory;
    Fill(inMemory, entries, false);
    inMemory.Sort();

    NameLookUp spilled;
    RunFileWatch watch(spilled);
    Fill(spilled, entries, true);
    spilled.Sort();
    // Three runs; 1 and 2 give 4, then 3 and 4 give 5.
    ASSERT_EQ(watch.seen.size(), 5u);
    std::vector<std::string> prefixes;
    for (const auto& path : watch.seen) prefixes.push_back(Prefix(path));
    EXPECT_EQ(prefixes, (std::vector<std::string>{"dazavaz-r-", "dazavaz-r-", "dazavaz-r-", "dazavaz-m-",
                                                  "dazavaz-m-"}));
    const std::string folder = ToUtf8(TempFile::GetTempDirectory());
    for (const auto& path : watch.seen) {
        EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    }
    EXPECT_TRUE(Access::RunFiles(spilled).empty());

    EXPECT_EQ(Access::Names(spilled), Access::Names(inMemory));
    for (const auto& name : Access::Names(inMemory)) {
        ASSERT_TRUE(spilled.Locate(name));
        ASSERT_TRUE(inMemory.Locate(name));
        for (int32_t location = 0; location < 3; ++location)
            EXPECT_EQ(All(spilled, 6, location, -1), All(inMemory, 6, location, -1));
    }
}

TEST(NameLookUp, RunFilesHaveNoNameWhileTheTableFillsAndSorts) {
    // A run that is killed cannot leave a file that only the table could read.
    std::vector<Entry> entries;
    for (int i = 0; i < 20; ++i) entries.push_back({u"n" + FromUtf8(std::to_string(i)), 1, 6, 1, i});
    NameLookUp table;
    RunFileWatch watch(table);
    size_t looked = 0;
    watch.onYield = [&](const std::vector<std::string>& runs) {
        for (const auto& path : runs) {
            ++looked;
            EXPECT_FALSE(std::filesystem::exists(path)) << path;
        }
    };
    Fill(table, entries, true);
    table.Sort();
    EXPECT_EQ(watch.seen.size(), 5u);
    EXPECT_GT(looked, 5u);
    EXPECT_EQ(Access::Names(table).size(), 20u);
}

TEST(NameLookUp, FailedGrowthKeepsTheAllocationFigure) {
    NameLookUp table;
    Access::FailGrowthFrom(table, 4);
    table.Init(2);
    table.AddName(u"a", 0, 1, 1, 1);
    table.AddName(u"b", 0, 1, 1, 2);
    ExpectError([&] { table.AddName(u"c", 0, 1, 1, 3); }, 7, "NameLookUp.AddName",
                "Out of memory: Failed to allocate LookUpRawData(4)");
    EXPECT_EQ(table.RawAllocated(), 2);
    RecordingReport report;
    ScopedReportSink sink(report);
    table.ReportDataAllocation();
    EXPECT_EQ(report.lines, std::vector<std::string>{"LookUpRawData|2|2"});
}

TEST(NameLookUp, AllocationRowsOfTheStatusReport) {
    RecordingReport report;
    ScopedReportSink sink(report);
    NameLookUp table;
    table.ReportDataAllocation();
    table.Init(1024);
    table.AddName(u"a", 0, 1, 1, 1);
    table.AddName(u"A", 0, 4, 1, 1);
    table.AddName(u"b", 0, 1, 1, 1);
    table.ReportDataAllocation();
    table.Sort();
    table.ReportDataAllocation();
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"LookUpRawData|3|1024", "LookUpData|2", "LookUpDataRef|3"}));
}

TEST(NameLookUp, ScopesOutsideTheTableAreRefused) {
    NameLookUp table;
    table.Init(8);
    ExpectError([&] { table.AddName(u"a", 0, 10, 1, 1); }, 5, "NameLookUp.AddName",
                "Invalid procedure call or argument");
    ExpectError([&] { table.CopyNames(0, 1, 0, -1); }, 5, "NameLookUp.CopyNames",
                "Invalid procedure call or argument");
    table.AddName(u"a", 0, 1, 1, 1);
    table.Sort();
    ASSERT_TRUE(table.Locate(u"a"));
    EXPECT_EQ(table.LookUpAllCount(10, 0, -1), 0);
    EXPECT_EQ(First(table, -1, 0, -1), std::nullopt);
}

TEST(NameLookUp, UnwritableTemporaryFolderFailsTheRun) {
    // In a fresh process: the temporary folder is chosen once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Root writes through permission bits; the proc file system takes files from nobody.
            std::string folder = "/proc";
            if (::geteuid() != 0) {
                folder = std::filesystem::temp_directory_path() /
                         ("codrovan-readonly-" + std::to_string(::getpid()));
                std::filesystem::create_directory(folder);
                ::chmod(folder.c_str(), 0500);
            }
            ::setenv("TMPDIR", folder.c_str(), 1);
            NameLookUp table;
            Access::SetMaxRawInMemory(table, 8);
            table.Init(4);
            int code = 1;
            try {
                for (int i = 0; i < 9; ++i) table.AddName(u"n" + FromUtf8(std::to_string(i)), 0, 1, 1, i);
            } catch (const VBError& e) {
                std::string text = e.Source() + ": " + e.Description();
                for (auto& c : text) c = (c == '\r' || c == '\n') ? ' ' : c;
                std::fprintf(stderr, "%s\n", text.c_str());
                code = 0;
            }
            if (folder != "/proc") std::filesystem::remove(folder);
            std::exit(code);
        },
        ::testing::ExitedWithCode(0),
        "NameLookUp\\.Raw_Save: .*  NameLookUp failed to create a temporary file\\.  File name: ");
}

}  // namespace
}  // namespace codrovan
