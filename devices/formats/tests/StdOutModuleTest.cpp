// The report facade: selection, life cycle, fall-back to the screen, and the text and table
// operations as each group of devices receives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/RecordingScreen.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/CodePage.h"
#include "platform/InternalError.h"
#include "platform/VBError.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ReportSink.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using S = std::vector<std::string>;

// The title can be replaced because a refused output puts its reason there instead of the
// program's name.
Prompt Warning(std::u16string text, std::u16string title = u"Codrovan") {
    return Prompt::Message(std::move(title), std::move(text), MsgBoxIcon::vbExclamation,
                           MsgBoxButtons::vbOKOnly);
}

// The calls from the first one named `from` on.
S From(const S& calls, const std::string& from) {
    // Without a match the result is empty, so a call that was not made fails the comparison
    // instead of passing unnoticed.
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == from) return S(calls.begin() + static_cast<long>(i), calls.end());
    return {};
}

// Numbered cells make a lost or displaced one visible in the recorded rows.
std::u16string Cell(int i) {
    return u"c" + FromUtf8(std::to_string(i));
}

// ---- Tables as text ----

TEST_F(ReportTest, TableRowsLaidOutAsText) {
    struct Case {
        const char* what;
        std::vector<int32_t> widths;
        std::vector<int32_t> alignments;  // empty: none preset
        ColumnText cells;
        std::vector<std::u16string> lines;
    };
    // Longer than the second column's width of 20, yet expected on one line: a left-aligned last
    // column may run past its width. Other columns wrap at theirs.
    const std::u16string seventy(70, u'x');
    // Columns are separated by one space. "42" in a width of 5 leaves three spare places:
    // right-aligned they all go in front, centred two go in front and one behind, before the
    // separator. Blanks at the end of a line are dropped, so an empty row is an empty line and
    // "beta" ends without padding.
    const std::vector<Case> cases = {
        {"the last left-aligned column reaches column 80",
         {10, 20},
         {},
         {u"0123456789", seventy},
         {u"0123456789 " + seventy}},
        {"right-aligned", {5, 5}, {1, 0}, {u"42", u"z"}, {u"   42 z"}},
        {"centred", {5, 5}, {2, 0}, {u"42", u"z"}, {u"  42  z"}},
        {"a long cell continues below, other columns blank",
         {6, 10},
         {},
         {u"alpha beta gamma", u"x"},
         {u"alpha  x", u"beta", u"gamma"}},
        {"an empty row", {4, 4}, {}, {u"", u""}, {u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new report per case starts a new document, so the lines compared hold this case's row
        // alone.
        StdOutModule::StartReport(0);
        // Must come before TableStart, which takes the preset over for the table it opens.
        if (!c.alignments.empty()) StdOutModule::SetColumnAlignment(c.alignments);
        StdOutModule::TableStart(c.widths);
        StdOutModule::TablePrint(false, c.cells);
        EXPECT_EQ(DocumentLines(), c.lines);
        StdOutModule::TableEnd();
    }
}

TEST_F(ReportTest, ARowOfMoreThanAHundredCellsContinuesUnderItsContinuationColumn) {
    // The recorder takes the place of the screen device but is still handed whole rows, so the
    // cells printed one by one below have to be gathered by the facade.
    Record(DeviceClass::XDisplay);  // the screen: a device that prints whole rows
    StdOutModule::StartReport(0);
    // 150 columns with 3 as the continuation column; the one width given has to serve for them
    // all.
    StdOutModule::TableStartEx(150, 3, false, {4});
    for (int i = 1; i <= 150; ++i) StdOutModule::TableCellPrint(Cell(i), false);
    StdOutModule::TableRowEnd();
    StdOutModule::TableEnd();
    // The second row begins with two empty cells, which puts c101 in column 3.
    std::string first = "TablePrint(0", second = "TablePrint(0||";
    for (int i = 1; i <= 100; ++i) first += "|c" + std::to_string(i);
    for (int i = 101; i <= 150; ++i) second += "|c" + std::to_string(i);
    // Two blanks and 50 cells make 52, and 48 more empty cells fill the second row up to 100.
    second += std::string(48, '|');
    EXPECT_EQ(From(calls, "TableStart(0)"),
              (S{"TableStart(0)", "Style(3)", first + ")", second + ")", "Style(0)", "TableEnd"}));
    // Rows are counted as printed, so one logical row split in two counts as 2.
    EXPECT_EQ(StdOutModule::TableRowCount(), 2);
}

// The counterpart of the screen's whole rows: a CSV device receives each cell as it comes, with
// its flag, and then the end of the row.
TEST_F(ReportTest, DevicesThatTakeCellsGetThemOneByOne) {
    TempFolder temp;
    Record(DeviceClass::CSV);
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, temp.File("t.csv"));
    StdOutModule::StartReport(0);
    StdOutModule::TableStart({5, 5});
    StdOutModule::TableCellPrint(u"a", true);
    StdOutModule::TableCellPrint(u"b", false);
    StdOutModule::TableRowEnd();
    StdOutModule::TableEnd();
    EXPECT_EQ(From(calls, "TableStart(0)"),
              (S{"TableStart(0)", "TableCellPrint(a|1)", "TableCellPrint(b|0)", "TableRowEnd", "TableEnd"}));
}

TEST_F(ReportTest, TableStateAndAlignmentPresets) {
    StdOutModule::StartReport(0);
    // Opens and closes a table of three columns first; the alignments below are then read with no
    // table open.
    StdOutModule::TableStart({5, 5, 5});
    StdOutModule::TableEnd();
    // 7 is turned into 0, and column 3, for which nothing was given, takes the value of the last
    // column set: the corrected 0, not the 7.
    StdOutModule::SetColumnAlignment({1, 7});
    EXPECT_EQ(StdOutModule::TableColumnAlignment(1), 1);
    EXPECT_EQ(StdOutModule::TableColumnAlignment(2), 0);  // not an alignment code
    EXPECT_EQ(StdOutModule::TableColumnAlignment(3), 0);  // as the last column the array set
    // A single value spreads the same way, so the 2 reaches column 3 of the next table.
    StdOutModule::SetColumnAlignment({2});
    StdOutModule::TableStart({4, 6, 8});
    EXPECT_EQ(StdOutModule::TableColumnAlignment(3), 2);
    EXPECT_EQ(StdOutModule::TableColumnWidth(3), 8);
    StdOutModule::TableEnd();
    // Opening the table above used up the preset, so this one starts left-aligned again.
    StdOutModule::TableStart({4});
    EXPECT_EQ(StdOutModule::TableColumnAlignment(1), 0);  // a preset serves one table
    StdOutModule::TableEnd();
}

TEST_F(ReportTest, RulerInATableAndCellsOutsideOne) {
    StdOutModule::StartReport(0);
    // A cell or row without an open table does not throw; each of the two calls leaves one message
    // line in the report.
    StdOutModule::TableCellPrint(u"x", false);
    StdOutModule::TablePrint(false, {u"y"});
    StdOutModule::TableStart({4, 6});
    // Inside a table the ruler follows the columns: four dashes, the separating space and six
    // dashes.
    StdOutModule::Ruler();
    StdOutModule::TableEnd();
    EXPECT_EQ(DocumentLines(),
              (std::vector<std::u16string>{u"Internal error: Report table not open",
                                           u"Internal error: Report table not open", u"---- ------"}));
    // Neither the ruler nor the refused cells count as rows.
    EXPECT_EQ(StdOutModule::TableRowCount(), 0);
}

// ---- Text ----

TEST_F(ReportTest, NameValueLines) {
    StdOutModule::StartReport(0);
    // The name is padded to 59 characters and followed by one space: 5 letters and 54 blanks here.
    // The longer name below is cut to 59, so values start in the same column.
    StdOutModule::PrintNameValue(u"Files", u"12");
    StdOutModule::PrintNameValue(std::u16string(70, u'n'), u"v");
    EXPECT_EQ(DocumentLines(), (std::vector<std::u16string>{u"Files" + std::u16string(54, u' ') + u" 12",
                                                            std::u16string(59, u'n') + u" v"}));
}

TEST_F(ReportTest, NameValueOnCellDevices) {
    TempFolder temp;
    // Both recorders write to the same list, so the two reports follow each other in it.
    Record(DeviceClass::CSV);
    Record(DeviceClass::CHTML);
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, temp.File("t.csv"));
    StdOutModule::StartReport(0);
    StdOutModule::PrintNameValue(u"Files", u"12");
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML, temp.File("t.html"));
    StdOutModule::StartReport(0);
    StdOutModule::PrintNameValue(u"Files", u"12");
    // Reading starts at the first font call, which skips the opening of the CSV report. The CSV
    // device gets the pair as a bare row, while the HTML device needs a table opened and closed
    // around it.
    EXPECT_EQ(From(calls, "InitializeFont(10|Liberation Mono|0|Liberation Sans|0|DejaVu Sans Mono|0)"),
              (S{"InitializeFont(10|Liberation Mono|0|Liberation Sans|0|DejaVu Sans Mono|0)",
                 "TablePrint(0|Files|12)", "StartDoc(" + temp.Native("t.html") + "|0)",
                 "InitializeMargins(567|567|1134|1134)",
                 "InitializeFont(10|Liberation Mono|0|Liberation Sans|0|DejaVu Sans Mono|0)", "TableStart(0)",
                 "TablePrint(0|Files|12)", "TableEnd"}));
}

TEST_F(ReportTest, AnchorNamesCountFromOneOnTheCallersCount) {
    // The count belongs to the caller and is raised in place before it is used, so 0 gives T1 and
    // ends at 3 after three names.
    int32_t last = 0;
    EXPECT_EQ(StdOutModule::NewAnchorName(last), u"T1");
    EXPECT_EQ(StdOutModule::NewAnchorName(last), u"T2");
    EXPECT_EQ(StdOutModule::NewAnchorName(last), u"T3");
    EXPECT_EQ(last, 3);
    // Another count (the next analysis's) starts again from one.
    int32_t next = 0;
    EXPECT_EQ(StdOutModule::NewAnchorName(next), u"T1");
}

TEST_F(ReportTest, LinesAndPiecesOnTheScreen) {
    StdOutModule::StartReport(0);
    // A CR LF inside the text starts a new line. One at the end, as in the next call, leaves an
    // empty line behind; with the empty PrintLine after it that makes the two empty lines
    // expected.
    StdOutModule::PrintLine(u"one\r\ntwo");
    StdOutModule::PrintLine(u"end\r\n");
    StdOutModule::PrintLine();
    // Pieces gather on one line until PrintPart is called without text. The tooltip and the link's
    // title add nothing to the line, so it reads "abc".
    StdOutModule::PrintPart(u"a", u"a tooltip");
    StdOutModule::PrintPart(u"b");
    StdOutModule::InternalLink(u"T1", u"c", u"", u"", u"link title");
    StdOutModule::PrintPart();
    EXPECT_EQ(DocumentLines(), (std::vector<std::u16string>{u"one", u"two", u"end", u"", u"", u"abc"}));
}

TEST_F(ReportTest, PiecesOnDevicesThatTakeThemAndOnesThatDoNot) {
    TempFolder temp;
    Record(DeviceClass::CHTML);
    Record(DeviceClass::CSV);
    for (ReportFileType type : {ReportFileType::HTML, ReportFileType::CSV}) {
        // The list is shared by both rounds, so the second one must start empty.
        calls.clear();
        StdOutModule::SetStdOutDevice(ReportDevice::File, type, temp.File("t"));
        StdOutModule::StartReport(0);
        StdOutModule::PrintPart(u"a", u"tip");
        StdOutModule::PrintPart(u"b");
        StdOutModule::InternalLink(u"T1", u"c");
        StdOutModule::PrintPart();
        // Leaves the calls made for the pieces alone. The HTML device gets them one by one, with
        // the closing empty piece as PrintLine; the CSV device gets nothing until the line is
        // complete.
        calls.erase(calls.begin(), calls.begin() + 3);  // StartDoc, margins, fonts
        if (type == ReportFileType::HTML)
            EXPECT_EQ(calls, (S{"PrintPart(a|tip)", "PrintPart(b)", "InternalLink(T1|c)", "PrintLine()"}));
        else
            EXPECT_EQ(calls, (S{"PrintLine(abc)"}));  // no tooltip, the link as its text
    }
}

TEST_F(ReportTest, StyleSwitchesOffBoldAndTellsTheDevice) {
    TempFolder temp;
    Record(DeviceClass::CHTML);
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML, temp.File("t.html"));
    StdOutModule::StartReport(0);
    // Drops the calls that opened the report, so the expected list begins with Bold.
    calls.clear();
    StdOutModule::Bold(true);
    StdOutModule::Italics(true);
    StdOutModule::Color(255);
    // The device is told to end bold, colour and italics before it gets the style itself, so the
    // new style starts from plain text.
    StdOutModule::Style(2);
    EXPECT_EQ(calls,
              (S{"Bold(1)", "Italics(1)", "Color(255)", "Bold(0)", "Color", "Italics(0)", "Style(2)"}));
    // The facade clears its own note of bold, but still holds italics and colour 255 although the
    // device was told to end them. Switched-on italics are kept as -1.
    const FormatState state = StdOutModule::GetFormatState();
    EXPECT_EQ(state.Bold, 0);
    EXPECT_EQ(state.Italics, -1);  // the device tells the facade when its style changed them
    EXPECT_EQ(state.Color, 255);
    EXPECT_EQ(state.Style, 2);
    // The screen device does tell: its styles end italics and colour.
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    StdOutModule::StartReport(0);
    StdOutModule::Italics(true);
    StdOutModule::Color(255);
    // Here the real screen device reports back, so italics return to 0 and the colour has no value
    // at all, which is different from colour 0.
    StdOutModule::Style(0);
    EXPECT_EQ(StdOutModule::GetFormatState().Italics, 0);
    EXPECT_FALSE(StdOutModule::GetFormatState().Color.has_value());
}

// ---- Life cycle ----

TEST_F(ReportTest, ADeviceDrivenInOrderAndTheEndText) {
    // Fixes the complete order of calls a device can rely on: opening, margins, fonts, content,
    // end text, and EndFile before EndDoc.
    TempFolder temp;
    Record(DeviceClass::CHTML);
    host.endText = u"Report by Codrovan v10";
    // The title is printed without a subtitle of its own, so the host's answer is used.
    host.subtitle = u"Billing";
    const std::u16string path = temp.File("r.html");
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML, path);
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Sizes");
    StdOutModule::PrintLine(u"body");
    StdOutModule::EndReport();
    // The end text is cut around the program's name: "Report by " and " v10" are plain pieces, and
    // the name between them is enclosed by the start and end of a link. Colour and font size are
    // set after the ruler and undone before the file ends.
    EXPECT_EQ(calls, (S{"StartDoc(" + temp.Native("r.html") + "|0)",
                        "InitializeMargins(567|567|1134|1134)",
                        "InitializeFont(10|Liberation Mono|0|Liberation Sans|0|DejaVu Sans Mono|0)",
                        "Title(Sizes|Billing)",
                        "PrintLine(body)",
                        "PrintLine()",
                        "PrintLine()",
                        "Style(0)",
                        "Ruler",
                        "Color(9527094)",
                        "FontSize(0)",
                        "PrintPart(Report by )",
                        "ExternalLink(https://www.codrovan.example/)",
                        "PrintPart(Codrovan)",
                        "ExternalLink",
                        "PrintPart( v10)",
                        "PrintLine()",
                        "Color",
                        "FontSizeReset",
                        "EndFile",
                        "EndDoc"}));
    // An HTML report keeps its output; its file is the last report.
    EXPECT_EQ(host.resets, 0);
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::File);
    EXPECT_EQ(StdOutModule::LastReportFile(), path);
}

TEST_F(ReportTest, EndTextOnTheScreen) {
    host.endText = u"Report by Codrovan v10";
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"body");
    StdOutModule::EndReport();
    ASSERT_EQ(screen.shown.size(), 1u);
    const XDisplay& doc = *screen.shown[0];
    // One body line, two empty lines, the rule and the end text make five.
    ASSERT_EQ(doc.LineCount(), 5);
    EXPECT_EQ(doc.LineText(4), u"");
    // On the screen the rule is a property of an empty line, not a row of characters, and it has
    // the same colour as the end text below it.
    EXPECT_TRUE(doc.LineFormat(4).Rule);
    EXPECT_EQ(doc.LineFormat(4).Color, StdOutModule::kEndTextColor);
    EXPECT_EQ(doc.LineText(5), u"Report by Codrovan v10");
    EXPECT_EQ(doc.LineFormat(5).Color, StdOutModule::kEndTextColor);
    EXPECT_EQ(doc.LineFormat(5).FontSize, 9);
    // A report shown on the screen leaves no file to reopen.
    EXPECT_EQ(StdOutModule::LastReportFile(), u"");
}

TEST_F(ReportTest, AFileThatCannotBeOpenedSendsTheReportToTheScreen) {
    TempFolder temp;
    // The recorder's StartDoc reports failure, as for a file that cannot be created.
    Record(DeviceClass::CSV, false);
    const std::u16string path = temp.File("out.csv");
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, path);
    // The answer has to be queued before StartReport, because the warning appears while it runs.
    prompts.Answer(MsgBoxResult::vbOK);
    StdOutModule::StartReport(0);
    prompts.ExpectPrompts(
        {Warning(u"Cannot create file for output:\r\n" + path + u"\r\n\r\nRedirecting to display.")});
    // The fall-back is a selection like any other, so the host hears of the file (2) and then of
    // the display (5).
    EXPECT_EQ(host.selected, (std::vector<int32_t>{2, 5}));
    StdOutModule::Title(u"Sizes");
    StdOutModule::PrintLine(u"the rest");
    StdOutModule::EndReport();
    // After the failed start the device gets no further call; title and text go to the screen
    // document instead.
    EXPECT_EQ(calls, (S{"StartDoc(" + temp.Native("out.csv") + "|0)"}));
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0]->LineText(1), u"Sizes");
    EXPECT_EQ(screen.shown[0]->LineText(3), u"the rest");
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::Display);
}

TEST_F(ReportTest, OutputsNotAvailableRefuseWithTheirReason) {
    TempFolder temp;
    // Pairs a file type with the reason expected as the title of the warning; the message text is
    // the same for all of them.
    struct Case {
        ReportFileType type;
        std::u16string reason;
    };
    // The three HTML-based types share one reason. The bare number 3 gets past the selection and
    // is refused when the file is to be started.
    const std::vector<Case> cases = {
        {ReportFileType::PDF, u"Printer and PDF output is not available in this version."},
        {ReportFileType::HTML, u"HTML output is not available in this version."},
        {ReportFileType::HTMLSite, u"HTML output is not available in this version."},
        {ReportFileType::CSV, u"CSV output is not available in this version."},
        {ReportFileType::MHT, u"HTML output is not available in this version."},
        {static_cast<ReportFileType>(3), u"StartFile can't perform requested operation"},
    };
    // Only the built-in screen device exists.
    for (DeviceClass cls : {DeviceClass::PaperDevice, DeviceClass::CHTML, DeviceClass::CSV})
        StdOutModule::SetDeviceCreator(cls, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.reason));
        // Selected again in each round, because the fall-back of the round before left the display
        // as the output.
        StdOutModule::SetStdOutDevice(ReportDevice::File, c.type, temp.File("r"));
        prompts.Answer(MsgBoxResult::vbOK);
        StdOutModule::StartReport(0);
        prompts.ExpectPrompts({Warning(u"Error opening output file. Redirecting to display.", c.reason)});
        EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::Display);
        // The report must remain usable after the refusal: the line lands in a fresh screen
        // document.
        StdOutModule::PrintLine(u"kept");
        EXPECT_EQ(DocumentLines(), (std::vector<std::u16string>{u"kept"}));
    }
    // A refused output must not leave an empty file under the chosen name.
    EXPECT_FALSE(fs::exists(temp.Native("r")));
}

TEST_F(ReportTest, ThePrinter) {
    // Not available: the error reaches the report.
    StdOutModule::SetStdOutDevice(ReportDevice::Printer, ReportFileType::Text, u"");
    // Unlike a file type that is not available, this does not fall back to the screen; the caller
    // has to handle the error.
    EXPECT_THROW(StdOutModule::StartReport(0), VBError);
    // A printer that cannot start: the screen, without a word.
    Record(DeviceClass::PaperDevice, false);
    // The printer is still selected after the error, so no new selection is needed; clearing the
    // list leaves just the one made by the fall-back.
    host.selected.clear();
    StdOutModule::StartReport(0);
    // A printer report has no file name, hence the empty first argument. No answer is queued here,
    // since no prompt is expected.
    EXPECT_EQ(calls, (S{"StartDoc(|0)"}));
    EXPECT_EQ(host.selected, (std::vector<int32_t>{5}));
    EXPECT_TRUE(Document() != nullptr);
}

TEST_F(ReportTest, SelectingAFileWithoutANameKeepsTheOldOne) {
    // The selection that has to survive the refused one below.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, u"/tmp/old.csv");
    prompts.Answer(MsgBoxResult::vbOK);
    // The whole request is refused, not just the name: the type stays CSV although Text was asked
    // for.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, u"");
    prompts.ExpectPrompts({Warning(u"Error: Report filename missing in call to SetStdOutDevice")});
    EXPECT_EQ(StdOutModule::GetFilename(), u"/tmp/old.csv");
    EXPECT_EQ(StdOutModule::GetFileType(), ReportFileType::CSV);
    EXPECT_EQ(StdOutModule::GetDeviceName(ReportDevice::File, StdOutModule::GetFileType()), u"CSV file");
    // The host is told of the second selection as well, even though it changed nothing.
    EXPECT_EQ(host.selected, (std::vector<int32_t>{2, 2}));
}

TEST_F(ReportTest, ATextReportResetsTheOutputAndCanBeOpened) {
    TempFolder temp;
    const std::u16string path = temp.File("r.txt");
    // One flag drives both the host's answer and the viewing, so the first round shows the plain
    // reset and the second shows a report that is opened and keeps its output.
    for (bool handled : {false, true}) {
        host.handleReset = handled;
        host.resets = 0;
        StdOutModule::SetViewAfterReport(handled);
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, path);
        StdOutModule::StartReport(0);
        StdOutModule::PrintLine(u"x");
        StdOutModule::EndReport();
        // The host is asked once per report, whatever it answers.
        EXPECT_EQ(host.resets, 1);
        // Unanswered, the next report goes to the screen; answered, the host chose.
        EXPECT_EQ(StdOutModule::GetStdOutDevice(), handled ? ReportDevice::File : ReportDevice::Display);
        EXPECT_EQ(StdOutModule::LastReportFile(), path);
    }
    // The list is not cleared between the rounds, so one entry proves that the first report was
    // not opened.
    EXPECT_EQ(host.viewed, (std::vector<std::u16string>{path}));
    EXPECT_EQ(host.viewedTypes, (std::vector<ReportFileType>{ReportFileType::Text}));
    // Both calls find the file, but just one of them runs the viewer: the list grows from one
    // entry to two.
    EXPECT_TRUE(StdOutModule::ReopenReport(true));
    EXPECT_TRUE(StdOutModule::ReopenReport(false));
    EXPECT_EQ(host.viewed.size(), 2u);
    fs::remove(temp.Native("r.txt"));
    // With the file gone there is nothing to reopen, and the result says so.
    EXPECT_FALSE(StdOutModule::ReopenReport(true));
}

TEST_F(ReportTest, AReportWrittenIntoAFolderGetsTheNextNumber) {
    TempFolder temp;
    temp.Write("rpt001.txt", "1");
    temp.Write("rpt002.txt", "2");
    // The path names a folder, so the facade makes up the file name: after rpt001 and rpt002 comes
    // rpt003, and the existing two are not replaced.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, FromUtf8(temp.Path()));
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"third");
    StdOutModule::EndReport();
    EXPECT_EQ(StdOutModule::LastReportFile(), temp.File("rpt003.txt"));
    // The two extra line ends are the empty lines that close a report without an end text.
    EXPECT_EQ(temp.Read("rpt003.txt"), "third\n\n\n");
}

// ---- Text files ----

TEST_F(ReportTest, ALongTextReportIsWrittenWhole) {
    TempFolder temp;
    // The same report is written twice, first to the screen and then to a file, so the screen
    // document can serve as the expected content.
    auto write = [] {
        StdOutModule::StartReport(0);
        StdOutModule::Title(u"Long");
        // Two title lines, 2496 printed lines and two closing ones make 2500 lines in the
        // document.
        for (int i = 1; i <= 2496; ++i) StdOutModule::PrintLine(u"Line " + FromUtf8(std::to_string(i)));
        StdOutModule::EndReport();
    };
    write();
    ASSERT_EQ(screen.shown.size(), 1u);
    ASSERT_EQ(screen.shown[0]->LineCount(), 2500);
    const std::u16string document = screen.shown[0]->GetPlainText().Value();

    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, temp.File("long.txt"));
    write();
    // UTF-8 with LF line ends, also across the blocks written early.
    std::u16string lineFeeds;
    // Skips the CR of each CR LF pair and keeps the LF, which turns the document's text into what
    // the file should hold.
    for (size_t i = 0; i < document.size(); ++i)
        if (document.compare(i, 2, u"\r\n") != 0) lineFeeds += document[i];
    EXPECT_EQ(CodePage::Decode(temp.Read("long.txt"), CodePage::kUtf8), lineFeeds);
    // Two full blocks left the document early, the rest at the end of the file.
    auto text = Document();
    ASSERT_TRUE(text);
    // Two blocks of 1024 lines make 2048; the remaining 452 of the 2500 are still in the document
    // after the end.
    EXPECT_EQ(text->SpilledLines(), 2048);
    EXPECT_EQ(text->LineCount(), 452);
}

TEST_F(ReportTest, TextFilesReplaceTheOldFileAndKeepEveryCharacter) {
    TempFolder temp;
    const std::string path = temp.Native("r.txt");
    // An existing file under the same name, to be found in the Trash afterwards.
    temp.Write("r.txt", "old report");
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, FromUtf8(path));
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"Gr\u00F6\u00DFe \u03A9");
    StdOutModule::EndReport();
    // UTF-8, the locale's encoding, without a mark, and the line ends of this system.
    EXPECT_EQ(temp.Read("r.txt"),
              "Gr\xC3\xB6\xC3\x9F"
              "e \xCE\xA9\n\n\n");
    EXPECT_EQ(temp.Read(TempFolder::Trashed("r.txt")), "old report");
    // Text that the ANSI code page holds is UTF-8 all the same; CR LF when the setting asks.
    ASSERT_TRUE(PROFILE32::WriteSetting(u"Options", u"ReportCRLF", true));
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, FromUtf8(path));
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"Gr\u00F6\u00DFe");
    StdOutModule::EndReport();
    // The stored setting is not among the things the fixture restores, so it is switched off again
    // before the check below.
    ASSERT_TRUE(PROFILE32::WriteSetting(u"Options", u"ReportCRLF", false));
    EXPECT_EQ(temp.Read("r.txt"),
              "Gr\xC3\xB6\xC3\x9F"
              "e\r\n\r\n\r\n");
}

TEST_F(ReportTest, AnUnwritableTextReportIsShownAndNeverPassesForWritten) {
    TempFolder temp;
    temp.Write("file", "");
    const std::u16string path = temp.File("file/r.txt");  // below a file: no folder to write in
    // Viewing is switched on to show that a report that could not be saved is not handed to the
    // viewer.
    StdOutModule::SetViewAfterReport(true);
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, path);
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"content");
    // Queued just before EndReport, because the failure shows up when the text is saved at the end
    // and not when the report starts.
    prompts.Answer(MsgBoxResult::vbOK);
    StdOutModule::EndReport();
    prompts.ExpectPrompts({Warning(u"Failed to save to " + path + u"\r\nNot a directory")});
    // The content is not lost with the file: the document goes to the screen instead.
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0]->LineText(1), u"content");
    EXPECT_TRUE(host.viewed.empty());
    // The path must not be kept, or a later reopening would refer to a file that was not written.
    EXPECT_EQ(StdOutModule::LastReportFile(), u"");
}

// ---- The door for code below the output layer ----

TEST_F(ReportTest, TheFacadeIsTheProgramsReportSink) {
    ReportSink& sink = ReportSink::Current();
    // The sink is compared by address: code that asks for the current sink gets the facade's own
    // one, not a copy or another implementation.
    EXPECT_EQ(&sink, &StdOutModule::Sink());
    sink.StartReport(0, false);
    sink.Title(u"Sink", u"");
    sink.MainHeading(u"Head");
    // The change to bold between the pieces does not break the line, so they come out as "ab".
    sink.PrintPart(u"a");
    sink.Bold(true);
    sink.PrintPart(u"b");
    sink.PrintPart();
    sink.TableStart({3});
    sink.TablePrint(true, {u"h"});
    sink.TableEnd();
    sink.EndReport(true);
    ASSERT_EQ(screen.shown.size(), 1u);
    const std::u16string text = screen.shown[0]->GetPlainText().Value();
    EXPECT_NE(text.find(u"\r\nSink\r\n"), std::u16string::npos);
    // The main heading is put in capitals, with five tildes under its four letters and an empty
    // line after them. The table's single cell follows the text directly.
    EXPECT_NE(text.find(u"\r\nHEAD\r\n~~~~~\r\n\r\nab\r\nh\r\n"), std::u16string::npos);
}

TEST_F(ReportTest, TheHourglassLastsFromTheStartOfAReportOrDocumentToItsEnd) {
    // Takes the place of the fixture's screen of the same name while it exists, so its counters
    // start at zero.
    RecordingScreen screen;
    StdOutModule::StartReport(0, false);
    EXPECT_EQ(screen.busy, 1);
    EXPECT_EQ(screen.restored, 0);
    StdOutModule::EndReport(false);
    EXPECT_EQ(screen.restored, 1);
    // Inside a document the pointer stays busy until the document ends.
    StdOutModule::StartReport(0, true);
    StdOutModule::EndReport(false);
    StdOutModule::StartReport(0, false);
    EXPECT_EQ(screen.busy, 2);
    EXPECT_EQ(screen.restored, 1);
    StdOutModule::EndReport(true);
    EXPECT_EQ(screen.restored, 2);
}

// The selection ignores the errors of the host's handler: a VB error is passed over, a fault of the
// program is recorded, out of memory passes on; none leaves the selection locked.
TEST_F(ReportTest, SelectionGoesOnPastTheHostsErrorsButNotPastOutOfMemory) {
    // Notes the selection before it fails, so the list shows that the handler was reached even
    // when it throws.
    struct FailingHost final : CStdOutEvents {
        std::function<void()> fail;
        std::vector<int32_t> selected;
        void OnDeviceSelect(ReportDevice device) override {
            selected.push_back(static_cast<int32_t>(device));
            if (fail) fail();
        }
    } failing;
    CStdOut failingOut{&failing};
    StdOutModule::InitStdOut(&failingOut);
    // The fixture's host again before the failing one goes.
    struct Restore {
        CStdOut& out;
        ~Restore() { StdOutModule::InitStdOut(&out); }
    } restore{stdOut};
    // States for each kind of error how far the two counters should rise and whether the error
    // should reach the caller.
    struct Case {
        std::function<void()> fail;
        int passedOver, recorded;
        bool throws;
    };
    const Case cases[] = {
        {[] { throw VBError(70, "Host.DeviceSelect", "Permission denied"); }, 1, 0, false},
        {[] { throw std::out_of_range("vector::_M_range_check"); }, 0, 1, false},
        {[] { throw std::bad_alloc(); }, 0, 0, true},
    };
    for (const Case& c : cases) {
        failing.fail = c.fail;
        // Both counters run on across tests, so only the differences from these values can be
        // compared.
        const int passed = InternalError::PassedOverCount(), recorded = InternalError::Count();
        if (c.throws)
            EXPECT_THROW(StdOutModule::SetStdOutDevice(ReportDevice::Printer, ReportFileType::Text, u""),
                         std::bad_alloc);
        else
            StdOutModule::SetStdOutDevice(ReportDevice::Printer, ReportFileType::Text, u"");
        EXPECT_EQ(InternalError::PassedOverCount() - passed, c.passedOver);
        EXPECT_EQ(InternalError::Count() - recorded, c.recorded);
        if (c.recorded == 1) {
            // The old count serves as the starting point, so entry 0 is the error recorded in this
            // round.
            EXPECT_EQ(InternalError::Recorded(recorded)[0].Where, "StdOutModule.SetStdOutDevice");
        }
        // The next selection is heard: the guard was let go.
        failing.fail = nullptr;
        // Emptied so that the list holds the following selection alone. If the failed one had left
        // its lock behind, the handler would not be called and the list would stay empty.
        failing.selected.clear();
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        EXPECT_EQ(failing.selected, std::vector<int32_t>{static_cast<int32_t>(ReportDevice::Display)});
    }
}

}  // namespace
}  // namespace codrovan
