#pragma once
// The engine of the documentation generator: which files, modules and procedures a document
// covers, the names of its topics and line anchors, and its titles. One object serves one run;
// the wizard's choices arrive as one options record.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tables/Tables.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/StringList.h"

namespace codrovan {

class ChooseFiles;
class GaugeFormLogic;
class XRefTargetIndex;
class HypertextFX;
struct TomesmithSource;
namespace ReportPages {
struct ReportPage;
}

struct TomesmithOptions {
    // The output: an HTML site or an MHT archive (one page per topic), else one file or device.
    bool Site = false;
    bool MHT = false;
    bool TakesLinks = false;   // a PDF file or an HTML page; a site always takes links
    int32_t DocumentKind = 0;  // 0 source with links, 1 source without, 2 and 3 comment manuals
    bool ShowCalledBy = false, ShowCalls = false, ShowProblems = false;
    bool CreateReports = false, ShowLineNumbers = false, AllowHTMLInComments = false;
    int32_t MemberScope = 0;  // 0 all members, 1 non-private, 2 cross-project exposed only
    bool ViewSite = true;     // a finished HTML site opens in its viewer; the command line keeps it shut
};

// The documentation wizard the documentation command opens: the program's window over the
// analysis, or the probe's choices of its command line. The program's host provides it.
class DocumentationWizard {
  public:
    virtual ~DocumentationWizard() = default;
    virtual void Show() = 0;
};

class Tomesmith {
  public:
    // files is the wizard's chooser (its selection is cached here); whole documents every offered
    // file. The document kind follows the output: full source is kind 0 where links are taken.
    Tomesmith(const TomesmithOptions& options, ChooseFiles* files, bool whole);
    ~Tomesmith();

    const TomesmithOptions& Options() const { return options_; }
    bool SingleFile() const { return !IsSiteOutput(); }
    bool IsSiteOutput() const { return options_.Site || options_.MHT; }
    bool PagePerItem() const { return pagePerItem_; }
    bool HasDictionary() const { return hasDictionary_; }
    bool IsCommentManual() const { return options_.DocumentKind == 2 || options_.DocumentKind == 3; }

    // A file that is not binary and whose code was parsed.
    static bool FileReportable(int32_t fileNr);
    bool IsFileSelected(int32_t fileNr) const;
    bool ScopeSelected(ScopeLevel scope) const;
    bool IsModuleSelected(int32_t vbModuleNr) const;
    bool IsProcSelected(int32_t procNr) const;
    // Indentation level in the contents: the parts of one dotted namespace declaration share one.
    int32_t ModuleNestingLevel(int32_t vbModuleNr) const;
    // The progress maximum: the documented files, at least 1.
    int32_t CountFilesToDocument() const;

    // Kind 0 file, 1 procedure, 2 global identifier, 3 type or enum, 4 physical module; empty when
    // the item is not documented, so a link to it prints as plain text.
    std::u16string TopicName(int32_t nr, int32_t kind) const;
    static std::u16string LineAnchorName(int32_t fileNr, int32_t lineNr);
    // partial: a document of selected files; shortForm: the progress caption's form.
    std::u16string DocumentTitle(bool partial, bool shortForm) const;
    // The chooser's name of the file, and its bare name after ";" when the two differ.
    std::u16string FileTopicKeywords(int32_t fileNr) const;

    // The name part of a topic name and ".html" fit a file system's 255 bytes.
    static constexpr size_t kMaxPageNameBytes = 255;

    // Anchors of the index topics; the navigation links hand them out.
    std::u16string FileIndexAnchor = u"FileIndex", ModuleIndexAnchor = u"ModuleIndex",
                   ProcedureIndexAnchor = u"ProcedureIndex", DictionaryAnchor = u"Dictionary";

    // One link into the current line, or its text when the item has no topic; target is a frame
    // name ("main") or empty.
    void WriteProcLink(int32_t procNr, std::u16string_view target = {});
    void WriteModuleLink(int32_t vbModuleNr, std::u16string_view target = {});
    void WriteFileLink(int32_t fileNr, std::u16string_view target = {});
    void WriteIdentLink(int32_t identNr, std::u16string_view target = {});
    void WriteStructLink(int32_t structNr, std::u16string_view target = {});
    void WriteStructEntryLink(int32_t structNr, int32_t entryIndex, std::u16string_view target = {});

    // The file, module and procedure index topics and the dictionary; only for outputs with links.
    void WriteIndexes();
    // The dictionary topic; words of declaration topics arrive through AddDictionaryEntry.
    void WriteDictionary();
    // kind: 1 identifier, 3 type or enum, 4 type or enum member, 5 procedure, 11 physical module.
    void AddDictionaryEntry(std::u16string name, int32_t kind, int32_t number);
    void AddModuleIndexEntry(std::u16string prefix, std::u16string text, std::u16string suffix,
                             int32_t vbModuleNr);
    void WriteModuleIndexEntries();
    bool WantsFileIndex() const;
    // The "Files on this report" list of a document without links.
    void WriteFileList();
    // The referrers of a variable or constant (kind 1) or a type or enum (kind 3).
    void WriteReferences(int32_t targetNr, int32_t targetKind);

    // The pages that frame a web site: the frameset ("index.html"), the navigation links at the
    // head of the document, the Home page and the Reports page; the contents of the Start page.
    void WriteFrameset();
    void WriteNavigationLinks();
    void WriteHomePage();
    void WriteReportsPage();
    void WriteContents();
    // (page key, title) of the report pages in order; an empty key is a group heading.
    std::vector<std::pair<std::u16string, std::u16string>> ReportList;
    // The comment block of a file (1), physical module (2) or procedure (3) in a comment manual:
    // in the comment syntax or as the lines stand; a procedure's block follows its heading and
    // linked declaration (WriteProcedureHeading).
    void WriteFormattedComments(int32_t kind, int32_t nr);
    void WritePlainComments(int32_t kind, int32_t nr);

    // The report section of a web site: the standard reports, each a page of its own, under their
    // group headings in ReportList. A report that fails leaves an error line on its page and the
    // series goes on; the open-in-viewer switch is as before on every way out.
    void WriteReports();
    // The next report is written into the page Key and listed under Title.
    void BeginReportPage(const std::u16string& key, const std::u16string& title);
    void AddReportGroup(const std::u16string& title);

    // Writes the whole document (the report device is selected): the drivers of a whole or
    // partial run, inside the program's progress window when one is installed (one step per file,
    // its Cancel stops after the current file). False with the warning when there is nothing to
    // document.
    bool Run();

    // The documentation command: the wizard of the program's host; before an analysis the
    // information that one is needed. False when refused.
    static bool ShowTomewright();
    // Stops the file loop after the current file; the document is still ended properly.
    void Stop() { stopped_ = true; }

    // The declaration text of a reference target (1 identifier, 3 type or enum, 4 its member by
    // global entry number, 5 procedure): the title of its links.
    static std::u16string RefDescription(int32_t refType, int32_t nr);

    // ---- Source documents (SourceListing.cpp, SourceDocument.cpp) ----
    // The link store of the range being listed (replaced per analysed range).
    HypertextFX& Links();
    // The body of one file in single-file output, in one walk over its blocks.
    void WriteFileDocument(int32_t fileNr);
    // The topics of one file in multi-page output, after its file topic was started.
    void WriteFileTopics(int32_t fileNr);
    void WriteFileBody(int32_t fileNr);
    // viewType 1 file, 2 physical module, 3 procedure: fills Links from the hypertext pass.
    void AnalyzeHypertext(int32_t viewType, int32_t fileNr, int32_t vbModuleNr, int32_t procNr);
    void WriteProcedureDeclaration(int32_t procNr);
    void WriteProcedureHeading(int32_t procNr);
    // kind 1 file, 2 physical module, 3 procedure, with the links already in Links.
    void WriteSourceRange(int32_t kind, int32_t nr);
    // Lines firstLine..lastLine of the file from readPosition (advanced), linkStartLine the row of
    // firstLine in Links; trimLeft drops leading blanks (link columns still count them).
    void WriteSourceLines(int32_t fileNr, int32_t& readPosition, int32_t firstLine, int32_t lastLine,
                          int32_t linkStartLine, bool trimLeft);
    void WriteModuleTopic(int32_t vbModuleNr);
    void WriteProcedureTopic(int32_t procNr);
    void StartProcedureTopic(int32_t procNr);
    void WriteDeclarationTopics(int32_t fileNr);
    bool WriteCalledBy(int32_t procNr);
    bool WriteCalls(int32_t procNr);
    // The problem icons for the device; store also writes them to the site or the archive.
    void PrepareProblemPictures(bool store);
    // The Home page's pictures: the maker's logo and the program's logo, each inside its link.
    void WriteHomePictures();
    // Hyperlinks the line printer has passed over in this run.
    int64_t LinksVisited() const;
    // The events of the hypertext pass (links into Links) and of the walk over one file's blocks.
    void OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, int32_t linkType, int32_t refType,
                        int32_t refNr, int32_t destType, int32_t destNr, bool strikeOut);
    void OnWordLink(int32_t linkType, int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                    bool isDead, std::u16string_view word, int32_t lineNr, int32_t curX);
    void OnTraverseFile(int32_t nr, int32_t startLine, int32_t endLine, bool isStart);
    void OnTraverseVBModule(int32_t nr, int32_t startLine, int32_t endLine, bool isStart);
    // False cancels the walk.
    bool OnTraverseProc(int32_t nr, int32_t startLine, int32_t endLine, bool isStart);

  private:
    struct ModuleIndexData {
        std::u16string Prefix, Suffix;
        int32_t VBModuleNr = 0;
    };
    using DictionaryData = std::array<int32_t, 2>;  // entry kind, number

    void WriteDocument(bool partial);
    void WriteFiles();
    void StartFileTopic(int32_t fileNr);
    void FinishSite();
    // One progress step of the report section (amount, then the stop test); true when stopped.
    bool ReportStep(int32_t amount, bool doEvents);
    // A page of the report table, when it is registered and its condition holds.
    bool WriteReportPage(const ReportPages::ReportPage* page, bool doEvents);
    void RunReportPage(const std::u16string& key, const std::u16string& title,
                       const std::function<void()>& report);
    std::u16string ProjectTitle() const;
    void LinkColor(int32_t linkType);
    void DefaultColor();
    void Link(const std::u16string& topic, std::u16string_view text, std::u16string_view target,
              std::u16string_view title);

    TomesmithOptions options_;
    ChooseFiles* files_;
    bool whole_;
    bool pagePerItem_ = false;
    bool hasDictionary_ = false;
    HypertextSettings colors_;
    StringList<DictionaryData> dictionary_;
    StringList<ModuleIndexData> moduleIndex_;
    std::unique_ptr<XRefTargetIndex> references_;
    bool stopped_ = false;
    GaugeFormLogic* gauge_ = nullptr;
    std::unique_ptr<TomesmithSource> source_;
    TomesmithSource& Source();
    bool StopRequested();
    // Procedures that got a topic page of their own, by number.
    std::vector<bool> procTopics_;
    int32_t topicLevel_ = 0;  // built on the first References list
};

}  // namespace codrovan
