// Speed of the problem panel: 100,000 problems in 200 files filled into the list through its
// model, shown, sorted by a column and back to the store order; and the margin icons of one file
// repainted many times.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <cstdio>
#include <random>

#include "passes/problems/Problems.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/QtTestApp.h"
#include "vbruntime/TextView.h"
#include "windows/problemlist/ProbView.h"
#include "windows/problemlist/ProblemListModel.h"

namespace codrovan {
namespace {

using testing::BenchmarkClock;
using testing::SecondsSince;

// Times one ProbView over a store of generated problems and prints the seconds; its single check
// is that the model holds all the problems, so a slow run does not fail. The files are put in the
// tables before problems refer to them, and the records are made visible and sorted before the
// panel is filled. Each timed panel step ends in a repaint, so drawing is part of its time.
// NullMargin takes the place of a real margin and just counts the icons it is told to draw.
class NullMargin : public ProblemMarginPainter {
  public:
    double LineHeight() const override { return 16; }
    double IconHeight() const override { return 13; }
    void DrawImage(int32_t, int32_t, int32_t) override { ++drawn; }
    int64_t drawn = 0;
};

TEST(ProbViewBenchmark, HundredThousandRows) {
    testing_qt::App();
    testing::TableBuilder tables;
    const int32_t proj = tables.Project(u"Big", u"/src/Big.vbp", {.withFileEntry = false});
    constexpr int32_t kFiles = 200;
    for (int32_t f = 0; f < kFiles; ++f) {
        const int32_t fileNr = tables.File(u"/src/M" + TextView::Number(f) + u".bas", FileKind::Module, proj);
        // Covers the line numbers drawn below, which run from 1 to 5000.
        Files()[fileNr].LineCount = 5000;
    }
    Problems::CreateNew();
    Problems& store = Problems::Current();
    constexpr int32_t kProblems = 100000;
    std::mt19937 random(11);
    for (int32_t n = 0; n < kProblems; ++n) {
        const auto draw = random();
        store.Add(static_cast<int32_t>(draw % 320) + 1, static_cast<int32_t>(draw / 320 % kFiles) + 1, 0,
                  static_cast<int32_t>(draw / 64000 % 5000) + 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    }
    for (int32_t n = 1; n <= store.CountStored(); ++n) store.Record(n).Visible = true;
    store.SortVisibleFirst();

    InstallStandInInfoPanels();
    ProbView view;
    view.Services.AnalysisPhase = [] { return 2; };
    view.resize(1000, 400);
    view.show();
    auto start = BenchmarkClock::now();
    view.Populate();
    QApplication::processEvents();
    view.repaint();
    const double populate = SecondsSince(start);
    ASSERT_EQ(view.Model().rowCount(), kProblems);

    start = BenchmarkClock::now();
    // Filling a list that already holds its rows is timed apart from the first fill.
    view.Populate();
    view.repaint();
    const double again = SecondsSince(start);

    start = BenchmarkClock::now();
    view.SortByColumn(2);
    view.repaint();
    const double sort = SecondsSince(start);
    start = BenchmarkClock::now();
    view.SortByColumn(1);
    view.repaint();
    const double unsort = SecondsSince(start);

    NullMargin margin;
    constexpr int kRepaints = 10000;
    start = BenchmarkClock::now();
    for (int i = 0; i < kRepaints; ++i) store.ShowProblemIcons(margin, kFiles - 1, 2000, 2060);
    const double icons = SecondsSince(start);
    std::printf(
        "problem list: %d rows filled and shown in %.3f s, again in %.3f s, sorted by Problem in %.3f s, "
        "store order again in %.3f s; margin of the last file: %d repaints in %.3f s (%lld icons)\n",
        kProblems, populate, again, sort, unsort, kRepaints, icons, static_cast<long long>(margin.drawn));
}

}  // namespace
}  // namespace codrovan
