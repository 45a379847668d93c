/*
 * Passes report content from the module's functions to one current output device and keeps the
 * state they share. SetStdOutDevice or SetHTMLSiteDirectory selects the output, StartReport opens
 * it through StartFile, content calls go to Device(), and EndReport finishes the file, may show it
 * and may set the selection back to the screen. In sites and archives each topic is a file or part
 * of its own, started by TopicStart and finished by EndTopic. For devices that take only whole
 * lines or rows, the pieces are gathered here. The state has no lock, so calls must not overlap
 * between threads.
 */
#include "devices/formats/StdOutModule.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>

#include "devices/formats/CHTML.h"
#include "devices/formats/CHTMLHelp.h"
#include "devices/formats/CSV.h"
#include "devices/formats/HTMLCSS.h"
#include "devices/formats/HTMLRoutines.h"
#include "devices/formats/ReportMessages.h"
#include "devices/formats/ReportScreen.h"
#include "devices/formats/SaveFileModule.h"
#include "devices/formats/Viewer.h"
#include "devices/formats/XDisplay.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/MHTSaver.h"
#include "vbruntime/PictureResources.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/TextCode.h"
#include "vbruntime/base64.h"

namespace codrovan::StdOutModule {
namespace {

const std::u16string kTableNotOpen = u"Internal error: Report table not open";

// One instance, reached through S(). A help or mht that is not null also means that a site or
// archive is under way: StartReport then adds a page or part instead of opening a new output, so
// both must be reset when the output ends or fails.
struct State {
    // Kept after EndReport, so that ReopenReport can show a screen report again; shared, since the
    // report window keeps the document too while it is open.
    std::shared_ptr<IStdOutDevice> device;
    ReportDevice deviceCode = ReportDevice::Display;
    ReportFileType fileType = ReportFileType::Text;
    std::u16string fileName;
    // Absolute and ending in "/" once set: every page path is built from it, the process's
    // current folder is never changed.
    std::u16string siteDirectory;
    std::unique_ptr<CHTMLHelp> help;
    std::unique_ptr<MHTSaver> mht;
    // The length of the archive part's page when it was started: a part nothing was written into
    // (a document's first part when the document begins with its topics) stays out of the archive.
    int64_t mhtPartStart = 0;
    // Set when a report starts; lastReportFile is set when it ends and is empty for a report that
    // went to the screen or could not be saved.
    std::u16string currentReportFile;
    std::u16string lastReportFile;
    int16_t reportStyle = 0;
    std::u16string reportTitle;
    bool inDocument = false;
    // The report screen shows the hourglass from StartReport to the end of the report or document.
    bool busy = false;
    std::u16string documentName;
    bool fileOpen = false;
    CStdOut* host = nullptr;
    bool selectionGuard = false;
    bool viewAfterReport = false;
    ReportTextsRecord texts;
    // PaperDevice has no creator here: until SetDeviceCreator supplies one, CreateDevice throws
    // for printer and PDF output.
    std::map<DeviceClass, DeviceCreator> creators{
        {DeviceClass::XDisplay, [] { return std::make_shared<XDisplay>(); }},
        {DeviceClass::CHTML, [] { return std::make_shared<CHTML>(); }},
        {DeviceClass::CSV, [] { return std::make_shared<CSV>(); }}};

    FormatState format;
    std::u16string pendingLine;

    int32_t columnCount = 0;
    // Index 0 is left unused, while cells starts at 0: the text for widths[3] is in cells[2].
    std::array<int16_t, kMaxTableColumns + 1> widths{};      // 1-based
    std::array<int32_t, kMaxTableColumns + 1> alignments{};  // 1-based
    bool tableOpen = false;
    bool alignmentPreset = false;
    int32_t rowCount = 0;
    int32_t cellCount = 0;
    std::array<std::u16string, kMaxTableColumns> cells;  // 0-based
    int32_t continuationColumn = 0;
    int32_t savedStyle = 0;
    bool styleSaved = false;
};

State& S() {
    static State state;
    return state;
}

IStdOutDevice& Device() {
    State& s = S();
    // Content written before any report started has nowhere to go.
    if (!s.device) throw VBError(91, "StdOutModule", "No report started: there is no report device");
    return *s.device;
}

bool IsFile() {
    return S().deviceCode == ReportDevice::File;
}
bool IsFileOf(ReportFileType type) {
    return IsFile() && S().fileType == type;
}
bool IsPrinter() {
    return S().deviceCode == ReportDevice::Printer;
}

// Outputs that take pieces of a line: printer, PDF, HTML file, HTML site, MHT.
bool TakesLineParts() {
    return IsPrinter() || IsPDFOutput() || IsHTMLOutput();
}

std::u16string NotAvailable(DeviceClass cls) {
    switch (cls) {
        case DeviceClass::PaperDevice:
            return u"Printer and PDF output is not available in this version.";
        case DeviceClass::CHTML:
            return u"HTML output is not available in this version.";
        case DeviceClass::CSV:
            return u"CSV output is not available in this version.";
        default:
            return u"This report output is not available in this version.";
    }
}

// The description of the error being handled; a fault of the program is recorded as an internal
// error of where and described as "Internal error".
std::u16string CurrentErrorText(std::string_view where) {
    return FromUtf8(InternalError::TranslateAndLog(where).Description);
}

// The host's TOC page count for a new screen device.
void SetUpScreen(XDisplay* display, XDisplayEndAction action, std::u16string_view file) {
    if (!display) return;
    display->SetEndAction(action, file);
    if (S().host) display->SetTOCMinPages(S().host->GetTOCMinPages());
}

std::shared_ptr<IStdOutDevice> NewDisplayDevice() {
    std::shared_ptr<IStdOutDevice> device = CreateDevice(DeviceClass::XDisplay);
    SetUpScreen(dynamic_cast<XDisplay*>(device.get()), XDisplayEndAction::Show, u"");
    device->StartDoc(u"", true);
    return device;
}

// Creates and starts the device of the selected file output; false when StartDoc refused.
bool StartFileDevice(std::u16string_view topicName) {
    State& s = S();
    switch (s.fileType) {
        case ReportFileType::Text:
        case ReportFileType::RTF: {
            s.device = CreateDevice(DeviceClass::XDisplay);
            // Text and RTF reports are built as a screen document whose end action names the file,
            // so StartDoc gets no name.
            SetUpScreen(
                dynamic_cast<XDisplay*>(s.device.get()),
                s.fileType == ReportFileType::Text ? XDisplayEndAction::SaveText : XDisplayEndAction::SaveRTF,
                s.fileName);
            return s.device->StartDoc(u"", false);
        }
        case ReportFileType::PDF:
            s.device = CreateDevice(DeviceClass::PaperDevice);
            return s.device->StartDoc(s.fileName, false);
        case ReportFileType::HTML:
            s.device = CreateDevice(DeviceClass::CHTML);
            if (auto* html = dynamic_cast<CHTML*>(s.device.get())) {
                // Filetype tells the device what the page is for: 0 a single file, 1 a page of a
                // site, 2 a part of an archive.
                html->Filetype = 0;
                html->SetStyleSheet(GetCSSSettings(), s.fileName);
            }
            return s.device->StartDoc(s.fileName, false);
        case ReportFileType::CSV:
            s.device = CreateDevice(DeviceClass::CSV);
            return s.device->StartDoc(s.fileName, false);
        case ReportFileType::HTMLSite: {
            s.device = CreateDevice(DeviceClass::CHTML);
            auto* html = dynamic_cast<CHTML*>(s.device.get());
            if (html) {
                html->Filetype = 1;
                html->SetStyleSheet(GetCSSSettings(), std::u16string(topicName) + u".html");
            }
            // Each page replaces fileName, so a warning about a failed start names the page. With
            // the folder /r/ and the topic intro it is /r/intro.html, with no topic /r/Start.html.
            s.fileName = GetSitePageName(topicName, false);
            if (!s.device->StartDoc(s.fileName, true)) return false;
            // The new device has not been given a style yet. The format still holds what the last
            // page ended with, because StartFile resets it only after this function.
            Style(s.format.Style);
            if (s.help) s.help->AddFile(GetSitePageName(topicName, true));
            return true;
        }
        case ReportFileType::MHT: {
            // The part's device first: an output that cannot be made leaves no empty archive.
            s.device = CreateDevice(DeviceClass::CHTML);
            if (!s.mht) {
                s.mht = std::make_unique<MHTSaver>();
                const std::u16string title(ReportMessages::kProgramTitle);
                if (!s.mht->Start(s.fileName, title + u" report", title)) {
                    s.mht.reset();
                    return false;
                }
            }
            if (auto* html = dynamic_cast<CHTML*>(s.device.get())) {
                html->Filetype = 2;
                html->SetStyleSheet(GetCSSSettings(), topicName.empty()
                                                          ? u"report.html"
                                                          : std::u16string(topicName) + u".html");
            }
            const bool started = s.device->StartDoc(u"", false);
            // Measured after StartDoc, so that what the start itself writes counts as nothing when
            // FinishFile looks for an empty part.
            if (auto* html = dynamic_cast<CHTML*>(s.device.get())) s.mhtPartStart = html->BodyLength();
            return started;
        }
        default:
            throw VBError(17, "StdOutModule.StartFile", "StartFile can't perform requested operation");
    }
}

void ResetFormat() {
    S().format = FormatState{};
}

// Only the CSV device and the screen document report a failed save; for another device the answer
// is false, which EndReport reads as saved.
bool TextSaveFailed() {
    if (auto* csv = dynamic_cast<CSV*>(S().device.get())) return csv->SaveFailed();
    auto* display = dynamic_cast<XDisplay*>(S().device.get());
    return display && display->SaveFailed();
}

// The facade as the program's ReportSink.
class FacadeSink final : public ReportSink {
  public:
    // The module's name is needed in these bodies: inside the class the bare name finds the member
    // itself, which would call itself without end.
    void StartReport(int16_t reportStyle, bool inDocument) override {
        StdOutModule::StartReport(reportStyle, inDocument);
    }
    void EndReport(bool endDocument) override { StdOutModule::EndReport(endDocument); }
    void Title(std::u16string_view title, std::optional<std::u16string_view> subtitle) override {
        StdOutModule::Title(title, subtitle);
    }
    void MainHeading(std::u16string_view text) override { StdOutModule::MainHeading(text); }
    void SubHeading(std::u16string_view text) override { StdOutModule::SubHeading(text); }
    void Ruler() override { StdOutModule::Ruler(); }
    void PrintLine(std::u16string_view text) override { StdOutModule::PrintLine(text); }
    void PrintPart(std::u16string_view text) override { StdOutModule::PrintPart(text); }
    void PrintPart() override { StdOutModule::PrintPart(); }
    void Bold(bool on) override { StdOutModule::Bold(on); }
    void Italics(bool on) override { StdOutModule::Italics(on); }
    void FontSize(int32_t relativeSize) override { StdOutModule::FontSize(relativeSize); }
    void Color(int32_t color) override { StdOutModule::Color(color); }
    void Color() override { StdOutModule::Color(); }
    void Style(int32_t paragraphStyle) override { StdOutModule::Style(paragraphStyle); }
    void SetWrapPoint() override { StdOutModule::SetWrapPoint(); }
    void SetColumnAlignment(const std::vector<int32_t>& alignments) override {
        StdOutModule::SetColumnAlignment(alignments);
    }
    void TableStart(const std::vector<int32_t>& columnWidths) override {
        StdOutModule::TableStart(columnWidths);
    }
    void TablePrint(bool isHeader, const std::vector<std::u16string>& cells) override {
        StdOutModule::TablePrint(isHeader, cells);
    }
    void TableEnd() override { StdOutModule::TableEnd(); }
};

}  // namespace

// ---- Devices and selection ----

void InitStdOut(CStdOut* Host) {
    // The host is not owned and must stay alive while it is set here. It may be null: the host's
    // subtitle, end text, margins, fonts and viewer are then left out.
    S().host = Host;
    InitTexts();
    ReportSink::Install(&Sink());
}

void InitTexts() {
    ReportTextsRecord& t = S().texts;
    t.PageNumber = u"Page %1";
    t.Page = u"Page";
    t.TableOfContents = u"Table of Contents";
    t.LineCounter = u"Line: %1/%2";
    t.SaveCaption = u"Save as... (Ctrl+S)";
    t.SaveFilter =
        u"Rich Text Format (*.rtf)|*.rtf|Portable Document Format (*.pdf)|*.pdf|UTF-8 text file "
        u"(*.txt)|*.txt|"
        u"Plain text file (*.txt)|*.txt";
    t.SavedMessage = u"Report saved as %1";
    t.PrintCaption = u"Print... (Ctrl+P)";
    t.CopyCaption = u"Copy (Ctrl+C)";
}

const ReportTextsRecord& ReportTexts() {
    return S().texts;
}

ReportSink& Sink() {
    static FacadeSink sink;
    return sink;
}

void SetStdOutDevice(ReportDevice NewDevice, ReportFileType FileType, std::u16string_view Filename) {
    State& s = S();
    // The host's handler of the selection may select again; that nested call returns at once.
    if (s.selectionGuard) return;
    s.selectionGuard = true;
    try {
        if (static_cast<int32_t>(NewDevice) == 0) NewDevice = ReportDevice::Display;
        // Without a name, a file selection keeps the earlier name and type after the warning. The
        // screen and the printer need none, and an empty name clears the one kept before.
        if (!Filename.empty() || NewDevice != ReportDevice::File) {
            s.fileName = std::u16string(Filename);
            s.fileType = FileType;
        } else {
            ReportMessages::Warning(u"Error: Report filename missing in call to SetStdOutDevice");
        }
        // The host is told before deviceCode changes, so GetStdOutDevice still gives the old
        // device inside its handler, and a handler that throws leaves the old device selected,
        // with the new name and type already stored.
        if (s.host) s.host->DeviceSelect(NewDevice);
        s.deviceCode = NewDevice;
    } catch (...) {
        // Errors inside are ignored; a failing host handler must not leave the selection locked,
        // out of memory included.
        s.selectionGuard = false;
        InternalError::PassOver("StdOutModule.SetStdOutDevice");
    }
    s.selectionGuard = false;
}

ReportDevice GetStdOutDevice() {
    return S().deviceCode;
}

ReportFileType GetFileType() {
    return S().fileType;
}

const std::u16string& GetFilename() {
    return S().fileName;
}

std::u16string GetDeviceName(ReportDevice Device, ReportFileType FileType) {
    switch (Device) {
        case ReportDevice::Printer:
            return u"printer";
        case ReportDevice::Display:
            return u"display";
        case ReportDevice::File:
            switch (FileType) {
                case ReportFileType::Text:
                    return u"Text file";
                case ReportFileType::PDF:
                    return u"PDF file";
                case ReportFileType::RTF:
                    return u"RTF file";
                case ReportFileType::HTML:
                    return u"HTML file";
                case ReportFileType::HTMLSite:
                    return u"HTML site";
                case ReportFileType::CSV:
                    return u"CSV file";
                case ReportFileType::MHT:
                    return u"MHT file";
                default:
                    return u"file";
            }
        default:
            return u"unknown StdOutDevice";
    }
}

bool IsPDFOutput() {
    return IsFileOf(ReportFileType::PDF);
}
bool IsHTMLOutput() {
    return IsFileOf(ReportFileType::HTML) || IsFileOf(ReportFileType::HTMLSite) ||
           IsFileOf(ReportFileType::MHT);
}
bool IsHTMLSite() {
    return IsFileOf(ReportFileType::HTMLSite);
}
bool IsMHT() {
    return IsFileOf(ReportFileType::MHT);
}
bool IsMultiFileOutput() {
    return IsHTMLSite() || IsMHT();
}
bool IsSingleFileOutput() {
    return !IsMultiFileOutput();
}
bool SupportsLinks() {
    return IsPDFOutput() || IsHTMLOutput();
}
// The screen, text and RTF outputs take whole rows instead: TableCellPrint gathers their cells and
// TableRowEnd sends them.
bool DeviceTakesCells() {
    return IsHTMLOutput() || IsPrinter() || IsFileOf(ReportFileType::CSV) || IsFileOf(ReportFileType::PDF);
}

void SetViewAfterReport(bool view) {
    S().viewAfterReport = view;
}
bool ViewAfterReport() {
    return S().viewAfterReport;
}

bool ReportFileOpen() {
    return S().fileOpen;
}

DeviceCreator SetDeviceCreator(DeviceClass cls, DeviceCreator creator) {
    DeviceCreator previous = S().creators[cls];
    S().creators[cls] = std::move(creator);
    return previous;
}

std::shared_ptr<IStdOutDevice> CreateDevice(DeviceClass cls) {
    auto it = S().creators.find(cls);
    if (it == S().creators.end() || !it->second)
        throw VBError(17, "StdOutModule.CreateDevice", ToUtf8(NotAvailable(cls)));
    std::shared_ptr<IStdOutDevice> device = it->second();
    if (!device) throw VBError(17, "StdOutModule.CreateDevice", ToUtf8(NotAvailable(cls)));
    return device;
}

std::shared_ptr<IStdOutDevice> CurrentDevice() {
    return S().device;
}

// ---- Report life cycle ----

void BeginDocument(std::u16string_view Name) {
    if (IsMultiFileOutput()) S().documentName = std::u16string(Name);
    S().inDocument = true;
}

void StartReport(int16_t ReportStyle, bool InDocument) {
    State& s = S();
    // Set but never cleared here: a report that does not say it is in a document still belongs to
    // one begun by BeginDocument. EndReport with EndDocument ends it.
    if (InDocument) s.inDocument = true;
    s.reportStyle = ReportStyle;
    s.reportTitle.clear();
    if (!s.busy) {
        TheHost().ReportWindow().ShowBusyPointer();
        s.busy = true;
    }
    // A multi-file document under way: the report is its next page or part.
    if (s.mht || s.help) {
        StartFile(s.documentName);
        return;
    }
    if (static_cast<int32_t>(s.deviceCode) == 0) s.deviceCode = ReportDevice::Display;
    // Made before StartFile, which lists the start page in it, and after the test above, which
    // would take it for a site under way.
    if (IsHTMLSite()) s.help = std::make_unique<CHTMLHelp>();
    // A selection may name a folder instead of a file. A file name is then made in it, and the
    // host may replace that name or return an empty one.
    if (IsFile() && !IsHTMLSite() && Filename::DirectoryExists(s.fileName)) {
        const std::u16string folder = s.fileName;
        s.fileName = Viewer::MakeReportFilename(folder, Viewer::GetFileExtension(s.fileType));
        if (s.host) s.fileName = s.host->ReportFile(folder, s.fileType, s.fileName);
        // No file chosen: the report is shown on the screen, and so are the next ones.
        if (s.fileName.empty()) SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    }
    StartFile(u"");
    // Set after StartFile: when that fell back to the screen, the selection is no longer a file
    // and fileName is empty, so no report file is remembered. For a site in /r/ it is
    // /r/index.html, not the page just started.
    s.currentReportFile = IsHTMLSite() ? GetSitePageName(u"index", false) : s.fileName;
}

// Starts the next file, page or part. When a file cannot be made, it still leaves a started screen
// device behind, since content calls follow without a test.
void StartFile(std::u16string_view TopicName) {
    State& s = S();
    s.device.reset();
    s.pendingLine.clear();
    bool failed = false;
    if (IsPrinter()) {
        // An error of the printer device passes to the report; a printer that cannot start sends
        // the report to the screen without a word.
        s.device = CreateDevice(DeviceClass::PaperDevice);
        failed = !s.device->StartDoc(u"", false);
    } else if (IsFile()) {
        std::optional<std::u16string> caught;
        try {
            failed = !StartFileDevice(TopicName);
        } catch (const std::exception&) {
            // Taken inside the handler, because CurrentErrorText describes the exception being
            // handled; the box is shown after it.
            caught = CurrentErrorText("StdOutModule.StartFileDevice");
        }
        if (failed) {
            // Shown before the fallback below, which empties fileName.
            ReportMessages::Warning(u"Cannot create file for output:\r\n" + s.fileName + kCrLf + kCrLf +
                                    u"Redirecting to display.");
        } else if (caught) {
            failed = true;
            ReportMessages::Warning(u"Error opening output file. Redirecting to display.", *caught);
        }
    } else {
        s.device = NewDisplayDevice();
    }
    if (failed) {
        s.device.reset();
        // The rest of a site or archive follows the report to the screen.
        s.help.reset();
        s.mht.reset();
        SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        s.device = NewDisplayDevice();
    }
    // Margins and fonts belong to the device, so every file, page or part needs them again, the
    // fallback screen included.
    InitializeMargins();
    InitializeFonts();
    ResetFormat();
    s.fileOpen = true;
}

void Title(std::u16string_view Title, std::optional<std::u16string_view> Subtitle) {
    State& s = S();
    s.reportTitle = std::u16string(Title);
    if (s.mht) s.mht->SetTitle(Title);
    std::u16string subtitle;
    // No subtitle given means the host's own is used; an empty one given means none.
    if (Subtitle)
        subtitle = std::u16string(*Subtitle);
    else if (s.host)
        subtitle = s.host->GetSubtitle();
    Device().Title(Title, subtitle);
}

void TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle, std::u16string_view Keywords,
                int16_t Level) {
    State& s = S();
    if (IsHTMLSite()) {
        // The previous page must be finished by EndTopic first, because StartFile drops its device
        // without calling EndFile.
        StartFile(TopicName);
        SiteLink(2, u"", u"Home");
    } else if (IsMHT()) {
        StartFile(TopicName);
        // A topic is a page of the archive even before anything is written into it.
        s.mhtPartStart = -1;
    }
    Device().TopicStart(TopicName, TopicTitle, Keywords, Level);
    // Asked again, because StartFile may have gone over to the screen and dropped help. The page's
    // file was added in StartFileDevice, so the title follows it.
    if (IsHTMLSite() && s.help) s.help->AddTitle(TopicTitle, Keywords);
}

void EndTopic() {
    if (IsMultiFileOutput()) FinishFile();
}

void NewPage() {
    if (!IsMultiFileOutput()) Device().NewPage();
}

void FinishFile() {
    State& s = S();
    // Makes a second call harmless: after the last EndTopic, EndReport finds the file finished and
    // adds no further end text.
    if (!s.fileOpen) return;
    const auto* part = IsMHT() ? dynamic_cast<const CHTML*>(s.device.get()) : nullptr;
    // Decided before the table end and the two blank lines below, which would otherwise count as
    // content of the part.
    const bool emptyPart =
        part && !s.tableOpen && s.pendingLine.empty() && part->BodyLength() == s.mhtPartStart;
    if (s.tableOpen) TableEnd();
    PrintLine();
    PrintLine();
    // Reports in a document get no end text, not even the last one: EndReport clears inDocument
    // after this has run.
    if (!s.inDocument) {
        const std::u16string endText = GetEndText();
        if (!endText.empty()) {
            Style(0);
            if (IsHTMLOutput()) {
                Ruler();
                Color(kEndTextColor);
            } else {
                Color(kEndTextColor);
                Ruler();
            }
            FontSize(0);
            const std::u16string_view product = u"Codrovan";
            // An end text like "Made with Codrovan 5" is printed as "Made with ", the linked name
            // and " 5"; PrintPart without text then ends the line. Without the product name it
            // goes out as one plain line.
            const size_t at = endText.find(product);
            if (at != std::u16string::npos) {
                PrintPart(std::u16string_view(endText).substr(0, at));
                ExternalLink(ReportMessages::kProductWebAddress);
                PrintPart(product);
                ExternalLink();
                PrintPart(std::u16string_view(endText).substr(at + product.size()));
                PrintPart();
            } else {
                PrintLine(endText);
            }
            Color();
            FontSize(-1);
        }
    }
    Device().EndFile();
    if (IsMHT() && s.mht && !emptyPart) {
        // The finished part goes into the archive after its header, in the part's own encoding.
        if (auto* html = dynamic_cast<CHTML*>(s.device.get())) {
            try {
                s.mht->SaveHTML(u"", u"file://mht/" + html->GetURL(), u"text/html");
                if (html->Encoding() == 2) {
                    // Encoding 2 is written as bytes, so the archive is reopened as binary for it
                    // and must be text again before the next part's header.
                    html->Save(s.mht->ReopenFileAsBinary(), false);
                    s.mht->ReopenFileAsText();
                } else {
                    html->Save(s.mht->GetFileNr(), true);
                }
            } catch (const std::exception&) {
                ReportMessages::Warning(u"Cannot create file for output:\r\n" + s.fileName + kCrLf +
                                        CurrentErrorText("StdOutModule.SaveMHT") + kCrLf +
                                        u"Redirecting to display.");
            }
        }
    }
    s.documentName.clear();
    s.fileOpen = false;
}

void EndReport(bool EndDocument) {
    State& s = S();
    FinishFile();
    // The device is ended but kept: TextSaveFailed below and ReopenReport later still ask it.
    if (s.device) s.device->EndDoc();
    if (IsFile()) {
        // Tells whether the selection goes back to the screen. Text, PDF and RTF do so after each
        // report, a site or archive when its document ends; HTML and CSV keep the selection unless
        // the viewer was called.
        bool reset = false;
        switch (s.fileType) {
            case ReportFileType::Text:
            case ReportFileType::PDF:
            case ReportFileType::RTF:
                reset = true;
                break;
            case ReportFileType::HTMLSite:
                if (EndDocument || !s.inDocument) {
                    // Written once, after the last page has been added; until then help stays and
                    // further reports join the site.
                    if (s.help) s.help->Save(u"", s.siteDirectory, u"Report");
                    s.help.reset();
                    reset = true;
                }
                break;
            case ReportFileType::MHT:
                if (EndDocument || !s.inDocument) {
                    if (s.mht) {
                        const StyleSheetSettings css = GetCSSSettings();
                        if (css.CSSType != 2)
                            s.mht->SaveHTML(CHTML::GetStyleSheetText(css), u"file://mht/report.css",
                                            u"text/css");
                        s.mht->Done(false);
                    }
                    s.mht.reset();
                    reset = true;
                }
                break;
            default:
                break;
        }
        // A text report that could not be saved went to the report window instead: there is no
        // file to show or reopen, and an older file of that name must not pass for it.
        const bool saved = !TextSaveFailed();
        // The user hears where the file went whether or not a viewer shows it: a file report
        // otherwise lands silently in the report folder.
        if (saved && (EndDocument || !s.inDocument) && s.host && Filename::FileExists(s.currentReportFile))
            s.host->ReportFileWritten(s.currentReportFile, s.fileType);
        // Called before the selection is reset, because RunViewer passes the current fileType on
        // and the reset sets it to Text.
        if (s.viewAfterReport && saved) {
            RunViewer();
            reset = true;
        }
        // A host that answers true has dealt with the selection itself; otherwise, or without a
        // host, the screen is selected.
        if (reset && !(s.host && s.host->DeviceReset()))
            SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        s.lastReportFile = saved ? s.currentReportFile : u"";
    } else {
        s.lastReportFile.clear();
    }
    if ((EndDocument || !s.inDocument) && s.busy) {
        s.busy = false;
        TheHost().ReportWindow().RestorePointer();
    }
    // Last, since FinishFile and the tests above still need to know that a document was under way.
    if (EndDocument) s.inDocument = false;
}

bool ReopenReport(bool CheckOnly) {
    State& s = S();
    if (!s.lastReportFile.empty()) {
        if (!Filename::FileExists(s.lastReportFile)) return false;
        if (!CheckOnly) RunViewer(s.lastReportFile);
        return true;
    }
    auto display = std::dynamic_pointer_cast<XDisplay>(s.device);
    if (!display) return false;
    if (!CheckOnly) display->DisplayDoc();
    return true;
}

void RunViewer(std::u16string_view Filename) {
    State& s = S();
    const std::u16string file(Filename.empty() ? std::u16string_view(s.currentReportFile) : Filename);
    if (Filename::FileExists(file) && s.host) s.host->RunViewer(file, s.fileType);
}

const std::u16string& CurrentReportFile() {
    return S().currentReportFile;
}

const std::u16string& LastReportFile() {
    return S().lastReportFile;
}

StyleSheetSettings GetCSSSettings() {
    StyleSheetSettings settings = HTMLCSS::LoadSettings();
    if (S().host) {
        std::u16string css = S().host->GetCSS();
        if (!css.empty()) {
            settings.CSSText = std::move(css);
            settings.CSSType = 3;
        }
    }
    return settings;
}

std::u16string GetEndText() {
    return S().host ? S().host->GetEndText(S().reportStyle) : u"";
}

void InitializeMargins() {
    State& s = S();
    if (!s.host) return;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    s.host->RequirePageMargins(top, bottom, left, right);
    Device().InitializeMargins(top, bottom, left, right);
}

void InitializeFonts() {
    State& s = S();
    if (!s.host) return;
    struct Font {
        std::u16string name;
        int32_t charset = 0;
        float size = 0;
    } fixed, proportional, code;
    // The first argument picks the font: 1 fixed, 0 proportional, 2 code. The device is given one
    // size, that of the fixed font.
    s.host->RequireFontData(1, fixed.name, fixed.charset, fixed.size);
    s.host->RequireFontData(0, proportional.name, proportional.charset, proportional.size);
    s.host->RequireFontData(2, code.name, code.charset, code.size);
    Device().InitializeFont(fixed.size, fixed.name, fixed.charset, proportional.name, proportional.charset,
                            code.name, code.charset);
}

// ---- Links and pictures ----

void Anchor(std::u16string_view AnchorName) {
    if (SupportsLinks()) Device().Anchor(AnchorName);
}

std::u16string NewAnchorName(int32_t& lastNumber) {
    // Counts before use: from 0 it gives T1 and leaves 1 behind. The caller keeps the counter, and
    // names stay unique as long as it is not set back.
    return u"T" + FromUtf8(std::to_string(++lastNumber));
}

void InternalLink(std::u16string_view LinkName, std::u16string_view LinkText, std::u16string_view Target,
                  std::u16string_view AnchorTarget, std::u16string_view LinkTitle) {
    if (SupportsLinks())
        Device().InternalLink(LinkName, LinkText, Target, AnchorTarget, LinkTitle);
    else
        PrintPart(LinkText, LinkTitle);
}

void ExternalLink(std::optional<std::u16string_view> URL) {
    Device().ExternalLink(URL);
}

void PreparePicture(int32_t ResourceID, std::u16string_view RelativeFilename, bool AlreadyOnDisk,
                    int16_t PixelsX, int16_t PixelsY) {
    State& s = S();
    auto* html = dynamic_cast<CHTML*>(s.device.get());
    if (!html) {
        if (s.device) s.device->PrepareDevicePicture(ResourceID, PixelsX, PixelsY);
        return;
    }
    const std::u16string full = s.siteDirectory + std::u16string(RelativeFilename);
    html->PreparePicture(ResourceID, RelativeFilename, full, AlreadyOnDisk, PixelsX, PixelsY);
    if (AlreadyOnDisk) return;
    if (IsHTMLSite()) {
        SaveResourceGIF(ResourceID, full);
    } else if (IsMHT() && s.mht) {
        // Stored under the same base address as the archive's pages, so that the relative name in
        // a page finds it.
        s.mht->SaveBase64(base64::EncodeBytes(PictureResources::Get(u"GIF", ResourceID)), u"image/gif",
                          u"file://mht/" + std::u16string(RelativeFilename));
    }
}

bool SaveResourceGIF(int32_t ResourceID, std::u16string_view Path) {
    const std::string_view bytes = PictureResources::Get(u"GIF", ResourceID);
    const std::string native = Filename::ToNativePath(Path);
    if (bytes.empty() || native.empty()) return false;
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    std::string_view rest = bytes;
    while (ok && !rest.empty()) {
        // One call may write a part: of 10 bytes, 4 written leave 6 for the next round. An
        // interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
        // running forever.
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) rest.remove_prefix(static_cast<size_t>(n));
    }
    // Closed first in the expression, so the descriptor is released after a failed write too; an
    // error at closing also counts as failure.
    return ::close(fd) == 0 && ok;
}

// ---- HTML sites ----

void SetHTMLSiteDirectory(std::u16string_view SiteDirectory) {
    State& s = S();
    if (SiteDirectory.empty()) {
        s.siteDirectory.clear();
        return;
    }
    // The earlier output (and its folder) stays when the folder cannot be made or entered.
    std::error_code cwdError;
    // The current folder, with a slash added, is the base for a relative path: for /home/u it is
    // /home/u/. If it cannot be read, the error argument keeps current_path from throwing and the
    // base is /.
    const std::u16string folder = Filename::ResolvePath(
        FromUtf8(std::filesystem::current_path(cwdError).string() + "/"), SiteDirectory);
    if (!Filename::DirectoryExists(folder) && !Filename::MakeDirectory(folder, true)) return;
    const std::string native = Filename::ToNativePath(folder);
    // Making files in a folder needs the right to write and the right to enter it. errno is read
    // at once below, before the calls that build the message can change it.
    if (native.empty() || ::access(native.c_str(), W_OK | X_OK) != 0) {
        const int error = native.empty() ? ENOENT : errno;
        ReportMessages::Warning(FromUtf8(
            VBError::FromErrno(error, "StdOutModule.SetHTMLSiteDirectory", ToUtf8(folder)).Description()));
        return;
    }
    s.siteDirectory = folder;
    if (s.siteDirectory.empty() || s.siteDirectory.back() != u'/') s.siteDirectory += u'/';
    s.deviceCode = ReportDevice::File;
    s.fileType = ReportFileType::HTMLSite;
    CHTML::WriteStyleSheet(s.siteDirectory, GetCSSSettings());
    if (s.host) s.host->DeviceSelect(ReportDevice::File);
}

const std::u16string& GetSiteDirectory() {
    return S().siteDirectory;
}

void SiteLink(int32_t Relationship, std::u16string_view PageName, std::u16string_view Title) {
    if (!IsHTMLSite()) return;
    if (auto* html = dynamic_cast<CHTML*>(S().device.get()))
        html->HTML_Link(Relationship, PageName.empty() ? u"index.html" : std::u16string(PageName) + u".html",
                        Title);
}

std::u16string GetSitePageName(std::u16string_view Name, bool Relative) {
    // An empty name means Start.html here, while SiteLink takes an empty name for index.html. Name
    // comes without its extension.
    const std::u16string page = (Name.empty() ? std::u16string(u"Start") : std::u16string(Name)) + u".html";
    return Relative ? page : S().siteDirectory + page;
}

// Name must bring its own extension, unlike the topic names, as nothing is added to it. False for
// other outputs, with nothing written.
bool SaveExtraPage(std::u16string_view Name, std::u16string_view HTML) {
    State& s = S();
    // The page is ANSI text: characters the code page lacks become numeric references.
    if (IsHTMLSite())
        return SaveFileModule::SaveTextFile(s.siteDirectory + std::u16string(Name),
                                            HTMLRoutines::EncodeNonANSI(HTML));
    if (IsMHT() && s.mht)
        return s.mht->SaveHTML(HTMLRoutines::EncodeNonANSI(HTML), u"file://mht/" + std::u16string(Name),
                               u"text/html");
    return false;
}

void InsertPicture(int32_t Pict, std::u16string_view Textual, std::u16string_view TextualDingbat) {
    Device().InsertPicture(Pict, Textual, TextualDingbat);
}

void SetWrapPoint() {
    if (S().device) S().device->SetWrapPoint();
}

// ---- Text, headings and formatting ----

void PrintLine(std::u16string_view Text) {
    IStdOutDevice& device = Device();
    // Splits at CR LF and sends one line for each piece: a, CR LF, b gives two lines, a text that
    // ends in CR LF gives an empty last line, and an empty text gives one empty line.
    size_t start = 0;
    for (;;) {
        const size_t end = Text.find(kCrLf, start);
        if (end == std::u16string_view::npos) break;
        device.PrintLine(Text.substr(start, end - start));
        start = end + 2;
    }
    device.PrintLine(Text.substr(start));
}

void PrintPart(std::optional<std::u16string_view> Text, std::u16string_view Title) {
    State& s = S();
    IStdOutDevice& device = Device();
    // For these devices PrintPart with a, with b and then without text gives the one line ab. The
    // title is dropped, as the gathered line is plain text.
    if (!TakesLineParts()) {
        if (Text) {
            s.pendingLine += *Text;
        } else {
            device.PrintLine(s.pendingLine);
            s.pendingLine.clear();
        }
        return;
    }
    if (Text) {
        device.PrintPart(*Text, Title);
    } else if (IsPrinter() || IsPDFOutput()) {
        device.PrintLine(s.pendingLine);
        s.pendingLine.clear();
    } else {
        device.PrintLine();
        if (IsMHT()) s.pendingLine.clear();
    }
}

void PrintNameValue(std::u16string_view Name, std::u16string_view Value) {
    // Sent straight to the device: the module's own TablePrint would find no open table and print
    // the error text.
    if (IsFileOf(ReportFileType::CSV)) {
        Device().TablePrint(false, {std::u16string(Name), std::u16string(Value)});
    } else if (IsPrinter() || IsPDFOutput() || IsFileOf(ReportFileType::HTML) || IsHTMLSite()) {
        // Name and value become a table of one row, opened and closed on the spot. Inside another
        // table this would replace that table's columns and close it.
        TableStart({50, 30});
        TablePrint(false, {std::u16string(Name), std::u16string(Value)});
        TableEnd();
    } else {
        // The name is cut or padded to 59 characters and a space follows, so values line up at
        // column 61: Files gets 54 spaces, then the one between.
        std::u16string line(Name.substr(0, std::min<size_t>(Name.size(), 59)));
        line.resize(59, u' ');
        PrintLine(line + u" " + std::u16string(Value));
    }
}

void Heading(int32_t HeadingType, std::u16string_view Text) {
    Device().Heading(HeadingType, Text);
}

void MainHeading(std::u16string_view Text) {
    Heading(2, Text);
}

void SubHeading(std::u16string_view Text) {
    Heading(3, Text);
}

void Bold(bool bBold) {
    S().format.Bold = bBold ? -1 : 0;
    Device().Bold(bBold);
}

void Italics(bool bItalics) {
    S().format.Italics = bItalics ? -1 : 0;
    Device().Italics(bItalics);
}

void StrikeOut(bool bStrikeOut) {
    Device().StrikeOut(bStrikeOut);
}

void Escaped(bool bEscaped) {
    Device().Escaped(bEscaped);
}

void Color(std::optional<int32_t> Color) {
    S().format.Color = Color;
    Device().Color(Color);
}

void FontSize(int32_t NewSize) {
    if (NewSize < 0) {
        Device().FontSizeReset();
        S().format.FontSize = 1;
    } else {
        Device().FontSize(NewSize);
        S().format.FontSize = static_cast<int16_t>(NewSize);
    }
}

void Style(int32_t Style) {
    State& s = S();
    // Character formats are switched off on the device before the new paragraph style is set. Bold
    // goes through the module's function, so it is also forgotten here.
    if (s.format.Bold) Bold(false);
    // The remembered colour and italics stay: the device tells the facade when its style changed them.
    if (s.format.Color) Device().Color();
    if (s.format.Italics) Device().Italics(false);
    Device().Style(Style);
    s.format.Style = Style;
}

FormatState GetFormatState() {
    return S().format;
}

void Ruler() {
    State& s = S();
    if (!s.tableOpen) {
        Device().Ruler();
        return;
    }
    // In an open table the ruler is a row of dashes as wide as the columns: widths 5 and 3 give
    // ----- and ---. It goes straight to the device, so rowCount does not count it.
    ColumnText dashes;
    for (int32_t c = 1; c <= s.columnCount; ++c)
        dashes.emplace_back(static_cast<size_t>(std::max<int16_t>(s.widths[static_cast<size_t>(c)], 0)),
                            u'-');
    Device().TablePrint(false, dashes);
}

// ---- Tables ----

void SetColumnAlignment(const std::vector<int32_t>& Alignments) {
    State& s = S();
    int32_t last = 0;
    const int32_t given = static_cast<int32_t>(std::min<size_t>(Alignments.size(), kMaxTableColumns));
    for (int32_t j = 1; j <= given; ++j) {
        const int32_t value = Alignments[static_cast<size_t>(j - 1)];
        // Anything but 0, 1 and 2 becomes 0, and the last value given fills the remaining columns:
        // 0 and 2 with a columnCount of 4 give 0, 2, 2, 2.
        last = value >= 0 && value <= 2 ? value : 0;
        s.alignments[static_cast<size_t>(j)] = last;
    }
    if (given > 0)
        for (int32_t j = given + 1; j <= s.columnCount; ++j) s.alignments[static_cast<size_t>(j)] = last;
    // Keeps SetColumns of the next table from clearing the values. It lasts for one table:
    // OpenTable and TableEnd take it back.
    s.alignmentPreset = true;
}

namespace {

// Opens the table on the device once the columns are set.
void OpenTable(bool gridLines) {
    State& s = S();
    s.tableOpen = true;
    s.rowCount = 0;
    s.cellCount = 0;
    s.cells.fill(u"");
    // Used up: SetColumns, which must run before this, has already respected it.
    s.alignmentPreset = false;
    Device().TableStart(gridLines);
    // For devices that take whole rows the table has a paragraph style of its own; the style in
    // force is kept first, for TableEnd.
    if (!DeviceTakesCells()) {
        s.savedStyle = s.format.Style;
        s.styleSaved = true;
        Style(3);
    }
}

void SetColumns(int32_t count, const std::vector<int32_t>& widths) {
    State& s = S();
    s.columnCount = count;
    for (int32_t j = 1; j <= count; ++j) {
        // The last width serves all further columns: 10 and 5 for four columns give 10, 5, 5, 5.
        // With no widths the subtraction wraps round, but i is then not used and the width is 0.
        const size_t i = std::min(static_cast<size_t>(j - 1), widths.size() - 1);
        s.widths[static_cast<size_t>(j)] = widths.empty() ? 0 : static_cast<int16_t>(widths[i]);
        if (!s.alignmentPreset) s.alignments[static_cast<size_t>(j)] = 0;
    }
}

}  // namespace

void TableStart(const std::vector<int32_t>& Widths) {
    SetColumns(static_cast<int32_t>(std::min<size_t>(Widths.size(), kMaxTableColumns)), Widths);
    OpenTable(false);
}

void TableStartEx(int32_t ColumnCount, int32_t ContinuationColumn, bool GridLines,
                  const std::vector<int32_t>& Widths) {
    S().continuationColumn = ContinuationColumn;
    SetColumns(std::clamp(ColumnCount, 0, kMaxTableColumns), Widths);
    OpenTable(GridLines);
}

void TablePrint(bool IsHeader, const ColumnText& ColumnText) {
    State& s = S();
    if (!s.tableOpen) {
        PrintLine(kTableNotOpen);
        return;
    }
    Device().TablePrint(IsHeader, ColumnText);
    ++s.rowCount;
}

void TableCellPrint(std::u16string_view Text, bool IsHeader) {
    State& s = S();
    if (!s.tableOpen) {
        PrintLine(kTableNotOpen);
        return;
    }
    // A full row is ended and the text goes on in the next one, after empty cells up to
    // continuationColumn: 3 gives two empty cells and the text in column 3. The limit of
    // kMaxTableColumns - 1 leaves room for the text and keeps the inner calls from ending a row
    // again.
    if (s.cellCount >= kMaxTableColumns) {
        TableRowEnd();
        while (s.cellCount < std::min(s.continuationColumn - 1, kMaxTableColumns - 1))
            TableCellPrint(u"", false);
    }
    if (DeviceTakesCells())
        Device().TableCellPrint(Text, IsHeader);
    else
        s.cells[static_cast<size_t>(s.cellCount)] = std::u16string(Text);
    ++s.cellCount;
}

void TableRowEnd() {
    State& s = S();
    if (!s.tableOpen) return;
    if (DeviceTakesCells()) {
        Device().TableRowEnd();
    } else if (s.columnCount == 0) {
        TablePrint(false, {u""});
    } else {
        // The row has exactly columnCount cells; those not printed since the last row are empty,
        // as cells is cleared below.
        Device().TablePrint(false, ColumnText(s.cells.begin(), s.cells.begin() + s.columnCount));
    }
    s.cellCount = 0;
    s.cells.fill(u"");
    ++s.rowCount;
}

void TableEnd() {
    State& s = S();
    s.tableOpen = false;
    s.alignmentPreset = false;
    if (s.styleSaved) {
        s.styleSaved = false;
        Style(s.savedStyle);
    }
    Device().TableEnd();
}

void PrintTableRowAsText(const ColumnText& ColumnText) {
    // Works on a copy, since each pass below takes a piece from every cell and prints the pieces
    // as one line, until all cells are empty. A long cell so runs on below itself, while shorter
    // ones leave blanks.
    std::vector<std::u16string> cells(ColumnText.begin(), ColumnText.end());
    auto anyLeft = [&cells] {
        return std::any_of(cells.begin(), cells.end(), [](const std::u16string& c) { return !c.empty(); });
    };
    if (!anyLeft()) {
        PrintLine();
        return;
    }
    const int32_t count = TableColumnCount();
    while (anyLeft()) {
        std::u16string line;
        size_t taken = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int32_t c = static_cast<int32_t>(i) + 1;
            int32_t w = std::max(TableColumnWidth(c), 0);
            // 1 is right, 2 centred, anything else left.
            const int32_t alignment = TableColumnAlignment(c);
            const bool left = alignment != 1 && alignment != 2;
            // The last column of a left-aligned table reaches column 80.
            if (c == count && left && w + static_cast<int32_t>(line.size()) < 80)
                w = 80 - static_cast<int32_t>(line.size());
            if (c > 1) line += u' ';
            const size_t before = cells[i].size();
            std::u16string piece = TextCode::TakeLine(cells[i], w, false);
            taken += before - cells[i].size();
            const size_t width = static_cast<size_t>(w);
            std::u16string field;
            if (alignment == 1) {
                // Padded in front by the whole width, then cut to the last width characters: 42 in
                // a column of 6 gets four spaces before it.
                field = std::u16string(width, u' ') + piece;
                field = field.substr(field.size() - width);
            } else if (alignment == 2) {
                // Four characters in a column of 9: 9 spaces, the text and 5 / 2 = 2 spaces make
                // 15, and the last 9 of these are 3 spaces, the text and 2 spaces. The piece must
                // not be longer than the column, or the unsigned subtraction wraps.
                field =
                    std::u16string(width, u' ') + piece + std::u16string((width - piece.size()) / 2, u' ');
                field = field.substr(field.size() - width);
            } else {
                field = piece + std::u16string(width, u' ');
                field.resize(width);
            }
            line += field;
        }
        const size_t end = line.find_last_not_of(u' ');
        line.resize(end == std::u16string::npos ? 0 : end + 1);
        PrintLine(line);
        // A cell in a column of no width never shrinks; its text cannot be shown.
        if (taken == 0) break;
    }
}

int32_t TableColumnCount() {
    return S().columnCount;
}

int32_t TableColumnWidth(int32_t Column) {
    // Columns count from 1. A number outside the range answers 0 instead of reading outside the
    // array, so a cell beyond kMaxTableColumns is treated as having no width.
    if (Column < 1 || Column > kMaxTableColumns) return 0;
    return S().widths[static_cast<size_t>(Column)];
}

int32_t TableColumnAlignment(int32_t Column) {
    if (Column < 1 || Column > kMaxTableColumns) return 0;
    return S().alignments[static_cast<size_t>(Column)];
}

int32_t TableRowCount() {
    return S().rowCount;
}

}  // namespace codrovan::StdOutModule
