// The reader on the committed databases (their JSON dumps, made by an independent reader, say
// what they hold), on damaged copies of them, and the viewer's small start-up routines.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <set>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/General.h"
#include "tallyscope/MTXRead.h"
#include "tallyscope/ViewerStart.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/TextView.h"

// The largest single allocation while a test watches: a damaged file must not make the reader
// size anything by a count the file cannot back.
namespace {
// While watching is false, allocations pass unrecorded. Both are atomic because operator new is
// replaced for the whole program and runs on whatever thread allocates.
std::atomic<bool> watching{false};
std::atomic<size_t> largest{0};

// The size is noted before malloc runs, so a huge request counts even if malloc refuses it. A
// request for 0 bytes becomes 1, since malloc(0) may return null and the throwing forms would take
// that for lack of memory.
void* Allocate(size_t size) noexcept {
    if (watching && size > largest) largest = size;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Every form of the global operators, so that all of them pair with malloc and free.
void* operator new(size_t size) {
    // The throwing forms must not return null, so a failed malloc becomes bad_alloc here; the
    // nothrow forms hand the null on.
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed: free finds the block from its pointer.
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace codrovan {
namespace {

const std::string kFixtures = std::string(CODROVAN_SOURCE_ROOT) + "/passes/metrics/tests/fixtures/";

// Uses EXPECT because ASSERT can't leave a function that returns a value. If the file doesn't
// open, the test is marked failed and goes on with an empty object.
QJsonObject Dump(const std::string& name) {
    QFile file(QString::fromStdString(kFixtures + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A key the dump lacks gives an empty text, not an error.
std::u16string U(const QJsonValue& value) {
    return value.toString().toStdU16String();
}

// Opened as binary so that no line-end translation shifts the bytes: the damage cases count on
// exact offsets. A file that can't be opened gives an empty string.
std::string Bytes(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parameter is a base name; the .mtx file and its .json dump must both stand under it in the
// fixtures folder.
class MTXReadGolden : public ::testing::TestWithParam<const char*> {};

// The dump leads and the reader is asked for what it lists. ASSERT guards results that later lines
// index or dereference; EXPECT elsewhere lets one run report several differences.
TEST_P(MTXReadGolden, GivesWhatTheDumpHolds) {
    const std::string name = GetParam();
    const QJsonObject dump = Dump(name + ".json");
    MTXRead reader;
    std::u16string error;
    ASSERT_TRUE(reader.Open(FromUtf8(kFixtures + name + ".mtx"), error)) << ToUtf8(error);
    EXPECT_EQ(error, u"");
    EXPECT_EQ(reader.Title(), U(dump["title"]));
    EXPECT_EQ(ToUtf8(reader.Title()).size(), static_cast<size_t>(dump["titleBytes"].toInt()));
    EXPECT_EQ(reader.DazavazFilename(), U(dump["dazavazName"]));
    // The dump's generator text may go on after the part the reader returns, but that part must
    // end at a space. If the reader gives 10 characters, the first 11 of the dump are compared
    // with those 10 and a space.
    EXPECT_EQ(reader.GetGenerator() + u" ", U(dump["generator"]).substr(0, reader.GetGenerator().size() + 1));
    EXPECT_EQ(reader.GetSaveDate(), U(dump["saveDate"]));
    EXPECT_EQ(reader.GetVersionText(), u"3.0");
    EXPECT_EQ(reader.GetFlags(), dump["flags"].toInt());
    const std::u16string stamp = U(dump["analysisDateTime"]);
    EXPECT_EQ(reader.GetAnalysisDate(), General::ParseTimestamp14(stamp));
    ASSERT_TRUE(reader.ReadSeriesHeaders());
    // Both sets are filled while walking the classes and checked after the loop.
    std::set<int32_t> classes;
    std::set<std::string> kinds;
    for (const QJsonValue& c : dump["classes"].toArray()) {
        const QJsonObject cls = c.toObject();
        const int32_t classNr = cls["classNr"].toInt();
        classes.insert(classNr);
        EXPECT_EQ(reader.GetItemCount(classNr), cls["itemCount"].toInt());
        std::vector<std::u16string> names;
        std::vector<int32_t> order;
        ASSERT_TRUE(reader.GetItemNames(classNr, names, order));
        const QJsonArray dumpNames = cls["names"].toArray();
        ASSERT_EQ(names.size(), static_cast<size_t>(cls["itemCount"].toInt()));
        for (size_t j = 0; j < names.size(); ++j)
            // An empty block names its items by number.
            EXPECT_EQ(names[j], cls["nameBytes"].toInt() == 0 ? u"#" + FromUtf8(std::to_string(j + 1))
                                                              : U(dumpNames[static_cast<qsizetype>(j)]));
        // The order list counts from 1 and follows the file: three names come with 1, 2, 3.
        for (size_t j = 0; j < order.size(); ++j) EXPECT_EQ(order[j], static_cast<int32_t>(j + 1));
        const QJsonArray ids = cls["metricIds"].toArray();
        const QJsonArray series = cls["series"].toArray();
        // The ids and series of a class run in parallel, and the reader's SeriesHeaders must keep
        // the same order: position k means the same metric in all three.
        for (qsizetype k = 0; k < ids.size(); ++k) {
            const int32_t id = ids[k].toInt();
            const QJsonObject s = series[k].toObject();
            kinds.insert(std::to_string(s["kind"].toInt()));
            EXPECT_TRUE(reader.HasMetric(id)) << id;
            const auto values = reader.GetSeries(id);
            ASSERT_TRUE(values) << id;
            const QJsonArray expected = s["values"].toArray();
            ASSERT_EQ(values->Count(), expected.size()) << id;
            // The dump's array counts from 0 and the series from 1, so expected[0] belongs to
            // ValueAtIndex(1). Values are compared exactly, without a tolerance.
            for (qsizetype i = 0; i < expected.size(); ++i)
                EXPECT_EQ(values->ValueAtIndex(static_cast<int32_t>(i + 1)), expected[i].toDouble()) << id;
            EXPECT_EQ(reader.SeriesHeaders(classNr)[static_cast<size_t>(k)].Mean, s["mean"].toDouble());
            // Lookup by name needs at least one value and a stored name; a class with an empty
            // name block has neither a dumped name to ask for nor one to compare. The name is
            // passed in upper case.
            if (s["count"].toInt() > 0 && cls["nameBytes"].toInt() > 0) {
                const auto value = reader.GetItemValue(id, TextView::Upper(U(dumpNames[0])));
                ASSERT_TRUE(value) << id;
                EXPECT_EQ(*value, expected[0].toDouble());
            }
        }
    }
    // Metric 1207 must be reported exactly when the file holds class 4, so the expected answer
    // depends on the fixture.
    EXPECT_EQ(reader.HasMetric(1207), classes.contains(4));
    EXPECT_FALSE(reader.HasMetric(9999));
    // Keeps the fixture honest: if sample stopped covering one of the five series kinds, the loop
    // above would still pass but test less.
    if (name == "sample") {
        EXPECT_EQ(kinds, (std::set<std::string>{"0", "1", "2", "3", "4"}));
    }
    if (name == "wide") {
        EXPECT_EQ(ToUtf8(reader.Title()).size(), 213u);
    }
    // The analysis date when no series stores it.
    const auto date = reader.GetSeries(1000);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->ValueAtIndex(1), General::ParseTimestamp14(stamp));
    // A class the file lacks is an exception, while an unknown item name is an empty result.
    EXPECT_THROW(reader.GetItemCount(5), VBError);
    EXPECT_FALSE(reader.GetItemValue(1002, u"no such item"));
}

INSTANTIATE_TEST_SUITE_P(Goldens, MTXReadGolden, ::testing::Values("sample", "wide"));

TEST(MTXRead, DerivesFormulasAggregatesAndScalars) {
    MTXRead reader;
    std::u16string error;
    ASSERT_TRUE(reader.Open(FromUtf8(kFixtures + "sample.mtx"), error));
    // STMT of the project is the sum of the files' STMT (2100: kind 4, 3 x 1).
    EXPECT_EQ(reader.GetScalarValue(1100), 3);
    // The same metric asked for as a series: a single value at index 1, equal to the scalar.
    const auto stmt = reader.GetSeries(1100);
    ASSERT_TRUE(stmt);
    EXPECT_EQ(stmt->Count(), 1);
    EXPECT_EQ(stmt->ValueAtIndex(1), 3);
    // A stored project value through the header, read without loading every header first.
    EXPECT_EQ(reader.GetScalarValue(1009), 3);
    // A formula over missing operands cannot be had.
    EXPECT_FALSE(reader.GetSeries(1230));
    EXPECT_FALSE(reader.GetScalarValue(1230));
    // The file is closed after a scalar and reopened on the next need.
    EXPECT_TRUE(reader.GetSeries(4001));
    std::vector<std::u16string> names;
    std::vector<int32_t> order;
    ASSERT_TRUE(reader.GetItemNames(3, names, order));
    EXPECT_EQ(names[0], u"Caf\u00e9.Total [Get]");
    EXPECT_EQ(reader.FindItemFile(1, 2), u"Form1.frm");
    // Where no file is found the answer is an empty text, not an error.
    EXPECT_EQ(reader.FindItemFile(3, 1), u"");
}

// A copy of sample.mtx with some bytes changed (or cut), in a scratch folder.
struct Damage {
    const char* what;
    // Works on a fresh copy of the sample, so the damages don't add up from case to case.
    std::function<void(std::string&)> change;
    // True sends the case through OpenDatabase with its checks switched on. The other cases change
    // bytes too, yet expect no checksum box from Open.
    bool verifyChecksum;
    std::u16string prompt;  // the warning box, before ":" CR LF and the path; empty: none
    std::u16string error;   // Open's error text
};

// Overwrites four bytes in place, lowest byte first: 0x40800000 becomes 00 00 80 40. The string
// must already reach to at + 4.
void PutLong(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

TEST(MTXRead, DamagedFilesGiveTheirTexts) {
    // Where the sample's parts start: header 554, four class records, 13 metric ids, then the
    // name blocks of 0, 31, 80 and 0 bytes and the series.
    const size_t ids = 554 + 40, names = ids + 13 * 4, series = names + 12 + 12 + 31 + 12 + 80 + 12;
    // Byte positions in the texts count from 1, offsets from 0: the series at offset 805 is
    // reported as byte 806. In a class record the class number is at offset 0, the series count at
    // 4 and the item count at 6, so 554 + 16 is the second class's item count, and the error names
    // byte 565, where that record begins. Damage to the header shows a box; the later parts report
    // through the error text alone.
    const Damage damages[] = {
        {"cut in the header", [](std::string& b) { b.resize(553); }, false,
         u"Metrics database file too short", u"Database header verification failed."},
        {"cut in the last series", [](std::string& b) { b.resize(b.size() - 1); }, false, u"",
         u"Metrics database file too short. Expected: 1885 bytes, not 1884."},
        {"one byte more", [](std::string& b) { b += '\0'; }, false, u"",
         u"Metrics database file too long. Expected: 1885 bytes, not 1886."},
        {"wrong magic", [](std::string& b) { b[0] = 'm'; }, false, u"Invalid metrics database file format",
         u"Database header verification failed."},
        {"version 4.0", [](std::string& b) { PutLong(b, 8, 0x40800000); }, false,
         u"Metrics database file version (4) not supported", u"Database header verification failed."},
        {"version 0.5", [](std::string& b) { PutLong(b, 8, 0x3F000000); }, false,
         u"Metrics database file version (0.5) not supported", u"Database header verification failed."},
        {"generator under checksum", [](std::string& b) { b[486 + 3] ^= 1; }, true,
         u"Invalid metrics database file checksum", u""},
        {"series count 2^31", [series](std::string& b) { PutLong(b, series, 0x80000000u); }, false, u"",
         u"SeriesHeader.Count<0 at byte " + FromUtf8(std::to_string(series + 1))},
        {"series count too large",
         [series](std::string& b) { PutLong(b, series, 0x7FFFFFFFu), b[series + 60] = 8; }, false, u"",
         u"SeriesHeader.Count too large at byte " + FromUtf8(std::to_string(series + 1))},
        {"name block past the end", [names](std::string& b) { PutLong(b, names + 12, 0x7FFFFFF0u); }, false,
         u"",
         u"Metrics database file too short. Possibly corrupted. Reading byte: " +
             FromUtf8(std::to_string(names + 13))},
        {"negative name block", [names](std::string& b) { PutLong(b, names, 0xFFFFFFFFu); }, false, u"",
         u"Metrics database file corrupted. Negative Length at byte " + FromUtf8(std::to_string(names + 1))},
        {"class 7", [](std::string& b) { PutLong(b, 554 + 10, 7); }, false, u"",
         u"Metrics database file includes an unsupported metrics class: TMTXMetricClass(2).ClassNr = 7."},
        {"negative items", [](std::string& b) { PutLong(b, 554 + 6, 0xFFFFFFFFu); }, false, u"",
         u"Metrics database file corrupted: TMTXMetricClass(1).ItemCount is negative."},
        {"2^31 - 1 items", [](std::string& b) { PutLong(b, 554 + 16, 0x7FFFFFFFu); }, false, u"",
         u"Metrics database file too short. Possibly corrupted. Reading byte: 565"},
        {"32767 classes", [](std::string& b) { b[552] = '\xff', b[553] = '\x7f'; }, false, u"",
         u"Metrics database file too short. Possibly corrupted. Reading byte: 555"},
    };
    testing::ScratchDir scratch;
    const std::string original = Bytes("sample.mtx");
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bytes = original;
        damage.change(bytes);
        scratch.Write("damaged.mtx", bytes);
        const std::u16string path = scratch.U16("damaged.mtx");
        ScriptedPrompts prompts;
        // An answer is queued just for the cases that expect a box.
        if (!damage.prompt.empty()) prompts.Answer(MsgBoxResult::vbOK);
        MTXRead reader;
        std::u16string error;
        // Reset for each case, before the watch starts. The watch spans the opening call alone, so
        // the test's own strings don't count.
        largest = 0;
        watching = true;
        bool opened;
        // OpenDatabase is not given the error variable, so the checksum case expects it to stay
        // empty.
        if (damage.verifyChecksum) {
            MtxHeader header;
            opened = reader.OpenDatabase(path, header, true, true);
        } else {
            opened = reader.Open(path, error);
        }
        watching = false;
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, damage.error);
        // The slack of 4096 covers small fixed needs. With the 1885 bytes of the sample the limit
        // is 5981, while a count of 2^31 - 1 taken at its word would ask for gigabytes.
        EXPECT_LE(largest.load(), bytes.size() + 4096);
        std::vector<Prompt> expected;
        if (!damage.prompt.empty())
            expected.push_back(Prompt::Message(u"", damage.prompt + u":\r\n" + path,
                                               MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly));
        prompts.ExpectPrompts(expected);
    }
}

TEST(MTXRead, MissingFilesAndTheUndamagedChecksum) {
    testing::ScratchDir scratch;
    MTXRead reader;
    std::u16string error;
    // An empty name is refused through the error text, before any prompt has been scripted.
    EXPECT_FALSE(reader.Open(u"", error));
    EXPECT_EQ(error, u"No database filename given for MTXRead.Opendatabase");
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    const std::u16string missing = scratch.U16("none.mtx");
    EXPECT_FALSE(reader.Open(missing, error));
    EXPECT_EQ(error, u"Database header verification failed.");
    prompts.ExpectPrompts({Prompt::Message(u"", u"Metrics database file doesn't exist:\r\n" + missing,
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The same reader, after two failed attempts, must still open a good file. This is also the
    // counterpart of the checksum damage: with the checks on, an unchanged file passes.
    MtxHeader header;
    EXPECT_TRUE(reader.OpenDatabase(FromUtf8(kFixtures + "wide.mtx"), header, true, true));
    EXPECT_EQ(reader.DazavazFilename(), u"Gruppe.vbg");
    // A negative series count of a class shows its box at once and leaves the error text empty.
    std::string bytes = Bytes("sample.mtx");
    // The series count is the two bytes at offset 4 of the first class record; FF FF reads as -1.
    bytes[554 + 4] = '\xff', bytes[554 + 5] = '\xff';
    scratch.Write("negative.mtx", bytes);
    prompts.Answer(MsgBoxResult::vbOK);
    MTXRead second;
    EXPECT_FALSE(second.Open(scratch.U16("negative.mtx"), error));
    // The variable still held the text from the missing file, so Open must have cleared it.
    EXPECT_EQ(error, u"");
    prompts.ExpectPrompts(
        {Prompt::Message(u"", u"Metrics database file corrupted: TMTXMetricClass(1).SeriesCount is negative.",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

TEST(ViewerGeneral, TimeStampsVersionAndStart) {
    // Dereferences the result unchecked, so it is meant for valid dates alone.
    auto serial = [](int y, int mo, int d, int h, int mi, int s) {
        return *DateFunc::DateToSerial({y, mo, d, h, mi, s});
    };
    EXPECT_EQ(General::ParseTimestamp14(u"20240229235959"), serial(2024, 2, 29, 23, 59, 59));
    // Parts out of range carry over: month 13 of 2024 is January 2025, and in the next line minute
    // 60 is one o'clock.
    EXPECT_EQ(General::ParseTimestamp14(u"20241301000000"), serial(2025, 1, 1, 0, 0, 0));
    EXPECT_EQ(General::ParseTimestamp14(u"20240101006000"), serial(2024, 1, 1, 1, 0, 0));
    // A text that isn't 14 digits gives 0, whether the length is wrong or, as in the next line,
    // just the last character.
    EXPECT_EQ(General::ParseTimestamp14(u"2024-02-29"), 0);
    EXPECT_EQ(General::ParseTimestamp14(u"2024022923595a"), 0);
    EXPECT_EQ(General::VersionText(false), u"v4.2");
    EXPECT_EQ(General::VersionText(true), u"v4.2.02");
    EXPECT_EQ(General::MainWindowCaption(), u"Tallyscope Viewer v4.2");

    testing::ScratchDir scratch;
    SettingsStore settings(scratch.Native("tallyscope/settings.ini"));
    // With nothing stored, charts are on. The relative a.mtx is joined to the folder passed in,
    // and b.xml doesn't replace it.
    ViewerStart start = ViewerStart::Parse({u"/EDIT", u"a.mtx", u"b.xml"}, u"/data", settings);
    EXPECT_TRUE(start.DisplayCharts);
    EXPECT_EQ(start.DatabaseFile, u"/data/a.mtx");
    settings.Write(u"Options", u"DisplayCharts", u"0");
    EXPECT_FALSE(ViewerStart::Parse({}, u"/data", settings).DisplayCharts);
    settings.Write(u"Options", u"DisplayCharts", u"1");
    EXPECT_TRUE(ViewerStart::Parse({}, u"/data", settings).DisplayCharts);
    EXPECT_EQ(ViewerStart::Parse({}, u"/data", settings).DatabaseFile, u"");
    // An absolute path is a file name, an unknown "/" word a switch that is ignored.
    EXPECT_EQ(
        ViewerStart::Parse({u"/savexmldels", u"/NOSUCH", u"/tmp/x y.mtx"}, u"/data", settings).DatabaseFile,
        u"/tmp/x y.mtx");
}

}  // namespace
}  // namespace codrovan
