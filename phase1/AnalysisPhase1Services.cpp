#include "phase1/AnalysisPhase1Services.h"

#include <map>
#include <mutex>
#include <utility>

#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/CommentDirectives.h"
#include "phase1/text/VBParseShared.h"
#include "platform/CodePage.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "readers/projects/LibraryServices.h"
#include "tables/AnalysisContext.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan {
namespace {

// The answers of the DLL searches of one analysis, by the name as written and the folder searched
// from. Every Declare of a library searched its folders again (a module of API declarations names
// kernel32 dozens of times), and a DLL missing from the project's folder, as most are, is looked
// up on disk again each time, with the search folders read from the settings again. The files and
// settings stay as they are while an analysis reads its input; the next analysis searches afresh.
struct DeclaredDllSearches {
    std::mutex mutex;
    std::map<std::pair<std::u16string, std::u16string>, std::u16string, std::less<>> found;
};

}  // namespace

AnalysisPhase1Services::AnalysisPhase1Services(ProblemStore* problems, LibraryServices& libraries)
    : problems_(problems), libraries_(libraries) {}

bool AnalysisPhase1Services::HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr,
                                                     bool noComment) {
    // Taking every branch would declare both sides of an #If: the analysis must have made it.
    CompCond* compCond = CurrentCompCond();
    if (compCond == nullptr)
        throw InternalFault("AnalysisPhase1Services.HandleCompilerDirective",
                            "no conditional compilation is installed");
    return compCond->HandleCompilerDirective(code, phase, lineNr, noComment);
}

void AnalysisPhase1Services::HandleComment(std::u16string_view comment, int32_t fileNr, int32_t procNr,
                                           int32_t lineNr, bool isFullLine) {
    if (VBParseShared::BeginsWith(u"rem", comment))
        Problems().Add(Rules::RemComment, fileNr, procNr, lineNr, 0, ProblemRefType::None, 0, u"", 0, 0);
    if (CommentDirectives* directives = CurrentCommentDirectives())
        directives->Parse(comment, fileNr, lineNr, isFullLine);
}

AnalysisErrorAction AnalysisPhase1Services::HandleAnalysisError(const VBError& error, int32_t phase,
                                                                int32_t fileNr, int32_t procNr,
                                                                int32_t lineNr,
                                                                std::u16string_view lineText) {
    PendingAnalysisError pending{error.Number(), FromUtf8(error.Description())};
    return ErrorMessage::HandleAnalysisError(pending, phase, fileNr, procNr, lineNr, lineText);
}

void AnalysisPhase1Services::ReportInputError(std::u16string_view text, int32_t fileNr, int32_t lineNr) {
    ErrorMessage::RecordError(text, 1, fileNr, lineNr);
}

bool AnalysisPhase1Services::StopRequested() {
    return AnalysisState().StopRequested;
}

void AnalysisPhase1Services::YieldToMessageLoop() {
    RunProgress().Yield();
}

LineLabelCounters& AnalysisPhase1Services::LineLabels() {
    return AnalysisObjects::Current().lineLabels;
}

ProblemStore& AnalysisPhase1Services::Problems() {
    if (problems_ == nullptr)
        throw InternalFault("AnalysisPhase1Services.Problems", "no problem store is installed");
    return *problems_;
}

int32_t AnalysisPhase1Services::GetProblemRefTextNum(std::u16string_view name) {
    return Problems().GetProblemRefTextNum(name);
}

std::u16string AnalysisPhase1Services::FindDLL(std::u16string_view dllName, std::u16string_view startFolder) {
    auto& searches = AnalysisContext::Current().Part<DeclaredDllSearches>();
    std::pair<std::u16string, std::u16string> key{dllName, startFolder};
    {
        std::lock_guard lock(searches.mutex);
        if (const auto it = searches.found.find(key); it != searches.found.end()) return it->second;
    }
    std::u16string path = libraries_.FindDLL(key.first, key.second);
    std::lock_guard lock(searches.mutex);
    searches.found.emplace(std::move(key), path);
    return path;
}

bool AnalysisPhase1Services::AnalyzeDeclaredDLLs() {
    return AnalysisState().AnalyzeDeclaredDLLs;
}

int AnalysisPhase1Services::AnsiCodePage() {
    return CodePage::SystemAnsiCodePage();
}

}  // namespace codrovan
