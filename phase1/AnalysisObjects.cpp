/*
 * Makes the helper objects of the current analysis context and lets the comment directives read
 * and update the analysis tables. A stateless adapter forwards each query to the global tables, so
 * an answer reflects them at the moment of the call. Make hands that adapter to the directives and
 * the directives to the conditional compilation, with one problem store for both. The accessors at
 * the end return non-owning pointers, which the next Make on the same context leaves dangling.
 */
#include "phase1/AnalysisObjects.h"

#include <algorithm>
#include <vector>

#include "phase1/compcond/AnalysisCompCondTables.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/CommentDirectives.h"
#include "startup/StartupState.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"

namespace codrovan {
namespace {

// The comment directives read the analysis tables through this.
class DatabaseDirectiveTables : public CommentDirectiveTables {
  public:
    int32_t FileCount() const override { return Files().Count(); }
    // With at most one project the answer is true without looking at either file. Otherwise one
    // shared project is enough: a file in projects 1 and 3 matches another that is only in 3. A
    // file without projects matches nothing, not even itself.
    bool IsInSameDazavaz(int32_t fileNr, int32_t otherFileNr) const override {
        if (Projs().Count() <= 1) return true;
        const auto& a = Files()[fileNr].ProjNrs;
        for (const int32_t p : a) {
            if (FileModule::IsInDazavaz(otherFileNr, p)) return true;
        }
        return false;
    }
    bool HoldsParsedSource(int32_t fileNr) const override {
        return Files()[fileNr].CodeParsed && !Files()[fileNr].IsBinary;
    }
    std::u16string_view Contents(int32_t fileNr) const override { return Files()[fileNr].Contents; }
    int32_t CodeStart(int32_t fileNr) const override { return Files()[fileNr].CodeStartPos; }
    int32_t VBVersion(int32_t fileNr) const override {
        return static_cast<int32_t>(Files()[fileNr].VBVersion);
    }
    int32_t LineCount(int32_t fileNr) const override { return Files()[fileNr].LineCount; }
    // Changes the file's own count only; the grand total moves separately, through
    // AddTotalGeneratedLines.
    void AddGeneratedLines(int32_t fileNr, int32_t lines) override {
        Files()[fileNr].GeneratedLineCount += lines;
    }
    void SetGeneratedLines(int32_t fileNr, int32_t lines) override {
        Files()[fileNr].GeneratedLineCount = lines;
    }
    void AddTotalGeneratedLines(int32_t lines) override { Totals().GeneratedLineCount += lines; }
    // Gives 0 when there are no projects.
    int32_t MaxVBVersion() const override {
        int32_t highest = 0;
        for (const auto& p : Projs()) highest = std::max(highest, static_cast<int32_t>(p.VBVersion));
        return highest;
    }
    std::vector<NetModule> NetLogModules() const override {
        std::vector<NetModule> result;
        // Record numbers start at 1, so Count() itself is the last valid one.
        for (int32_t l = 1; l <= LogModules().Count(); ++l) {
            const auto& log = LogModules()[l];
            if (log.IsNet) result.push_back({l, log.Name, log.InheritsText});
        }
        return result;
    }
    // Walks the whole procedure table on each call; the result is in ascending procedure number.
    std::vector<Procedure> ProceduresOf(int32_t logModuleNr) const override {
        std::vector<Procedure> result;
        for (int32_t p = 1; p <= Procs().Count(); ++p) {
            const auto& proc = Procs()[p];
            if (proc.LogModuleNr == logModuleNr)
                result.push_back({p, proc.Name, proc.FileNr, proc.FirstLine, proc.LastLine});
        }
        return result;
    }
    void SetProcLiveness(int32_t procNr, int32_t state) override { Procs()[procNr].Dead = state; }
    int32_t DazavazCount() const override { return Projs().Count(); }
    bool IsVBAHostDazavaz(int32_t projNr) const override {
        return Projs()[projNr].Type == DazavazType::VBAHost;
    }
    // Returns a copy, so later changes to the project's list do not disturb a caller's loop.
    std::vector<int32_t> FilesOfDazavaz(int32_t projNr) const override { return Projs()[projNr].FileNrs; }
};

}  // namespace

// Defined here because the header only forward-declares the owned classes, and unique_ptr needs
// their complete types to delete them.
AnalysisObjects::AnalysisObjects() = default;
AnalysisObjects::~AnalysisObjects() = default;

void AnalysisObjects::Make(ProblemStore& problems) {
    AnalysisObjects& objects = Current();
    // The conditional compilation reads the directives: it goes first.
    objects.compCond.reset();
    objects.directives.reset();
    objects.problems = &problems;
    objects.lineLabels.Reset();
    // The table adapters are made once per context and kept by later calls.
    if (!objects.directiveTables) objects.directiveTables = std::make_unique<DatabaseDirectiveTables>();
    if (!objects.compCondTables) objects.compCondTables = std::make_unique<AnalysisCompCondTables>();
    objects.directives = std::make_unique<CommentDirectives>(*objects.directiveTables, problems,
                                                             StartupState::Current().UseCommentDirectives);
    // Takes a plain pointer to the directives, so they must already exist here and outlive this
    // object.
    objects.compCond =
        std::make_unique<CompCond>(*objects.compCondTables, problems, objects.directives.get());
}

CommentDirectives* CurrentCommentDirectives() {
    return AnalysisObjects::Current().directives.get();
}

CompCond* CurrentCompCond() {
    return AnalysisObjects::Current().compCond.get();
}

}  // namespace codrovan
