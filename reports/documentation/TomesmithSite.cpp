// The frame of a web site (frameset, navigation links, Home and Reports pages), the contents of
// its Start page, and the drivers that write a document's sections in order.
#include <cmath>
#include <string>
#include <utility>

#include "devices/formats/HTMLRoutines.h"
#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "driver/AnalysisSetup.h"
#include "passes/metrics/MetricsMTX.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ChooseFiles.h"
#include "phase1/input/ProjFile.h"
#include "phase2/resolution/Phase2.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "toolkit/logic/GaugeForms.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/StringList.h"

namespace codrovan {
namespace {

// A browser collapses runs of ordinary spaces, so the indentation of the contents is built from
// no-break spaces.
constexpr char16_t kNbsp = u'\u00A0';

// std::to_string yields plain ASCII digits and, for a negative value, a minus sign, so widening
// character by character loses nothing: 1200 becomes u"1200" with no thousands separator.
std::u16string Number(int64_t n) {
    std::u16string text;
    for (char c : std::to_string(n)) text += char16_t(c);
    return text;
}

// The contents walk each documented file's blocks in source order.
class ContentsEvents final : public Phase2Events {
  public:
    explicit ContentsEvents(Tomesmith& doc) : doc_(doc) {}
    // Handles the start event of a file and ignores the end event, so a file gets a single bold
    // line. Files outside the selection are dropped here as well as in WriteContents.
    void TraverseFile(int32_t nr, int32_t, int32_t, bool isStart) override {
        if (!isStart || !doc_.IsFileSelected(nr)) return;
        StdOutModule::Bold(true);
        doc_.WriteFileLink(nr, u"main");
        StdOutModule::Bold(false);
        StdOutModule::PrintPart();
    }
    // The checks run in a deliberate order: IsValid must pass before VBModules()[nr] is read, and
    // that record supplies the file whose version decides whether the module gets a line of its
    // own.
    void TraverseVBModule(int32_t nr, int32_t, int32_t, bool isStart) override {
        // Classic modules are represented by their file.
        if (!isStart || !VBModules().IsValid(nr) || !IsNetVersion(Files()[VBModules()[nr].File].VBVersion) ||
            !doc_.IsModuleSelected(nr))
            return;
        // One space more than the nesting level: a module at level 0 is indented by 1 space, one
        // nested inside it by 2. Procedures add one more, so they sit beneath their module.
        StdOutModule::PrintPart(std::u16string(static_cast<size_t>(doc_.ModuleNestingLevel(nr) + 1), kNbsp));
        doc_.WriteModuleLink(nr, u"main");
        StdOutModule::PrintPart();
    }
    // Writes one small-print link per selected procedure. The indentation follows the nesting
    // level of the owning module, so a procedure in a level 0 module gets 2 spaces, also when that
    // module is a classic one that got no line.
    void TraverseProc(int32_t nr, int32_t, int32_t, bool isStart) override {
        if (!isStart || !doc_.IsProcSelected(nr)) return;
        StdOutModule::FontSize(0);
        const int32_t level = doc_.ModuleNestingLevel(Procs()[nr].VBModuleNr);
        StdOutModule::PrintPart(std::u16string(static_cast<size_t>(level + 2), kNbsp));
        doc_.WriteProcLink(nr, u"main");
        StdOutModule::PrintPart();
        // Puts the size back, because the next event may be a file or module line, and those do
        // not set a size themselves.
        StdOutModule::FontSize(1);
    }

  private:
    Tomesmith& doc_;
};

// The last number of the index anchors of this analysis's documents: a second document of the same
// analysis numbers on, as the program always did, and the next analysis starts again from T1, as a
// new start of the program would.
struct AnchorNumbers {
    int32_t last = 0;
};

}  // namespace

// GetDazavazTitle fills three outputs; the flag and the version are discarded here.
// WriteNavigationLinks and WriteHomePage call it directly because they need the version too.
std::u16string Tomesmith::ProjectTitle() const {
    std::u16string name, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(name, titleUsed, version);
    return name;
}

void Tomesmith::WriteFrameset() {
    // The page is assembled as raw markup, so the title has to be escaped before it is joined in.
    // It is used twice below, in TITLE and in the NOFRAMES text.
    const std::u16string title = HTMLRoutines::HTMLText(ProjectTitle());
    const std::u16string start = StdOutModule::GetSitePageName(u"", true);
    const std::u16string home = StdOutModule::GetSitePageName(u"Home", true);
    std::u16string html;
    auto line = [&](std::u16string_view text) { (html += text) += u"\r\n"; };
    line(
        u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
        u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">");
    line(u"<HTML><HEAD>");
    line(u"<TITLE>Project web site: " + title + u"</TITLE>");
    line(u"<META NAME=\"Generator\" CONTENT=\"" + HTMLRoutines::HTMLText(ProgramInfo::kTitle) + u"\"/>");
    line(u"<META NAME=\"Description\" CONTENT=\"Web site of a Visual Basic system.\"/>");
    line(u"<FRAMESET COLS=\"320,*\">");
    // The frame names are a contract with the rest of the site: links written with the target
    // "main" open in the right-hand frame while the contents stay visible in "menu". Renaming a
    // frame here means changing those link targets too.
    line(u"  <FRAME SRC=\"" + start + u"\" SCROLLING=\"auto\" NAME=\"menu\"/>");
    line(u"  <FRAME NAME=\"main\" SRC=\"" + home + u"\" frameborder=\"no\"/>");
    line(u"</FRAMESET>");
    line(u"<NOFRAMES>This is a project web site for " + title +
         u". It looks best with a web browser that supports frames. <A HREF=\"" + start +
         u"\">Menu</A></NOFRAMES>");
    line(u"</HEAD></HTML>");
    // The second copy is attempted after index.html has been saved successfully, and just for a
    // site written as separate pages, not for MHT.
    if (StdOutModule::SaveExtraPage(u"index.html", html) && options_.Site && !options_.MHT)
        StdOutModule::SaveExtraPage(u"00index.html", html);
}

// Writes the top of the first page: a way home for a site, or the expanded footer text for other
// outputs, followed by the links to the indices and reports. It must run before WriteIndexes,
// since the anchor names are reserved here.
void Tomesmith::WriteNavigationLinks() {
    if (IsSiteOutput()) {
        StdOutModule::InternalLink(u"index", u"Home", u"_top");
        StdOutModule::PrintPart();
    } else {
        DazavazMainModule::TitleFacts facts;
        facts.ProgramVersion = std::u16string(ProgramInfo::kVersion);
        bool titleUsed = false;
        ProjFile::GetDazavazTitle(facts.ProjectName, titleUsed, facts.ProjectVersion);
        StdOutModule::Italics(true);
        StdOutModule::PrintLine(
            DazavazMainModule::ExpandTitleTemplate(OptionsModule::Options().Footer, 2, false, facts));
        StdOutModule::Italics(false);
        StdOutModule::PrintLine();
    }
    if (StdOutModule::SupportsLinks()) {
        const bool fileIndex = WantsFileIndex();
        // A reference into the analysis context, not a copy: the names drawn below advance the
        // shared counter, which is how a second document continues the numbering. The order of the
        // calls decides which index gets which number.
        int32_t& last = AnalysisContext::Current().Part<AnchorNumbers>().last;
        // An index that is not wanted gets an empty anchor and draws no number, so the following
        // indices move up by one. The same conditions guard the links below, which keeps an empty
        // anchor from being linked.
        FileIndexAnchor = fileIndex ? StdOutModule::NewAnchorName(last) : u"";
        ModuleIndexAnchor = StdOutModule::NewAnchorName(last);
        ProcedureIndexAnchor = StdOutModule::NewAnchorName(last);
        DictionaryAnchor = hasDictionary_ ? StdOutModule::NewAnchorName(last) : u"";
        StdOutModule::PrintLine();
        StdOutModule::SubHeading(u"Indices");
        auto link = [](const std::u16string& anchor, std::u16string_view text) {
            StdOutModule::InternalLink(anchor, text, u"main");
            StdOutModule::PrintPart();
        };
        if (fileIndex) link(FileIndexAnchor, u"File index");
        link(ModuleIndexAnchor, u"Module index");
        link(ProcedureIndexAnchor, u"Procedure index");
        if (hasDictionary_) link(DictionaryAnchor, u"Dictionary");
    }
    if (options_.CreateReports) {
        StdOutModule::InternalLink(u"Reports", u"Reports", u"main");
        StdOutModule::PrintPart();
    }
}

// Does nothing unless the output is a site, so WriteDocument can call it unconditionally. The
// topic key "Home" must match the page name that WriteFrameset puts into the main frame.
void Tomesmith::WriteHomePage() {
    if (!IsSiteOutput()) return;
    StdOutModule::TopicStart(u"Home", u"Project home", u"", 0);
    StdOutModule::MainHeading(u"Project web site");
    if (!options_.MHT) {
        StdOutModule::InternalLink(u"index", u"Home", u"_top");
        StdOutModule::PrintPart();
        StdOutModule::PrintLine();
    }
    std::u16string name, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(name, titleUsed, version);
    StdOutModule::TableStart({20, 50});
    StdOutModule::TablePrint(false, {u"Analyzed code", name});
    if (!version.empty()) StdOutModule::TablePrint(false, {u"Version", version});
    StdOutModule::TablePrint(false, {u"Files", Number(Files().Count())});
    StdOutModule::TablePrint(false, {u"Source lines", Number(Totals().TotalLines)});
    // Adding 0.5 before floor rounds to the nearest kilobyte: 1536 bytes give 1.5 + 0.5 = 2 kB,
    // while 500 bytes give about 0.99 and show as 0 kB.
    const int64_t kilobytes =
        static_cast<int64_t>(std::floor(static_cast<double>(Totals().LoadedSourceBytes) / 1024 + 0.5));
    StdOutModule::TablePrint(false, {u"Source size", Number(kilobytes) + u" kB"});
    StdOutModule::TablePrint(false, {u""});
    StdOutModule::TablePrint(false,
                             {u"Source date", FormatNum::FormatShortDate(MetricsMTX::GetLatestFileDate())});
    StdOutModule::TablePrint(false, {u"Report date", FormatNum::FormatShortDate(ReportClock::Now())});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine();
    if (options_.CreateReports) {
        StdOutModule::InternalLink(u"Summary", u"Summary");
        StdOutModule::PrintPart();
        StdOutModule::PrintLine();
    }
    StdOutModule::PrintLine(u"This document was generated by " +
                            std::u16string(ProgramInfo::kTitleWithVersion) + u".");
    StdOutModule::PrintPart(std::u16string(ProgramInfo::kTitle) +
                            u" is a code optimization and documentation utility by ");
    // The call with an address opens the link and the call without arguments closes it, so the
    // maker's name printed between them becomes the link text.
    StdOutModule::ExternalLink(ProgramInfo::kWebAddress);
    StdOutModule::PrintPart(ProgramInfo::kMakerName);
    StdOutModule::ExternalLink();
    StdOutModule::PrintPart(u".");
    StdOutModule::PrintPart();
    StdOutModule::PrintLine();
    WriteHomePictures();
    StdOutModule::EndTopic();
}

// Turns ReportList into a page of links. It starts a document of its own, so the topic written
// before it has to be finished by then.
void Tomesmith::WriteReportsPage() {
    if (!options_.CreateReports) return;
    StdOutModule::BeginDocument(u"Reports");
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Reports");
    for (const auto& [key, title] : ReportList) {
        // An entry with an empty key is not a report but a group title, printed as a subheading
        // over the entries that follow it.
        if (key.empty()) {
            StdOutModule::PrintLine();
            StdOutModule::SubHeading(title);
        } else {
            StdOutModule::InternalLink(key, title, u"main");
            StdOutModule::PrintPart();
        }
    }
}

void Tomesmith::WriteContents() {
    // Pairs each selected file's name with its number, so that sorting by name still leaves the
    // number at hand for the walk. File numbers and list positions both start at 1.
    StringList<int32_t> files;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (IsFileSelected(nr)) files.Add(Filename::GetName(Files()[nr].Path), nr);
    if (files.Count() == 0) return;
    files.Sort(1);
    StdOutModule::PrintLine();
    // Long names must not wrap in the narrow menu frame; the block is closed after the contents,
    // so the rest of the page is not left inside an open element.
    StdOutModule::Escaped(false);
    // Escaping is switched off just for the tag itself. It is on again before the contents are
    // written, so names containing characters such as < are not taken for markup.
    StdOutModule::PrintPart(u"<NOBR>");
    StdOutModule::Escaped(true);
    ContentsEvents events(*this);
    for (int32_t i = 1; i <= files.Count(); ++i) {
        // Every file gets a fresh walker, while the one events object is shared; it holds nothing
        // but the reference to this document, so no state carries over between files.
        Phase2 walk(CurrentPhase2Services(), &events);
        walk.TraverseCode(files.Data(i));
    }
    StdOutModule::Escaped(false);
    StdOutModule::PrintPart(u"</NOBR>");
    StdOutModule::Escaped(true);
    StdOutModule::PrintPart();
}

// Opens the wizard if an analysis exists. The result tells the caller whether the window was
// shown, not whether a document was made.
bool Tomesmith::ShowTomewright() {
    if (AnalysisState().AnalysisPhase < 1) {
        TheHost().Prompts().MsgBox(u"Analyze a project before starting Tomewright.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, std::u16string(ReportMessages::kProgramTitle));
        return false;
    }
    TheHost().Tomewright().Show();
    return true;
}

bool Tomesmith::Run() {
    // A whole document is refused when the analysis has no procedures, even if it has files.
    if (whole_ && Procs().Count() == 0) {
        ReportMessages::Warning(u"Nothing to report.");
        return false;
    }
    // A partial document depends on the file chooser, so a null files_ is treated like an empty
    // selection. The null test must come first.
    if (!whole_ && (!files_ || files_->SelectedCount() == 0)) {
        ReportMessages::Warning(u"No file has been selected!");
        return false;
    }
    const std::shared_ptr<GaugeFormLogic> gauge = GaugeForms::NewGaugeFormIfAny();
    if (!gauge) {
        WriteDocument(!whole_);
        return true;
    }
    gauge_ = gauge.get();
    // The handler captures by reference, including the local gauge, so it must not be run after
    // this call has returned. gauge_ lends WriteFiles the same object without owning it and is
    // cleared below before the shared pointer goes away.
    gauge->OnStart = [&] {
        gauge->Caption(u"Creating " + DocumentTitle(!whole_, true) + u"...");
        WriteDocument(!whole_);
        gauge->Quit();
    };
    gauge->Init(CountFilesToDocument(), 0);
    gauge_ = nullptr;
    // True means that a document was started. A run stopped through the gauge also ends here with
    // true.
    return true;
}

// Writes the sections in reading order, from the start page to the closing of the report. The view
// setting is read before StartReport so that the value from before this report is the one combined
// with ViewSite at the end.
void Tomesmith::WriteDocument(bool partial) {
    const bool savedView = StdOutModule::ViewAfterReport();
    StdOutModule::StartReport(2, true);
    if (IsSiteOutput()) {
        WriteFrameset();
        StdOutModule::EndTopic();
        StdOutModule::TopicStart(u"Start", u"Start", u"", 0);
        ++topicLevel_;
    }
    StdOutModule::Style(0);
    if (SingleFile())
        StdOutModule::Title(DocumentTitle(partial, false));
    else
        StdOutModule::SubHeading(ProjectTitle());
    WriteNavigationLinks();
    if (IsSiteOutput()) {
        // Sites list their contents in the menu page, and devices without links get a printed file
        // list. A single page with links needs neither, as WriteNavigationLinks has already linked
        // its indices.
        WriteContents();
    } else if (!StdOutModule::SupportsLinks()) {
        StdOutModule::Heading(3, u"Files on this report");
        WriteFileList();
        StdOutModule::PrintLine();
    }
    // Indexed directly by procedure number, with slot 0 unused: 3 procedures need 4 entries.
    // Entries still false after WriteFiles mark procedures that have no topic yet, and the loop
    // below gives those an anchor.
    if (partial) procTopics_.assign(static_cast<size_t>(Procs().Count()) + 1, false);
    StdOutModule::EndTopic();
    WriteFiles();
    // An HTML page names every procedure, so links into it from elsewhere find an anchor.
    if (partial && StdOutModule::IsHTMLOutput() && !IsSiteOutput())
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (!procTopics_[static_cast<size_t>(nr)])
                StdOutModule::TopicStart(u"P" + Number(nr), ProcModule::GetDisplayName(nr, true, false), u"",
                                         -1);
    // A stop skips the indexes and the home page, but the branches below still run, so EndReport
    // closes the output in that case too.
    if (!stopped_) WriteIndexes();
    if (!stopped_) WriteHomePage();
    if (IsSiteOutput()) {
        WriteReports();
        WriteReportsPage();
        PrepareProblemPictures(true);
        StdOutModule::SetViewAfterReport(savedView || (options_.Site && options_.ViewSite));
        StdOutModule::EndReport(true);
    } else {
        StdOutModule::EndReport(true);
    }
}

// Writes the selected files in sorted order, as one running document or as separate topics. In a
// single file the problem pictures are prepared before the first file is written; a site prepares
// them at the end of WriteDocument.
void Tomesmith::WriteFiles() {
    StringList<int32_t> files;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (IsFileSelected(nr)) files.Add(files_ ? files_->Filename(nr) : FileModule::GetDisplayName(nr), nr);
    files.Sort(2);
    if (SingleFile()) PrepareProblemPictures(false);
    for (int32_t i = 1; i <= files.Count() && !stopped_; ++i) {
        StartFileTopic(files.Data(i));
        if (SingleFile())
            WriteFileDocument(files.Data(i));
        else
            WriteFileTopics(files.Data(i));
        // StartFileTopic raises the level to 1 for the file; resetting it here keeps one file's
        // nesting from affecting the next.
        topicLevel_ = 0;
        if (gauge_) {
            gauge_->Value(gauge_->Value() + 1);
            // The gauge is asked after a file is finished. The "or" keeps a stop that was already
            // set from being cleared when the gauge itself reports none.
            stopped_ = stopped_ || gauge_->StopNow;
        }
    }
}

// Opens a file's topic under the same name that WriteFiles sorted by, so headings appear in the
// order of the list. The page break belongs before TopicStart, so the topic begins on the new
// page.
void Tomesmith::StartFileTopic(int32_t fileNr) {
    const std::u16string name = files_ ? files_->Filename(fileNr) : FileModule::GetDisplayName(fileNr);
    if (SingleFile()) StdOutModule::NewPage();
    StdOutModule::TopicStart(TopicName(fileNr, 0), name, FileTopicKeywords(fileNr), 0);
    topicLevel_ = 1;
    StdOutModule::Style(0);
    StdOutModule::Heading(2, name);
}

}  // namespace codrovan
