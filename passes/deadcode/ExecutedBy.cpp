/*
 * Finds what can set a procedure running by following its caller lists backwards, and prints the
 * call sequences found. Analyze fills the marks, path nodes and path ends that Paths, Mark and
 * Report read, so it has to run first. Classify sorts a procedure into a class from the shared
 * tables alone. The walk takes the base of each mark from that class, and Report classifies again
 * for its headings, so the tables must not change in between.
 */
#include "passes/deadcode/ExecutedBy.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modVBModule.h"
#include "vbruntime/ReportSink.h"

namespace codrovan {

namespace {

// The targetText describes the procedure the report is about and is left out when empty; heading
// stands above the listed callers of the class; group is the base of the mark.
struct ClassTexts {
    std::u16string_view targetText;
    std::u16string_view heading;
    int32_t group;
};

// By class 1 to 9 (entry 0 unused).
constexpr std::array<ClassTexts, 10> kClasses = {{
    {u"", u"", 0},
    {u"", u"", 1},
    {u"Executed at start-up", u"Start-up procedures, always executed", 3},
    {u"Event", u"Events, executed when fired", 3},
    {u"Executed at object construction", u"Constructors, executed at object creation", 3},
    {u"Executed at object destruction", u"Destructor, executed at object disposal", 3},
    {u"Exposed procedure, may be called from other programs",
     u"Exposed procedures, possibly executed by external programs", 3},
    {u"Dead procedure, not executed", u"Dead procedures, unexecuted calls", 2},
    {u"Dead procedure, not executed", u"", 1},
    {u"", u"Other procedures", 2},
}};

// Groups 2 and 3 contain this bit already, so start-up procedures, events, constructors,
// destructors and exposed procedures are listed by Report even when they have callers. Only group
// 1 leaves it clear.
constexpr int32_t kNoCallersBit = 2;
// A line of a call sequence goes on in the next line once it is longer than this.
constexpr size_t kLineWidth = 60;

// The enum value is the index, so the rows of kClasses must keep the order of ExecutedByClass.
const ClassTexts& TextsOf(ExecutedByClass cls) {
    return kClasses[static_cast<size_t>(cls)];
}

bool HasCallers(int32_t procNr) {
    std::vector<int32_t> callers;
    return ProcModule::GetCallers(procNr, callers) > 0;
}

}  // namespace

// The first match wins, and callers are looked up only when no earlier rule fits. A constructor
// that other procedures call stays a Constructor, and a dead procedure in an exposed scope is
// Exposed rather than dead.
ExecutedByClass ExecutedBy::Classify(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    if (ProcInfo(procNr).IsStartUpProc()) return ExecutedByClass::StartUp;
    if (proc.Role == ProcRole::Constructor || proc.Role == ProcRole::SharedConstructor)
        return ExecutedByClass::Constructor;
    if (proc.Role == ProcRole::Finalizer) return ExecutedByClass::Destructor;
    // An event without a valid file number counts as one of an unparsed file; the validity test
    // comes first so that Files() is not indexed with a bad number.
    const bool eventOfUnparsedFile =
        proc.IsEvent && !(Files().IsValid(proc.FileNr) && Files()[proc.FileNr].CodeParsed);
    if (proc.IsEventHandler || eventOfUnparsedFile || proc.Dead == DeadCode::States::kEventNotRaised)
        return ExecutedByClass::Event;
    const bool customEventPart = proc.CustomEventPart == CustomEventPart::CustomEvent ||
                                 proc.CustomEventPart == CustomEventPart::RaiseEvent;
    if (!proc.IsEvent && !customEventPart &&
        ViewServices::Get().IsExposedScope(0, proc.VBModuleNr, proc.Scope))
        return ExecutedByClass::Exposed;
    const bool callers = HasCallers(procNr);
    if (DeadCode::IsDead(proc.Dead, false))
        return callers ? ExecutedByClass::DeadWithCallers : ExecutedByClass::DeadWithoutCallers;
    return callers ? ExecutedByClass::LiveWithCallers : ExecutedByClass::LiveWithoutCallers;
}

// Example: 1 is the target, 2 and 3 call it, and 3 also calls 2. Node 0 is {1, -1} and node 1 is
// {2, 0}; procedure 3 is reached from node 1 and then from node 0, so Paths(3) gives {1, 2} and
// {1}.
void ExecutedBy::Analyze(int32_t procNr) {
    // Procedure numbers start at 1 and serve directly as indexes, hence one slot more than the
    // count.
    const size_t size = static_cast<size_t>(Procs().Count()) + 1;
    targetNr_ = procNr;
    marks_.assign(size, 0);
    paths_.assign(size, {});
    nodes_.clear();

    // The walk follows the callers depth first, each caller list in order; pending procedures sit
    // on a stack of their own, so caller chains of any length fit. A procedure is expanded once
    // but collects every path along which it is reached, so a recursive pair ends.
    struct Frame {
        int32_t node;  // the path to the callers: up to and including the procedure
        std::vector<int32_t> callers;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    auto arrive = [&](int32_t nr, int32_t pathNode) {
        // Recorded before the visited test, so that a repeated arrival still adds its path.
        paths_[static_cast<size_t>(nr)].push_back(pathNode);
        int32_t& mark = marks_[static_cast<size_t>(nr)];
        // The groups of classes 1 to 9 are nonzero, so the mark doubles as the visited flag.
        // Procedures further up get paths through the first arrival only.
        if (mark != 0) return;
        mark = TextsOf(Classify(nr)).group;
        Frame frame;
        if (ProcModule::GetCallers(nr, frame.callers) == 0) {
            mark |= kNoCallersBit;
            return;
        }
        nodes_.push_back({nr, pathNode});
        frame.node = static_cast<int32_t>(nodes_.size()) - 1;
        stack.push_back(std::move(frame));
    };
    arrive(procNr, -1);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next >= frame.callers.size()) {
            stack.pop_back();
            continue;
        }
        // The number is copied and next advanced before the call, because arrive may push onto the
        // stack and so invalidate the frame reference.
        const int32_t callerNr = frame.callers[frame.next++];
        if (Procs().IsValid(callerNr)) arrive(callerNr, frame.node);
    }
}

// Nodes link back towards the target, so each path is collected in reverse and then turned round.
// A number outside the range of the last walk makes at() throw.
std::vector<std::vector<int32_t>> ExecutedBy::Paths(int32_t procNr) const {
    std::vector<std::vector<int32_t>> paths;
    for (const int32_t last : paths_.at(static_cast<size_t>(procNr))) {
        std::vector<int32_t> path;
        for (int32_t node = last; node >= 0; node = nodes_[static_cast<size_t>(node)].parent)
            path.push_back(nodes_[static_cast<size_t>(node)].procNr);
        std::reverse(path.begin(), path.end());
        paths.push_back(std::move(path));
    }
    return paths;
}

int32_t ExecutedBy::Mark(int32_t procNr) const {
    return marks_.at(static_cast<size_t>(procNr));
}

void ExecutedBy::Report() const {
    Report(ReportSink::Current());
}

// Read from the listed procedure down to the target: each name calls the next.
void ExecutedBy::PrintPath(ReportSink& out, int32_t node) const {
    std::u16string line;
    while (node >= 0) {
        const PathNode& here = nodes_[static_cast<size_t>(node)];
        line += u"-> ";
        line += ProcModule::GetDisplayName(here.procNr, true, true);
        line += u" ";
        node = here.parent;
        // Wraps only when another name follows, so no continuation is left without one; the
        // continued line begins with " --> ".
        if (line.size() > kLineWidth && node >= 0) {
            out.PrintLine(line);
            line = u" -";
        }
    }
    if (!line.empty() && line != u" -") out.PrintLine(line);
}

void ExecutedBy::Report(ReportSink& out) const {
    out.StartReport(0, false);
    out.Title(u"Executed by report");
    const ProcRecord& target = Procs()[targetNr_];
    out.MainHeading(ProcModule::GetDeclarationKeywords(targetNr_) + u" " +
                    ProcModule::GetDisplayName(targetNr_, true, false));
    out.PrintLine(u"in " + modVBModule::VBModuleQualifiedName(target.VBModuleNr));
    const std::u16string_view targetText = TextsOf(Classify(targetNr_)).targetText;
    if (!targetText.empty()) out.PrintLine(targetText);
    out.MainHeading(u"Call sequences");

    // Classified once up front, as the loop below passes over the procedures once per class.
    // Entries without the bit keep class 1, which that loop never asks for.
    std::vector<ExecutedByClass> classes(marks_.size(), ExecutedByClass::LiveWithCallers);
    for (size_t nr = 1; nr < marks_.size(); ++nr)
        if (marks_[nr] & kNoCallersBit) classes[nr] = Classify(static_cast<int32_t>(nr));
    bool deadCallersListed = false;
    for (int32_t cls = 2; cls <= 9; ++cls) {
        bool first = true;
        for (size_t nr = 1; nr < marks_.size(); ++nr) {
            if (static_cast<int32_t>(nr) == targetNr_ || !(marks_[nr] & kNoCallersBit)) continue;
            if (static_cast<int32_t>(classes[nr]) != cls) continue;
            // The heading waits for the first match, so a class without procedures prints nothing.
            if (first) {
                out.PrintLine(u"");
                out.SubHeading(TextsOf(classes[nr]).heading);
                first = false;
            }
            out.PrintLine(ProcModule::GetDisplayName(static_cast<int32_t>(nr), true, true));
            out.FontSize(0);
            for (const int32_t last : paths_[nr]) PrintPath(out, last);
            out.FontSize(-1);
            deadCallersListed = deadCallersListed || classes[nr] == ExecutedByClass::DeadWithoutCallers;
        }
    }
    out.PrintLine(u"");
    out.Italics(true);
    out.PrintLine(u"This report lists actions that will eventually execute the selected procedure.");
    if (deadCallersListed) out.PrintLine(u"It also includes callers that do not execute.");
    out.Italics(false);
    out.EndReport(false);
}

}  // namespace codrovan
