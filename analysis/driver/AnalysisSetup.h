#pragma once
// Installs the readers and services an analysis uses in this program: the project, group and
// solution readers for opening the input, the phase-1 readers, the comment directives and the
// driver's hooks. Subsystems that sit above this one (conditional compilation, phase 2) add
// their own hooks to DriverServicesOf() after this.
#include <cstdint>
#include <functional>
#include <string_view>

namespace codrovan {

class ProblemStore;
class CommentDirectives;

struct AnalysisSetupOptions {
    ProblemStore* Problems = nullptr;  // required while an analysis runs
    // Handles a "#" line for the current file (line, phase, line number, no-comment flag); True
    // when the following lines are live. Empty: every line is live.
    std::function<bool(std::u16string_view, int32_t, int32_t, bool)> HandleCompilerDirective;
};

// Installs everything; the options object is copied.
void InstallAnalysisServices(const AnalysisSetupOptions& options);

// The program-wide comment-directive store of the current analysis (renewed when the tables are
// emptied); nullptr before InstallAnalysisServices.
CommentDirectives* CurrentCommentDirectives();

// Which optional readers this build holds.
bool HasProjectBuilder();
bool HasClassicReader();
bool HasNetReader();

}  // namespace codrovan
