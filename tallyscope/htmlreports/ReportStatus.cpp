// The project status report: one analysed project, or two compared, assessed in sentences with
// their distribution charts, as an MHT archive whose page comes first and its pictures after it.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "tables/metricdata/MetricData.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/charts/MetricChart.h"
#include "tallyscope/charts/QuilChart.h"
#include "tallyscope/htmlreports/Bitmap2MHT.h"
#include "tallyscope/htmlreports/MetricRetriever.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "toolkit/drawing/Bitmap.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/MHTSaver.h"
#include "vbruntime/ShellAPI.h"

namespace codrovan::ReportMetrics {
namespace {

// Assembles a status page and its chart pictures in one MHT archive at the path the user chose.
// ReportStatus starts the archive, opens the database and a MetricRetriever, and has StatusPage
// write the text. The archive is shared: while the page grows, the picture functions draw charts
// and add them to it, and give back the name or tag by which the page refers to them. The page is
// therefore saved only after it has been built, and the archive is completed after that. If a step
// fails once the archive has started, Abandon deletes the file; a complete file is opened for the
// user.
constexpr std::u16string_view kTitle = u"Project status report";
// Used both for drawing the pictures and for their WIDTH attribute, so they are shown at the size
// they were drawn.
constexpr int32_t kPictureWidth = 450;
// No upper limit of a range count.
constexpr double kNoLimit = 1E99;

void Line(std::u16string& page, std::u16string_view text) {
    page += text;
    page += u"\r\n";
}

// Adds no thousands separators, so the result fits file names and attributes, such as
// Histogram4140.bmp.
std::u16string Decimal(int32_t value) {
    return FromUtf8(std::to_string(value));
}

// Lets a size class name stand in the middle of a sentence. Only A to Z are changed.
std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    return text;
}

// The lines of code, comment and empty lines of one database, with quick statistics.
std::shared_ptr<CStats> LineSeries(MetricRead& Reader) {
    auto series = std::make_shared<CStats>();
    // The 3 is the number of ids added below; the two must be changed together.
    series->Init(3, false);
    // The order code, comment, empty must match the data labels that the pie and the lines chart
    // set for this series.
    for (const int32_t id : {1009, 1010, 1011}) series->AddValue(Reader.GetSingleValue(id));
    series->CalcStatsQuick();
    return series;
}

// Expects a chart already drawn. Returns Name if the picture went into the archive and an empty
// string if not, so that callers can leave out the image. The bitmap is only lent to AddBitmap and
// freed on return.
std::u16string Embed(QuilChart& Chart, int32_t Width, MHTSaver& Archive, std::u16string_view Name) {
    const std::unique_ptr<Bitmap> picture = Chart.GetBitmap(0, Width);
    return Bitmap2MHT::AddBitmap(picture.get(), Archive, Name) ? std::u16string(Name) : std::u16string();
}

// The error number is an argument because errno may change with any later call; callers read it
// straight after the failure.
void CannotWrite(const std::u16string& path, int error) {
    TheHost().Prompts().MsgBox(u"Cannot write to " + path + u"\r\n" + FromUtf8(std::strerror(error)),
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(General::kProgramTitle));
}

// Only shows the message; the caller still has to abandon the archive and return.
void Refuse(std::u16string_view text) {
    TheHost().Prompts().MsgBox(std::u16string(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(General::kProgramTitle));
}

// An archive that was started but not completed would take the plain name from the next report
// and leave an empty or cut file among the user's reports.
void Abandon(MHTSaver& archive, const std::u16string& path) {
    // The archive is ended before its file is deleted. A complete report passes false here
    // instead.
    archive.Done(true);
    const std::string native = Filename::ToNativePath(path);
    if (!native.empty()) ::unlink(native.c_str());
}

// Name1 and Name2 go into the page as they are, so they must already be HTML text. Name2 is null
// when a single database is reported. Besides returning the page, this adds its pictures to
// Archive.
std::u16string StatusPage(MetricRetriever& R, const std::u16string& Name1, const std::u16string* Name2,
                          MHTSaver& Archive) {
    // Gives a metric's value as text, such as "1,250", or "N/A" where the database lacks it. With
    // a second database the phrase also carries that one's value in a "vs." span, so the sentences
    // below serve both kinds of report.
    const auto V = [&R](int32_t id) { return R.GetValue(id, 0); };
    // Gives a count with its noun and, where asked, "There is" or a verb, all agreeing in number.
    // Both limits belong to the range unless openMax is true, which leaves out the upper one. That
    // flag is moved to the end here so that most calls can omit it.
    const auto C = [&R](int32_t id, double low, double high, std::u16string_view noun, bool sentence,
                        std::u16string_view verb, bool capital, bool openMax = false) {
        return R.GetRangeCount(id, low, high, openMax, noun, sentence, verb, capital);
    };
    const std::u16string width = Decimal(kPictureWidth);
    std::u16string page;
    page.reserve(16384);
    Line(page, HTMLHead(kTitle, false));
    page += u"<STYLE><!--\r\n";
    Line(page, u"BODY { font-family: Verdana, sans-serif; font-size: 80%; line-height: 1.5;  }");
    // The class alt marks the figures of the second database, both in the heading below and in the
    // phrases of the retriever.
    page += u".alt { color: #666; }";
    page += u"--></STYLE>\r\n";
    Line(page, u"</HEAD><BODY>");
    Line(page, u"<H1>" + std::u16string(kTitle) + u"</H1>");
    Line(page, u"<P>" + Name1);
    if (Name2 != nullptr) Line(page, u" <SPAN CLASS=\"alt\">(vs. " + *Name2 + u")</SPAN>");
    Line(page, u"</P>");

    Line(page, u"<H2>System size</H2>");
    Line(page, u"<P>There are " + V(1008) + u" lines in the system (LLINES). ");
    // The size class needs a number and not a phrase, so the value is read directly, from the
    // first database only.
    const double lines = R.GetReader()->GetSingleValue(1002);
    // Converting a double that is not finite or does not fit into int32_t is undefined in C++, so
    // such values count as 0 lines. The bound 2e9 lies just under the largest int32_t, 2147483647.
    const int32_t wholeLines =
        std::isfinite(lines) && std::fabs(lines) < 2e9 ? static_cast<int32_t>(std::nearbyint(lines)) : 0;
    Line(page, u"It is a " + LowerAscii(MetricData::GetSizeClassName(wholeLines)) + u" system. ");
    Line(page, u"Of these lines, " + V(1009) + u" are code, " + V(1010) + u" are pure comment lines and " +
                   V(1011) + u" are empty.");
    Line(page, u"Thus, " + V(1012) + u" is code lines, " + V(1013) + u" is comment lines and " + V(1014) +
                   u" is empty lines.</P>");
    // The lines chart is shown only in a comparison; a single database has just its pie.
    if (R.GetReader2() != nullptr) {
        const std::u16string chart =
            StatusLinesPicture(R.GetReader(), R.GetReader2(), kPictureWidth, Archive);
        if (!chart.empty())
            Line(page, u"<P><IMG SRC=\"" + chart + u"\" ALT=\"Chart of lines in system\" WIDTH=\"" + width +
                           u"\" /></P>");
    }
    page += u"<P>";
    // Numbers the pies, so that two databases give StatusPie1.bmp and StatusPie2.bmp and neither
    // name is used twice in the archive.
    int32_t index = 1;
    for (MetricRead* reader : {R.GetReader(), R.GetReader2()}) {
        if (reader == nullptr) continue;
        const std::u16string pie = StatusPiePicture(reader, kPictureWidth, index++, Archive);
        if (!pie.empty())
            Line(page, u"<IMG SRC=\"" + pie + u"\" ALT=\"Distribution of logical lines\" WIDTH=\"" + width +
                           u"\" />");
    }
    Line(page, u"</P>");
    Line(page, u"<P>Other size metrics:</P>");
    Line(page, u"Number of statements: " + V(1100) + u" (STMT)<BR />");
    Line(page, u"Number of procedures: " + V(1201) + u" (PROCS)<BR />");
    Line(page, u"Kilobytes of source code: " + V(1019) + u" kB<BR />");
    Line(page, u"Source files: " + V(1200) + u"<BR />");
    Line(page, u"Forms: " + V(1210) + u"<BR />");

    Line(page, u"<H2>Commentation</H2>");
    Line(page,
         u"<P>All in all, there are " + V(1015) + u" meaningful comments (MCOMM) in the system compared to " +
             V(1009) +
             u" code lines. By meaningful we mean a comment that has some text in it, not just separators "
             u"or empty comments.</P>");
    Line(page, u"<P>The comment density (meaningful comments per code line, MCOMM%) is " + V(1016) + u". ");
    Line(page, u"In other words, there is a comment for every " + V(1017) + u" lines of code. ");
    Line(
        page,
        u"We recommend a density of over 20% so that there is at least 1 comment for every 5 lines of code.");
    Line(page, u"</P>");
    // Densities are fractions, so 0.15 is 15%. The open upper limit keeps a file at exactly 15%
    // out, in line with "less than".
    Line(page,
         u"<P>Anything to improve? " + C(2021, 0, 0.15, u"file", true, u"", false, true) +
             u" with comment density less than 15%. You should consider adding more commentation to files "
             u"that fall below this limit. ");
    // With both limits at 0, only procedures whose density is exactly zero are counted.
    Line(page, C(4020, 0, 0, u"procedure", true, u"", true) + u" having no commentation.</P>");

    Line(page, u"<H2>Complexity</H2>");
    Line(page, u"<P>The average cyclomatic complexity (CC) of a procedure is " + V(4120) + u".</P>");
    // The three bands meet without overlap: a procedure with CC 20 counts here, one with 21 or 50
    // in the next band and one with 51 in the last.
    Line(page, u"<P>Anything to improve? There are " +
                   C(4120, 11, 20, u"moderate risk procedure", false, u"", false) + u" (CC 11..20), ");
    Line(page, C(4120, 21, 50, u"high risk procedure", false, u"", false) + u" (CC 21..50) and ");
    Line(page, C(4120, 51, kNoLimit, u"very high risk procedure", false, u"", false) +
                   u" (CC over 50). The total number of procedures is " + V(1201) + u".</P>");
    Line(
        page,
        u"<P>Cyclomatic complexity (CC) is counted as decisions+1. Decisions include statements such as If, "
        u"ElseIf, Case, For, While and Until. The higher CC, the riskier are code changes to that procedure. "
        u"If CC exceeds 20, you should consider it alarming. Procedures with a high cyclomatic complexity "
        u"should be simplified or split into several smaller procedures.</P>");
    Line(page, u"<H3>Conditional nesting</H3>");
    Line(page, u"<P>The average depth of conditional nesting (DCOND) is " + V(4140) + u". ");
    Line(page,
         u"Thus, on average, there are so many nested conditional statements (nesting levels) in a "
         u"procedure.</P>");
    page += u"<P>Anything to improve? ";
    // The limits are whole numbers, so "over 5" starts at 6. In the same way 67 stands for more
    // than 66 lines, 1001 for more than 1000 and 51 for more than 50.
    Line(page,
         C(4140, 6, kNoLimit, u"procedure", true, u"", true) +
             u" with DCOND>5. Too many nesting levels make the code difficult to understand and can lead "
             u"to errors in program logic. Consider splitting these procedures. You may also find a way to "
             u"rewrite the logic with a Select Case statement or an easier-to-read If..Then..ElseIf..Else "
             u"structure.</P>");
    // HistogramPicture returns an empty string if there is nothing to draw, which leaves just a
    // line break in the page.
    Line(page, HistogramPicture(R, 4140, Archive));

    Line(page, u"<H3>Procedure length</H3>");
    Line(page, u"<P>The average procedure (LINES/proc) is " + V(4001) +
                   u" lines. Shorter procedures are easier to understand than longer ones.</P>");
    Line(page, u"<P>Anything to improve? " + C(4001, 67, kNoLimit, u"procedure", true, u"that exceed", true) +
                   u" one page when printed (66 lines).</P>");
    Line(page, HistogramPicture(R, 4001, Archive));

    Line(page, u"<H3>File length</H3>");
    Line(page, u"<P>The average file (LINES/file) is " + V(2001) +
                   u" lines. Shorter files are easier to understand than longer ones.</P>");
    Line(page, u"<P>Anything to improve? " + C(2001, 1001, kNoLimit, u"file", true, u"that exceed", true) +
                   u" 1000 lines. ");
    Line(page, C(2034, 51, kNoLimit, u"file", false, u"have", true) + u" over 50 procedures. ");
    Line(page, C(2035, 51, kNoLimit, u"file", false, u"declare", true) + u" over 50 variables and ");
    // This count follows "and" within a sentence, so it is asked for without a capital: "no file
    // declares", not "No file declares".
    Line(page, C(2036, 51, kNoLimit, u"file", false, u"declare", false) + u" over 50 constants.</P>");
    Line(page, HistogramPicture(R, 2001, Archive));

    Line(page, u"<H2>Parameters</H2>");
    Line(page, u"<P>The average number of procedure parameters (PARAMS) is " + V(4030) + u".</P>");
    page +=
        u"<P>Anything to improve? There should be max 5 parameters in a procedure. In this system, this "
        u"count is exceeded in ";
    // The count ends a sentence begun above, so neither "There are" nor a capital is wanted.
    Line(page, C(4030, 6, kNoLimit, u"procedure", false, u"", false) +
                   u". Consider simplifying or splitting those procedures.</P>");
    Line(page, HistogramPicture(R, 4030, Archive));

    Line(page, u"<H2>Class design</H2>");
    Line(page, u"<P>The maximum depth of class inheritance tree (maxDIT) is " + V(1404) +
                   u". This should be 6 or fewer.</P>");
    Line(page,
         u"<P>Class variables should always be declared private to avoid accidental changes. In this "
         u"system this succeeds at a rate of " +
             R.GetValue(1501, 5) + u". ");
    Line(page, u"Of all the " + V(1400) + u" classes, " +
                   C(3213, 1, kNoLimit, u"class", false, u"have", false) + u" problems in this regard.</P>");
    Line(page, HTMLFooter(u""));
    Line(page, u"</BODY></HTML>");
    return page;
}

}  // namespace

// Returns a whole IMG tag, or an empty string if the first database lacks the metric or has no
// values for it, or if the picture cannot be added. The second database is optional and never
// stops the chart.
std::u16string HistogramPicture(MetricRetriever& Retriever, int32_t MetricId, MHTSaver& Archive) {
    // A database without the metric would hand out a series of zeros.
    MetricRead* reader = Retriever.GetReader();
    if (reader == nullptr || !reader->MetricAvailable(MetricId)) return {};
    auto values = std::make_shared<CStats>(reader->GetValues(MetricId));
    if (values->Count() == 0) return {};
    std::shared_ptr<CStats> compare;
    MetricRead* reader2 = Retriever.GetReader2();
    if (reader2 != nullptr && reader2->MetricAvailable(MetricId)) {
        compare = std::make_shared<CStats>(reader2->GetValues(MetricId));
        // A comparison without values is dropped, and the chart is drawn for the first database
        // alone.
        if (compare->Count() == 0) compare.reset();
    }
    const MetricDefinitions definitions;
    const std::u16string title =
        definitions.GetMetricName(MetricId, 0) + u" " + definitions.GetMetricName(MetricId, 1);
    // Both series are moved into the chart and must not be used after this call.
    const std::unique_ptr<QuilChart> chart = MetricChart::CreateDistributionChart(
        MetricDefinitions::GetMetricFormat(MetricId), title, u"", std::move(values), std::move(compare));
    // Archive and tag must use the same name. It is made from the metric id, so each metric can
    // have one histogram in an archive.
    const std::u16string name = u"Histogram" + Decimal(MetricId) + u".bmp";
    if (Embed(*chart, kPictureWidth, Archive, name).empty()) return {};
    // The title is escaped for the attribute only; the chart got it as plain text.
    return u"<IMG SRC=\"" + name + u"\" ALT=\"" + HTMLText(title) + u"\" WIDTH=\"" + Decimal(kPictureWidth) +
           u"\" />";
}

// Returns the picture's name in the archive and not a tag, or an empty string if there is no pie.
// Index must differ between the pies of one archive.
std::u16string StatusPiePicture(MetricRead* Reader, int32_t Width, int32_t Index, MHTSaver& Archive) {
    if (Reader == nullptr) return {};
    const double lines = Reader->GetSingleValue(1008);
    // Written in this form so that NaN is refused along with zero and negative values; the shares
    // below divide by this number.
    if (!(lines > 0)) return {};
    std::shared_ptr<CStats> series = LineSeries(*Reader);
    // With 1000 lines of which 250 are comments, 0.25 goes to FormatPercent for the comment label.
    const auto share = [&](int32_t id) {
        return FormatNum::FormatPercent(Reader->GetSingleValue(id) / lines);
    };
    QuilChart chart;
    chart.Title = u"Logical lines";
    chart.SetChartType(9);
    // Series and labels count from 1, so slot 0 of each list is a filler: a null series here and
    // an empty label below.
    chart.SetData(1, {nullptr, series});
    chart.SetDataLabels({u"", u"Code (" + share(1009) + u")", u"Comment (" + share(1010) + u")",
                         u"Empty (" + share(1011) + u")"});
    chart.HasLegend = true;
    // The chart has to be drawn after its settings are made and before Embed takes the bitmap.
    chart.Draw(false);
    return Embed(chart, Width, Archive, u"StatusPie" + Decimal(Index) + u".bmp");
}

// Puts the line counts of one or two databases into one chart and returns its name in the archive,
// or an empty string. The name is fixed, so this can serve an archive only once.
std::u16string StatusLinesPicture(MetricRead* Reader, MetricRead* Reader2, int32_t Width, MHTSaver& Archive) {
    if (Reader == nullptr) return {};
    QuilChart::SeriesArray series{nullptr, LineSeries(*Reader)};
    if (Reader2 != nullptr) series.push_back(LineSeries(*Reader2));
    QuilChart chart;
    chart.Title = u"Lines";
    chart.SetChartType(0);
    // The filler in slot 0 is not counted: two databases give an array of three and a count of 2.
    chart.SetData(static_cast<int16_t>(series.size() - 1), series);
    chart.SetDataLabels({u"", u"Code", u"Comment", u"Empty"});
    chart.HasLegend = false;
    chart.Draw(false);
    return Embed(chart, Width, Archive, u"StatusLOC.bmp");
}

// Returns the path of the finished archive, or an empty string after a cancel or a failure.
// Database2 is 0 when there is nothing to compare with.
std::u16string ReportStatus(const MetricRead::Services& Catalogue, int32_t Database, int32_t Database2) {
    // A cancelled "Save report as" writes nothing, and says nothing: the user chose so.
    const std::u16string path = GetMHTReportFilename(u"Status");
    if (path.empty()) return {};
    MHTSaver archive;
    // Cleared first, so that a value found after a failure comes from this attempt. If none was
    // set, EIO is reported, so the message still has a reason to show.
    errno = 0;
    if (!archive.Start(path, kTitle, General::kProgramTitle)) {
        CannotWrite(path, errno != 0 ? errno : EIO);
        return {};
    }
    // The page is built with its pictures; they follow it in the file.
    archive.SetBufferBase64(true);
    // This reader is used for the database names; the figures in the page come through the
    // retriever.
    std::unique_ptr<MetricRead> reader = OpenDatabase(Catalogue, Database);
    if (reader == nullptr) {
        Refuse(u"Could not open database 1");
        Abandon(archive, path);
        return {};
    }
    MetricRetriever retriever(Catalogue);
    // Fails if either database is not in the catalogue; a second id of 0 means none and is
    // accepted.
    if (!retriever.Initialize(Database, Database2)) {
        Refuse(u"Could not initialize MR");
        Abandon(archive, path);
        return {};
    }
    // The page is written in the ANSI code page: titles in other scripts survive only as numeric
    // character references.
    const std::u16string name1 = HTMLText(reader->GetDatabaseName(Database));
    std::u16string name2;
    if (Database2 != 0) name2 = HTMLText(reader->GetDatabaseName(Database2));
    // The page gets a pointer to name2, or null to say that there is no second database.
    const std::u16string page = StatusPage(retriever, name1, Database2 != 0 ? &name2 : nullptr, archive);
    errno = 0;
    // Done is tried only if the page was saved. The message is shown before Abandon runs, as its
    // calls could change errno.
    if (!archive.SaveHTML(page, u"", u"text/html") || !archive.Done(false)) {
        CannotWrite(path, errno != 0 ? errno : EIO);
        Abandon(archive, path);
        return {};
    }
    // Opened only now that the archive is complete.
    ShellAPI::ShellExecuteFile(path, true);
    return path;
}

}  // namespace codrovan::ReportMetrics
