#pragma once
// The report facade: the one door through which every report writes. It keeps the selected
// output (device, file type, file name) between reports, creates the device of each output file,
// runs the report life cycle (start, title, end text, end, viewer, fall-back to the screen when a
// file cannot be written), and adapts content to what the device takes: devices that cannot take
// pieces of a line get whole lines, devices that cannot take cells get whole rows, and character
// devices share one fixed-width table layout. It also keeps the formatting and table state the
// devices read back. Process-wide state; everything runs on the user-interface thread.
//
// Code below the output layer reaches the facade through ReportSink (vbruntime/ReportSink.h), which
// InitStdOut installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/CStdOut.h"
#include "devices/formats/IStdOutDevice.h"
#include "devices/formats/StyleSheetSettings.h"

namespace codrovan {

class ReportSink;

// The formatting last switched through the facade; devices read it back.
struct FormatState {
    int16_t Italics = 0;  // 16-bit flags, as the devices expect them
    int16_t Bold = 0;
    int16_t FontSize = 1;
    std::optional<int32_t> Color;  // empty: the default colour
    int32_t Style = 0;
};

// Texts of the screen and paper devices.
struct ReportTextsRecord {
    std::u16string PageNumber, Page, TableOfContents, LineCounter, SaveCaption, SaveFilter, SavedMessage,
        PrintCaption, CopyCaption;
};

// The classes behind the outputs; a device of a later layer registers its creator.
enum class DeviceClass : int32_t {
    XDisplay = 0,     // screen, text and RTF files
    PaperDevice = 1,  // printer and PDF files
    CHTML = 2,        // HTML file
    CSV = 3,
};

namespace StdOutModule {

inline constexpr int32_t kMaxTableColumns = 100;
// RGB (54, 95, 145), the colour of the end text.
inline constexpr int32_t kEndTextColor = 9527094;

// ---- Devices and selection ----

// Keeps the host, fills the report texts and installs the facade as the program's ReportSink.
void InitStdOut(CStdOut* Host);
void InitTexts();
const ReportTextsRecord& ReportTexts();
// The facade as a ReportSink.
ReportSink& Sink();

// Selects the output of the next report. A file device without a file name keeps the previous
// name and type after a warning. The host hears of the selection.
void SetStdOutDevice(ReportDevice NewDevice, ReportFileType FileType, std::u16string_view Filename);
ReportDevice GetStdOutDevice();
ReportFileType GetFileType();
// The file of the selection (for an existing folder: the folder until a report numbers a file in it).
const std::u16string& GetFilename();
std::u16string GetDeviceName(ReportDevice Device, ReportFileType FileType);

bool IsPDFOutput();
bool IsHTMLOutput();
bool IsHTMLSite();
bool IsMHT();
bool IsMultiFileOutput();
bool IsSingleFileOutput();
bool SupportsLinks();
bool DeviceTakesCells();

// When set, EndReport opens the finished file in its viewer. Set by other subsystems; the facade
// never clears it.
void SetViewAfterReport(bool view);
bool ViewAfterReport();

// The creator of a device class (empty: none, so that output refuses with an error) and the
// previous one. XDisplay and CSV have their built-in creators from the start.
using DeviceCreator = std::function<std::shared_ptr<IStdOutDevice>()>;
DeviceCreator SetDeviceCreator(DeviceClass cls, DeviceCreator creator);
// A new device of the class; VBError 17 when the class is not available.
std::shared_ptr<IStdOutDevice> CreateDevice(DeviceClass cls);
// The device of the current output file (null before the first report).
std::shared_ptr<IStdOutDevice> CurrentDevice();

// ---- Report life cycle ----

// Starts a document of several reports; the name is the page or part the next report opens.
void BeginDocument(std::u16string_view Name);
void StartReport(int16_t ReportStyle, bool InDocument = false);
// Without a subtitle the host's subtitle is printed.
void Title(std::u16string_view Title, std::optional<std::u16string_view> Subtitle = std::nullopt);
void TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle, std::u16string_view Keywords,
                int16_t Level);
void EndTopic();
void NewPage();
void EndReport(bool EndDocument = true);
// Whether a report's page or file is open (between StartReport and EndReport): a report that failed
// half-way left its page open.
bool ReportFileOpen();
// Shows the last report again: its file in the viewer, or the last screen report. With CheckOnly
// only tells whether that is possible.
bool ReopenReport(bool CheckOnly);
// Asks the host to show a report file (empty: the current report file) when it exists.
void RunViewer(std::u16string_view Filename = {});
// The file of the report being written, and of the last finished file report.
const std::u16string& CurrentReportFile();
const std::u16string& LastReportFile();

// Opens and closes one output file.
void StartFile(std::u16string_view TopicName);
void FinishFile();
std::u16string GetEndText();
// The style sheet of HTML output: the HTML options, or the host's own text (CSSType 3).
StyleSheetSettings GetCSSSettings();
void InitializeMargins();
void InitializeFonts();

// ---- Links and pictures ----

void Anchor(std::u16string_view AnchorName);
// "T1", "T2", ...: the name after lastNumber, which it counts on. The caller keeps the count, as
// long as its names must stay apart (the documentation generator: one analysis); this module
// comes before the analysis and keeps none.
std::u16string NewAnchorName(int32_t& lastNumber);
void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText, std::u16string_view Target = {},
                  std::u16string_view AnchorTarget = {}, std::u16string_view LinkTitle = {});
void ExternalLink(std::optional<std::u16string_view> URL = std::nullopt);
// Makes the GIF picture resource usable by the current device: an HTML device registers it (a site
// or an archive also gets its file), the paper device loads the picture it draws.
void PreparePicture(int32_t ResourceID, std::u16string_view RelativeFilename, bool AlreadyOnDisk,
                    int16_t PixelsX, int16_t PixelsY);
// The bytes of a built-in GIF picture written to a file, replacing its contents; false on error.
bool SaveResourceGIF(int32_t ResourceID, std::u16string_view Path);
void InsertPicture(int32_t Pict, std::u16string_view Textual, std::u16string_view TextualDingbat = {});
void SetWrapPoint();

// ---- HTML sites and MHT archives ----

// Selects HTML-site output into a folder (made with its parents when missing) and writes its
// style sheet there; a folder that cannot be made or entered keeps the earlier output.
void SetHTMLSiteDirectory(std::u16string_view SiteDirectory);
// The site folder, ending in "/" (empty before one was selected).
const std::u16string& GetSiteDirectory();
// A navigation link in the head of a site page: PageName + ".html", or "index.html".
void SiteLink(int32_t Relationship, std::u16string_view PageName, std::u16string_view Title);
// Name (empty: "Start") + ".html", after the site folder unless Relative.
std::u16string GetSitePageName(std::u16string_view Name, bool Relative);
// A page of HTML of its own: a file in the site folder, or a part of the archive. False for other
// outputs and when it cannot be written.
bool SaveExtraPage(std::u16string_view Name, std::u16string_view HTML);

// ---- Text, headings and formatting ----

// Each CR LF-separated piece is one device line; no text prints one empty line.
void PrintLine(std::u16string_view Text = {});
// A piece of the current line; without a text the line ends.
void PrintPart(std::optional<std::u16string_view> Text = std::nullopt, std::u16string_view Title = {});
// A label and its value (the value in column 61 on character devices).
void PrintNameValue(std::u16string_view Name, std::u16string_view Value);
void Heading(int32_t HeadingType, std::u16string_view Text);
void MainHeading(std::u16string_view Text);
void SubHeading(std::u16string_view Text);
void Bold(bool bBold);
void Italics(bool bItalics);
void StrikeOut(bool bStrikeOut);
void Escaped(bool bEscaped);
void Color(std::optional<int32_t> Color = std::nullopt);
// A negative size returns to normal.
void FontSize(int32_t NewSize);
void Style(int32_t Style);
FormatState GetFormatState();
// A horizontal rule; inside a table a row of dashes.
void Ruler();

// ---- Tables ----

// Alignments (0 left, 1 right, 2 centred) of the next table, first for column 1.
void SetColumnAlignment(const std::vector<int32_t>& Alignments);
void TableStart(const std::vector<int32_t>& Widths);
// For tables written cell by cell: a row of more than 100 cells continues under ContinuationColumn.
void TableStartEx(int32_t ColumnCount, int32_t ContinuationColumn, bool GridLines,
                  const std::vector<int32_t>& Widths);
void TablePrint(bool IsHeader, const ColumnText& ColumnText);
void TableCellPrint(std::u16string_view Text, bool IsHeader);
void TableRowEnd();
void TableEnd();
// The fixed-width layout of a row on character devices, printed line by line.
void PrintTableRowAsText(const ColumnText& ColumnText);

// The table state devices read: columns of the open (or last) table, width in characters and
// alignment of a 1-based column, rows printed in the open table.
int32_t TableColumnCount();
int32_t TableColumnWidth(int32_t Column);
int32_t TableColumnAlignment(int32_t Column);
int32_t TableRowCount();

}  // namespace StdOutModule
}  // namespace codrovan
