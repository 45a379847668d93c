// The viewer's reader against the analyzer's writer through the real wiring: the probe analyses a
// fixture project and saves its metrics database; every value the probe prints must be what the
// reader gives for that metric and item, stored or derived.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/General.h"
#include "tallyscope/MTXRead.h"
#include "tallyscope/MetricDefinitions.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

std::string RunProbe(const std::vector<std::string>& args) {
    const testing::ProgramRun run = testing::RunProgram(args);
    EXPECT_EQ(run.status, 0) << args.front();
    return run.output;
}

// The probe prints "%.6g" and whole numbers as they are; the reader's values are compared in the
// same text.
std::string Text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

// The metric of a class whose abbreviation is key; 0 for keys that name no metric.
int32_t MetricOf(int32_t metricClass, const QString& key) {
    MetricDefinitions definitions;
    const int32_t first = 1000 * (metricClass + 1), last = metricClass == 4 ? 5101 : first + 999;
    for (int32_t id = first; id <= last; ++id)
        if (definitions.MetricSupported(id) && definitions.GetMetricName(id, 0) == key.toStdU16String())
            return id;
    return 0;
}

const char* const kNotMetrics[] = {"path", "name", "file", "module", "commentedOutLines"};

bool IsMetricKey(const QString& key) {
    return std::none_of(std::begin(kNotMetrics), std::end(kNotMetrics),
                        [&](const char* k) { return key == k; });
}

std::string BaseName(const QString& path) {
    return path.section('/', -1).toStdString();
}

class ReaderWiring : public ::testing::TestWithParam<const char*> {};

TEST_P(ReaderWiring, EveryPrintedValueIsTheReadersValue) {
    const std::string input = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + GetParam();
    const std::string database = testing::TestTempPath(BaseName(QString::fromStdString(input)) + ".mtx");
    const std::string output = RunProbe({CODROVAN_PROBE, "--metrics", "--save-mtx", database, input});
    const QJsonObject metrics =
        QJsonDocument::fromJson(QByteArray::fromStdString(output)).object()["metrics"].toObject();
    ASSERT_EQ(metrics["saved"].toString().toStdString(), database);

    MTXRead reader;
    std::u16string error;
    ASSERT_TRUE(reader.Open(FromUtf8(database), error)) << ToUtf8(error);
    ASSERT_TRUE(reader.ReadSeriesHeaders());

    // The project values.
    const QJsonObject project = metrics["project"].toObject();
    int compared = 0;
    for (const QString& key : project.keys()) {
        if (!IsMetricKey(key)) continue;
        const int32_t id = MetricOf(0, key);
        ASSERT_NE(id, 0) << key.toStdString();
        const auto value = reader.GetScalarValue(id);
        ASSERT_TRUE(value) << key.toStdString();
        EXPECT_EQ(Text(*value), Text(project[key].toDouble())) << key.toStdString();
        ++compared;
    }
    auto p = [&](const char* key) { return project[key].toDouble(); };
    EXPECT_EQ(Text(*reader.GetScalarValue(1008)), Text(p("LLOC") + p("LLOC'") + p("LLOW")));
    const double all = p("PROCS") + p("VARS") + p("CONSTS");
    EXPECT_EQ(Text(*reader.GetScalarValue(1230)),
              Text(all == 0 ? 0 : (p("dPROCS") + p("dVARS") + p("dCONSTS")) / all));

    // Per class the items, compared as the multiset of their printed values (the database lists
    // items in name order, the probe in table order); files carry their names too.
    const std::pair<const char*, int32_t> classes[] = {
        {"files", 1}, {"classes", 2}, {"procedures", 3}, {"variables", 4}};
    for (const auto& [list, metricClass] : classes) {
        SCOPED_TRACE(list);
        const QJsonArray items = metrics[list].toArray();
        if (items.isEmpty()) continue;
        std::vector<std::u16string> names;
        std::vector<int32_t> order;
        ASSERT_TRUE(reader.GetItemNames(metricClass, names, order));
        ASSERT_EQ(names.size(), static_cast<size_t>(items.size()));
        const QStringList keys = items[0].toObject().keys();
        std::map<QString, CStats> series;
        std::map<QString, bool> whole;
        const auto& ids = reader.MetricIds(metricClass);
        for (const QString& key : keys) {
            if (!IsMetricKey(key)) continue;
            const int32_t id = MetricOf(metricClass, key);
            ASSERT_NE(id, 0) << key.toStdString();
            auto values = reader.GetSeries(id);
            ASSERT_TRUE(values) << key.toStdString();
            series.emplace(key, std::move(*values));
            // A metric of a whole-number format is stored in an integer type, rounded to the
            // nearest whole number, when its values differ ("kB" of the files).
            const auto at = std::find(ids.begin(), ids.end(), id);
            const auto kind =
                at == ids.end()
                    ? MtxValueKind::Double
                    : reader.SeriesHeaders(metricClass)[static_cast<size_t>(at - ids.begin())].Kind;
            whole[key] =
                kind == MtxValueKind::Long || kind == MtxValueKind::Integer || kind == MtxValueKind::Byte;
        }
        std::vector<std::vector<std::string>> printed, read;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject item = items[i].toObject();
            std::vector<std::string> row, readRow;
            if (metricClass == 1) {
                row.push_back(BaseName(item["path"].toString()));
                readRow.push_back(ToUtf8(names[static_cast<size_t>(i)]));
            }
            for (const auto& [key, values] : series) {
                const double value = item[key].toDouble();
                row.push_back(key.toStdString() + "=" + Text(whole[key] ? std::nearbyint(value) : value));
                readRow.push_back(key.toStdString() + "=" +
                                  Text(values.ValueAtIndex(static_cast<int32_t>(i + 1))));
                ++compared;
            }
            printed.push_back(std::move(row));
            read.push_back(std::move(readRow));
        }
        std::sort(printed.begin(), printed.end());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(printed, read);
        if (metricClass == 3) {
            double iog = 0, iop = 0;
            for (const QJsonValue& item : items) {
                iog += item.toObject()["IOg"].toDouble();
                iop += item.toObject()["IOp"].toDouble();
            }
            EXPECT_EQ(Text(*reader.GetScalarValue(1622)), Text(iog + iop == 0 ? 0 : iog / (iog + iop)));
        }
    }
    EXPECT_GT(compared, 100);
    if (std::string(GetParam()).ends_with(".sln")) {
        // Ledger's Account is MustInherit.
        EXPECT_EQ(*reader.GetScalarValue(1405), 1);
        EXPECT_EQ(p("CLSa"), 1);
    }
}

// The saved database against the independent dump of it: every class's names in file order and
// in name order, every series value for value, the date from the header when it is not stored.
TEST_P(ReaderWiring, NamesAndSeriesAreWhatTheDumpPrints) {
    const std::string input = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + GetParam();
    const std::string database =
        testing::TestTempPath("dump-" + BaseName(QString::fromStdString(input)) + ".mtx");
    RunProbe({CODROVAN_PROBE, "--save-mtx", database, input});
    const QJsonObject dump =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(
                RunProbe({"/usr/bin/python3",
                          std::string(CODROVAN_SOURCE_ROOT) + "/passes/metrics/tests/mtxdump.py", database})))
            .object();
    ASSERT_TRUE(dump["digestOk"].toBool());
    // The same file with the names marked unsorted: the reader sorts the display order itself.
    std::string bytes;
    {
        std::ifstream in(database, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[MtxFormat::kOffsetFlags] =
        static_cast<char>(bytes[MtxFormat::kOffsetFlags] & ~MtxFormat::kFlagSortedItems);
    const std::string unsorted =
        testing::TestTempPath("unsorted-" + BaseName(QString::fromStdString(input)) + ".mtx");
    std::ofstream(unsorted, std::ios::binary) << bytes;

    for (const std::string& path : {database, unsorted}) {
        SCOPED_TRACE(path);
        MTXRead reader;
        std::u16string error;
        ASSERT_TRUE(reader.Open(FromUtf8(path), error)) << ToUtf8(error);
        bool dateStored = false;
        for (const QJsonValue& entry : dump["classes"].toArray()) {
            const QJsonObject c = entry.toObject();
            const int32_t metricClass = c["classNr"].toInt();
            SCOPED_TRACE(metricClass);
            std::vector<std::u16string> names;
            std::vector<int32_t> order;
            ASSERT_TRUE(reader.GetItemNames(metricClass, names, order));
            // An empty block (the project's) names its items by number.
            std::vector<std::u16string> expected;
            if (c["nameBytes"].toInt() == 0)
                for (int32_t j = 1; j <= c["itemCount"].toInt(); ++j)
                    expected.push_back(u"#" + FromUtf8(std::to_string(j)));
            else
                for (const QJsonValue& name : c["names"].toArray())
                    expected.push_back(name.toString().toStdU16String());
            EXPECT_EQ(names, expected);
            // The row order lists every item once, in case-insensitive name order.
            std::vector<int32_t> sortedOrder = order;
            std::sort(sortedOrder.begin(), sortedOrder.end());
            for (size_t j = 0; j < sortedOrder.size(); ++j)
                EXPECT_EQ(sortedOrder[j], static_cast<int32_t>(j + 1));
            for (size_t j = 1; j < order.size(); ++j)
                EXPECT_LE(MtxFormat::CompareNames(names[static_cast<size_t>(order[j - 1] - 1)],
                                                  names[static_cast<size_t>(order[j] - 1)]),
                          0);
            const QJsonArray ids = c["metricIds"].toArray();
            const QJsonArray series = c["series"].toArray();
            for (qsizetype j = 0; j < ids.size(); ++j) {
                const int32_t id = ids[j].toInt();
                dateStored = dateStored || id == 1000;
                const auto values = reader.GetSeries(id);
                ASSERT_TRUE(values) << id;
                std::vector<double> want, got;
                for (const QJsonValue& v : series[j].toObject()["values"].toArray())
                    want.push_back(v.toDouble());
                for (int32_t i = 1; i <= values->Count(); ++i) got.push_back(values->ValueAtIndex(i));
                EXPECT_EQ(got, want) << id;
            }
        }
        // A derived project value through the scalar path: LLOC / MCOMM of the dump's values.
        std::map<int32_t, double> project;
        const QJsonObject first = dump["classes"].toArray()[0].toObject();
        for (qsizetype j = 0; j < first["metricIds"].toArray().size(); ++j)
            project[first["metricIds"].toArray()[j].toInt()] =
                first["series"].toArray()[j].toObject()["values"].toArray()[0].toDouble();
        ASSERT_EQ(first["classNr"].toInt(), 0);
        ASSERT_TRUE(project.count(1009) && project.count(1015));
        EXPECT_EQ(*reader.GetScalarValue(1017), project[1015] == 0 ? 0 : project[1009] / project[1015]);
        EXPECT_GT(project[1015], 0);
        if (!dateStored) {
            const auto date = reader.GetSeries(1000);
            ASSERT_TRUE(date);
            EXPECT_EQ(date->ValueAtIndex(1),
                      General::ParseTimestamp14(dump["analysisDateTime"].toString().toStdU16String()));
            EXPECT_GT(date->ValueAtIndex(1), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReaderWiring,
                         ::testing::Values("Inventory/Inventory.vbg", "Ledger/Ledger.sln"));

}  // namespace
}  // namespace codrovan
