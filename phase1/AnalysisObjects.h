#pragma once
// The objects one analysis makes for itself beside its tables: the problem store it reports to,
// its comment directives, its conditional compilation and the line-label counters of its readers.
// They are a part of the analysis context, so that the next analysis (a fresh context) starts
// without anything of the previous one; the assembly of the program makes them for each context
// (and anew when the tables are emptied) with Make. A context nobody made them for has none: a
// reader test without an analysis parses its comments into no directives.
#include <memory>

#include "phase1/text/VBParse.h"
#include "tables/AnalysisContext.h"

namespace codrovan {

class CommentDirectiveTables;
class CommentDirectives;
class CompCond;
class CompCondTables;
class ProblemStore;

struct AnalysisObjects {
    AnalysisObjects();
    ~AnalysisObjects();
    AnalysisObjects(const AnalysisObjects&) = delete;
    AnalysisObjects& operator=(const AnalysisObjects&) = delete;

    // The store the analysis reports to; nullptr until the objects are made.
    ProblemStore* problems = nullptr;
    std::unique_ptr<CommentDirectiveTables> directiveTables;
    std::unique_ptr<CommentDirectives> directives;
    std::unique_ptr<CompCondTables> compCondTables;
    std::unique_ptr<CompCond> compCond;
    LineLabelCounters lineLabels;

    // The objects of the current analysis context.
    static AnalysisObjects& Current();
    // Fresh objects for the current context over its tables, reporting to problems: the comment
    // directives (switched on or off as the start-up options say), the conditional compilation
    // that reads them, and line-label counters at zero.
    static void Make(ProblemStore& problems);
};

// The comment directives and the conditional compilation of the current analysis; nullptr when
// none were made for it.
// Inline: asked for per line and per statement.
inline AnalysisObjects& AnalysisObjects::Current() {
    return AnalysisContext::Current().Part<AnalysisObjects>();
}

CommentDirectives* CurrentCommentDirectives();
CompCond* CurrentCompCond();

}  // namespace codrovan
