// The exports of Tallyscope's current page over databases the analyzer's writer saves: the table as
// comma separated values, HTML and tab-delimited text read back by Python's csv module and
// html5lib, the clipboard copy, the locale's separators, the summary table and the statistics
// report (against a golden page), the charts report read by Python's email package and PIL, and
// how an export replaces an old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/Clipboard.h"
#include "platform/LocaleNumbers.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricPages.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "tallyscope/window/MetricsWindowLogic.h"
#include "tallyscope/window/PageExport.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/Text.h"

namespace codrovan {
namespace {

using testing::MtxClass;
using testing::Serial;

// Keeps counts, captions, the sort column and the cursor in plain fields, which the tests and
// GridRows read directly. Widths, alignments and refreshes are dropped, so nothing here shows how
// the page would be laid out.
class CaptionGrid final : public PageGrid {
  public:
    int32_t Rows() const override { return rows; }
    void SetRows(int32_t value) override { rows = value; }
    int32_t Columns() const override { return columns; }
    void SetColumns(int32_t value) override { columns = value; }
    int32_t FixedColumns() const override { return fixed; }
    void SetFixedColumns(int32_t value) override { fixed = value; }
    void SetColumnCaption(int32_t column, const std::u16string& caption) override {
        captions[column] = caption;
    }
    // Looks the caption up with find, as operator[] would add an entry and is not allowed in a
    // const method. A column that never got a caption answers an empty text.
    std::u16string ColumnCaption(int32_t column) const override {
        const auto found = captions.find(column);
        return found != captions.end() ? found->second : std::u16string();
    }
    void SetColumnWidth(int32_t, int32_t) override {}
    void SetColumnAlignment(int32_t, int32_t) override {}
    int32_t SortColumn() const override { return sort; }
    void SetSortColumn(int32_t value) override { sort = value; }
    int32_t GetCurRow() const override { return row; }
    int32_t GetCurColumn() const override { return column; }
    void PlaceCursor(int32_t r, int32_t c) override { row = r, column = c; }
    void DisableRefresh() override {}
    void EnableRefresh() override {}
    void Refresh() override {}
    int32_t Width() const override { return 3000; }

    // The cursor starts on row 1, column 1, as cells count from 1; the counts start at 0 until the
    // page logic sets the grid up.
    int32_t rows = 0, columns = 0, fixed = 0, sort = 0, row = 1, column = 1;
    std::map<int32_t, std::u16string> captions;
};

// Answers fixed measurements in place of a real window, so the layout code works with the same
// numbers on every machine. The hourglass is the one thing it remembers.
class QuietView final : public MetricsWindowView {
  public:
    void SetCaption(const std::u16string&) override {}
    double ScaleWidth() const override { return 7965; }
    double ScaleHeight() const override { return 6795; }
    void LimitSize(double, double) override {}
    void Move(MetricsControl, const TwipsRect&) override {}
    TwipsRect TabClientArea() const override { return {15, 660, 7845, 2925}; }
    double TextHeightW() const override { return 195; }
    double PixelTwipsY() const override { return 15; }
    // Keeps the whole history of switches rather than the present state, so a test can see how the
    // last one ended.
    void Hourglass(bool on) override { pointer.push_back(on); }
    void SetDatabaseDetails(const std::u16string&) override {}
    // Six units for each UTF-16 unit, whatever the letter: "Mine" is 24 wide. No font has a say in
    // it.
    double TextWidth(const std::u16string& text) override { return 6.0 * static_cast<double>(text.size()); }
    void ShowStatistics(const StatisticsTexts&) override {}
    void ShowChart(int, DrawingSurface*) override {}
    void SetChartsVisible(bool) override {}
    void ShowTab(int32_t) override {}
    std::vector<bool> pointer;
};

// Always says that charts are displayed, which lets the chart code run its full way, and ignores
// what it is asked to show.
class QuietSite final : public PageChartSite {
  public:
    bool DisplayCharts() const override { return true; }
    std::u16string MetricLimitText() const override { return u"Mine"; }
    void FocusInTimeStyle() override {}
    void SetValueChart(const PageChart*) override {}
    void ShowChartWindow(std::shared_ptr<PageChart>) override {}
};

// Charts that draw no picture, as a chart that cannot be made.
class NoPictureChart final : public PageChart {
  public:
    void SetChartType(int32_t) override {}
    void SetData(int16_t, const SeriesArray&) override {}
    void SetDataKiviat(int16_t, const SeriesArray&, const std::vector<std::u16string>&, bool) override {}
    void SetDataColors(const std::vector<int32_t>&) override {}
    void SetDataLabels(const std::vector<std::u16string>&) override {}
    void SetLegendData(const std::vector<std::u16string>&) override {}
    void SetSeriesColor(int16_t, int32_t) override {}
    void AddYLine(double, const std::u16string&, int32_t) override {}
    void SetChartNumberFormat(int32_t, int32_t) override {}
    void SetTitle(const std::u16string&) override {}
    void SetFooterText(const std::u16string&) override {}
    void SetHasLegend(bool) override {}
    void SetHighlightArrowDataPoint(int32_t) override {}
    void Draw(bool) override {}
    // The null here is what stands for "no picture"; the report code has to cope with it and leave
    // the image out.
    DrawingSurface* GetMetafile() const override { return nullptr; }
};
// Both ways of making a chart, the plain one and the histogram, must give the pictureless kind, or
// a histogram could still bring an image into the report.
class NoPictureMaker final : public PageChartMaker {
  public:
    std::unique_ptr<PageChart> NewChart() override { return std::make_unique<NoPictureChart>(); }
    std::unique_ptr<PageChart> HistogramChart(int32_t, const std::u16string&, const std::u16string&,
                                              std::shared_ptr<CStats>, std::shared_ptr<CStats>) override {
        return std::make_unique<NoPictureChart>();
    }
};

// Metric numbers by the class SaveAlpha files them under: the first two under 0 (project),
// kFileLines under 1 (files), the last two under 3 (procedures).
constexpr int32_t kLines = 1002, kLloc = 1009, kFileLines = 2001, kProcLines = 4001, kProcLloc = 4012;

// Writes a row exactly as the Python checker prints it, since the two are compared as strings: a
// comma and a blank between cells, and quotes, backslashes and tabs escaped. The cells A&B;C and
// Say "hi" give ["A&B;C", "Say \"hi\""]. Other control characters pass unescaped, so a cell with a
// line break would not match.
std::string Json(const std::vector<std::u16string>& cells) {
    std::string out = "[";
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ", ";
        out += '"';
        // Works on UTF-8 bytes. Bytes of a multi-byte character are all 0x80 or higher, so none
        // can be mistaken for a tab, quote or backslash, and such characters come through whole.
        for (const char c : ToUtf8(cells[i])) {
            if (c == '\t') {
                out += "\\t";
                continue;
            }
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "]";
}

// Binary mode, so that the \r\n line ends the tests look for are kept. A file that cannot be
// opened gives an empty string, not a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at \n only: a \r stays at the end of its line, and a final \n adds no empty line, so
// "a\nb\n" gives two.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Hands back only what the script printed, so callers judge by that text: they compare rows or
// search it for "error". The extra argument is the separator for the csv kind and is left off when
// empty, as an empty argument would still count as one.
std::string Check(const std::string& kind, const std::string& path, const std::string& extra = {}) {
    std::vector<std::string> args{"/usr/bin/python3",
                                  CODROVAN_SOURCE_ROOT "/programs/tallyscope/tablecheck.py", kind, path};
    if (!extra.empty()) args.push_back(extra);
    return testing::RunProgram(args).output;
}

class PageExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The page's chart set-up draws with the toolkit's fonts.
        codrovan::testing_qt::App();
        // The date pattern, the separators and the report folder are static settings shared by the
        // whole process. They are fixed here so that results do not follow the machine's locale,
        // and TearDown has to undo each of them.
        FormatNum::SetShortDatePattern(u"dd.MM.yyyy");
        ::setenv("XDG_DATA_HOME", dir_.Native("data").c_str(), 1);
        // Decimal point, then an empty middle field, then the list separator: a comma, which tests
        // replace when they need another one.
        LocaleNumbers::Set(LocaleNumbers::Separators{u".", u"", u","});
        // Reports go where "Save report as" is answered: the names it proposes, in the test's folder.
        dir_.MakeDir("reports");
        ReportMetrics::ReportFolder() = dir_.U16("reports");
    }
    // Without this the next tests in the same process would run with this test's date pattern,
    // separators and a report folder that belongs to another scratch folder.
    void TearDown() override {
        ReportMetrics::ReportFolder().clear();
        FormatNum::SetShortDatePattern(std::nullopt);
        LocaleNumbers::Set(std::nullopt);
    }

    // Saves one database in the "db" folder and tells the reader's settings where that folder is.
    // An ASSERT that fails in here ends only this method; the test itself goes on, though it is
    // marked as failed.
    void Save(const std::string& name, const std::u16string& project, double code,
              const std::vector<MtxClass>& classes) {
        MetricSave::Services services;
        services.settings = &writerSettings_;
        // A fixed clock, one later than the code's date, so nothing saved depends on the day the
        // test runs. The value is captured by copy, so the function holds no reference to the
        // parameter.
        services.now = [code] { return code + 1; };
        services.generator = u"Codrovan v10.3.02";
        services.programTitle = u"Codrovan";
        dir_.MakeDir("db");
        MetricSave writer(services);
        ASSERT_TRUE(writer.SaveDatabase(dir_.U16("db/" + name), u"T", project, code));
        // The classes go in between SaveDatabase and Close; the file counts as finished only once
        // Close has succeeded.
        testing::WriteClasses(writer, classes);
        ASSERT_TRUE(writer.Close());
        // Written to the reader's settings, not the writer's, which are a separate file. A second
        // Save writes the same folder again, so both databases are found through the one path.
        settings_.Write(u"Databases", u"Path1", dir_.U16("db"));
    }
    // Alpha: two project metrics, nine files, ten procedures whose names need care in every type.
    void SaveAlpha() {
        // The first three procedure names hold an ampersand with a semicolon, quotes and a tab:
        // what HTML, comma separated values and tab-delimited text respectively must treat
        // specially. p4 to p10 fill the list up to ten.
        std::vector<std::u16string> files, procedures{u"A&B;C", u"Say \"hi\"", u"Tab\there"};
        for (int i = 1; i <= 9; ++i) files.push_back(u"f" + FromUtf8(std::to_string(i)) + u".bas");
        for (int i = 4; i <= 10; ++i) procedures.push_back(u"p" + FromUtf8(std::to_string(i)));
        // The counts matter: with nine files no outliers are given, with ten procedures they are.
        // 1234567 is there to differ between full and compact numbers, and 50 stands far from the
        // other files' 1 to 8.
        Save("alpha.mtx", u"Alpha.vbp", Serial(2024, 5, 1),
             {{0, {u"Alpha"}, {{kLines, {1234567}}, {kLloc, {50}}}},
              {1, files, {{kFileLines, {1, 2, 3, 4, 5, 6, 7, 8, 50}}}},
              {3,
               procedures,
               {{kProcLines, {1234567, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                {kProcLloc, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}}}}});
    }

    // Builds everything in the order of need: the reader, the page logic over it, the charts over
    // the logic's pages, the exports over both. The result refers to logic_, so it lives no longer
    // than the fixture. The tests that call it do so once, as it also fills the list models.
    MetricsWindowLogic& Open(PageChartMaker* maker = nullptr) {
        MetricRead::Services services;
        services.settings = &settings_;
        services.currentFolder = dir_.U16("cwd");
        services.programFolder = dir_.U16("program");
        read_ = std::make_unique<MetricRead>(services);
        reader_ = std::make_unique<MetricReadPages>(*read_);
        database_ = std::make_unique<MetricReadWindow>(*read_);
        // The list entries are put in before the page logic gets the models, so it never meets
        // these two lists empty.
        for (const char16_t* style : {u"Metric value", u"Change (+/-)", u"Relative change (%)",
                                      u"Change/day (\u00B1/d)", u"Change/month (\u00B1/m)"})
            inTimeStyle_.AddItem(style);
        for (const char16_t* c : {u"Entire analysis", u"File:", u"Class:", u"Procedure:", u"Variable:"})
            compareClass_.AddItem(c);
        MetricsWindowLogic::Views views;
        views.reader = reader_.get();
        views.database = database_.get();
        views.grid = &grid_;
        views.window = &view_;
        views.analysis = &analysis_;
        views.inTimeStyle = &inTimeStyle_;
        views.compareClass = &compareClass_;
        views.compareRecord = &compareRecord_;
        views.metricLimit = &limits_;
        views.metricSelection = &selections_;
        views.settings = &settings_;
        // A function that makes a filter, and the filter lets every number through, so no metric
        // is missing from the grid because of a selection.
        views.selection = [] { return std::function<bool(int32_t)>([](int32_t) { return true; }); };
        // Looks up exports_ at the moment of the call. It is not made yet here, since it needs the
        // logic itself, so nothing may copy before the end of Open; and an export object put in
        // later is used without further wiring.
        views.copyTable = [this] { exports_->CopyTable(); };
        logic_ = std::make_unique<MetricsWindowLogic>(std::move(views));
        PageCharts::Views chartViews;
        chartViews.pages = &logic_->Pages();
        chartViews.reader = reader_.get();
        chartViews.grid = &grid_;
        chartViews.window = logic_.get();
        chartViews.site = &site_;
        // With no maker given, the real Quil charts are drawn; the first charts report needs them
        // for its pictures.
        chartViews.charts = maker != nullptr ? maker : &quil_;
        chartViews.analysis = &analysis_;
        chartViews.inTimeStyle = &inTimeStyle_;
        chartViews.compareRecord = &compareRecord_;
        chartViews.limitStore = &settings_;
        charts_ = std::make_unique<PageCharts>(chartViews);
        // The views are given by position, so their order must follow the struct's. write_ stays
        // empty here; only the last test hands over a write function of its own.
        exports_ = std::make_unique<PageExport>(PageExport::Views{logic_.get(), &grid_, charts_.get(),
                                                                  &analysis_, &inTimeStyle_, &compareClass_,
                                                                  &compareRecord_, write_});
        // Last on purpose: loading fills the grid through the views, and by now each object that a
        // view can call exists.
        logic_->Load(u"", true);
        return *logic_;
    }
    // The grid's texts as the type takes them: captions, then the rows; an HTML reader sees a tab
    // as a blank.
    std::vector<std::string> GridRows(int32_t style) const {
        // The expected rows come from the page logic's own cell texts, not from the exporter, so
        // an export is measured against the grid. Style 1 asks for full texts and 2 for those of
        // HTML. The captions are row one: ten procedures give eleven strings.
        std::vector<std::string> rows;
        std::vector<std::u16string> cells;
        for (int32_t c = 1; c <= grid_.columns; ++c) {
            std::u16string caption = grid_.ColumnCaption(c);
            if (style == 2) Text::ReplaceInPlace(caption, u"\t", u" ");
            cells.push_back(caption);
        }
        rows.push_back(Json(cells));
        // Rows and columns both count from 1 up to and including their number.
        for (int32_t r = 1; r <= grid_.rows; ++r) {
            cells.clear();
            for (int32_t c = 1; c <= grid_.columns; ++c) {
                std::u16string text = logic_->GetCellText(r, c, style);
                if (style == 2) Text::ReplaceInPlace(text, u"\t", u" ");
                cells.push_back(text);
            }
            rows.push_back(Json(cells));
        }
        return rows;
    }
    // The rows html5lib finds in the table of that class.
    static std::vector<std::string> TableRows(const std::string& report, const std::string& tableClass) {
        // Reads the checker's lines one after the other: a "table" or "h1" line decides whether
        // the following rows are wanted. After "h1 Procedure metrics" and "table data" rows are
        // collected, until "h1 Summary" stops it. Rows start with a bracket, so none can look like
        // a marker. No such table gives an empty list.
        std::vector<std::string> rows;
        bool inside = false;
        for (const std::string& line : Lines(report)) {
            if (line.rfind("table ", 0) == 0 || line.rfind("h1 ", 0) == 0)
                inside = line == "table " + tableClass;
            else if (inside)
                rows.push_back(line);
        }
        return rows;
    }
    // Only forms the path. The "out" folder is made by the tests themselves, with Saved("") as its
    // name.
    std::string Saved(const std::string& name) const { return dir_.Native("out/" + name); }

    // The order of the members counts. The settings take their paths from dir_, scopedClipboard_
    // refers to clipboard_, and the last ones point to those before them; as destruction runs
    // backwards, the exports go first, then the charts, the logic and the readers.
    codrovan::testing::ScratchDir dir_;
    SettingsStore writerSettings_{dir_.Native("config/writer/settings.ini")};
    SettingsStore settings_{dir_.Native("config/tallyscope/settings.ini")};
    ScriptedPrompts prompts_;
    RecordingLauncher launcher_;
    MemoryClipboard clipboard_;
    ScopedClipboard scopedClipboard_{clipboard_};
    std::unique_ptr<MetricRead> read_;
    std::unique_ptr<MetricReadPages> reader_;
    std::unique_ptr<MetricReadWindow> database_;
    CaptionGrid grid_;
    QuietView view_;
    QuietSite site_;
    QuilPageChartMaker quil_;
    PageListModel analysis_, inTimeStyle_, compareClass_, compareRecord_, limits_, selections_;
    // Never assigned; it is the empty default that Open passes on.
    std::function<bool(int, std::string_view)> write_;
    std::unique_ptr<MetricsWindowLogic> logic_;
    std::unique_ptr<PageCharts> charts_;
    std::unique_ptr<PageExport> exports_;
};

TEST_F(PageExportTest, TableAsCommaSeparatedValuesHtmlAndTextAsOtherProgramsReadIt) {
    SaveAlpha();
    MetricsWindowLogic& logic = Open();
    // Tabs count from 1 and pages from 0, so tab 6 is page 5; the check after it guards that
    // relation.
    logic.TabClicked(6);
    ASSERT_EQ(logic.Pages().CurrentPage(), 5);
    ASSERT_EQ(grid_.rows, 10);
    // The export does not make folders; into a missing one it fails, as the last test shows.
    std::filesystem::create_directories(Saved(""));
    // A semicolon as list separator makes the name A&B;C hold the separator, which forces the
    // quoted case.
    LocaleNumbers::Set(LocaleNumbers::Separators{u".", u"", u";"});

    // Comma separated values: what the csv module reads is the grid's full texts; a name holding
    // the separator is quoted, not escaped.
    ASSERT_TRUE(exports_->WriteTable(FromUtf8(Saved("t.csv")), PageExport::kCsv, true));
    EXPECT_EQ(Lines(Check("csv", Saved("t.csv"), ";")), GridRows(1));
    const std::string csv = ReadFile(Saved("t.csv"));
    // The first data row, right after the captions: only the name is in quotes, and the number is
    // written in full without grouping.
    EXPECT_NE(csv.find("\r\n\"A&B;C\";1234567;1\r\n"), std::string::npos) << csv;
    // Quotes inside a quoted cell are doubled, so Say "hi" becomes "Say ""hi""".
    EXPECT_NE(csv.find("\"Say \"\"hi\"\"\""), std::string::npos);
    EXPECT_EQ(csv.find("&amp;"), std::string::npos);
    // Exactly one launch, with the saved file as its last argument.
    ASSERT_EQ(launcher_.Calls().size(), 1u);
    EXPECT_EQ(launcher_.Calls()[0].argv.back(), Saved("t.csv"));

    // The filter decides the type: a name ending in .csv with the HTML filter is HTML, with the
    // compact numbers and, from the export command, the summary after the data.
    prompts_.AnswerFile(FromUtf8(Saved("page.csv")), 2);
    exports_->ExportTable();
    EXPECT_EQ(prompts_.Prompts().back(),
              Prompt::Save(u"Export to file",
                           u"Comma Separated Values (*.csv)|*.csv|HTML File (*.html;*.xml)|"
                           u"*.html;*.xml|Tab Delimited Text (*.txt)|*.txt"));
    // The type picked in the dialog is remembered in the export object.
    EXPECT_EQ(exports_->FilterIndex(), 2);
    const std::string html = Check("html", Saved("page.csv"));
    EXPECT_EQ(html.find("error"), std::string::npos) << html;
    EXPECT_EQ(TableRows(html, "data"), GridRows(2));
    // Row 1, column 2 is the value 1234567: in full for style 1, shortened for style 2. Were both
    // alike, the row comparison above would prove nothing about compact numbers.
    EXPECT_NE(logic.GetCellText(1, 2, 2), logic.GetCellText(1, 2, 1)) << "compact in HTML only";
    // Searching from position 0 backwards ties the match to the very start: the heading and the
    // data table come before anything else.
    EXPECT_EQ(html.rfind("h1 Procedure metrics\ntable data\n", 0), 0u) << html;
    EXPECT_NE(html.find("\nh1 Summary\ntable summary\n"), std::string::npos) << html;
    // The raw bytes are needed here, as the HTML parser has already turned &amp; back into an
    // ampersand.
    const std::string raw = ReadFile(Saved("page.csv"));
    EXPECT_NE(raw.find("A&amp;B;C"), std::string::npos);
    EXPECT_NE(raw.find("<TITLE>Metrics exported by Tallyscope " + ToUtf8(General::VersionText(true))),
              std::string::npos);

    // "&Data on current page": the same table without the summary.
    ASSERT_TRUE(exports_->WriteTable(FromUtf8(Saved("data.html")), PageExport::kHtml, false));
    const std::string data = Check("html", Saved("data.html"));
    EXPECT_EQ(TableRows(data, "data"), GridRows(2));
    EXPECT_EQ(data.find("Summary"), std::string::npos);

    // Tab-delimited text is the clipboard's text; a tab inside a name is a blank.
    prompts_.AnswerFile(FromUtf8(Saved("page.txt")), 3);
    exports_->ExportTable();
    // The key goes through the page logic to the copyTable view and on to CopyTable, so this also
    // tests the wiring made in Open.
    EXPECT_TRUE(logic.KeyDown(45, 2)) << "Ctrl+Insert";
    ASSERT_EQ(clipboard_.Items().size(), 1u);
    EXPECT_EQ(clipboard_.Items()[0].mimeType, "text/plain;charset=utf-8");
    // Compared byte for byte, so the file may hold no mark or line end that the clipboard lacks.
    EXPECT_EQ(ReadFile(Saved("page.txt")), clipboard_.Items()[0].data);
    EXPECT_NE(clipboard_.Items()[0].data.find("\r\nTab here\t"), std::string::npos);
    // The last switch must be off, or the user would be left with the waiting pointer.
    EXPECT_EQ(view_.pointer.back(), false);
    // Save dialogs are expected; a message box would mean that one of the exports reported a
    // failure.
    for (const Prompt& prompt : prompts_.Prompts())
        EXPECT_NE(prompt.kind, PromptKind::MessageBox) << prompt.Describe();
}

TEST_F(PageExportTest, RotatedViewEscapesItemNameCaptionsAndHeadsTheNameColumn) {
    SaveAlpha();
    MetricsWindowLogic& logic = Open();
    logic.TabClicked(6);
    // SetRotated alone is not enough here: SetUpGrid follows to lay the grid out anew, with the
    // procedures as columns.
    logic.Pages().SetRotated(true);
    logic.Pages().SetUpGrid();
    // Two leading columns, the metric and its name, and one for each of the ten procedures.
    ASSERT_EQ(grid_.columns, 12);
    std::filesystem::create_directories(Saved(""));
    ASSERT_TRUE(exports_->WriteTable(FromUtf8(Saved("rotated.html")), PageExport::kHtml, false));
    const std::string raw = ReadFile(Saved("rotated.html"));
    // Item names are captions now and pass through another path than cells, so they need their own
    // escaping. p10 stands right after A&B;C because names are ordered as text, where "p10" comes
    // before "p4".
    EXPECT_NE(raw.find("<THEAD><TR><TH>Metric</TH><TH>Procedure</TH><TH>A&amp;B;C</TH><TH>p10</TH>"),
              std::string::npos)
        << raw;
    EXPECT_NE(raw.find("<TH>Say &quot;hi&quot;</TH>"), std::string::npos);
    // 1234567 is 1234.567 thousands, rounded to 1,235k. The two leading cells carry the class CH,
    // the values none.
    EXPECT_NE(raw.find("<TR><TD CLASS=\"CH\">LINES</TD><TD CLASS=\"CH\">Physical lines</TD><TD>1,235k</TD>"),
              std::string::npos)
        << raw;
    const std::string html = Check("html", Saved("rotated.html"));
    EXPECT_EQ(html.find("error"), std::string::npos) << html;
    EXPECT_EQ(TableRows(html, "data"), GridRows(2));
}

TEST_F(PageExportTest, ListSeparatorNeverTheDecimalOne) {
    struct Case {
        std::u16string decimal, list, expected;
    };
    // A list separator equal to the decimal one, or none at all, is replaced: by a semicolon if
    // the decimal one is a comma, else by a comma. Decimal "," with list "," gives ";", and "."
    // with "" gives ",". A separator that differs, as ";" beside ".", is kept.
    for (const Case& c : {Case{u",", u",", u";"}, Case{u";", u";", u","}, Case{u".", u"", u","},
                          Case{u",", u"", u";"}, Case{u".", u";", u";"}}) {
        LocaleNumbers::Set(LocaleNumbers::Separators{c.decimal, u"", c.list});
        EXPECT_EQ(PageExport::ListSeparator(), c.expected) << ToUtf8(c.decimal) << " " << ToUtf8(c.list);
        EXPECT_EQ(PageExport::DecimalSeparator(), c.decimal);
    }
    // Cells of each type.
    EXPECT_EQ(PageExport::CellText(u"A&B;C", PageExport::kHtml, u";"), u"A&amp;B;C");
    // Quoting depends on the separator in use: with ";" the name holds it and is quoted, with ","
    // the same name stays bare. The ampersand is untouched in both.
    EXPECT_EQ(PageExport::CellText(u"A&B;C", PageExport::kCsv, u";"), u"\"A&B;C\"");
    EXPECT_EQ(PageExport::CellText(u"A&B;C", PageExport::kCsv, u","), u"A&B;C");
    // A line break also forces quotes, and is kept as it is within them.
    EXPECT_EQ(PageExport::CellText(u"a\r\nb", PageExport::kCsv, u","), u"\"a\r\nb\"");
    // Text has no quoting, so the tab and the line break each become a blank; otherwise they would
    // start a new column or row.
    EXPECT_EQ(PageExport::CellText(u"a\tb\nc", PageExport::kText, u""), u"a b c");
}

TEST_F(PageExportTest, AllAnalysesPageShowsNoAveragesAndLeavesAMissingValueEmpty) {
    SaveAlpha();
    // Beta has the first project metric but not kLloc, which makes the missing value this test is
    // about.
    Save("beta.mtx", u"Beta.vbp", Serial(2024, 6, 1), {{0, {u"Beta"}, {{kLines, {10}}}}});
    MetricsWindowLogic& logic = Open();
    // With two databases the page of all analyses comes up first, with one row for each.
    ASSERT_EQ(logic.Pages().CurrentPage(), 0);
    ASSERT_EQ(grid_.rows, 2);
    std::filesystem::create_directories(Saved(""));
    ASSERT_TRUE(exports_->WriteTable(FromUtf8(Saved("all.csv")), PageExport::kCsv, false));
    const std::vector<std::string> rows = Lines(Check("csv", Saved("all.csv"), ","));
    EXPECT_EQ(rows, GridRows(1));
    const std::string csv = ReadFile(Saved("all.csv"));
    // Two separators in a row: the missing value is an empty cell, not a zero, which would read as
    // a measured value.
    EXPECT_NE(csv.find(",,"), std::string::npos) << csv;

    std::u16string summary;
    exports_->WriteSummaryTable(summary);
    // This page's rows are whole analyses, and the summary leaves out both the average and the
    // outlier columns.
    EXPECT_EQ(summary.find(u"Average"), std::u16string::npos);
    EXPECT_EQ(summary.find(u"Outliers"), std::u16string::npos);
    EXPECT_NE(summary.find(u"<TH>Project metric</TH><TH>Name</TH><TH CLASS=\"min\">Min</TH>"),
              std::u16string::npos);
    const std::u16string stats = exports_->StatisticsPage();
    // The report says so in words where the statistics are not all available, and its heading row
    // then ends with Count.
    EXPECT_NE(stats.find(u"<P>Not all statistics are available on the selected page."), std::u16string::npos);
    EXPECT_NE(stats.find(u"<TH>Count</TH></TR>"), std::u16string::npos);
    EXPECT_EQ(stats.find(u"data avg"), std::u16string::npos);
}

TEST_F(PageExportTest, SummaryAndStatisticsOfFilesProceduresAndLatestAnalyses) {
    SaveAlpha();
    MetricsWindowLogic& logic = Open();
    // Nine files: no outliers, though 50 stands far out.
    logic.TabClicked(4);
    ASSERT_EQ(grid_.rows, 9);
    std::u16string files;
    exports_->WriteSummaryTable(files);
    // A dash stands for "none given", in the summary and in the statistics page alike.
    EXPECT_NE(files.find(u"<TD CLASS=\"outliers\">-</TD>"), std::u16string::npos);
    EXPECT_NE(exports_->StatisticsPage().find(u" <TD CLASS=\"data out\">-</TD>"), std::u16string::npos);

    // Ten procedures: the outlier text; the golden statistics page with the version fixed.
    logic.TabClicked(6);
    std::u16string procedures;
    exports_->WriteSummaryTable(procedures);
    // The outlier text begins with a greater-than sign, which must be escaped in HTML.
    EXPECT_NE(procedures.find(u"<TD CLASS=\"outliers\">&gt;"), std::u16string::npos) << ToUtf8(procedures);
    std::u16string page = exports_->StatisticsPage();
    // The version is the part that changes from release to release; a fixed one lets the golden
    // page stay valid.
    Text::ReplaceInPlace(page, General::VersionText(true), u"v0.0.00");
    const std::string golden = std::string(CODROVAN_SOURCE_ROOT) + "/programs/tallyscope/expected/Stats.html";
    // Setting the variable rewrites the golden page from the present output, and the comparison
    // below then passes by itself, so the new file has to be read over by hand. The stream is a
    // temporary and closes at the end of the statement, before the file is read.
    if (std::getenv("CODROVAN_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << ToUtf8(page);
    EXPECT_EQ(ToUtf8(page), ReadFile(golden));
    prompts_.AnswerProposedFile();
    const std::string path = ToUtf8(exports_->ShowStatisticsReport());
    ASSERT_FALSE(path.empty());
    // Only the first five letters of the file name are compared; what follows them is left open.
    EXPECT_EQ(path.substr(path.rfind('/') + 1, 5), "Stats");
    EXPECT_EQ(launcher_.Calls().back().argv.back(), path);
    const std::string read = Check("html", path);
    EXPECT_EQ(read.find("error"), std::string::npos) << read;
    EXPECT_NE(read.find("h1 Metric statistics\ntable stats\n"), std::string::npos) << read;

    // Latest analyses: the project metrics under a " metric" heading, the file metric's average after.
    logic.TabClicked(2);
    // Tab 2 is page 1, by the same shift as above.
    ASSERT_EQ(logic.Pages().CurrentPage(), 1);
    std::u16string latest;
    exports_->WriteSummaryTable(latest);
    const size_t metric = latest.find(u"<TH>Project metric</TH>"),
                 average = latest.find(u"<TH>File average</TH>");
    // These must be assertions: with npos on one side the order check below would mean nothing.
    ASSERT_NE(metric, std::u16string::npos) << ToUtf8(latest);
    ASSERT_NE(average, std::u16string::npos) << ToUtf8(latest);
    EXPECT_LT(metric, average);
    EXPECT_NE(latest.find(u"<TH>Average</TH>"), std::u16string::npos);
}

TEST_F(PageExportTest, ChartsReportOfTheFirstPageAfterStart) {
    SaveAlpha();
    MetricsWindowLogic& logic = Open();
    // The 2 turns up again in the names of both pictures below, so a change here would explain a
    // failure there.
    ASSERT_EQ(logic.Pages().Page(0).FirstSeries, 2);
    prompts_.AnswerProposedFile();
    const std::string path = ToUtf8(exports_->WriteChartsReport());
    // The report folder is new for each test, so the proposed name is free and can be compared in
    // full.
    EXPECT_EQ(path, dir_.Native("reports/Charts.mht"));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(launcher_.Calls().back().argv.back(), path);
    const std::string mht =
        testing::RunProgram(
            {"/usr/bin/python3", CODROVAN_SOURCE_ROOT "/tallyscope/htmlreports/tests/mhtcheck.py", path})
            .output;
    const std::vector<std::string> lines = Lines(mht);
    // Ends the test before lines are read by index that are not there.
    ASSERT_GE(lines.size(), 4u) << mht;
    EXPECT_EQ(lines[0], "type multipart/related");
    // The pictures are the first parts in the file, series chart before bar chart, and the page
    // itself refers to them in the same order.
    EXPECT_EQ(lines[1], "part image/bmp MetricSeriesChart2.bmp BMP 450");
    EXPECT_EQ(lines[2], "part image/bmp MetricBarChart2.bmp BMP 450");
    EXPECT_EQ(mht.find("error"), std::string::npos) << mht;
    EXPECT_NE(mht.find("part text/html -"), std::string::npos) << mht;
    EXPECT_NE(mht.find("img MetricSeriesChart2.bmp\nimg MetricBarChart2.bmp\n"), std::string::npos) << mht;
}

TEST_F(PageExportTest, ChartsReportWithoutPageOrPictures) {
    SaveAlpha();
    // Declared before Open, which keeps a pointer to it for the charts.
    NoPictureMaker noPictures;
    MetricsWindowLogic& logic = Open(&noPictures);
    // Charts that cannot be drawn leave their image lines out; the paragraphs stay.
    prompts_.AnswerProposedFile().AnswerProposedFile();
    std::string text = ReadFile(ToUtf8(exports_->WriteChartsReport()));
    EXPECT_EQ(text.find("<IMG"), std::string::npos);
    // Two empty paragraphs in a row, one for each of the two charts.
    EXPECT_NE(text.find("<P>\r\n</P>\r\n<P>\r\n</P>"), std::string::npos) << text;
    // A page that is not loaded: heading and footer only.
    logic.Pages().DiscardCurrentPage();
    // The second report asks for its name again, which is why two answers were queued.
    text = ReadFile(ToUtf8(exports_->WriteChartsReport()));
    EXPECT_NE(text.find("<H1>Metric charts</H1>"), std::string::npos);
    EXPECT_EQ(text.find("<P>\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Saved by <A HREF="), std::string::npos);
}

TEST_F(PageExportTest, AnOldExportGoesToTheTrashOnlyOnceTheNewOneIsComplete) {
    SaveAlpha();
    Open();
    std::filesystem::create_directories(Saved(""));
    const std::string file = Saved("old.csv");
    // The temporary stream closes with this statement, so the old content is on disk before the
    // export begins.
    std::ofstream(file, std::ios::binary) << "old";
    ASSERT_TRUE(exports_->WriteTable(FromUtf8(file), PageExport::kCsv, false));
    EXPECT_NE(ReadFile(file), "old");
    // SetUp points XDG_DATA_HOME at the scratch folder, so the trash is the test's own and not the
    // user's. It has the usual layout: the file under files and its record under info.
    EXPECT_EQ(ReadFile(dir_.Native("data/Trash/files/old.csv")), "old");
    EXPECT_TRUE(std::filesystem::exists(dir_.Native("data/Trash/info/old.csv.trashinfo")));

    // A folder that is not there: the message with the system's reason, and no file.
    prompts_.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    // The three answers just queued serve the three failures that follow: a missing folder, a
    // relative name and a write that breaks off.
    const std::string missing = Saved("nowhere/t.csv");
    EXPECT_FALSE(exports_->WriteTable(FromUtf8(missing), PageExport::kCsv, false));
    // One prompt so far, and it is this failure's: replacing the old file above asked nothing.
    ASSERT_EQ(prompts_.Prompts().size(), 1u);
    EXPECT_EQ(prompts_.Prompts()[0],
              Prompt::Message(u"Tallyscope",
                              u"Cannot create " + FromUtf8(missing) + u"\r\nNo such file or directory",
                              MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly));
    EXPECT_FALSE(std::filesystem::exists(missing));
    // A relative name cannot be cleared.
    EXPECT_FALSE(exports_->WriteTable(u"t.csv", PageExport::kCsv, false));
    // A relative name fails at an earlier step, with its own message and without a system reason.
    EXPECT_EQ(prompts_.Prompts().back().text, u"Cannot overwrite t.csv");

    // A write that fails halfway keeps the old file and leaves no temporary one.
    exports_ = std::make_unique<PageExport>(
        PageExport::Views{logic_.get(), &grid_, charts_.get(), &analysis_, &inTimeStyle_, &compareClass_,
                          &compareRecord_, [](int fd, std::string_view bytes) {
                              (void)!::write(fd, bytes.data(), bytes.size() / 2);
                              // Half of the bytes are really written before this, so there is a
                              // partial file to clean up. The message takes its reason from errno,
                              // so it must be set last, after the write call that could change it.
                              errno = ENOSPC;
                              return false;
                          }});
    // The content from the first export, no longer "old"; the failed one must leave exactly this.
    const std::string before = ReadFile(file);
    EXPECT_FALSE(exports_->WriteTable(FromUtf8(file), PageExport::kCsv, false));
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(prompts_.Prompts().back().text,
              u"Cannot create " + FromUtf8(file) + u"\r\nNo space left on device");
    // Counts the files left in the output folder. Only old.csv may be there: a forgotten temporary
    // file would make it two.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Saved("")))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1u);
}

}  // namespace
}  // namespace codrovan
