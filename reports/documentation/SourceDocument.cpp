// The body of a source document: one file as one flow in single-file output, and the topics of
// modules, procedures, global identifiers and types of a web site, with "Called by" and "Calls".
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "driver/AnalysisSetup.h"
#include "passes/deadcode/DeadCode.h"
#include "phase1/AnalysisState.h"
#include "phase2/resolution/Phase2.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/documentation/SourceListing.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/modVBModule.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Fileread.h"

namespace codrovan {
namespace {

// The colour of deadness texts: dark red.
constexpr int32_t kDeadColor = 128;

// Runs one step of a document; a step that fails is left out and the next one runs.
template <typename Work>
void Step(Work&& work) {
    // Only VBError is swallowed here. Lack of memory is passed on, since the following steps would
    // hardly fare better. Whatever a failed step has already printed stays in the output.
    try {
        work();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const VBError&) {
    }
}

// Takes the analysis phase and the running flag at the moment of the call, in the form
// DeadnessText expects.
DeadCode::AnalysisProgress Progress() {
    return {AnalysisState().AnalysisPhase, AnalysisState().AnalysisRunning};
}

// The walk over one file's blocks in a single-file document.
class DocumentWalk final : public Phase2Events {
  public:
    // Passes the events of a Phase2 walk on to the document. The walk needs this object for its
    // construction, so the pointer back to the walk can only be filled in afterwards.
    explicit DocumentWalk(Tomesmith& doc) : doc_(doc) {}
    Phase2* walk = nullptr;
    void TraverseFile(int32_t nr, int32_t start, int32_t end, bool isStart) override {
        doc_.OnTraverseFile(nr, start, end, isStart);
    }
    void TraverseVBModule(int32_t nr, int32_t start, int32_t end, bool isStart) override {
        doc_.OnTraverseVBModule(nr, start, end, isStart);
    }
    void TraverseProc(int32_t nr, int32_t start, int32_t end, bool isStart) override {
        // Of the three events only this one has a result: false from the document cancels the
        // walk. Without a walk pointer the result has no effect.
        if (!doc_.OnTraverseProc(nr, start, end, isStart) && walk) walk->Cancel();
    }

  private:
    Tomesmith& doc_;
};

}  // namespace

// Kinds 2 and 3 print a body before the walk, while other kinds prepare the hypertext analysis.
// The walk over the code follows in either case.
void Tomesmith::WriteFileDocument(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return;
    TomesmithSource& src = Source();
    switch (options_.DocumentKind) {
        case 2:
        case 3:
            StdOutModule::Style(0);
            WriteFileBody(fileNr);
            break;
        default:
            // Has a step of its own, so that the code is still walked if the analysis fails.
            Step([&] { AnalyzeHypertext(1, fileNr, 0, 0); });
            StdOutModule::Style(2);
            break;
    }
    const FileRecord& file = Files()[fileNr];
    // The source state is shared between documents, so position and module are set anew before the
    // walk sends its first event. A code start of 0 means position 1.
    src.ReadPosition = file.CodeStartPos > 0 ? file.CodeStartPos : 1;
    src.CurrentVBModule = 0;
    Step([&] {
        // Declared before the walk, which holds its address: locals are destroyed in reverse
        // order, so the events outlive the walk.
        DocumentWalk events(*this);
        Phase2 walk(CurrentPhase2Services(), &events);
        events.walk = &walk;
        walk.TraverseCode(fileNr);
    });
    // Outside the step, so the style is reset and the topic closed even when the walk has failed.
    StdOutModule::Style(0);
    StdOutModule::EndTopic();
}

// Finds the text position and the line range of a file (1), module (2) or procedure (3) and lists
// these lines. Apart from 0, the number is not checked here, so callers pass a valid one.
void Tomesmith::WriteSourceRange(int32_t kind, int32_t nr) {
    if (nr == 0) return;
    PrepareProblemPictures(false);
    try {
        // Until a case fills them in, first and last describe an empty range.
        int32_t file = 0, position = 0, first = 1, last = 0;
        switch (kind) {
            case 1: {
                const FileRecord& f = Files()[nr];
                file = nr, position = f.CodeStartPos > 0 ? f.CodeStartPos : 1, last = f.LineCount;
                break;
            }
            case 2: {
                const VBModuleRecord& m = VBModules()[nr];
                file = m.File, position = m.StartPos, first = m.FirstLine, last = m.LastLine;
                break;
            }
            case 3: {
                const ProcRecord& p = Procs()[nr];
                file = p.FileNr, position = p.StartPos, first = p.FirstLine, last = p.LastLine;
                break;
            }
            default:
                return;
        }
        // The first line is passed twice, once as the start of the range and once after its end,
        // as the declaration topics do with their own lines.
        WriteSourceLines(file, position, first, last, first, false);
    } catch (const VBError& e) {
        // A VBError is shown to the user and goes no further, so the calling topic can still reset
        // its style and end.
        TheHost().Prompts().MsgBox(FromUtf8(e.Description()), MsgBoxButtons::vbOKOnly, MsgBoxIcon::None,
                                   std::u16string(ReportMessages::kProgramTitle));
    }
}

void Tomesmith::WriteModuleTopic(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return;
    // Only .NET modules get past the next test.
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    // A classic module shares its file's topic.
    if (!Files().IsValid(module.File) || !IsNetVersion(Files()[module.File].VBVersion)) return;
    const std::u16string topic = TopicName(vbModuleNr, 4);
    if (topic.empty()) return;
    // The parts of a dotted declaration are one module: the first part names the container.
    int32_t container = module.Parent;
    // If modules 5 and 6 are parts of one dotted name, both have NameChainFirst 5. The topic of 6
    // then names the parent of 5 as its container, not 5 itself.
    if (module.NameChainFirst > 0 && module.NameChainFirst < vbModuleNr &&
        VBModules().IsValid(module.NameChainFirst))
        container = VBModules()[module.NameChainFirst].Parent;
    StdOutModule::NewPage();
    StdOutModule::TopicStart(topic, modVBModule::DisplayName(vbModuleNr, 3), module.Name,
                             static_cast<int16_t>(topicLevel_));
    // The link upwards prefers the enclosing module and falls back to the file. With neither
    // selected there would be no topic to point to, so no link is written.
    if (IsModuleSelected(module.Parent))
        StdOutModule::SiteLink(3, TopicName(module.Parent, 4), modVBModule::DisplayName(module.Parent, 1));
    else if (IsFileSelected(module.File))
        StdOutModule::SiteLink(3, TopicName(module.File, 0), Filename::GetName(Files()[module.File].Path));
    StdOutModule::Style(0);
    StdOutModule::Heading(2, modVBModule::DisplayName(vbModuleNr, 3));
    // The line in italics needs something to say: a container, a file link on a site, or both
    // joined by a dash.
    if (container > 0 || IsSiteOutput()) {
        StdOutModule::Italics(true);
        if (container > 0) {
            StdOutModule::PrintPart(u"Defined in " + modVBModule::VBModuleKindName(container) + u" ");
            WriteModuleLink(container);
            StdOutModule::PrintPart(u" - ");
        }
        if (IsSiteOutput()) {
            StdOutModule::PrintPart(u"In file ");
            WriteFileLink(module.File);
        }
        StdOutModule::PrintPart();
        StdOutModule::Italics(false);
    }
    // Kind 0 lists the source, 2 and 3 write the comments. Any other kind leaves the topic with
    // its heading and links.
    switch (options_.DocumentKind) {
        case 0:
            StdOutModule::Style(2);
            WriteSourceRange(2, vbModuleNr);
            StdOutModule::Style(0);
            break;
        case 2:
            WriteComments(*this, true, 2, vbModuleNr);
            break;
        case 3:
            StdOutModule::Style(0);
            WriteComments(*this, false, 2, vbModuleNr);
            StdOutModule::Style(0);
            break;
        default:
            break;
    }
    StdOutModule::EndTopic();
}

void Tomesmith::WriteProcedureTopic(int32_t procNr) {
    // Opens the topic that EndTopic closes below; everything written in between belongs to it.
    StartProcedureTopic(procNr);
    switch (options_.DocumentKind) {
        case 0:
            StdOutModule::Style(2);
            WriteSourceRange(3, procNr);
            StdOutModule::Style(0);
            break;
        case 2:
            WriteComments(*this, true, 3, procNr);
            break;
        case 3:
            StdOutModule::Style(0);
            WriteComments(*this, false, 3, procNr);
            StdOutModule::Style(0);
            break;
        default:
            break;
    }
    // The two lists can be long, so the user interface gets a turn after each.
    if (options_.ShowCalledBy) {
        WriteCalledBy(procNr);
        TheHost().Yield().ToUser();
    }
    if (options_.ShowCalls) {
        WriteCalls(procNr);
        TheHost().Yield().ToUser();
    }
    StdOutModule::EndTopic();
    TheHost().Yield().ToUser();
    // Records that this procedure now has its topic. The bounds test covers numbers beyond the
    // size the vector was given.
    if (static_cast<size_t>(procNr) < procTopics_.size()) procTopics_[static_cast<size_t>(procNr)] = true;
}

// Writes the start of a procedure's topic: title, site links, heading and the line naming its
// module. The caller must pass a valid number and end the topic itself.
void Tomesmith::StartProcedureTopic(int32_t procNr) {
    TomesmithSource& src = Source();
    const ProcRecord& proc = Procs()[procNr];
    const int32_t module = proc.VBModuleNr;
    // A negative module number is raised to 0, as the cast to size_t would turn it into a huge
    // index.
    const size_t m = static_cast<size_t>(std::max(0, module));
    // One level below the module; 1 if no level is recorded for it.
    const int32_t level = 1 + (m < src.ModuleLevels.size() ? src.ModuleLevels[m] : 0);
    const std::u16string name = ProcModule::GetDisplayName(procNr, true, false);
    StdOutModule::TopicStart(TopicName(procNr, 1), name, proc.IsDeclarations ? u"" : name,
                             static_cast<int16_t>(level));
    if (IsModuleSelected(module))
        StdOutModule::SiteLink(3, TopicName(module, 4), modVBModule::DisplayName(module, 1));
    // The documented procedures of the module in number order give first, previous, next and last.
    if (m < src.ModuleProcs.size()) {
        const std::vector<int32_t>& procs = src.ModuleProcs[m];
        // The binary search needs the list in ascending order.
        const auto at = std::lower_bound(procs.begin(), procs.end(), procNr);
        // In the list 4, 7, 9 procedure 7 gets 4 as previous and 9 as next. Procedure 8, not in
        // the list, is placed before 9: its previous is 7, and its next is 9 rather than the one
        // after.
        const auto after = at != procs.end() && *at == procNr ? at + 1 : at;
        auto link = [&](int32_t relationship, int32_t nr) {
            StdOutModule::SiteLink(relationship, TopicName(nr, 1),
                                   ProcModule::GetDisplayName(nr, true, false));
        };
        // The first entry of the list gets no link to first or previous, and the last one none to
        // next or last.
        if (at != procs.begin()) {
            link(4, procs.front());
            link(0, *(at - 1));
        }
        if (after != procs.end()) {
            link(1, *after);
            link(5, procs.back());
        }
    }
    StdOutModule::Style(0);
    StdOutModule::Heading(2, name);
    // A single file needs no line that leads back to the module.
    if (SingleFile()) return;
    StdOutModule::Italics(true);
    StdOutModule::PrintPart(u"In " + modVBModule::VBModuleKindName(module) + u" ");
    WriteModuleLink(module);
    StdOutModule::PrintPart();
    if (proc.IsDeclare && Files().IsValid(proc.DllFileNr()))
        StdOutModule::PrintLine(u"Library " + Filename::GetName(Files()[proc.DllFileNr()].Path));
    StdOutModule::Italics(false);
    StdOutModule::PrintLine();
}

// Returns whether the list was written. Nothing is printed before phase 2, nor for a procedure
// without callers, so no heading stands alone.
bool Tomesmith::WriteCalledBy(int32_t procNr) {
    if (AnalysisState().AnalysisPhase != 2 || !Procs().IsValid(procNr)) return false;
    std::vector<int32_t> callers;
    if (ProcModule::GetCallers(procNr, callers) == 0 || callers.empty()) return false;
    StdOutModule::PrintLine();
    StdOutModule::Heading(4, u"Called by");
    const int32_t module = Procs()[procNr].VBModuleNr;
    for (int32_t caller : callers) {
        StdOutModule::PrintPart(Report::InboundListMarker());
        WriteProcLink(caller);
        const int32_t other = Procs()[caller].VBModuleNr;
        // The module is named only where it differs from that of the called procedure.
        if (other != module) {
            StdOutModule::PrintPart(u" in " + modVBModule::VBModuleKindName(other) + u" ");
            WriteModuleLink(other);
        }
        StdOutModule::PrintPart();
    }
    return true;
}

bool Tomesmith::WriteCalls(int32_t procNr) {
    if (AnalysisState().AnalysisPhase != 2 || !Procs().IsValid(procNr)) return false;
    // The list is copied, so the loop does not depend on the record staying unchanged while links
    // are written.
    const std::vector<int32_t> callees = Procs()[procNr].Callees;
    if (callees.empty()) return false;
    StdOutModule::PrintLine();
    StdOutModule::Heading(4, u"Calls");
    const int32_t module = Procs()[procNr].VBModuleNr;
    for (int32_t callee : callees) {
        // The callee number is checked before it serves as an index, and an invalid one is passed
        // over.
        if (!Procs().IsValid(callee)) continue;
        StdOutModule::PrintPart(Report::ListMarker());
        WriteProcLink(callee);
        const int32_t other = Procs()[callee].VBModuleNr;
        if (other != module) {
            StdOutModule::PrintPart(u" in " + modVBModule::VBModuleKindName(other) + u" ");
            WriteModuleLink(other);
        }
        StdOutModule::PrintPart();
    }
    return true;
}

// Writes one topic for each selected identifier of the file, then one for each selected type.
// Items without a topic name are skipped. References and deadness are added only once the analysis
// is in phase 2.
void Tomesmith::WriteDeclarationTopics(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return;
    TomesmithSource& src = Source();
    // Stays set during both loops. These end by break, not by return, so that the reset at the end
    // of the method is reached after a stop request too.
    src.InDeclarationTopics = true;
    const FileRecord& file = Files()[fileNr];
    const int32_t codeStart = file.CodeStartPos > 0 ? file.CodeStartPos : 1;
    const bool complete = AnalysisState().AnalysisPhase == 2;
    auto declaredIn = [&](int32_t module) {
        // The whole line exists for its link, so it is left out where the output has none.
        if (!StdOutModule::SupportsLinks()) return;
        StdOutModule::PrintPart(u"Declared in " + modVBModule::VBModuleKindName(module) + u" ");
        WriteModuleLink(module);
        StdOutModule::PrintPart();
        StdOutModule::SiteLink(3, TopicName(module, 4), modVBModule::DisplayName(module, 1));
        StdOutModule::PrintLine();
    };
    auto deadness = [&](int32_t state) {
        StdOutModule::Color(kDeadColor);
        StdOutModule::PrintLine(DeadCode::DeadnessText(state, u"", Progress()));
        StdOutModule::Color();
    };
    // The identifiers of a file have consecutive numbers: first 10 and count 3 give 12 as the
    // last. A first number of 0 skips the loop.
    const int32_t lastIdent = file.FirstIdentNr + file.IdentCount - 1;
    for (int32_t n = file.FirstIdentNr; n > 0 && n <= lastIdent && Idents().IsValid(n); ++n) {
        // Asked between topics, so that a stop leaves no topic open.
        if (StopRequested()) break;
        const IdentRecord& ident = Idents()[n];
        if (ident.FileNr != fileNr) break;
        if (!ScopeSelected(ident.Scope)) continue;
        const std::u16string topic = TopicName(n, 2);
        if (topic.empty()) continue;
        StdOutModule::TopicStart(topic, ident.Name, ident.Name, -1);
        PrepareProblemPictures(false);
        AddDictionaryEntry(ident.Name, 1, n);
        StdOutModule::Heading(2, ident.Name);
        declaredIn(ident.VBModuleNr);
        StdOutModule::Style(2);
        int32_t position = codeStart, found = 0;
        if (ident.LineNr > 1) Fileread::SkipToLine(position, file.Contents, ident.LineNr - 1, found);
        WriteSourceLines(fileNr, position, ident.LineNr, ident.LineNr, ident.LineNr, false);
        StdOutModule::Style(0);
        if (complete) {
            WriteReferences(n, 1);
            if (DeadCode::IsDead(ident.LivenessState, false)) deadness(ident.LivenessState);
        }
        StdOutModule::PrintLine();
        StdOutModule::EndTopic();
        TheHost().Yield().ToUser();
    }
    for (int32_t n = file.FirstStructNr; n > 0 && n <= file.LastStructNr && Structs().IsValid(n); ++n) {
        if (StopRequested()) break;
        const StructRecord& type = Structs()[n];
        // An entry of another file is skipped here and does not end the loop, unlike in the loop
        // over identifiers.
        if (type.FileNr != fileNr || !ScopeSelected(type.Scope)) continue;
        const std::u16string topic = TopicName(n, 3);
        if (topic.empty()) continue;
        StdOutModule::TopicStart(topic, type.Name, type.Name, -1);
        AddDictionaryEntry(type.Name, 3, n);
        PrepareProblemPictures(false);
        StdOutModule::Heading(2, type.Name);
        declaredIn(type.VBModuleNr);
        StdOutModule::Style(2);
        int32_t position = type.DeclarationPos > 0 ? type.DeclarationPos : 0;
        WriteSourceLines(fileNr, position, type.DeclarationLine, type.LastLine, type.DeclarationLine, false);
        StdOutModule::Style(0);
        // The entries of an Enum get no topics of their own but do get dictionary entries.
        // GetEntryNr counts them from 1, the vector from 0, hence i - 1.
        if (type.Kind == StructKind::Enum)
            for (int32_t i = 1; i <= static_cast<int32_t>(type.Entries.size()); ++i)
                AddDictionaryEntry(type.Entries[static_cast<size_t>(i - 1)].Name, 4,
                                   StructMod::GetEntryNr(n, i));
        if (complete) {
            WriteReferences(n, 3);
            if (DeadCode::IsDead(type.LivenessState, false)) deadness(type.LivenessState);
        }
        StdOutModule::PrintLine();
        StdOutModule::EndTopic();
        TheHost().Yield().ToUser();
    }
    src.InDeclarationTopics = false;
}

}  // namespace codrovan
