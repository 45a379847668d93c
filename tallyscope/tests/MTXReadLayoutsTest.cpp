// The reader on databases written field by field here over the format library's packers: the
// layouts before version 3.0, odd value kinds and name blocks, header texts and derived values.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/FormulaCalculator.h"
#include "tallyscope/MTXRead.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {
namespace {

struct Series {
    int32_t metricId = 0;
    MtxSeriesHeader header;
    std::vector<uint8_t> values;  // as stored after the header
};

struct Class {
    TMTXMetricClass record;
    std::vector<Series> series;
    std::vector<std::pair<int16_t, std::string>> oldItems;  // before 3.0: file number, name
    std::string names;                                      // 3.0 on: the name block's bytes
};

std::vector<uint8_t> Doubles(const std::vector<double>& values) {
    std::vector<uint8_t> out;
    for (double v : values) MtxFormat::AppendDouble(out, v);
    return out;
}

MtxSeriesHeader Head(int32_t count, double mean, double min, double max, uint8_t width, uint8_t kind) {
    MtxSeriesHeader header;
    header.Count = count;
    header.Mean = mean;
    header.Min = min;
    header.Max = max;
    header.BytesPerValue = width;
    header.Kind = static_cast<MtxValueKind>(kind);
    return header;
}

// A database of the given version: its header (stamp 2024-02-29 23:59:59), the classes' records,
// identifiers, names (item records before 3.0) and series.
std::string Build(float version, int32_t flags, std::vector<Class> classes) {
    MtxHeader header;
    std::memcpy(header.Magic.data(), MtxFormat::kMagic.data(), 8);
    header.Version = version;
    header.Flags = flags;
    MtxFormat::SetCharacters(header.Generator, u"Builder 1.0");
    MtxFormat::SetCharacters(header.SaveDate, u"2024-03-01");
    MtxFormat::SetCharacters(header.AnalysisDate, u"2024-02-29");
    MtxFormat::SetCharacters(header.AnalysisDateTime, u"20240229235959");
    header.ClassCount = static_cast<int16_t>(classes.size());
    std::vector<uint8_t> out;
    const auto append = [&out](const auto& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    append(MtxFormat::PackHeader(header));
    for (Class& c : classes) {
        c.record.SeriesCount = static_cast<int16_t>(c.series.size());
        append(MtxFormat::PackClass(c.record));
    }
    for (const Class& c : classes)
        for (const Series& s : c.series) MtxFormat::AppendLong(out, s.metricId);
    for (const Class& c : classes) {
        if (version < 3) {
            for (const auto& [number, name] : c.oldItems) {
                MtxFormat::AppendInteger(out, number);
                std::string field = name;
                field.resize(MtxFormat::kOldItemNameSize, ' ');
                append(field);
            }
        } else {
            append(
                MtxFormat::PackNameBlockHeader(static_cast<int32_t>(c.names.size()), MtxFormat::kNamesUtf8));
            append(c.names);
        }
    }
    for (const Class& c : classes)
        for (const Series& s : c.series) {
            append(MtxFormat::PackSeriesHeader(s.header));
            append(s.values);
        }
    return std::string(out.begin(), out.end());
}

// Version 2.0: two files and three procedures in records with file numbers, doubles only.
std::vector<Class> OldClasses() {
    Class files{{1, 0, 2}, {}, {{1, "A.bas"}, {2, "B.cls"}}, {}};
    files.series.push_back({2100, Head(2, 5, 4, 6, 0, 0), Doubles({4, 6})});
    Class procedures{{3, 0, 3}, {}, {{2, "Zeta"}, {1, "alpha"}, {9, "Beta"}}, {}};
    procedures.series.push_back({4050, Head(3, 2, 1, 3, 0, 0), Doubles({3, 1, 2})});
    return {files, procedures};
}

struct Opened {
    testing::ScratchDir scratch;
    MTXRead reader;
    std::u16string error;
    bool ok = false;
    explicit Opened(const std::string& bytes) {
        scratch.Write("db.mtx", bytes);
        ok = reader.Open(scratch.U16("db.mtx"), error);
    }
};

TEST(MTXReadLayouts, OldRecordsNameItemsAndTheirFiles) {
    Opened db(Build(2.0f, 0, OldClasses()));
    ASSERT_TRUE(db.ok) << ToUtf8(db.error);
    std::vector<std::u16string> names;
    std::vector<int32_t> order;
    ASSERT_TRUE(db.reader.GetItemNames(3, names, order));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Zeta", u"alpha", u"Beta"}));
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 1}));  // unsorted flags: case-insensitive order
    EXPECT_EQ(db.reader.FindItemFile(3, 1), u"B.cls");
    EXPECT_EQ(db.reader.FindItemFile(3, 2), u"A.bas");
    EXPECT_EQ(db.reader.FindItemFile(3, 3), u"");  // file number 9 is no file's
    const auto series = db.reader.GetSeries(4050);
    ASSERT_TRUE(series);
    EXPECT_EQ(series->Count(), 3);
    EXPECT_EQ(series->ValueAtIndex(1), 3);  // file order, not row order
    EXPECT_EQ(series->ValueAtIndex(2), 1);
    EXPECT_EQ(db.reader.GetVersionText(), u"2.0");
    // The fuzzer's seed of this layout, written by its own script, opens alike.
    MTXRead seed;
    std::u16string error;
    ASSERT_TRUE(seed.Open(
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/tallyscope/fuzz/seeds/MTXReadFuzz/old-2.0.mtx"),
        error))
        << ToUtf8(error);
    EXPECT_EQ(seed.FindItemFile(3, 3), u"B.cls");
    EXPECT_EQ(seed.GetSeries(4050)->ValueAtIndex(3), 2);

    // The length before 3.0 is exact: one byte more or less is an invalid size.
    for (int delta : {1, -1}) {
        std::string bytes = Build(2.0f, 0, OldClasses());
        bytes.resize(bytes.size() + static_cast<size_t>(delta));
        Opened odd(bytes);
        EXPECT_FALSE(odd.ok);
        EXPECT_EQ(odd.error, u"Invalid file size.");
    }
}

TEST(MTXReadLayouts, VersionsOneAndThreeAndAHalf) {
    Opened one(Build(1.0f, 0, OldClasses()));
    EXPECT_TRUE(one.ok) << ToUtf8(one.error);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    MtxHeader header;
    MTXRead lister;
    EXPECT_FALSE(lister.OpenDatabase(one.scratch.U16("db.mtx"), header, true, true));
    prompts.ExpectPrompts({Prompt::Message(
        u"", u"Metrics database file version (1) not supported:\r\n" + one.scratch.U16("db.mtx"),
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});

    Class project{{0, 0, 1}, {}, {}, "Proj"};
    project.series.push_back({1009, Head(1, 120, 120, 120, 0, 4), {}});
    Opened later(Build(3.5f, 0, {project}));
    ASSERT_TRUE(later.ok) << ToUtf8(later.error);
    EXPECT_EQ(later.reader.GetVersionText(), u"3.5");
    EXPECT_EQ(later.reader.GetFlags(), 0);
    EXPECT_EQ(later.reader.GetScalarValue(1009), 120);
    EXPECT_EQ(later.reader.FindItemFile(0, 1), u"");  // no file numbers from 3.0 on
}

TEST(MTXReadLayouts, ValueKindsNamesAndDerivedValues) {
    Class project{{0, 0, 1}, {}, {}, "Proj"};
    project.series.push_back({1009, Head(1, 120, 120, 120, 8, 0), Doubles({999})});
    project.series.push_back({1015, Head(1, 30, 30, 30, 0, 4), {}});
    Class procedures{{3, 0, 4}, {}, {}, std::string("b\0a", 3)};
    // Ten values of 0.1: their mean differs from 0.1 in the last bit, the minimum is exact.
    double mean = 0;
    for (int i = 0; i < 10; ++i) mean += 0.1;
    mean /= 10;
    procedures.series.push_back({4050, Head(4, mean, 0.1, 0.1, 0, 4), {}});
    procedures.series.push_back({4142, Head(4, 2.5, 1, 7, 1, 3), {1, 7, 1, 1}});
    procedures.series.push_back({4001, Head(4, 1, 1, 1, 1, 5), {1, 1, 1, 1}});
    Opened db(Build(3.0f, MtxFormat::kFlagUtf8Texts, {project, procedures}));
    ASSERT_TRUE(db.ok) << ToUtf8(db.error);
    ASSERT_NE(mean, 0.1);
    const auto equal = db.reader.GetSeries(4050);
    ASSERT_TRUE(equal);
    ASSERT_EQ(equal->Count(), 4);
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(equal->ValueAtIndex(i), 0.1);
    // One value is the header's mean, whatever follows it.
    EXPECT_EQ(db.reader.GetSeries(1009)->ValueAtIndex(1), 120);
    // Kind 5 is not usable.
    EXPECT_FALSE(db.reader.HasMetric(4001));
    EXPECT_FALSE(db.reader.GetSeries(4001));
    EXPECT_TRUE(db.reader.HasMetric(4142));
    // Derived: LLOC / MCOMM and the maximum of a lower class.
    EXPECT_EQ(db.reader.GetScalarValue(1017), 4);
    EXPECT_EQ(db.reader.GetScalarValue(1325), 7);
    // Metric 1000 is not stored: the header stamp's moment.
    const auto date = db.reader.GetSeries(1000);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->ValueAtIndex(1), *DateFunc::DateToSerial({2024, 2, 29, 23, 59, 59}));
    // Fewer names than items: the rest are numbered; an empty block numbers all.
    std::vector<std::u16string> names;
    std::vector<int32_t> order;
    ASSERT_TRUE(db.reader.GetItemNames(3, names, order));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"b", u"a", u"#3", u"#4"}));
    EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 2, 1}));
    Class unnamed{{3, 0, 2}, {}, {}, ""};
    Opened bare(Build(3.0f, MtxFormat::kFlagSortedItems, {project, unnamed}));
    ASSERT_TRUE(bare.ok) << ToUtf8(bare.error);
    ASSERT_TRUE(bare.reader.GetItemNames(3, names, order));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"#1", u"#2"}));
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2}));
}

TEST(MTXReadLayouts, HeaderTextsAndTinyFiles) {
    Class project{{0, 0, 1}, {}, {}, "Proj"};
    project.series.push_back({1009, Head(1, 1, 1, 1, 0, 4), {}});
    std::string bytes = Build(3.0f, 0, {project});
    // An ANSI title: "Caf" 0xE9 then zero padding, which stays; blanks are trimmed.
    std::memset(bytes.data() + MtxFormat::kOffsetTitle, 0, MtxFormat::kTextFieldSize);
    std::memcpy(bytes.data() + MtxFormat::kOffsetTitle, "Caf\xe9", 4);
    std::memset(bytes.data() + MtxFormat::kOffsetDazavazName, ' ', MtxFormat::kTextFieldSize);
    std::memcpy(bytes.data() + MtxFormat::kOffsetDazavazName, "P\xe9.vbp", 6);
    Opened db(bytes);
    ASSERT_TRUE(db.ok) << ToUtf8(db.error);
    EXPECT_EQ(db.reader.Title(), u"Caf\u00e9" + std::u16string(MtxFormat::kTextFieldSize - 4, u'\0'));
    EXPECT_EQ(db.reader.DazavazFilename(), u"P\u00e9.vbp");
    EXPECT_EQ(db.reader.GetGenerator(), u"Builder 1.0");
    EXPECT_EQ(db.reader.GetSaveDate(), u"2024-03-01");
    EXPECT_EQ(db.reader.GetVersionText(), u"3.0");
    EXPECT_EQ(db.reader.GetAnalysisDate(), *DateFunc::DateToSerial({2024, 2, 29, 23, 59, 59}));

    // No classes: the series area would start past the end.
    Opened empty(Build(3.0f, 0, {}));
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.error, u"Invalid file size.");
    // Two billion items in a 600-byte file, in either layout, size nothing by the count.
    for (float version : {3.0f, 2.0f}) {
        Class huge{{3, 0, 2000000000}, {}, {}, ""};
        std::string tiny = Build(version, 0, {huge});
        tiny.resize(600, '\0');
        Opened odd(tiny);
        EXPECT_FALSE(odd.ok);
        EXPECT_EQ(odd.error, u"Metrics database file too short. Possibly corrupted. Reading byte: 555");
    }
}

// Whether another process could take a write lock on the file now.
bool OthersMayWrite(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(MTXReadLayouts, AnOpenFileIsReadLocked) {
    Class project{{0, 0, 1}, {}, {}, "Proj"};
    project.series.push_back({1009, Head(1, 120, 120, 120, 0, 4), {}});
    Opened db(Build(3.0f, 0, {project}));
    ASSERT_TRUE(db.ok);
    const std::string path = db.scratch.Native("db.mtx");
    EXPECT_FALSE(OthersMayWrite(path));
    // A scalar closes the file; the next series reopens and locks it again.
    EXPECT_EQ(db.reader.GetScalarValue(1009), 120);
    EXPECT_TRUE(OthersMayWrite(path));
    EXPECT_TRUE(db.reader.GetSeries(1009));
    EXPECT_FALSE(OthersMayWrite(path));
}

TEST(FormulaCalculator, ProgramsOfTheTable) {
    const auto series = [](std::vector<double> values) {
        CStats s;
        s.Init(static_cast<int32_t>(values.size()), false);
        for (double v : values) s.AddValueQuick(v);
        return s;
    };
    struct Case {
        std::vector<int32_t> tokens;
        std::vector<std::vector<double>> operands;
        std::vector<double> result;
    };
    const Case cases[] = {
        {{2}, {{6, 5, 8}, {3, 0, 2, 99}}, {2, 0, 4}},  // x / y, zero divisor, longer right cut
        {{3, 2}, {{10}, {4}, {3}}, {2}},               // (x - y) / z
        {{4, 0, 5, 2}, {{12}, {1}, {2}}, {4}},         // x / (y + z)
        {{3, 4, 3, 5, 2}, {{9}, {1}, {6}, {2}}, {2}},  // (w - x) / (y - z)
        {{2, 12}, {{6}, {3}, {1}}, {}},                // an unknown code leaves no values
    };
    for (const Case& c : cases) {
        MetricFormula formula;
        formula.OpCount = static_cast<uint8_t>(c.tokens.size());
        std::array<CStats, 10> operands;
        for (size_t k = 0; k < c.tokens.size(); ++k) formula.Tokens[k] = c.tokens[k];
        for (size_t k = 0; k < c.operands.size(); ++k) operands[k] = series(c.operands[k]);
        const CStats result = FormulaCalculator::Calculate(formula, operands);
        std::vector<double> values;
        for (int32_t i = 1; i <= result.Count(); ++i) values.push_back(result.ValueAtIndex(i));
        EXPECT_EQ(values, c.result) << c.tokens.size();
    }
}

}  // namespace
}  // namespace codrovan
