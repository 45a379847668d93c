#pragma once
// The phase-1 services of an analysis (AnalysisPhase1Services) for reader tests: the program's own
// members over a recording problem store, line-label counters of their own, the conditional
// compilation of the analysis for the file read, and the default library search, which finds a
// fixed list of DLLs here. A test replaces a member only where it scripts it (directive lines, a
// failing comment, error answers, the stop request, feature names); directive lines, comments, errors, yields
// and library searches are recorded either way.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "phase1/AnalysisPhase1Services.h"
#include "phase1/compcond/AnalysisCompCondTables.h"
#include "phase1/compcond/CompCond.h"
#include "platform/CaseFold.h"
#include "readers/projects/LibraryServices.h"
#include "tables/FileModule.h"
#include "tables/rules/RecordingProblemStore.h"

namespace codrovan::testing {

// The default library search with a fixed list of DLLs, found by lower-case name with or without
// ".dll"; records the folders the searches started from.
class KnownLibraries : public DefaultLibraryServices {
  public:
    struct Search {
        std::u16string name, startFolder;
    };
    std::u16string FindDLL(const std::u16string& dllName, const std::u16string& startFolder) override {
        searches.push_back({dllName, startFolder});
        std::u16string key = CaseFold::LowerText(dllName);
        if (key.size() < 4 || key.substr(key.size() - 4) != u".dll") key += u".dll";
        const auto it = known.find(key);
        return it == known.end() ? std::u16string() : it->second;
    }
    std::map<std::u16string, std::u16string> known{{u"kernel32.dll", u"/opt/win/system32/kernel32.dll"},
                                                   {u"user32.dll", u"/opt/win/system32/user32.dll"}};
    std::vector<Search> searches;
};

class TestPhase1Services : public AnalysisPhase1Services {
  public:
    struct Comment {
        std::u16string text;
        int32_t fileNr = 0, procNr = 0, lineNr = 0;
        bool wholeLine = false;
    };
    struct Error {
        int number = 0;
        int32_t fileNr = 0, procNr = 0, lineNr = 0;
        std::u16string lineText;
    };

    TestPhase1Services() : AnalysisPhase1Services(&problems, libraries) {}

    // Conditional compilation as an analysis sets it up for the file: a fresh state with the
    // built-in constants of the file's project.
    void CompileConditionally(int32_t fileNr) {
        compCond = std::make_unique<CompCond>(compCondTables, problems, nullptr);
        compCond->AddBuiltInConstants(static_cast<int16_t>(FileModule::GetProjNr(fileNr)));
        compCond->InitFile(fileNr);
    }

    bool HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr,
                                 bool noComment) override {
        EXPECT_EQ(phase, 1);
        directiveLines.push_back(lineNr);
        if (Directive) return Directive(code, phase, lineNr, noComment);
        EXPECT_TRUE(compCond) << "no conditional compilation for the file";
        if (!compCond) return true;
        return compCond->HandleCompilerDirective(code, phase, lineNr, noComment);
    }
    void HandleComment(std::u16string_view comment, int32_t fileNr, int32_t procNr, int32_t lineNr,
                       bool isFullLine) override {
        comments.push_back({std::u16string(comment), fileNr, procNr, lineNr, isFullLine});
        if (CommentHook) return CommentHook(comment, lineNr);
        AnalysisPhase1Services::HandleComment(comment, fileNr, procNr, lineNr, isFullLine);
    }
    AnalysisErrorAction HandleAnalysisError(const VBError& error, int32_t phase, int32_t fileNr,
                                            int32_t procNr, int32_t lineNr,
                                            std::u16string_view lineText) override {
        EXPECT_EQ(phase, 1);
        errors.push_back({error.Number(), fileNr, procNr, lineNr, std::u16string(lineText)});
        if (answers.empty())
            return AnalysisPhase1Services::HandleAnalysisError(error, phase, fileNr, procNr, lineNr,
                                                               lineText);
        const AnalysisErrorAction answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool StopRequested() override { return Stop ? Stop() : AnalysisPhase1Services::StopRequested(); }
    int32_t GetProblemRefTextNum(std::u16string_view name) override {
        if (features.empty()) return AnalysisPhase1Services::GetProblemRefTextNum(name);
        const auto it = features.find(std::u16string(name));
        return it == features.end() ? -1 : it->second;
    }
    LineLabelCounters& LineLabels() override { return labels; }
    // A reader's test starts no analysis and has no window to yield to: its yields are counted.
    void YieldToMessageLoop() override { ++yields; }

    // Scripted members; empty: the program's own.
    std::function<bool(std::u16string_view, int32_t, int32_t, bool)> Directive;
    std::function<void(std::u16string_view, int32_t)> CommentHook;
    std::function<bool()> Stop;
    std::deque<AnalysisErrorAction> answers;
    std::map<std::u16string, int32_t> features;  // a feature-name table; empty: the program's

    RecordingProblemStore problems;
    LineLabelCounters labels;
    KnownLibraries libraries;
    AnalysisCompCondTables compCondTables;
    std::unique_ptr<CompCond> compCond;
    std::vector<int32_t> directiveLines;
    std::vector<Comment> comments;
    std::vector<Error> errors;
    int32_t yields = 0;
};

}  // namespace codrovan::testing
