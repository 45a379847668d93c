// The listing of source code in a document: the links of a range collected from the hypertext
// pass, the line printer with its anchors, line numbers, problems and links, the walk that cuts
// one file into topics in a single-file document, and the per-file driver of multi-page output.
#include "reports/documentation/SourceListing.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "devices/formats/StdOutModule.h"
#include "devices/paper/PaperDevice.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase2/resolution/Phase2.h"
#include "platform/Host.h"
#include "platform/UserYield.h"
#include "platform/VBError.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The code view's colour of line numbers.
constexpr int32_t kLineNumberColor = 18;
// The icons are numbered in the order of kProblemPictureNames, because PrepareProblemPictures adds
// the array index to this number: 101 is info.gif, 102 warning.gif, 103 critical.gif and 104
// internal.gif. A change to either list must be made to both.
constexpr int32_t kFirstProblemPicture = 101;
constexpr int16_t kProblemPicturePixels = 10;
// The Home page's pictures: the maker's logo and the program's.
constexpr int32_t kMakerLogoPicture = 110, kProgramLogoPicture = 107;
constexpr const char16_t* kProblemPictureNames[] = {u"info.gif", u"warning.gif", u"critical.gif",
                                                    u"internal.gif"};

// The hypertext pass of one range hands its links to the document.
class HypertextEvents final : public Phase2Events {
  public:
    explicit HypertextEvents(Tomesmith& doc) : doc_(doc) {}
    void OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, LinkType linkType, int32_t refType,
                        int32_t refNr, int32_t destType, int32_t destNr, bool strikeOut) override {
        doc_.OnAddHyperlink(text, x, y, static_cast<int32_t>(linkType), refType, refNr, destType, destNr,
                            strikeOut);
    }
    void OnWordLink(LinkType linkType, int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                    bool isDead, std::u16string_view word, int32_t lineNr, int32_t curX) override {
        doc_.OnWordLink(static_cast<int32_t>(linkType), refType, refNr, destType, destNr, isDead, word,
                        lineNr, curX);
    }
    // Declaration lines need nothing in a document.
    void OnDeclarationLine(int32_t) override {}

  private:
    Tomesmith& doc_;
};

// The length is tested first, so a text shorter than the start is simply no match.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view start) {
    return text.size() >= start.size() && TextView::EqualsNoCase(text.substr(0, start.size()), start);
}

int32_t LeadingBlanks(std::u16string_view line) {
    size_t n = 0;
    while (n < line.size() && line[n] == u' ') ++n;
    return static_cast<int32_t>(n);
}

}  // namespace

void WriteComments(Tomesmith& doc, bool formatted, int32_t kind, int32_t nr) {
    if (formatted)
        doc.WriteFormattedComments(kind, nr);
    else
        doc.WritePlainComments(kind, nr);
}

// The store is created on first use. The colours, cut to their low 24 bits, and the two link
// settings go into Format before NewLinks, because NewLinks builds the store from Format. After
// this call Links points to a store, if an empty one, so the callers here use it without a test.
TomesmithSource& Tomesmith::Source() {
    if (!source_) {
        source_ = std::make_unique<TomesmithSource>();
        for (int32_t i = 0; i < HypertextLinkFormat::kColorCount && i <= HypertextSettings::kLastColor; ++i)
            source_->Format.Colors[static_cast<size_t>(i)] =
                static_cast<uint32_t>(colors_.Color(i)) & 0xFFFFFFu;
        source_->Format.UnderlinedLinks = colors_.UnderlinedLinks;
        source_->Format.StrikeOutDead = colors_.StrikeOutDead;
        source_->NewLinks(0);
    }
    return *source_;
}

HypertextFX& Tomesmith::Links() {
    return *Source().Links;
}

// Asking for the count does not create the listing state: a run that has listed nothing yet
// answers 0.
int64_t Tomesmith::LinksVisited() const {
    return source_ ? source_->LinksVisited : 0;
}

bool Tomesmith::StopRequested() {
    // A stop is sticky. Once the gauge or the line printer has set stopped_, later calls here keep
    // answering true, whatever the gauge says by then.
    if (gauge_ && gauge_->StopNow) stopped_ = true;
    return stopped_;
}

// ---- Collecting links ----

void Tomesmith::OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, int32_t linkType,
                               int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                               bool strikeOut) {
    HypertextFX& links = Links();
    links.AddHyperlink2(text, x, y, static_cast<LinkType>(linkType), refType, refNr, destType, destNr,
                        strikeOut);
    // For an attribute line the whole row y becomes italic, not just the link's text.
    // WriteSourceLines reads this back through GetLineItalic.
    if (linkType == static_cast<int32_t>(LinkType::AttributeLine)) links.SetLineItalic(y);
}

void Tomesmith::OnWordLink(int32_t linkType, int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                           bool isDead, std::u16string_view word, int32_t lineNr, int32_t curX) {
    // Ordinary words are not stored. The line printer writes the text between links from the
    // source line itself, so nothing is lost from the listing.
    if (linkType == static_cast<int32_t>(LinkType::Normal)) return;
    // Dead code is struck out only where the document shows problems, as the code view would.
    const bool strike =
        isDead && AnalysisState().AnalysisPhase > 1 && colors_.StrikeOutDead && options_.ShowProblems;
    Links().AddHyperlink2(word, curX, lineNr, static_cast<LinkType>(linkType), refType, refNr, destType,
                          destNr, strike);
}

// Fills the link store for a file (viewType 1), a module (2) or a procedure (3). The pass reports
// to HypertextEvents, which passes each link on to this object and so into src.Links. The store is
// therefore replaced before the pass starts, and the lines must be printed before the next
// analysis replaces it again.
void Tomesmith::AnalyzeHypertext(int32_t viewType, int32_t fileNr, int32_t vbModuleNr, int32_t procNr) {
    TomesmithSource& src = Source();
    int32_t rows = Files().IsValid(fileNr) ? Files()[fileNr].LineCount : 0;
    if (viewType == 2 && VBModules().IsValid(vbModuleNr))
        rows = VBModules()[vbModuleNr].LastLine - VBModules()[vbModuleNr].FirstLine + 1;
    else if (viewType == 3 && Procs().IsValid(procNr))
        rows = Procs()[procNr].LastLine - Procs()[procNr].FirstLine + 1;
    // The new store comes before the check of the file number, so even an invalid file drops the
    // links of the previous range.
    src.NewLinks(rows);
    if (!Files().IsValid(fileNr)) return;
    HypertextEvents events(*this);
    int32_t endRow = 0, lineInFile = 0;
    Phase2 pass(CurrentPhase2Services(), &events);
    try {
        pass.UseHypertextWords(CurrentHypertextWords());
        pass.Initialize(fileNr);
        pass.Initialize_Hypertext(viewType, vbModuleNr, procNr, endRow, lineInFile);
    } catch (const VBError&) {
        // Without the pass the lines are listed without links.
        return;
    }
    try {
        int32_t highlight = -1;
        pass.Analyze_Hypertext(lineInFile, endRow, u"", highlight, nullptr, true, true);
    } catch (const VBError&) {
        // The links found so far stay; the rest of the range is listed as plain text.
    }
}

void Tomesmith::WriteProcedureDeclaration(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return;
    TomesmithSource& src = Source();
    const ProcRecord& proc = Procs()[procNr];
    // The declaration has a store of its own; the range's links stay for the lines after it.
    std::unique_ptr<HypertextFX> saved = std::move(src.Links);
    // Row 1 of this store is the procedure's first line. With FirstLine 10 and DeclLine 13 it has
    // 4 rows, and the declaration is row 4, the same number that is passed to WriteSourceLines
    // below as the first link row.
    src.NewLinks(proc.DeclLine - proc.FirstLine + 1);
    HypertextEvents events(*this);
    bool analysed = false;
    try {
        Phase2 pass(CurrentPhase2Services(), &events);
        pass.UseHypertextWords(CurrentHypertextWords());
        pass.Initialize(proc.FileNr);
        int32_t endRow = 0, lineInFile = 0;
        pass.Initialize_Hypertext(3, proc.VBModuleNr, procNr, endRow, lineInFile);
        // Set between the two stages on purpose: a VBError before this point leaves the
        // declaration unprinted, while one in the analysis below still prints it with the links
        // found so far.
        analysed = true;
        // The lines above the declaration and the declaration line.
        endRow = proc.DeclLine - proc.FirstLine;
        int32_t highlight = -1;
        pass.Analyze_Hypertext(proc.FirstLine - 1, endRow, u"", highlight, nullptr, false, true);
    } catch (const VBError&) {
    }
    if (analysed) {
        // Position 0 means that there is nothing to read, so a procedure without a declaration
        // position prints no line. The position is a local copy, which leaves src.ReadPosition of
        // the running listing untouched.
        int32_t position = proc.DeclPos > 0 ? proc.DeclPos : 0;
        const int32_t lines = std::max(1, ProcInfo(procNr).DeclarationLines());
        WriteSourceLines(proc.FileNr, position, proc.DeclLine, proc.DeclLine + lines - 1,
                         proc.DeclLine - proc.FirstLine + 1, true);
    }
    src.Links = std::move(saved);
}

// ---- The line printer ----

namespace {

// Where a link leads. The printer tries url, then page, then anchor; when all three are empty the
// link's text is printed with its colour and title but leads nowhere.
struct LinkDestination {
    std::u16string page, anchor, url;
};

}  // namespace

// Prints the lines firstLine to lastLine of a file, starting at readPosition, which moves on with
// each line so that the next call can continue there. linkStartLine is the row of firstLine in the
// link store: the same number when the whole file was analysed, a smaller one when the store
// covers only a stretch.
void Tomesmith::WriteSourceLines(int32_t fileNr, int32_t& readPosition, int32_t firstLine, int32_t lastLine,
                                 int32_t linkStartLine, bool trimLeft) {
    if (!Files().IsValid(fileNr)) return;
    TomesmithSource& src = Source();
    const std::u16string_view text = Files()[fileNr].Contents;
    const bool takesLinks = StdOutModule::SupportsLinks();
    const HypertextFX& links = *src.Links;
    // The links are in row order: one search for the first, then one forward pass.
    int32_t k = 0;
    // Finds the first link whose row is not below linkStartLine. With links on rows 2, 4, 4 and 7
    // and a start of 4, k ends at 1. If there is none, k equals the number of links and the lines
    // are printed without links.
    for (int32_t hi = links.Hyperlinks; k < hi;) {
        const int32_t mid = k + (hi - k) / 2;
        if (links.HyperlinkRow(mid) < linkStartLine)
            k = mid + 1;
        else
            hi = mid;
    }
    const bool manual = IsCommentManual();

    // Turns a link's destination into a page, an anchor or an address. An item that is not
    // documented yields an empty TopicName, and with it plain text, so no link points to a topic
    // that was never written. The parameter j is the file line being printed, needed to notice a
    // link to itself.
    auto destination = [&](int32_t destType, int32_t destNr, std::u16string_view linkText, int32_t j) {
        LinkDestination to;
        if (!takesLinks) return to;
        switch (destType) {
            case 1: {
                if (!Idents().IsValid(destNr)) break;
                const IdentRecord& ident = Idents()[destNr];
                // True on the line that declares the identifier. In a document with anchors such a
                // link would lead to where the reader already is. With a page per item it is
                // useful in the source listing, where it opens the item's page, and is dropped
                // only inside the declaration topics.
                const bool own = ident.FileNr == fileNr && ident.LineNr == j;
                if (pagePerItem_) {
                    if (!(src.InDeclarationTopics && own) && ScopeSelected(ident.Scope))
                        to.page = TopicName(destNr, 2);
                } else if (!manual && !own && IsModuleSelected(ident.VBModuleNr)) {
                    // The target is the anchor written for the declaring line, which exists only
                    // if that line is listed. That is why the module must be selected.
                    to.anchor = LineAnchorName(ident.FileNr, ident.LineNr);
                }
                break;
            }
            case 3: {
                if (!Structs().IsValid(destNr)) break;
                const StructRecord& type = Structs()[destNr];
                const bool own = type.FileNr == fileNr && type.DeclarationLine == j;
                if (pagePerItem_) {
                    if (!(src.InDeclarationTopics && own) && ScopeSelected(type.Scope))
                        to.page = TopicName(destNr, 3);
                } else if (!manual && !own && !TopicName(destNr, 3).empty()) {
                    // TopicName serves only as a test here: a name that is not empty shows that
                    // the type is documented. The link itself goes to the declaring line.
                    to.anchor = LineAnchorName(type.FileNr, type.DeclarationLine);
                }
                break;
            }
            case 4: {
                int32_t structNr = 0, entry = 0;
                // destNr packs the type's number and the number of an entry within it. Entries
                // count from 1, hence the range check and the entry - 1 below.
                if (!StructMod::DecodeEntryNr(destNr, structNr, entry) || !Structs().IsValid(structNr)) break;
                const StructRecord& type = Structs()[structNr];
                if (pagePerItem_) {
                    // An entry has no page of its own, so the link opens the page of its type.
                    if (ScopeSelected(type.Scope)) to.page = TopicName(structNr, 3);
                } else if (!manual && entry >= 1 && entry <= static_cast<int32_t>(type.Entries.size()) &&
                           !TopicName(structNr, 3).empty()) {
                    to.anchor =
                        LineAnchorName(type.FileNr, type.Entries[static_cast<size_t>(entry - 1)].LineNr);
                }
                break;
            }
            case 5: {
                // A comment manual gets no links to procedures from its declarations, though
                // modules below are still linked.
                if (manual || !Procs().IsValid(destNr)) break;
                const ProcRecord& proc = Procs()[destNr];
                if (IsSiteOutput())
                    to.page = TopicName(destNr, 1);
                else if (!(proc.FileNr == fileNr && proc.DeclLine == j))
                    to.anchor = TopicName(destNr, 1);
                break;
            }
            case 6: {
                // The destination is a logical module, which must be resolved to one module of the
                // code. The module and file being printed are passed along for that choice, so
                // CurrentVBModule has to be up to date before lines are printed.
                const int32_t module =
                    modPhysModule::GetVBModuleOfLogModule(destNr, src.CurrentVBModule, fileNr);
                if (!VBModules().IsValid(module)) break;
                if (IsSiteOutput())
                    to.page = TopicName(module, 4);
                else if (!(VBModules()[module].File == fileNr && VBModules()[module].DeclarationLine == j))
                    to.anchor = TopicName(module, 4);
                break;
            }
            case 11:
                if (!VBModules().IsValid(destNr)) break;
                (IsSiteOutput() ? to.page : to.anchor) = TopicName(destNr, 4);
                break;
            case 12:
                // Help addresses name a local help collection that a reader of the document lacks.
                if (StartsWithNoCase(linkText, u"ms-help://")) break;
                to.url = StartsWithNoCase(linkText, u"www.") ? u"http://" + std::u16string(linkText)
                                                             : std::u16string(linkText);
                break;
            default:
                break;
        }
        return to;
    };

    for (int32_t j = firstLine, r = linkStartLine; j <= lastLine && readPosition != 0; ++j, ++r) {
        if (StopRequested()) break;
        const std::u16string_view line = Fileread::ReadLineView(readPosition, text);
        const size_t cut = trimLeft ? static_cast<size_t>(LeadingBlanks(line)) : 0;
        if (options_.ShowProblems)
            Problems::Current().ReportProblemsInLine(
                fileNr, j, options_.ShowLineNumbers ? 3 : LeadingBlanks(line.substr(cut)));
        // Each printed line gets its anchor, linked to or not, because links from other places
        // build the same name with LineAnchorName and cannot tell the printer in advance.
        StdOutModule::Anchor(LineAnchorName(fileNr, j));
        if (options_.ShowLineNumbers) {
            StdOutModule::Color(colors_.Color(kLineNumberColor));
            StdOutModule::PrintPart(Report::FormatRightAligned(static_cast<int64_t>(j), 4) + u" ");
            StdOutModule::Color();
        }
        StdOutModule::SetWrapPoint();
        const bool bold = links.GetLineBold(r), italic = links.GetLineItalic(r);
        if (bold) StdOutModule::Bold(true);
        if (italic) StdOutModule::Italics(true);
        while (k < links.Hyperlinks && links.HyperlinkRow(k) < r) ++k, ++src.LinksVisited;
        // pos counts in the untrimmed line, where the link columns count.
        size_t pos = cut;
        // Prints the links of this row from left to right. pos is the first column not yet
        // printed: the text before a link is printed up to the link, then pos moves behind it. k
        // is not reset between rows, which keeps the work in step with the number of links.
        for (; k < links.Hyperlinks && links.HyperlinkRow(k) == r; ++k) {
            ++src.LinksVisited;
            const std::u16string& whole = links.LinkText(k);
            std::u16string_view linkText = whole;
            // Only the text up to the first carriage return is shown, since the rest does not
            // belong to this line. Without one, find returns npos and the text stays whole.
            linkText = linkText.substr(0, linkText.find(u'\r'));
            // Link columns count from 1 and string positions from 0. A column below 1 is treated
            // as 1, so the subtraction cannot wrap around.
            size_t at = static_cast<size_t>(std::max(1, links.HyperlinkCol(k)) - 1);
            if (at < pos) {
                // A link that starts in the trimmed blanks (or overlaps the last one) loses its front.
                if (pos - at >= linkText.size()) continue;
                // With 4 blanks trimmed, a link at column 1 with the text "    Dim" has at 0 and
                // pos 4. It loses 4 characters, and "Dim" is printed from position 4. A link that
                // lies wholly in the part already passed was skipped above.
                linkText.remove_prefix(pos - at);
                at = pos;
            }
            // A link may start beyond the end of the line, so the gap is cut to the line's length.
            if (at > pos && pos < line.size())
                StdOutModule::PrintPart(line.substr(pos, std::min(at, line.size()) - pos));
            pos = at + linkText.size();
            LinkType type{};
            uint32_t color = 0;
            bool underline = false, strike = false;
            links.GetLinkFormatData(k, type, color, underline, strike);
            if (type == LinkType::Comment) StdOutModule::SetWrapPoint();
            if (manual) {
                StdOutModule::Italics(true);
                StdOutModule::Color(Colors::BlendColors(static_cast<int32_t>(color), 0));
            } else {
                StdOutModule::Color(static_cast<int32_t>(color));
            }
            if (strike) StdOutModule::StrikeOut(true);
            int32_t refType = 0, refNr = 0, destType = 0, destNr = 0;
            links.GetLinkRefData(k, refType, refNr);
            links.GetLinkDestData(k, destType, destNr);
            const std::u16string title = RefDescription(refType, refNr);
            // The destination gets the whole link text, not the shortened one, so an address keeps
            // a front that was cut only for display.
            const LinkDestination to = destination(destType, destNr, whole, j);
            if (!to.url.empty()) {
                StdOutModule::ExternalLink(to.url);
                StdOutModule::PrintPart(linkText);
                StdOutModule::ExternalLink();
            } else if (!to.page.empty()) {
                StdOutModule::InternalLink(to.page, linkText, {}, {}, title);
            } else if (!to.anchor.empty()) {
                StdOutModule::InternalLink(u"", linkText, {}, to.anchor, title);
            } else {
                StdOutModule::PrintPart(linkText, title);
            }
            if (strike) StdOutModule::StrikeOut(false);
            StdOutModule::Color();
            // In a row that is italic as a whole, italics must stay on until the end of the line.
            if (manual && !italic) StdOutModule::Italics(false);
        }
        // The text after the last link, or the whole line if it has no links.
        if (pos < line.size()) StdOutModule::PrintPart(line.substr(pos));
        StdOutModule::PrintPart();
        if (italic) StdOutModule::Italics(false);
        if (bold) StdOutModule::Bold(false);
        // A stop asked for while the line was printed ends the listing after it.
        if (TheHost().Yield().ToUser()) stopped_ = true;
    }
}

// ---- The walk of a single-file document ----

void Tomesmith::OnTraverseFile(int32_t nr, int32_t startLine, int32_t endLine, bool) {
    // Kinds 0 and 1 are the source listings; the manuals print no code. An empty stretch has
    // startLine above endLine. The shared ReadPosition lets each stretch go on where the last one
    // ended, which works only if the stretches arrive in file order.
    if ((options_.DocumentKind == 0 || options_.DocumentKind == 1) && startLine <= endLine)
        WriteSourceLines(nr, Source().ReadPosition, startLine, endLine, startLine, false);
}

// Called for each stretch of a module's code, with isStart on the first. The start opens the topic
// and stores its level, the middle part prints code or comments, and the closing stretch restores
// the level for what follows.
void Tomesmith::OnTraverseVBModule(int32_t nr, int32_t startLine, int32_t endLine, bool isStart) {
    if (!VBModules().IsValid(nr)) return;
    TomesmithSource& src = Source();
    const VBModuleRecord& module = VBModules()[nr];
    const bool net = Files().IsValid(module.File) && IsNetVersion(Files()[module.File].VBVersion);
    if (src.ModuleLevels.size() <= static_cast<size_t>(nr))
        src.ModuleLevels.resize(static_cast<size_t>(nr) + 1, 0);
    if (isStart) {
        // A classic module is its file's topic; a .NET module (a file may hold several) has its own.
        if (!net) {
            // The procedures of a module get its level plus one, so they land on topicLevel_
            // itself, directly below the file's topic.
            src.ModuleLevels[static_cast<size_t>(nr)] = topicLevel_ - 1;
        } else {
            // The level follows the nesting, so a stretch that ends no block cannot shift it.
            int32_t level = 1;
            for (int32_t up = module.Parent; up > 0 && up < nr && VBModules().IsValid(up);
                 up = VBModules()[up].Parent)
                ++level;
            src.ModuleLevels[static_cast<size_t>(nr)] = level;
            // A module without a parent has level 1 and leaves topicLevel_ at 2. One nested in it
            // gets level 2 and sets 3.
            topicLevel_ = level + 1;
            const std::u16string topic = TopicName(nr, 4);
            if (!topic.empty())
                StdOutModule::TopicStart(topic, modVBModule::DisplayName(nr, 3), module.Name,
                                         static_cast<int16_t>(level));
        }
    }
    src.CurrentVBModule = nr;
    if (options_.DocumentKind == 2 || options_.DocumentKind == 3) {
        if (isStart && net) {
            StdOutModule::Heading(2, modVBModule::DisplayName(nr, 3));
            WriteComments(*this, options_.DocumentKind == 2, 2, nr);
        }
    } else if (startLine <= endLine) {
        WriteSourceLines(module.File, src.ReadPosition, startLine, endLine, startLine, false);
    }
    // Closes the module on a later stretch that reaches its last line. Setting topicLevel_ to the
    // module's own level gives back what its parent had set: 2 after a nested module of level 2.
    if (!isStart && endLine >= module.LastLine) {
        src.CurrentVBModule = 0;
        if (net) topicLevel_ = src.ModuleLevels[static_cast<size_t>(nr)];
    }
}

// Returns false only when a stop was requested. A procedure number that is not valid is passed
// over with true.
bool Tomesmith::OnTraverseProc(int32_t nr, int32_t startLine, int32_t endLine, bool isStart) {
    if (StopRequested()) return false;
    if (!Procs().IsValid(nr)) return true;
    TomesmithSource& src = Source();
    const ProcRecord& proc = Procs()[nr];
    src.CurrentVBModule = proc.VBModuleNr;
    if (isStart && IsProcSelected(nr)) {
        // A negative module number becomes 0, and a module for which no level was stored counts as
        // level 0, so the procedure's topic is then on level 1.
        const size_t module = static_cast<size_t>(std::max(0, proc.VBModuleNr));
        const int32_t level = module < src.ModuleLevels.size() ? src.ModuleLevels[module] : 0;
        StdOutModule::TopicStart(TopicName(nr, 1), ProcModule::GetDisplayName(nr, true, false), u"",
                                 static_cast<int16_t>(level + 1));
        if (options_.DocumentKind == 2) {
            if (!proc.IsDeclarations) WriteComments(*this, true, 3, nr);
            return true;
        }
        if (options_.DocumentKind == 3) {
            WriteComments(*this, false, 3, nr);
            return true;
        }
    }
    // Procedures that are not selected get no topic, but their lines are still printed in a source
    // listing. This also keeps ReadPosition in step with the line numbers of the next stretch.
    if ((options_.DocumentKind == 0 || options_.DocumentKind == 1) && startLine <= endLine)
        WriteSourceLines(proc.FileNr, src.ReadPosition, startLine, endLine, startLine, false);
    return true;
}

// ---- Multi-page output ----

void Tomesmith::WriteFileTopics(int32_t fileNr) {
    // Writes the pages of one file: the file's own topic, then the declarations, the modules and
    // the procedures. fileNr must be a valid file number, because it indexes FileModules below.
    TomesmithSource& src = Source();
    // Runs one part and swallows its VBError. Running out of memory is passed on, as the remaining
    // parts could hardly succeed.
    auto step = [](auto&& work) {
        try {
            work();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const VBError&) {
            // One failing part of a file leaves the others.
        }
    };
    // Must come before the body, which takes its links from the store filled here. Only kind 0
    // shows links in the code.
    if (options_.DocumentKind == 0) step([&] { AnalyzeHypertext(1, fileNr, 0, 0); });
    step([&] { WriteFileBody(fileNr); });
    StdOutModule::EndTopic();
    if (!StopRequested() && pagePerItem_) step([&] { WriteDeclarationTopics(fileNr); });
    if (!src.ListsBuilt) {
        src.ListsBuilt = true;
        // Numbers count from 1, so each list has one more element than its table and element 0
        // stays unused.
        src.FileModules.assign(static_cast<size_t>(Files().Count()) + 1, {});
        for (int32_t m = 1; m <= VBModules().Count(); ++m)
            if (Files().IsValid(VBModules()[m].File))
                src.FileModules[static_cast<size_t>(VBModules()[m].File)].push_back(m);
        src.ModuleProcs.assign(static_cast<size_t>(VBModules().Count()) + 1, {});
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (VBModules().IsValid(Procs()[p].VBModuleNr) && IsProcSelected(p))
                src.ModuleProcs[static_cast<size_t>(Procs()[p].VBModuleNr)].push_back(p);
    }
    for (int32_t module : src.FileModules[static_cast<size_t>(fileNr)]) {
        if (StopRequested()) break;
        step([&] { WriteModuleTopic(module); });
    }
    // The procedures of a file have consecutive numbers, so the walk ends at the first one that
    // belongs to another file.
    for (int32_t p = ProcModule::GetFirstProc(fileNr); Procs().IsValid(p) && Procs()[p].FileNr == fileNr;
         ++p) {
        if (StopRequested()) break;
        if (ScopeSelected(Procs()[p].Scope)) WriteProcedureTopic(p);
    }
    StdOutModule::EndTopic();
}

void Tomesmith::WriteFileBody(int32_t fileNr) {
    switch (options_.DocumentKind) {
        case 0:
            // Style 2 applies to the code alone; the switch back to 0 keeps it out of the topics
            // that follow.
            StdOutModule::Style(2);
            WriteSourceRange(1, fileNr);
            StdOutModule::Style(0);
            break;
        case 2:
            WriteComments(*this, true, 1, fileNr);
            break;
        case 3:
            StdOutModule::Style(0);
            WriteComments(*this, false, 1, fileNr);
            StdOutModule::Style(0);
            break;
        default:
            break;
    }
}

void Tomesmith::WriteProcedureHeading(int32_t procNr) {
    // Only a single-file document needs the name as a heading here. The declaration follows in
    // bold in both cases.
    if (SingleFile()) StdOutModule::Heading(3, ProcModule::GetDisplayName(procNr, true, false));
    StdOutModule::Bold(true);
    WriteProcedureDeclaration(procNr);
    StdOutModule::Bold(false);
    StdOutModule::PrintLine();
}

void Tomesmith::PrepareProblemPictures(bool store) {
    if (!options_.ShowProblems) return;
    if (dynamic_cast<PaperDevice*>(StdOutModule::CurrentDevice().get())) {
        // Paper and PDF draw the JPEG forms of the icons; one preparation per document.
        TomesmithSource& src = Source();
        // On paper a call with store set does nothing, and PicturesOnPaper lets only the first of
        // the other calls through. Other devices prepare the icons on each call.
        if (store || src.PicturesOnPaper) return;
        src.PicturesOnPaper = true;
    }
    for (int32_t i = 0; i < 4; ++i)
        StdOutModule::PreparePicture(kFirstProblemPicture + i, kProblemPictureNames[i], !store,
                                     kProblemPicturePixels, kProblemPicturePixels);
}

void Tomesmith::WriteHomePictures() {
    // A page picture is a file of the site or a part of the archive; other outputs show none.
    if (!IsSiteOutput()) return;
    // The false has the same meaning as in PrepareProblemPictures, where it is passed when store
    // is set.
    StdOutModule::PreparePicture(kMakerLogoPicture, u"zuzavezo.gif", false, 100, 30);
    StdOutModule::PreparePicture(kProgramLogoPicture, u"codrovan.gif", false, 48, 48);
    StdOutModule::ExternalLink(ProgramInfo::kWebAddress);
    StdOutModule::InsertPicture(kMakerLogoPicture, ProgramInfo::kMakerName);
    // The link is closed after each picture and opened again for the next, so the space between
    // them is not part of a link.
    StdOutModule::ExternalLink();
    StdOutModule::PrintPart(u" ");
    StdOutModule::ExternalLink(ProgramInfo::kWebAddress);
    StdOutModule::InsertPicture(kProgramLogoPicture, ProgramInfo::kTitle);
    StdOutModule::ExternalLink();
    StdOutModule::PrintPart();
}

}  // namespace codrovan
