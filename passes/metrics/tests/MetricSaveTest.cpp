/*
 * Saves small databases through MetricSave, reads them back and compares them with expected JSON,
 * which names just the fields a test cares about; ReadBack gives 0 when they match. The fixture
 * supplies a scratch folder, a settings store inside it and scripted answers to message boxes and
 * folder dialogs. A save runs in a fixed order: SaveDatabase, the classes with their metrics,
 * SaveClasses, one series per declared metric, then Close. Other tests break that order, make the
 * system refuse a write, or edit the header of a finished file, and check that old files survive
 * and that nothing stray is left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/SettingsStore.h"
#include "platform/Trash.h"
#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "tables/metricdata/CStats.h"
#include "tables/mtxfile/MtxFormat.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::MtxClass;
using testing::ReadBack;
using testing::Serial;

namespace fs = std::filesystem;

// Metric identifiers by format: 1001 a count, 1420 two decimals (format 6), 9999 unlisted.
constexpr int32_t kCount = 1001;
constexpr int32_t kRatio = 1420;

class MetricSaveTest : public ::testing::Test {
  protected:
    // The services point at the fixture's settings_, so a writer must not outlive the fixture. The
    // clock is fixed at 2024-05-07, a day after the analysis dates used in the tests, so a swapped
    // save date and analysis date would show.
    MetricSave::Services Services() {
        MetricSave::Services services;
        services.settings = &settings_;
        services.now = [] { return Serial(2024, 5, 7, 9, 30, 0); };
        services.generator = u"Codrovan v10.3.02";
        services.programTitle = u"Codrovan";
        return services;
    }
    // Writes a whole database; false when the writer refused.
    bool Save(const std::u16string& path, const std::vector<MtxClass>& classes,
              std::u16string_view title = u"MyApp v1.2.3", std::u16string_view name = u"MyApp.vbp") {
        MetricSave writer(Services());
        // False can mean a refusal at the start, in which case no class is written, or a failure
        // that only Close reports.
        if (!writer.SaveDatabase(path, title, name, Serial(2024, 5, 6, 13, 45, 30))) return false;
        testing::WriteClasses(writer, classes);
        return writer.Close();
    }
    // The files in a folder, by name.
    std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before comparison.
        // Subfolders are listed too, which is why "config" appears in some expectations.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The "?" marks a missing entry and keeps it apart from one stored as an empty text.
    std::u16string SettingsValue(std::u16string_view name) {
        return settings_.Read(u"Databases", name).value_or(u"?");
    }

    // Must stay declared before settings_, whose path is built from it during construction.
    testing::ScratchDir dir_;
    // The store lives below the scratch folder, so a "config" folder next to the databases is a
    // sign that a save recorded its folder.
    SettingsStore settings_{dir_.Native("config/tallyscope/settings.ini")};
    ScriptedPrompts prompts_;
};

// The smallest useful content: class number 0 with one item, "Sample", and one count series
// holding the value 7.
const std::vector<MtxClass> kSeven = {{0, {u"Sample"}, {{kCount, {7}}}}};

// A series whose values are all equal is stored as statistics alone: kind 4 with 0 bytes per
// value, from which the reader restores the 7. The file is therefore 554 + 10 + 4 + 12 + 6 + 76 =
// 662 bytes long, the 6 being the letters of "Sample".
TEST_F(MetricSaveTest, OneItemWithOneValue) {
    const std::string file = dir_.Native("one.mtx");
    ASSERT_TRUE(Save(FromUtf8(file), kSeven));
    // Header, class record, one identifier, the names block and a series header without values.
    EXPECT_EQ(fs::file_size(file), 554u + 10 + 4 + 12 + 6 + 76);
    EXPECT_EQ(ReadBack(file, R"({
        "magic": "MTX-KVDB", "version": 3.0, "flags": 3, "digestOk": true, "reservedZero": true,
        "title": "MyApp v1.2.3", "dazavazName": "MyApp.vbp",
        "generator": "Codrovan v10.3.02               ", "saveDate": "2024-05-07",
        "analysisDate": "2024-05-06", "analysisDateTime": "20240506134530", "classCount": 1,
        "classes": [{"classNr": 0, "seriesCount": 1, "itemCount": 1, "metricIds": [1001],
                     "nameBytes": 6, "encoding": 0, "nameBlockReserved": 0, "names": ["Sample"],
                     "series": [{"count": 1, "min": 7.0, "max": 7.0, "mean": 7.0, "median": 7.0,
                                 "bytesPerValue": 0, "kind": 4, "reservedZero": true, "values": [7.0]}]}],
        "trailingBytes": 0})"),
              0);
    // The folder is now one the viewer searches.
    EXPECT_EQ(SettingsValue(u"Path1"), dir_.U16Path());
}

// The kind follows from range and metric format: 4 stores no values, 3 one byte, 2 two bytes, 1
// four bytes and 0 eight-byte Doubles. A maximum of 300 needs kind 2, one of 255 fits kind 3, -5
// rules out the byte and 40000 exceeds 32767, giving kind 1. A two-decimal metric stays at Doubles
// even for whole values, and so does the unlisted 9999.
TEST_F(MetricSaveTest, ValueKindsFollowRangeAndFormat) {
    auto upTo = [](int last) {
        std::vector<double> values;
        for (int v = 0; v <= last; ++v) values.push_back(v);
        return values;
    };
    const std::string file = dir_.Native("kinds.mtx");
    // Names of equal width sort as text just as they do as numbers. Without that the writer would
    // rearrange the values along with the items, and the expected lists below would no longer
    // match.
    std::vector<std::u16string> names;
    for (int i = 0; i <= 300; ++i) names.push_back(FromUtf8(std::to_string(100000 + i)));  // sorted as added
    // Each vector has 301 values, one per name, because a series of another length is refused.
    std::vector<double> ratio(301, 2.0), huge(301, 0.0), negative(301, 0.0), longs(301, 0.0),
        halves(301, 4.0), tenths(301, 0.1);
    ratio[0] = 3.0;
    // 3e9 is above 2147483647, the largest signed 32-bit value, so this count series has to fall
    // back to Doubles.
    huge[7] = 3e9;
    negative[1] = -5;
    longs[2] = 40000;
    // Rounding to even turns these into 0, 2, 2, 0 and 256. Rounding halves up would give 1 for
    // the first and 3 for the third.
    halves[0] = 0.5, halves[1] = 1.5, halves[2] = 2.5, halves[3] = -0.5, halves[4] = 255.5;
    std::vector<double> bytes = upTo(300);
    // Cuts the list to 0 through 255 and then pads it with 255 to the full 301 values, so the
    // maximum is exactly the largest byte.
    bytes.resize(256);
    bytes.resize(301, 255.0);
    ASSERT_TRUE(Save(FromUtf8(file), {{3,
                                       names,
                                       {{kCount, upTo(300)},
                                        {kCount, bytes},
                                        {kRatio, ratio},
                                        {kCount, huge},
                                        {kCount, negative},
                                        {kCount, longs},
                                        {kCount, halves},
                                        {kRatio, tenths},
                                        {9999, upTo(300)}}},
                                      {1, {}, {{kCount, {}}}}}));
    // The second class has no items at all. Its series is still written, with count 0, zero
    // statistics and no values.
    EXPECT_EQ(ReadBack(file, R"({"digestOk": true, "trailingBytes": 0, "classes": [
        {"series": [{"kind": 2, "bytesPerValue": 2}, {"kind": 3, "bytesPerValue": 1},
                    {"kind": 0, "bytesPerValue": 8}, {"kind": 0}, {"kind": 2, "min": -5.0},
                    {"kind": 1, "bytesPerValue": 4}, {"kind": 2}, {"kind": 4, "mean": 0.1, "min": 0.1},
                    {"kind": 0}]},
        {"itemCount": 0, "nameBytes": 0, "encoding": 0, "nameBlockReserved": 0, "names": [],
         "series": [{"count": 0, "kind": 4, "bytesPerValue": 0, "mean": 0.0, "min": 0.0, "max": 0.0, "values": []}]}]})"),
              0);
    // Whole-number kinds round halves to the even number.
    std::string expected = R"({"classes": [{"series": [{}, {}, {}, {}, {}, {}, {"values": [0, 2, 2, 0, 256)";
    // Items 5 to 300 kept their initial 4.0, which completes the 301 expected values.
    for (int i = 5; i <= 300; ++i) expected += ", 4";
    expected += R"(]}, {}, {}]}, {}]})";
    EXPECT_EQ(ReadBack(file, expected), 0);
    // The ratio keeps its whole values as Doubles, the byte series its values.
    EXPECT_EQ(
        ReadBack(file, R"({"classes": [{"series": [{"min": 0.0, "max": 300.0}, {"max": 255.0}, {"min": 2.0,
        "max": 3.0, "median": 2.0}, {}, {}, {}, {}, {}, {}]}, {}]})"),
        0);
}

// Sorting the items moves the values of each series with them: b, A, c, a_b, AZ with 1 to 5 comes
// back as A, AZ, a_b, b, c with 2, 5, 4, 1, 3. The classes themselves keep the order in which they
// were declared, so number 4 stays before 3.
TEST_F(MetricSaveTest, ItemsInNameOrderAndTheirEncoding) {
    const std::string file = dir_.Native("names.mtx");
    // Header texts are cut at 213 bytes without splitting a character: 1 + 106 × 2 = 213 for this
    // title, and 71 × 3 = 213 for the project name made of three-byte characters.
    const std::u16string longTitle = u"x" + std::u16string(150, u'\u00e9');  // 301 bytes in UTF-8
    ASSERT_TRUE(Save(
        FromUtf8(file),
        {{2, {u"b", u"A", u"c", u"a_b", u"AZ"}, {{kCount, {1, 2, 3, 4, 5}}, {kRatio, {0.5, 1, 2, 3, 4}}}},
         {4, {u"Module1.Caf\u00e9", u"Module1.Bar"}, {{kCount, {1, 2}}}},
         {3, {u"\u20ac"}, {{kCount, {9}}}}},
        longTitle, std::u16string(100, u'\u20ac')));
    // Name bytes count the UTF-8 text plus one separator between neighbours: 1 + 2 + 3 + 1 + 1
    // letters and 4 separators make 12, and 11 + 13 + 1 make 25. Encoding is 0 for pure ASCII
    // names and 2 as soon as one name needs more.
    EXPECT_EQ(ReadBack(file, R"({"digestOk": true, "titleBytes": 213,
        "title": "x)" + ToUtf8(std::u16string(106, u'\u00e9')) +
                                 R"(",
        "dazavazName": ")" + ToUtf8(std::u16string(71, u'\u20ac')) +
                                 R"(",
        "classes": [
          {"names": ["A", "AZ", "a_b", "b", "c"], "encoding": 0, "nameBytes": 12,
           "series": [{"values": [2, 5, 4, 1, 3]}, {"values": [1.0, 4.0, 3.0, 0.5, 2.0]}]},
          {"names": ["Module1.Bar", "Module1.Caf\u00e9"], "encoding": 2, "nameBytes": 25,
           "series": [{"values": [2, 1]}]},
          {"names": ["\u20ac"], "encoding": 2, "nameBytes": 3}]})"),
              0);
}

TEST_F(MetricSaveTest, DigestCoversDatesGeneratorAndLength) {
    const std::string file = dir_.Native("digest.mtx");
    ASSERT_TRUE(Save(FromUtf8(file), kSeven));
    const std::string original = dir_.Read("digest.mtx");
    // Offsets are taken at the first and last byte of covered fields, such as +13 for the 14-digit
    // analysis time, to catch a digest that covers a field only in part. The title and the class
    // records lie outside the digest, so changes there go undetected.
    struct Change {
        size_t offset;
        bool detected;
    } changes[] = {
        {MtxFormat::kOffsetAnalysisDateTime, true}, {MtxFormat::kOffsetAnalysisDateTime + 13, true},
        {MtxFormat::kOffsetGenerator, true},        {MtxFormat::kOffsetGenerator + 31, true},
        {MtxFormat::kOffsetSaveDate + 9, true},     {MtxFormat::kOffsetTitle, false},
        {MtxFormat::kHeaderSize + 3, false},
    };
    for (const Change& c : changes) {
        std::string changed = original;
        changed[c.offset] ^= 0x01;
        dir_.Write("changed.mtx", changed);
        EXPECT_EQ(ReadBack(dir_.Native("changed.mtx"),
                           c.detected ? R"({"digestOk": false})" : R"({"digestOk": true})"),
                  0)
            << c.offset;
    }
    // An appended byte leaves the header as it was, yet the digest fails because the file length
    // goes into it.
    dir_.Write("changed.mtx", original + "x");
    EXPECT_EQ(ReadBack(dir_.Native("changed.mtx"), R"({"digestOk": false})"), 0);
    // The program's own check agrees with the reader.
    const auto header = MtxFormat::UnpackHeader(std::span<const uint8_t, MtxFormat::kHeaderSize>(
        reinterpret_cast<const uint8_t*>(original.data()), 554));
    EXPECT_TRUE(MtxFormat::DigestMatches(header, original.size()));
    EXPECT_FALSE(MtxFormat::DigestMatches(header, original.size() + 1));
}

// A generated name is the project name without ".vbp", then a blank and the date. A joined name
// such as "A.vbp+B.vbp" keeps its extensions, unsuitable characters are dropped, and if nothing
// remains the date stands alone. An empty path means the SavePath folder; a given path overrides
// it.
TEST_F(MetricSaveTest, GeneratedNames) {
    dir_.MakeDir("Saved");
    settings_.Write(u"Databases", u"SavePath", dir_.U16("Saved"));
    const double date = Serial(2024, 5, 6);
    struct Case {
        std::u16string project;
        std::u16string path;
        std::string expected;
        bool save;
    } cases[] = {
        {u"MyApp.vbp", u"", "Saved/MyApp 2024-05-06.mtx", true},
        {u"MyApp.vbp", u"", "Saved/MyApp 2024-05-06a.mtx", false},
        {u"A.vbp+B.vbp", u"", "Saved/A.vbp+B.vbp 2024-05-06.mtx", false},
        {u"\u00e9\u20ac/\\:*?", u"", "Saved/2024-05-06.mtx", false},
        {u"My App (old).vbp", dir_.U16Path(), "My App old 2024-05-06.mtx", false},
    };
    for (const Case& c : cases) {
        // The writer lives for one case only, as its destruction is what gives back an unused
        // name. The first case saves its file, so the second finds the plain name taken and gets
        // the suffix "a".
        MetricSave writer(Services());
        const std::u16string name = writer.GenerateDatabasename(c.project, date, c.path, u".mtx");
        EXPECT_EQ(name, dir_.U16(c.expected));
        // The name is taken at once: an empty file that no other save can claim.
        EXPECT_EQ(fs::file_size(ToUtf8(name)), 0u);
        if (c.save) {
            ASSERT_TRUE(writer.SaveDatabase(name, u"", c.project, date));
            testing::WriteClasses(writer, kSeven);
            EXPECT_TRUE(writer.Close());
            EXPECT_EQ(ReadBack(ToUtf8(name), R"({"digestOk": true, "dazavazName": "MyApp.vbp"})"), 0);
        }
    }
    // Names reserved but never saved are given back when their writers go; a save without a name
    // takes the next free one.
    EXPECT_EQ(Files(dir_.Native("Saved")), (std::vector<std::string>{"MyApp 2024-05-06.mtx"}));
    MetricSave writer(Services());
    // The "a" name reserved by the second case is free again by now, so this save without a name
    // receives it.
    ASSERT_TRUE(writer.SaveDatabase(u"", u"", u"MyApp.vbp", date));
    testing::WriteClasses(writer, kSeven);
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(Files(dir_.Native("Saved")),
              (std::vector<std::string>{"MyApp 2024-05-06.mtx", "MyApp 2024-05-06a.mtx"}));
    EXPECT_TRUE(prompts_.Prompts().empty());  // nothing went to the Trash, nothing was asked
    EXPECT_FALSE(fs::exists(Trash::Folder()));
}

// With no SavePath the user is asked for a folder, and an empty answer yields an empty name. The
// dialog starts in Tallyscope below Documents if that folder exists, otherwise below the home
// folder given in the services.
TEST_F(MetricSaveTest, GeneratedNameNeedsASaveFolder) {
    const std::string documents = std::string(std::getenv("HOME")) + "/Documents";
    for (bool haveDocuments : {true, false}) {
        if (haveDocuments)
            fs::create_directories(documents);
        else
            fs::remove_all(documents);
        auto services = Services();
        // Differs from HOME on purpose of the check: the expected start folder then shows which of
        // the two was used.
        services.homeFolder = u"/home/vbdev";
        MetricSave writer(services);
        prompts_.AnswerFolder(u"");
        EXPECT_EQ(writer.GenerateDatabasename(u"MyApp.vbp", Serial(2024, 5, 6), u"", u".mtx"), u"");
        const FolderDialogRequest request = std::get<FolderDialogRequest>(prompts_.Requests().back());
        prompts_.ExpectPrompts({Prompt::Folder(u"Choose directory for saving metrics files in")});
        EXPECT_EQ(request.startFolder,
                  haveDocuments ? FromUtf8(documents + "/Tallyscope") : u"/home/vbdev/Tallyscope");
        EXPECT_TRUE(request.requireWritable);
        EXPECT_TRUE(request.suggestNewFolder);
    }
    // A chosen folder becomes the save folder; one that has gone counts as none.
    MetricSave writer(Services());
    prompts_.AnswerFolder(dir_.U16Path());
    EXPECT_EQ(writer.GetDatabaseDirectory(), dir_.U16Path());
    EXPECT_EQ(SettingsValue(u"SavePath"), dir_.U16Path());
    EXPECT_EQ(writer.GetDatabaseDirectory(), dir_.U16Path());  // no second question
    // A stored folder that does not exist leads to a new question. The answer here does not exist
    // either, so the result is empty and the stale setting is removed, not kept.
    settings_.Write(u"Databases", u"SavePath", dir_.U16("gone"));
    prompts_.AnswerFolder(dir_.U16("gone"));
    EXPECT_EQ(writer.GetDatabaseDirectory(), u"");
    EXPECT_EQ(SettingsValue(u"SavePath"), u"?");
}

// Path1 names another folder and Path2 is empty, so the first save fills Path2 instead of adding
// Path3. Folder names are matched without regard to case, both when resolving "out" to the
// existing "Out" and when looking for an entry already listed.
TEST_F(MetricSaveTest, SearchFoldersAreListedOnce) {
    dir_.MakeDir("Out");
    dir_.MakeDir("Other");
    settings_.Write(u"Databases", u"Path1", u"/somewhere/else");
    settings_.Write(u"Databases", u"Path2", u"");
    ASSERT_TRUE(Save(dir_.U16("Out/a.mtx"), kSeven));
    ASSERT_TRUE(Save(dir_.U16("out/b.mtx"), kSeven));  // the same folder spelled otherwise
    EXPECT_TRUE(fs::exists(dir_.Native("Out/b.mtx")));
    EXPECT_EQ(SettingsValue(u"Path2"), dir_.U16("Out"));
    EXPECT_EQ(SettingsValue(u"Path3"), u"?");
    MetricSave writer(Services());
    writer.StoreInRegistry(FromUtf8(dir_.Native("OTHER")));
    writer.StoreInRegistry(FromUtf8(dir_.Native("other")));
    EXPECT_EQ(SettingsValue(u"Path3"), dir_.U16("OTHER"));
    // Three entries in all: the second spelling of the other folder added nothing, and the first
    // spelling was kept.
    EXPECT_EQ(settings_.ReadSection(u"Databases").size(), 3u);
}

TEST_F(MetricSaveTest, SettingsAreTallyscopes) {
    MetricSave::Services services = Services();
    // Without a store the writer uses Tallyscope's own settings file below XDG_CONFIG_HOME.
    services.settings = nullptr;
    {
        // The inner scope matters: the destructor completes a file whose series have all been
        // written, so the writer has to be gone before the file is read.
        MetricSave writer(services);
        ASSERT_TRUE(writer.SaveDatabase(dir_.U16("v.mtx"), u"", u"", Serial(2024, 5, 6)));
        testing::WriteClasses(writer, kSeven);
    }  // released: completed without Close
    EXPECT_EQ(ReadBack(dir_.Native("v.mtx"), R"({"digestOk": true})"), 0);
    const std::string viewer = std::string(std::getenv("XDG_CONFIG_HOME")) + "/tallyscope/settings.ini";
    SettingsStore store(viewer);
    EXPECT_EQ(store.Read(u"Databases", u"Path1").value_or(u""), dir_.U16Path());
}

// The old file is moved to the Trash under its own name, with the matching .trashinfo record
// beside it. The final listing shows that no temporary file remains in the target folder.
TEST_F(MetricSaveTest, ReplacedDatabaseGoesToTheTrash) {
    dir_.Write("old.mtx", "the old database");
    ASSERT_TRUE(Save(dir_.U16("old.mtx"), kSeven));
    EXPECT_EQ(ReadBack(dir_.Native("old.mtx"), R"({"digestOk": true})"), 0);
    const std::string trash = Trash::Folder();
    std::ifstream kept(trash + "/files/old.mtx", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the old database");
    EXPECT_TRUE(fs::exists(trash + "/info/old.mtx.trashinfo"));
    EXPECT_EQ(Files(dir_.Path()), (std::vector<std::string>{"config", "old.mtx"}));
}

TEST_F(MetricSaveTest, RefusedTargets) {
    // Each refused save shows one message box, so both answers are queued beforehand.
    prompts_.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(Save(u"relative.mtx", kSeven));
    dir_.MakeDir("folder.mtx");
    EXPECT_FALSE(Save(dir_.U16("folder.mtx"), kSeven));
    prompts_.ExpectPrompts({Prompt::Message(u"Codrovan", u"Cannot overwrite file relative.mtx",
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
                            Prompt::Message(u"Codrovan", u"Cannot overwrite file " + dir_.U16("folder.mtx"),
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(fs::exists("relative.mtx"));

    // Root may write to a folder regardless of its mode bits, so the capabilities are given up
    // first. If that is impossible the rest is skipped, while the checks above have already run.
    testing::Unprivileged unprivileged;
    if (!unprivileged.Active()) GTEST_SKIP() << "root could not give up its capabilities";
    dir_.MakeDir("locked");
    ::chmod(dir_.Native("locked").c_str(), 0555);
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(Save(dir_.U16("locked/x.mtx"), kSeven));
    prompts_.ExpectPrompts({Prompt::Message(
        u"Codrovan", u"Error #70 saving metrics to " + dir_.U16("locked/x.mtx") + u": \r\nPermission denied",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(Files(dir_.Native("locked")).empty());
    ::chmod(dir_.Native("locked").c_str(), 0755);
}

// In each case all steps but the last must succeed and the last must raise error 5. Afterwards the
// writer is unusable, and the target still holds its old content.
TEST_F(MetricSaveTest, CallsOutOfOrderRaiseError5AndKeepTheOldFile) {
    using Step = std::function<void(MetricSave&)>;
    const std::vector<std::u16string> one = {u"a"};
    const std::vector<int16_t> file = {1};
    // Builds a step that saves a series of the values 0 to count - 1. With the single item
    // declared here, series(1) fits and series(2) is too long.
    auto series = [](int count) {
        return [count](MetricSave& w) {
            CStats stats;
            for (int i = 0; i < count; ++i) stats.AddValue(i);
            w.SaveSeries(stats);
        };
    };
    const Step addClass = [&](MetricSave& w) { w.AddClass(0, 1, one, file); };
    const Step addMetric = [](MetricSave& w) { w.AddMetricToClass(kCount); };
    const Step classDone = [](MetricSave& w) { w.ClassDone(); };
    const Step saveClasses = [](MetricSave& w) { w.SaveClasses(); };
    const Step close = [](MetricSave& w) { w.Close(); };
    struct Case {
        const char* what;
        std::vector<Step> steps;  // the last one raises
    } cases[] = {
        {"metric before any class", {addMetric}},
        {"class without metrics", {addClass, classDone}},
        {"classes saved while one is open", {addClass, addMetric, saveClasses}},
        {"series before the classes", {addClass, addMetric, classDone, series(1)}},
        {"series of another length", {addClass, addMetric, classDone, saveClasses, series(2)}},
        {"more series than metrics", {addClass, addMetric, classDone, saveClasses, series(1), series(1)}},
        {"fewer series than metrics",
         {addClass, addMetric, addMetric, classDone, saveClasses, series(1), close}},
        {"item count and names apart", {[&](MetricSave& w) { w.AddClass(0, 2, one, file); }}},
    };
    dir_.Write("kept.mtx", "old");
    for (const Case& c : cases) {
        MetricSave writer(Services());
        ASSERT_TRUE(writer.SaveDatabase(dir_.U16("kept.mtx"), u"", u"", Serial(2024, 5, 6)));
        // Comparing i + 1 with the size leaves out the last step; a case with one step runs
        // nothing here.
        for (size_t i = 0; i + 1 < c.steps.size(); ++i) c.steps[i](writer);
        try {
            c.steps.back()(writer);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 5) << c.what;
        }
        // The file is abandoned: every further call is out of order, and the old file stays.
        EXPECT_THROW(writer.ClassDone(), VBError) << c.what;
        // Close raises for missing series while the file is still open, but once the file is
        // abandoned it just returns false.
        EXPECT_FALSE(writer.Close()) << c.what;
        EXPECT_EQ(dir_.Read("kept.mtx"), "old") << c.what;
        // The absence of "config" also shows that an abandoned save does not add its folder to the
        // settings.
        EXPECT_EQ(Files(dir_.Path()), (std::vector<std::string>{"kept.mtx"})) << c.what;
    }
    // Nothing can be declared before a database is started.
    MetricSave idle(Services());
    EXPECT_THROW(addClass(idle), VBError);
    // A writer released before its last series leaves the old file too.
    {
        // Two metrics are declared but only one series is saved, so the destructor discards the
        // file instead of completing it.
        MetricSave writer(Services());
        ASSERT_TRUE(writer.SaveDatabase(dir_.U16("kept.mtx"), u"", u"", Serial(2024, 5, 6)));
        for (const Step& step : {addClass, addMetric, addMetric, classDone, saveClasses}) step(writer);
        series(1)(writer);
    }
    EXPECT_EQ(dir_.Read("kept.mtx"), "old");
    EXPECT_EQ(Files(dir_.Path()), (std::vector<std::string>{"kept.mtx"}));
}

// The values take 20000 × 8 = 160000 bytes, since the .5 forces Doubles, and the names exceed 64
// KiB as well. The save must therefore hit the limit, report it and leave the old file alone.
TEST_F(MetricSaveTest, FailingWriteKeepsTheOldFile) {
    dir_.Write("kept.mtx", "old");
    std::vector<std::u16string> names;
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        names.push_back(FromUtf8("Item" + std::to_string(100000 + i)));
        values.push_back(i + 0.5);
    }
    // The file may not grow beyond 64 KiB: the writes of the series fail.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a file grows past the limit. Ignored, it lets the
    // write fail with "File too large", which the writer can report.
    const auto previousSignal = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, because an unprivileged process can raise it again up to the
    // hard limit. It is restored before the checks, so that they run without it.
    small.rlim_cur = 64 * 1024;
    prompts_.Answer(MsgBoxResult::vbOK);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = Save(dir_.U16("kept.mtx"), {{3, names, {{kRatio, values}}}});
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(saved);
    prompts_.ExpectPrompts({Prompt::Message(
        u"Codrovan", u"Error #75 saving metrics to " + dir_.U16("kept.mtx") + u": \r\nFile too large",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(dir_.Read("kept.mtx"), "old");
    EXPECT_EQ(Files(dir_.Path()), (std::vector<std::string>{"kept.mtx"}));
    EXPECT_EQ(SettingsValue(u"Path1"), u"?");
}

TEST_F(MetricSaveTest, EditHeaderKeepsEverythingButTextsAndDates) {
    const std::string file = dir_.Native("edit.mtx");
    ASSERT_TRUE(Save(FromUtf8(file), kSeven));
    const std::string before = dir_.Read("edit.mtx");
    MetricSave editor(Services());
    ASSERT_TRUE(
        editor.EditHeader(FromUtf8(file), u"New title \u00e9", u"New.vbp", Serial(2023, 1, 2, 3, 4, 5)));
    const std::string after = dir_.Read("edit.mtx");
    // Everything behind the 554-byte header must be identical, byte for byte.
    EXPECT_EQ(after.substr(554), before.substr(554));
    // The analysis date is part of the digest, so the edit has to compute a new one. The save
    // date, generator and flags keep their values.
    EXPECT_EQ(ReadBack(file, R"({"digestOk": true, "title": "New title é", "dazavazName": "New.vbp",
        "analysisDate": "2023-01-02", "analysisDateTime": "20230102030405", "saveDate": "2024-05-07",
        "generator": "Codrovan v10.3.02               ", "flags": 3})"),
              0);
    EXPECT_EQ(Files(dir_.Path()), (std::vector<std::string>{"config", "edit.mtx"}));

    // A database of an older writer has ANSI texts, filled with blanks.
    std::string ansi = before;
    // Changing the flags from 3 to 1 marks the texts as ANSI. The editor must then write é as the
    // single byte E9, not as two UTF-8 bytes, and fill the field with blanks.
    ansi[MtxFormat::kOffsetFlags] = 1;
    dir_.Write("ansi.mtx", ansi);
    ASSERT_TRUE(editor.EditHeader(dir_.U16("ansi.mtx"), u"Caf\u00e9", u"Old.vbp", Serial(2020, 2, 29)));
    const std::string edited = dir_.Read("ansi.mtx");
    EXPECT_EQ(edited.substr(MtxFormat::kOffsetTitle, 6), "Caf\xE9  ");
    // The blanks reach beyond the 213 bytes at which a UTF-8 title is cut.
    EXPECT_EQ(edited[MtxFormat::kOffsetTitle + 213], ' ');
    EXPECT_EQ(
        ReadBack(dir_.Native("ansi.mtx"), R"({"digestOk": true, "title": "Café", "dazavazName": "Old.vbp",
        "analysisDateTime": "20200229000000"})"),
        0);
    prompts_.ExpectPrompts({});
}

TEST_F(MetricSaveTest, EditHeaderTouchesNothingButDatabases) {
    // Longer than the 554-byte header, so this file is turned down for its content and not for its
    // size.
    const std::string text(600, 'x');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"notes.txt", text},
        {"short.mtx", "MTX-KVDB" + std::string(100, '\0')},
        {"future.mtx", "MTX-KVDB" + std::string("\0\0\x80\x40", 4) + std::string(600, '\0')},  // version 4.0
    };
    MetricSave editor(Services());
    // A FIFO is refused at once, never waited on for a writer.
    ASSERT_EQ(::mkfifo(dir_.Native("pipe.mtx").c_str(), 0600), 0);
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(editor.EditHeader(dir_.U16("pipe.mtx"), u"t", u"n", Serial(2024, 1, 1)));
    prompts_.ExpectPrompts({Prompt::Message(
        u"Codrovan", u"Error #321 editing file\r\n" + dir_.U16("pipe.mtx") + u":\r\nInvalid file format",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The pipe is removed so that the listing at the end shows just the three ordinary files.
    fs::remove(dir_.Native("pipe.mtx"));
    for (const Case& c : cases) {
        dir_.Write(c.name, c.bytes);
        prompts_.Answer(MsgBoxResult::vbOK);
        EXPECT_FALSE(editor.EditHeader(dir_.U16(c.name), u"t", u"n", Serial(2024, 1, 1)));
        EXPECT_EQ(dir_.Read(c.name), c.bytes);
        prompts_.ExpectPrompts({Prompt::Message(
            u"Codrovan", u"Error #321 editing file\r\n" + dir_.U16(c.name) + u":\r\nInvalid file format",
            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    }
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(editor.EditHeader(dir_.U16("missing.mtx"), u"t", u"n", Serial(2024, 1, 1)));
    prompts_.ExpectPrompts({Prompt::Message(
        u"Codrovan",
        u"Error #53 editing file\r\n" + dir_.U16("missing.mtx") + u":\r\nNo such file or directory",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The missing file was not created by the attempt, and the refused ones left no temporary
    // copies.
    EXPECT_EQ(Files(dir_.Path()), (std::vector<std::string>{"future.mtx", "notes.txt", "short.mtx"}));
}

}  // namespace
}  // namespace codrovan
