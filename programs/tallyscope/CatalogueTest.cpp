// The catalogue of metrics databases and the values across analyses, on databases written by the
// analyzer's own writer with a fixed clock, chosen titles, projects and time stamps.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/MetricRead.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

using testing::MtxClass;
using testing::Serial;

// Metric id the tests store as a project value. Save writes it with the value 10 unless a test
// passes its own classes.
constexpr int32_t kLines = 1002;

// A list box that records what the catalogue does to it.
class FakeList final : public ListTarget {
  public:
    // Text and item data of each entry in the order added. An entry added without data carries 0,
    // so looking for 0 finds the first such entry.
    std::vector<std::pair<std::u16string, int32_t>> items;
    // Zero-based index into items, with -1 for no selection. Clear resets it together with the
    // items, so it can't point into an emptied list.
    int32_t selected = -1;
    // Every tag set so far, oldest first, rather than the last one alone. A test can therefore see
    // a tag that is set during a fill and taken away again at its end. Clear leaves this history
    // in place.
    std::vector<std::u16string> tags;
    void Clear() override { items.clear(), selected = -1; }
    void AddItem(const std::u16string& text) override { items.emplace_back(text, 0); }
    void AddItemWithData(const std::u16string& text, int32_t data) override {
        items.emplace_back(text, data);
    }
    // Returns the index of the first entry with that data, or -1. When two entries share the same
    // data, the later one can't be reached this way.
    int32_t FindItemData(int32_t data) const override {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].second == data) return static_cast<int32_t>(i);
        return -1;
    }
    void Select(int32_t index) override { selected = index; }
    // Answers 0 when nothing is selected or the index lies outside the items, which is the same
    // answer as for a selected entry without data.
    int32_t GetSelectedItemData() const override {
        return selected >= 0 && selected < static_cast<int32_t>(items.size())
                   ? items[static_cast<size_t>(selected)].second
                   : 0;
    }
    void SetTag(const std::u16string& tag) override { tags.push_back(tag); }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const auto& item : items) texts.push_back(item.first);
        return texts;
    }
};

class FakeListView final : public ListViewTarget {
  public:
    // One row per database: the item text, its two further columns and the tag, in the order
    // AddItem receives them.
    std::vector<std::array<std::u16string, 4>> items;
    void Clear() override { items.clear(); }
    void AddItem(const std::u16string& text, const std::u16string& a, const std::u16string& b,
                 const std::u16string& tag) override {
        items.push_back({text, a, b, tag});
    }
};

// What one database is made of. The tests fill it with designated initializers, which C++ accepts
// only in declaration order, so moving a field breaks those that name several. A field left out
// keeps its default, so databases differ only in what a test names.
struct Db {
    std::string name;  // relative to the scratch folder
    std::u16string project = u"P.vbp";
    std::u16string title = u"P";
    // The project's own date, which orders the analyses and appears after the title, as in "New
    // <2024-05-06>". It is kept a day apart from the save date so that a mix-up of the two shows
    // in the texts.
    double code = Serial(2024, 5, 6, 12, 0, 0);
    // What the writer's clock returns. The database details show it as "Analyzed: 2024-05-07".
    double saved = Serial(2024, 5, 7, 9, 30, 0);
    // One item "P" in class 0 with the single value 10 for kLines. Metrics and values are lists,
    // so a class can carry several metrics with one value for each of its items.
    std::vector<MtxClass> classes = {{0, {u"P"}, {{kLines, {10}}}}};
    // Modification time given to the file once it is written. It is equal by default, so the file
    // time decides nothing unless a test sets it.
    int64_t fileSeconds = 1700000000;
};

class CatalogueTest : public ::testing::Test {
  protected:
    // Writes one database file through MetricSave, from opening to closing. The assertions in here
    // return from Save alone, so after a failure the calling test still runs on and may report
    // follow-up failures.
    void Save(const Db& db) {
        MetricSave::Services services;
        services.settings = &writerSettings_;
        const double saved = db.saved;
        // The clock returns the same moment however often the writer asks, so the save date in the
        // file doesn't depend on when the test runs.
        services.now = [saved] { return saved; };
        services.generator = u"Codrovan v10.3.02";
        services.programTitle = u"Codrovan";
        dir_.MakeDir(std::filesystem::path(db.name).parent_path().string());
        MetricSave writer(services);
        ASSERT_TRUE(writer.SaveDatabase(dir_.U16(db.name), db.title, db.project, db.code));
        testing::WriteClasses(writer, db.classes);
        ASSERT_TRUE(writer.Close());
        // Must come after Close: a later write to the file would set its modification time to the
        // present again.
        SetFileTime(db.name, db.fileSeconds);
    }
    // Sets access and modification time to the same whole second, with no nanoseconds, so two
    // files given equal seconds really tie.
    void SetFileTime(const std::string& name, int64_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir_.Native(name).c_str(), times, 0), 0);
    }
    // Stores a folder under the next free name, Path1 first. The counter isn't set back when a
    // test deletes the Databases section, so the next folder is then stored as Path2 or higher,
    // with no Path1 before it.
    void AddSearchFolder(const std::string& folder) {
        MtxSearchFoldersStore(u"Path" + FromUtf8(std::to_string(++paths_)), dir_.U16(folder));
    }
    void MtxSearchFoldersStore(const std::u16string& name, const std::u16string& value) {
        settings_.Write(u"Databases", name, value);
    }
    // Builds a reader over the settings as they stand, so search folders have to be added before
    // this call. The current and the program folder are placed in the scratch folder, which keeps
    // databases elsewhere on the machine out of the results.
    std::unique_ptr<MetricRead> Open() {
        MetricRead::Services services;
        services.settings = &settings_;
        services.currentFolder = dir_.U16("cwd");
        services.programFolder = dir_.U16("program");
        return std::make_unique<MetricRead>(services);
    }
    // Values by row: nullopt where a row has no value.
    static std::vector<std::optional<double>> Rows(const CStats& series, int32_t n) {
        // Rows count from 1, so row i lands at index i - 1. An undefined value becomes nullopt
        // instead of 0, which lets a test tell a missing value from a real zero.
        std::vector<std::optional<double>> rows;
        for (int32_t i = 1; i <= n; ++i) {
            double value = 0;
            rows.push_back(series.ValueAtIndexDefined(i, value) ? std::optional<double>(value)
                                                                : std::nullopt);
        }
        return rows;
    }
    // Counts the entries of the process's descriptor folder. The total includes "." and ".." and
    // the descriptor opendir itself holds, so it is too high by a constant. Compare two results; a
    // single one says little.
    static int OpenDescriptors() {
        int n = 0;
        DIR* dir = ::opendir("/proc/self/fd");
        while (::readdir(dir) != nullptr) ++n;
        ::closedir(dir);
        return n;
    }

    // Has to stay above the two settings stores: members are built in declaration order, and both
    // stores ask it for their file path.
    codrovan::testing::ScratchDir dir_;
    // The writer gets a settings file of its own, so nothing it stores can end up among the search
    // folders the reader looks at.
    SettingsStore writerSettings_{dir_.Native("config/writer/settings.ini")};
    SettingsStore settings_{dir_.Native("config/tallyscope/settings.ini")};
    ScriptedPrompts prompts_;
    int paths_ = 0;
};

TEST_F(CatalogueTest, LatestAndOrderWithinProjects) {
    // Equal time stamps: save date decides, then the file time, then the catalogue position.
    Save({.name = "x/1.mtx", .title = u"one", .saved = Serial(2024, 5, 8)});
    Save({.name = "x/2.mtx", .title = u"two", .saved = Serial(2024, 5, 7)});
    Save({.name = "x/3.mtx", .project = u"a.VBP", .title = u"three", .saved = Serial(2024, 5, 7)});
    // q1 comes before q2 by name but its file is 100 seconds younger. The expected order q2, q1
    // can therefore come from the file time only, not from the catalogue position.
    Save({.name = "y/4.mtx", .project = u"Q.vbp", .title = u"q1", .fileSeconds = 1700000100});
    Save({.name = "y/5.mtx", .project = u"Q.vbp", .title = u"q2", .fileSeconds = 1700000000});
    Save({.name = "y/6.mtx", .project = u"R.vbp", .title = u"r1"});
    Save({.name = "y/7.mtx", .project = u"R.vbp", .title = u"r2"});
    // Lies in the second folder, yet its project date of January puts it before "three" from the
    // first one. The order of the search folders thus gives way to the dates within a project.
    Save({.name = "y/8.mtx", .project = u"A.vbp", .title = u"a-old", .code = Serial(2024, 1, 1)});
    AddSearchFolder("x");
    AddSearchFolder("y");
    // The first folder again in another spelling. Were it scanned as a further folder, its three
    // files would be listed twice and the count would be 11 instead of 8.
    AddSearchFolder("x/../x");
    auto read = Open();
    ASSERT_EQ(read->RecordCount(), 8);
    std::vector<std::pair<std::u16string, bool>> got;
    for (int32_t nr = 1; nr <= read->RecordCount(); ++nr)
        got.emplace_back(read->Record(nr).Title, read->Record(nr).Latest);
    const std::vector<std::pair<std::u16string, bool>> expected = {
        {u"a-old", false}, {u"three", true},  // "A.vbp" and "a.VBP": one project, oldest first
        {u"two", false},   {u"one", true},    // later save date
        {u"q2", false},    {u"q1", true},     // later file time
        {u"r1", false},    {u"r2", true}};    // later catalogue position
    EXPECT_EQ(got, expected);
}

TEST_F(CatalogueTest, ChangesBetweenAnalyses) {
    const std::vector<std::vector<std::optional<double>>> values = {{10, 0, 5}, {5, std::nullopt, 7, 9}};
    struct Case {
        int32_t mode;
        std::vector<std::optional<double>> values;
        std::vector<std::optional<double>> expected;
    };
    // Mode 3 gives the change relative to the row before: (0 - 10) / 10 = -1, and then nothing, as
    // the step from 0 to 5 would divide by zero. Mode 2 gives the plain difference: 9 - 7 = 2 in
    // row 4, while row 3 stays empty because row 2 has no value to subtract.
    const std::vector<Case> cases = {
        {3, {10, 0, 5}, {std::nullopt, -1, std::nullopt}},
        {2, {5, std::nullopt, 7, 9}, {std::nullopt, std::nullopt, std::nullopt, 2}}};
    int folder = 0;
    for (const Case& c : cases) {
        const std::string name = "c" + std::to_string(++folder);
        for (size_t i = 0; i < c.values.size(); ++i) {
            // The project dates lie one day apart in the order of the values, so row i + 1 holds
            // value i.
            Db db{.name = name + "/" + std::to_string(i) + ".mtx",
                  .code = Serial(2024, 5, 1 + static_cast<int>(i))};
            // A missing value is written as a database that has another metric but not kLines. A
            // stored 0 would be a value, and the first case needs that difference.
            if (c.values[i])
                db.classes = {{0, {u"P"}, {{kLines, {*c.values[i]}}}}};
            else
                db.classes = {{0, {u"P"}, {{1009, {1}}}}};
            Save(db);
        }
        // Drops the folder of the previous round; otherwise its databases, which belong to the
        // same project P.vbp, would join the rows.
        settings_.DeleteSection(u"Databases");
        AddSearchFolder(name);
        auto read = Open();
        read->SetDataMode(c.mode, 1, 0);
        EXPECT_EQ(Rows(read->GetValues(kLines), read->SelectedCount()), c.expected) << "mode " << c.mode;
    }
    // Equal project dates: no change per day. Days passed in mode 7 between consecutive rows.
    Save({.name = "d/1.mtx", .code = Serial(2024, 5, 1)});
    Save({.name = "d/2.mtx", .code = Serial(2024, 5, 1)});
    Save({.name = "d/3.mtx", .project = u"Z.vbp", .code = Serial(2024, 5, 4)});
    Save({.name = "d/4.mtx", .project = u"Z.vbp", .code = Serial(2024, 5, 10)});
    settings_.DeleteSection(u"Databases");
    AddSearchFolder("d");
    auto read = Open();
    // Mode 4 divides the change by the days between two rows. Both databases carry the same
    // project date, so the divisor is 0 and the second row stays empty, just like the first, which
    // has no predecessor.
    read->SetDataMode(4, 1, 0);
    EXPECT_EQ(Rows(read->GetValues(kLines), 2),
              (std::vector<std::optional<double>>{std::nullopt, std::nullopt}));
    read->SetDataMode(7, 0, 0);
    // The days run from row to row across the change of project: May 1 to May 1 is 0, May 1 to May
    // 4 is 3 although Z.vbp starts there, and May 4 to May 10 is 6.
    EXPECT_EQ(Rows(read->GetValues(1001), 4), (std::vector<std::optional<double>>{std::nullopt, 0, 3, 6}));
    EXPECT_TRUE(read->MetricAvailable(kLines));
    // GetValues has just returned numbers for 1001, yet it doesn't count as available: the days
    // are worked out from the dates of the rows and none of these databases stores them.
    EXPECT_FALSE(read->MetricAvailable(1001));
}

TEST_F(CatalogueTest, DerivedValuesRowHeadersAndRows) {
    for (int i = 0; i < 3; ++i) {
        // Both items of class 3 get the same values, so the sums per database are 2g and 2p = 6.
        // The expected 1622 is 2g / (2g + 6), that is 0.25, 0.4 and 0.5 for the three rows.
        const double g = 1 + i, p = 3;
        Save({.name = "v/" + std::to_string(i) + ".mtx",
              .project = u"P" + FromUtf8(std::to_string(i)) + u".vbp",
              .classes = {{0, {u"P"}, {{kLines, {10}}}},
                          {3, {u"a", u"b"}, {{4080, {g, g}}, {4081, {p, p}}}}}});
    }
    AddSearchFolder("v");
    auto read = Open();
    read->SetDataMode(7, 0, 0);
    ASSERT_EQ(read->SelectedCount(), 3);
    EXPECT_TRUE(read->MetricAvailable(1622));
    const auto rows = Rows(read->GetValues(1622), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(rows[static_cast<size_t>(i)].value_or(-1), 2.0 * (1 + i) / (2.0 * (1 + i) + 6));
    // The single value is the mean of the three row values, about 0.383. Dividing the pooled sums
    // instead would give 12 / 30 = 0.4, so the check tells the two ways apart.
    EXPECT_DOUBLE_EQ(read->GetSingleValue(1622), (2.0 / 8 + 4.0 / 10 + 6.0 / 12) / 3);
    std::vector<std::u16string> headers;
    std::vector<int32_t> index;
    read->GetRowHeaders(headers, 2, index);
    // Index 0 stays empty because the headers count from 1 like the rows.
    EXPECT_EQ(headers, (std::vector<std::u16string>{u"", u"Class 1", u"Class 2", u"Class 3"}));
    // Row 0 and the row after the last one belong to no database and answer 0, which is no valid
    // record number. Callers can pass any grid row and test the result.
    EXPECT_EQ(read->GridRowToMTXDatabase(0), 0);
    EXPECT_EQ(read->GridRowToMTXDatabase(read->SelectedCount() + 1), 0);
    EXPECT_EQ(read->GridRowToMTXDatabase(3), 3);
}

// A page asks whether each metric is there; a formula asks it of its operands for every row. With
// an operand in the last database only and another in none, looking at every row for each operand
// again from each row would grow with the square of the rows: each answer is kept instead, until
// the rows change.
TEST_F(CatalogueTest, AvailabilityGrowsWithTheRowsNotTheirSquare) {
    // Builds n databases, asks the same questions again and again and returns the steps the reader
    // counted. It uses EXPECT throughout, since the ASSERT macros can't be used in a function that
    // returns a value.
    auto stepsFor = [&](int n) {
        const std::string folder = "avail" + std::to_string(n);
        for (int i = 0; i < n; ++i) {
            // Starting at 100 gives the project names equal length, so their text order is their
            // number order: P100 to P107 for 8 rows. With plain numbers P10 would sort before P2,
            // and the last database written wouldn't be the last row.
            Db db{.name = folder + "/" + std::to_string(i) + ".mtx",
                  .project = u"P" + FromUtf8(std::to_string(100 + i)) + u".vbp"};
            // Only the last database has 4080, and none has 4081, the other operand of 1622.
            // Finding the first takes a walk to the last row, and missing the second takes a walk
            // over all of them, which is the costliest case.
            if (i == n - 1) db.classes = {{0, {u"P"}, {{kLines, {10}}}}, {3, {u"a"}, {{4080, {1}}}}};
            Save(db);
        }
        settings_.DeleteSection(u"Databases");
        AddSearchFolder(folder);
        auto read = Open();
        read->SetDataMode(7, 0, 0);
        EXPECT_EQ(read->SelectedCount(), n);
        // The second and third round must be answered from what the first one kept. Without that
        // the steps would rise with the number of questions too.
        for (int again = 0; again < 3; ++again) {
            EXPECT_FALSE(read->MetricAvailable(1622));
            EXPECT_TRUE(read->MetricAvailable(4080));
            EXPECT_TRUE(read->MetricAvailable(kLines));
        }
        // Other rows, other answers: the project of the first record alone has no 4080.
        read->SetDataMode(1, 1, 0);
        EXPECT_EQ(read->SelectedCount(), 1);
        EXPECT_FALSE(read->MetricAvailable(4080));
        EXPECT_TRUE(read->MetricAvailable(kLines));
        return read->AvailabilitySteps();
    };
    const int64_t small = stepsFor(8);
    const int64_t large = stepsFor(32);
    EXPECT_LE(small, 5 * 8);
    // Four times the rows may cost up to five times the steps, which leaves some room above linear
    // growth. Quadratic growth would take about sixteen times: with 40 steps for 8 rows the limit
    // is 200, where the square would need 640.
    EXPECT_LE(large, 5 * small);
}

TEST_F(CatalogueTest, LocateListsFoldersAndCombos) {
    // The title ends in a blank on purpose. The combo shows it as it is, with two blanks before
    // the date, while GetDatabaseName gives "Old <2024-05-01>" with one.
    Save({.name = "new/old.mtx", .title = u"Old ", .code = Serial(2024, 5, 1)});
    Save({.name = "new/x.mtx", .title = u"New", .code = Serial(2024, 5, 6)});
    Save({.name = "new/other.MTX", .project = u"O.vbp", .title = u"Other"});
    const std::string good = dir_.Read("new/x.mtx");
    dir_.Write("new/cut.mtx", good.substr(0, 300));
    std::string magic = good;
    magic[0] = 'X';
    dir_.Write("new/magic.mtx", magic);
    std::string changed = good;
    // Flips a single bit, so length and signature stay intact and the digest alone can reveal the
    // change.
    changed[520] ^= 1;  // the save date, which the digest covers
    dir_.Write("new/changed.mtx", changed);
    auto read = Open();
    // No search folder is stored yet, so the catalogue starts empty, and what appears later comes
    // from locating a file.
    ASSERT_EQ(read->RecordCount(), 0);
    // Damaged files other than the named one are left out silently.
    const int32_t nr = read->LocateAndOpenDatabase(dir_.U16("new/x.mtx"), false);
    // The named file brings in the others of its folder: old.mtx, x.mtx and other.MTX, whose
    // extension is in capitals. The three damaged ones don't count.
    EXPECT_EQ(read->RecordCount(), 3);
    ASSERT_GT(nr, 0);
    EXPECT_EQ(read->GetDatabaseFilename(nr), dir_.U16("new/x.mtx"));
    // With false as second argument the folder is read for this session but not stored as a search
    // folder.
    EXPECT_FALSE(settings_.Read(u"Databases", u"Path1").has_value());
    EXPECT_EQ(read->LocateAndOpenDatabase(dir_.U16("new/x.mtx"), true), nr);
    EXPECT_FALSE(settings_.Read(u"Databases", u"Path1").has_value()) << "a listed file scans nothing";
    // A fresh reader doesn't list the file yet, so this time the true argument takes effect and
    // the folder is stored as Path1.
    auto again = Open();
    EXPECT_GT(again->LocateAndOpenDatabase(dir_.U16("new/other.MTX"), true), 0);
    EXPECT_EQ(settings_.Read(u"Databases", u"Path1").value_or(u""), dir_.U16("new"));
    // Only the named file shows the reader's message.
    const std::vector<std::pair<std::string, std::u16string>> bad = {
        {"new/cut.mtx", u"Metrics database file too short"},
        {"new/magic.mtx", u"Invalid metrics database file format"},
        {"new/changed.mtx", u"Invalid metrics database file checksum"}};
    for (const auto& [name, text] : bad) {
        prompts_.Answer(MsgBoxResult::vbOK);
        EXPECT_EQ(read->LocateAndOpenDatabase(dir_.U16(name), false), 0) << name;
        ASSERT_EQ(prompts_.Prompts().size(), 1u) << name;
        const std::u16string& shown = prompts_.Prompts()[0].text;
        EXPECT_TRUE(shown.starts_with(text)) << ToUtf8(shown);
        EXPECT_NE(shown.find(dir_.U16(name)), std::u16string::npos) << ToUtf8(shown);
        // Checks the prompt and takes it off the record, so the next round again finds exactly
        // one.
        prompts_.ExpectPrompts({prompts_.Prompts()[0]});
    }
    // A folder that doesn't exist gives 0 without a message, unlike a file that is there but
    // damaged.
    EXPECT_EQ(read->LocateAndOpenDatabase(dir_.U16("nowhere/x.mtx"), false), 0);
    EXPECT_TRUE(prompts_.Prompts().empty());

    FakeList combo;
    const int32_t old = read->LocateAndOpenDatabase(dir_.U16("new/old.mtx"), false);
    // Kind 6 lists projects instead of databases. The call passes the older database of P.vbp and
    // gets back the latest one of that project.
    EXPECT_EQ(read->FillCombo(combo, 6, old), nr);
    EXPECT_EQ(combo.Texts(), (std::vector<std::u16string>{u"O.vbp", u"P.vbp"}));
    // The tag is set while the list is being filled and emptied afterwards, so a handler of the
    // list can tell the fill from a choice of the user.
    EXPECT_EQ(combo.tags, (std::vector<std::u16string>{u"Norefresh", u""}));
    EXPECT_EQ(read->FillCombo(combo, 1, nr), nr);
    EXPECT_EQ(combo.Texts(), (std::vector<std::u16string>{u"Old  <2024-05-01>", u"New  <2024-05-06>"}));
    // With nothing to list, the combo gets one placeholder entry, which is selected, and the
    // result 0 names no record.
    EXPECT_EQ(read->FillCombo(combo, 0, nr), 0);
    EXPECT_EQ(combo.Texts(), std::vector<std::u16string>{u"<No data>"});
    EXPECT_EQ(combo.selected, 0);
    EXPECT_EQ(read->GetDatabaseName(old), u"Old <2024-05-01>");
    EXPECT_EQ(read->GetDatabaseDetails(nr), u"Project: P.vbp \u2022 File: x.mtx \u2022 Analyzed: 2024-05-07");
    // Under code page 932 the details use two asterisks where the bullet stood. The setting
    // outlives this test's objects, so it is put back to 1252 right after the check.
    CodePage::SetSystemAnsiCodePage(932);
    EXPECT_EQ(read->GetDatabaseDetails(nr), u"Project: P.vbp ** File: x.mtx ** Analyzed: 2024-05-07");
    CodePage::SetSystemAnsiCodePage(1252);
    // Record numbers run from 1 to RecordCount, so these are the nearest numbers outside on both
    // ends. Both must raise error 9, Visual Basic's "Subscript out of range".
    for (const int32_t outside : {0, read->RecordCount() + 1}) {
        try {
            read->GetDatabaseName(outside);
            ADD_FAILURE() << outside;
        } catch (const VBError& error) {
            EXPECT_EQ(error.Number(), 9);
        }
    }
    FakeListView view;
    read->ListDatabases(view);
    ASSERT_EQ(view.items.size(), 3u);
    // The list follows the catalogue order, O.vbp first and then the two of P.vbp by date, so the
    // third row is x.mtx.
    EXPECT_EQ(view.items[2], (std::array<std::u16string, 4>{u"x.mtx", dir_.U16("new"), u"P.vbp",
                                                            u"New - Date: 2024-05-06"}));
    FakeList paths;
    again->ListDatabaseSearchPaths(paths);
    EXPECT_EQ(paths.Texts(), std::vector<std::u16string>{dir_.U16("new")});
    EXPECT_TRUE(read->OpenDatabase2(nr));
    EXPECT_EQ(read->CurrentReader()->Title(), u"New");
}

// A record leaving the rows of an item comparison gives back its file; joining again, its reader
// reopens it with the same values.
TEST_F(CatalogueTest, LeavingRecordsCloseTheirFiles) {
    // Records 1 to 3 belong to P.vbp and 4 to 6 to Q.vbp, in date order. A.bas has the value i +
    // 1, different in each database, so a reader opened on the wrong file would show in the
    // values.
    for (int i = 0; i < 6; ++i)
        Save({.name = "m/" + std::to_string(i) + ".mtx",
              .project = i < 3 ? u"P.vbp" : u"Q.vbp",
              .code = Serial(2024, 5, 1 + i),
              .classes = {{0, {u"P"}, {{kLines, {10}}}}, {1, {u"A.bas", u"B.bas"}, {{2002, {1.0 + i, 2}}}}}});
    AddSearchFolder("m");
    auto read = Open();
    // Counted after the catalogue has been read, so the differences below are the files held open
    // for the comparison alone.
    const int before = OpenDescriptors();
    // Written in other letter case than the stored "A.bas"; the item must be found all the same.
    read->SetCompareItem(u"a.BAS");
    read->SetDataMode(1, 1, 1);
    EXPECT_EQ(OpenDescriptors(), before + 3);
    const auto first = Rows(read->GetValues(2002), 3);
    EXPECT_EQ(first, (std::vector<std::optional<double>>{1, 2, 3}));
    FakeList items;
    read->FillComboRecords(items);
    EXPECT_EQ(items.Texts(), (std::vector<std::u16string>{u"A.bas", u"B.bas"}));
    // Record 4 selects the project Q.vbp. Its three files are opened and the three of P.vbp
    // closed, so the count stays the same; files left open would make it before + 6.
    read->SetDataMode(1, 4, 1);
    EXPECT_EQ(OpenDescriptors(), before + 3);
    read->SetDataMode(1, 1, 1);
    EXPECT_EQ(Rows(read->GetValues(2002), 3), first);
}

// Through the real program: three analyses of copies of a project whose files carry dates set
// apart, saved under names whose order is not their time order.
TEST_F(CatalogueTest, ProbeAnalysesRunInTimeOrder) {
    const std::string source = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory";
    // The names in order a, b, c have the times 2023, 2021, 2022. Neither the order of the names
    // nor that of the analyses matches the time order, so only the dates of the files can lead to
    // b, c, a.
    const std::vector<std::pair<std::string, int64_t>> runs = {
        {"a", 1680000000}, {"b", 1610000000}, {"c", 1650000000}};  // 2023, 2021, 2022
    dir_.MakeDir("saved");
    for (const auto& [name, seconds] : runs) {
        const std::string copy = dir_.Native("copy-" + name);
        std::filesystem::create_directories(copy + "/Inventory");
        std::filesystem::copy(source, copy + "/Inventory", std::filesystem::copy_options::recursive);
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        // The times are set on the copied files before the probe runs, as a copy would otherwise
        // carry the time of copying.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(copy))
            if (entry.is_regular_file()) {
                ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0);
            }
        ASSERT_EQ(testing::RunStatus({CODROVAN_PROBE, "--save-mtx", dir_.Native("saved/" + name + ".mtx"),
                                      copy + "/Inventory/Inventory.vbg"}),
                  0)
            << name;
    }
    AddSearchFolder("saved");
    auto read = Open();
    ASSERT_EQ(read->RecordCount(), 3);
    read->SetDataMode(1, 1, 1);
    ASSERT_EQ(read->SelectedCount(), 3);
    std::vector<std::u16string> order;
    for (int32_t row = 1; row <= 3; ++row)
        order.push_back(Filename::GetName(read->GetDatabaseFilename(read->GridRowToMTXDatabase(row))));
    EXPECT_EQ(order, (std::vector<std::u16string>{u"b.mtx", u"c.mtx", u"a.mtx"}));
    EXPECT_TRUE(read->Record(read->GridRowToMTXDatabase(3)).Latest);
    const auto days = Rows(read->GetValues(1001), 3);
    EXPECT_FALSE(days[0].has_value());
    // 40,000,000 seconds are about 462.96 days. The tolerance of one day leaves room for time zone
    // shifts and rounding to whole days.
    EXPECT_NEAR(days[1].value_or(0), (1650000000 - 1610000000) / 86400.0, 1.0);
    // The union of the file names of the three analyses, each once.
    FakeList files;
    read->FillComboRecords(files);
    MTXRead one;
    std::u16string error;
    ASSERT_TRUE(one.Open(read->GetDatabaseFilename(1), error));
    std::vector<std::u16string> names;
    std::vector<int32_t> rowOrder;
    one.GetItemNames(1, names, rowOrder);
    // The three copies hold the same files, so the union must equal the names of a single database
    // read directly. Names merged without removing duplicates would appear three times.
    EXPECT_EQ(files.Texts(), names);
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_GE(names.size(), 10u);
}

TEST_F(CatalogueTest, DefaultFoldersBecomeSearchFolders) {
    Save({.name = "cwd/here.mtx"});
    Save({.name = "program/sample/s.mtx", .project = u"S.vbp"});
    auto read = Open();
    // One database in the current folder and one in the sample folder below the program's. Both
    // folders are stored as search folders, in that order.
    EXPECT_EQ(read->FindDefaultDatabases(), 2);
    EXPECT_EQ(settings_.Read(u"Databases", u"Path1").value_or(u""), dir_.U16("cwd"));
    EXPECT_EQ(settings_.Read(u"Databases", u"Path2").value_or(u""), dir_.U16("program/sample"));
    // Without databases in the current folder, the program's folder is searched.
    std::filesystem::remove(dir_.Native("cwd/here.mtx"));
    Save({.name = "program/p.mtx", .project = u"Q.vbp"});
    settings_.DeleteSection(u"Databases");
    auto again = Open();
    // Now p.mtx and the sample database are found, and the program's own folder takes the place of
    // the current one as Path1.
    EXPECT_EQ(again->FindDefaultDatabases(), 2);
    EXPECT_EQ(settings_.Read(u"Databases", u"Path1").value_or(u""), dir_.U16("program"));
}

// 5,000 databases of 50 projects: the catalogue is read, marked and ordered in one pass each.
TEST_F(CatalogueTest, Benchmark5000Databases) {
    // Writes one database per project and copies it 99 times below, which is far cheaper than
    // 5,000 runs of the writer. The remainder by 28 keeps the day valid in January: project 27
    // gets day 28, project 28 day 1 again.
    for (int p = 0; p < 50; ++p)
        Save({.name = "bench/p" + std::to_string(p) + "-0.mtx",
              .project = u"P" + FromUtf8(std::to_string(p)) + u".vbp",
              .code = Serial(2024, 1, 1 + p % 28)});
    for (int p = 0; p < 50; ++p)
        for (int copy = 1; copy < 100; ++copy)
            std::filesystem::copy_file(
                dir_.Native("bench/p" + std::to_string(p) + "-0.mtx"),
                dir_.Native("bench/p" + std::to_string(p) + "-" + std::to_string(copy) + ".mtx"));
    AddSearchFolder("bench");
    // The clock starts after the files exist, so it measures the reading of the catalogue and not
    // the setup.
    const auto start = std::chrono::steady_clock::now();
    auto read = Open();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(read->RecordCount(), 5000);
    int latest = 0;
    for (int32_t nr = 1; nr <= read->RecordCount(); ++nr) latest += read->Record(nr).Latest ? 1 : 0;
    // The copies of a project share project date and save date, so the later criteria must settle
    // the tie and mark exactly one of each hundred.
    EXPECT_EQ(latest, 50);
    // The time is printed for information; no limit is checked, so a slow machine doesn't fail the
    // test.
    std::printf("catalogue of 5000 databases: %.3f s\n", seconds);
}

}  // namespace
}  // namespace codrovan
