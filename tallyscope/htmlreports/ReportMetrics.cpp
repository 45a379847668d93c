/*
 * Supplies the frame that report pages share: file names, head, style sheet, footer, saving and
 * opening, along with outlier texts and database readers. The page pieces are plain strings that a
 * caller joins in page order and hands to SaveAndOpenHTMLReport, which asks for a path, writes the
 * text and opens the result. The folder held by ReportFolder is shared state that affects both the
 * proposed name and the save dialog.
 */
#include "tallyscope/htmlreports/ReportMetrics.h"

#include <cerrno>
#include <cstring>

#include "devices/formats/HTMLRoutines.h"
#include "devices/formats/Viewer.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/General.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FilenameMaker.h"
#include "vbruntime/ShellAPI.h"

#ifndef CODROVAN_VIEWER_WEB_DOMAIN
#define CODROVAN_VIEWER_WEB_DOMAIN "codrovan.example"
#endif
#ifndef CODROVAN_VIEWER_WEB_SITE
#define CODROVAN_VIEWER_WEB_SITE "https://www.codrovan.example/"
#endif

namespace codrovan::ReportMetrics {
namespace {

// The empty u literal makes the adjacent narrow macro text UTF-16 when the two are joined, so a
// build can define the macros as ordinary strings.
constexpr std::u16string_view kWebDomain = u"" CODROVAN_VIEWER_WEB_DOMAIN;
constexpr std::u16string_view kWebSite = u"" CODROVAN_VIEWER_WEB_SITE;

void Line(std::u16string& page, std::u16string_view text) {
    page += text;
    page += u"\r\n";
}

}  // namespace

// Callers get a reference to one string that lives until the program ends, so assigning through it
// changes the folder for later reports.
std::u16string& ReportFolder() {
    static std::u16string folder;
    return folder;
}

namespace {

// The plain name, such as Status.html, is proposed when no folder is known yet or no unique name
// comes back. Otherwise only the name part of the unique file is proposed, as the folder is passed
// separately.
std::u16string ChooseReportFile(std::u16string_view BaseName, std::u16string_view Filter,
                                ReportFileType Type) {
    std::u16string& folder = ReportFolder();
    const std::u16string extension = Viewer::GetFileExtension(Type);
    std::u16string name = std::u16string(BaseName) + u"." + extension;
    if (!folder.empty())
        if (const std::u16string free = FilenameMaker::GetUniqueFilename(folder, BaseName, extension, 0);
            !free.empty())
            name = Filename::GetName(free);
    return Viewer::AskReportFile(folder, Filter, name, Type);
}

}  // namespace

std::u16string GetHTMLReportFilename(std::u16string_view BaseName) {
    return ChooseReportFile(BaseName, u"HTML page|*.html;*.htm", ReportFileType::HTML);
}

std::u16string GetMHTReportFilename(std::u16string_view BaseName) {
    return ChooseReportFile(BaseName, u"MHT web archive|*.mht", ReportFileType::MHT);
}

// EncodeHTML works in place, so the caller's text is copied first.
std::u16string HTMLText(std::u16string_view Text) {
    std::u16string text(Text);
    HTMLRoutines::EncodeHTML(text);
    return text;
}

std::u16string HTMLHead(std::u16string_view Title, bool CloseHead) {
    std::u16string page;
    Line(page, u"<HTML><HEAD>");
    Line(page, u"<TITLE>" + HTMLRoutines::HTMLText(Title) + u"</TITLE>");
    Line(page, u"<META NAME=\"Generator\" CONTENT=\"" + std::u16string(General::kViewerTitle) + u" " +
                   General::VersionText(true) + u", " + std::u16string(kWebDomain) + u"\"/>");
    // With CloseHead false the head stays open for more elements, such as the style sheet; the
    // caller must then close it and start the body.
    if (CloseHead) Line(page, u"</HEAD><BODY>");
    return page;
}

std::u16string StyleSheet() {
    static constexpr std::u16string_view kFont =
        u"font-family: Verdana, sans-serif; font-size: 80%; line-height: 1.5; ";
    static constexpr std::u16string_view kTableFont =
        u"font-family: Arial, sans-serif; font-size: 75%; line-height: 1.5; ";
    std::u16string page;
    // The HTML comment marks keep browsers that don't know the STYLE element from showing the
    // rules as text.
    Line(page, u"<STYLE><!--");
    Line(page, u"BODY { " + std::u16string(kFont) + u"}");
    Line(page, u"H1 { font-size: 140%; }");
    Line(page, u"H2 { font-size: 120%; }");
    Line(page, u"TR { text-align: left; vertical-align: top; }");
    Line(page, u"TR { " + std::u16string(kTableFont) + u" }");
    Line(page, u"TD.data { text-align: right; }");
    // The colour is set on the header cells, which paint over their row, so the striping below
    // does not hide it.
    Line(page, u"TABLE.stats TR TH { background: #ddf; }");
    Line(page, u"TABLE.stats { border: 2px solid black; }");
    // Rows count from 1, so the first row of a table is grey and the second white.
    Line(page, u"TABLE TR:nth-child(even) { background: #fff; }");
    Line(page, u"TABLE TR:nth-child(odd) { background: #eee; }");
    // The class makes these selectors more specific than the two striping rules, so they win
    // whatever the order.
    Line(page, u"TABLE.white TR:nth-child(even), TABLE.white TR:nth-child(odd) { background: none; }");
    Line(page, u"TABLE.correlation TD { text-align:right; white-space: nowrap; }");
    Line(page, u"TABLE.correlation TR TD.head { text-align: left; }");
    Line(page, u"TD.neg { color: red; }");
    Line(page, u"P.regression { margin-top: 0; margin-bottom: 0; }");
    Line(page, u"P.regressionbreak { margin-top: 1em; }");
    Line(page, u"TD.outliers { font-style: italic; }");
    Line(page, u"TR.hdr TH { padding-top: 1em; }");
    Line(page, u"P.footer { margin-top: 2em; }");
    Line(page, u"--></STYLE>");
    return page;
}

// The prefix goes into the paragraph unescaped, so it has to be valid HTML already.
std::u16string HTMLFooter(std::u16string_view Prefix) {
    return u"<P CLASS=\"footer\">" + std::u16string(Prefix) + u"<A HREF=\"" + std::u16string(kWebSite) +
           u"\">" + std::u16string(General::kViewerTitle) + u"</A> " + General::VersionText(true) + u"</P>";
}

std::u16string SaveAndOpenHTMLReport(std::u16string_view Text, std::u16string_view BaseName) {
    const std::u16string path = GetHTMLReportFilename(BaseName);
    if (path.empty()) return path;
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // failure. If saving fails without setting errno, EIO stands in for it.
    errno = 0;
    // 65001 is the code page number of UTF-8.
    if (!ExtFilesave::SaveTextFile(path, Text, 65001, false)) {
        // Opening nothing without a word leaves the user waiting for a page that never comes.
        const int error = errno != 0 ? errno : EIO;
        TheHost().Prompts().MsgBox(u"Cannot write to " + path + u"\r\n" + FromUtf8(std::strerror(error)),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(General::kProgramTitle));
        return {};
    }
    ShellAPI::ShellExecuteFile(path, true);
    return path;
}

// The range form gives both limits even when no value lies outside them. The other form names only
// the sides that have outliers: with limits 3 and 120, a minimum of 5 and a maximum of 200 give
// ">120".
std::u16string OutlierRangeText(const CStats& Stats, int32_t Format, bool Extreme, bool AsRange) {
    if (Stats.Count() < 10) return u"-";
    const double low = Extreme ? Stats.ExtremeOutlierLowerTail() : Stats.OutlierLowerTail();
    const double high = Extreme ? Stats.ExtremeOutlierUpperTail() : Stats.OutlierUpperTail();
    const std::u16string lowText = FormatMetric::FormatShortValue(Format, low);
    const std::u16string highText = FormatMetric::FormatShortValue(Format, high);
    if (AsRange) return u"[" + lowText + u", " + highText + u"]";
    std::u16string text;
    // The comparison is strict on both sides, so a value equal to a limit is not an outlier.
    if (Stats.Min() < low) text = u"<" + lowText;
    if (high < Stats.Max()) {
        if (!text.empty()) text += u", ";
        text += u">" + highText;
    }
    return text.empty() ? std::u16string(u"-") : text;
}

// The reader is made first because the valid numbers, 1 to RecordCount, come from it. The range is
// tested before opening, and on failure the reader is destroyed on return.
std::unique_ptr<MetricRead> OpenDatabase(const MetricRead::Services& Catalogue, int32_t Database) {
    auto reader = std::make_unique<MetricRead>(Catalogue);
    if (Database < 1 || Database > reader->RecordCount() || !reader->OpenDatabase2(Database)) return nullptr;
    return reader;
}

}  // namespace codrovan::ReportMetrics
