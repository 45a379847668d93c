#pragma once
// What the tests of the limit windows script: the editor window of a set, which records what it
// is shown and answers with set rules, and the file dialogs, which record each call.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "tallyscope/MetricLimits.h"
#include "tallyscope/tests/ScopedLimitEditors.h"
#include "testsupport/ScopedServices.h"
#include "toolkit/dialogs/FileDlg.h"

namespace codrovan::testing_limits {

struct EditorScript {
    std::vector<LimitRule> given;
    std::u16string shownName;
    bool shownEditable = false;
    bool accept = false;
    std::vector<LimitRule> result;
    std::u16string resultName;
    int displays = 0;
};

class ScriptedEditor final : public LimitSetEditor {
  public:
    explicit ScriptedEditor(EditorScript& script) : script_(script) { script_.given.clear(); }
    void AddRule(const LimitRule& rule) override { script_.given.push_back(rule); }
    bool Display(std::u16string_view name, bool editable) override {
        ++script_.displays;
        script_.shownName = std::u16string(name);
        script_.shownEditable = editable;
        return editable && script_.accept;
    }
    int32_t GetRules() const override { return static_cast<int32_t>(script_.result.size()); }
    LimitRule GetRule(int32_t position) const override { return script_.result.at(size_t(position - 1)); }
    std::u16string Name() const override { return script_.resultName; }

  private:
    EditorScript& script_;
};

// Installs the scripted editor for its lifetime.
class EditorInstalled {
  public:
    explicit EditorInstalled(EditorScript& script)
        : editors_([&script] { return std::make_unique<ScriptedEditor>(script); }) {}

  private:
    ScopedLimitEditors editors_;
};

// Answers each file dialog with the next queued path (empty: cancelled) and records the calls.
class FakeFileDialogs final : public FileDialogBackend {
  public:
    FakeFileDialogs() : use_(*this) {}
    FakeFileDialogs& Answer(std::u16string path) {
        answers.push_back(std::move(path));
        return *this;
    }
    FileDialogOutcome Show(const FileDialogCall& call) override {
        calls.push_back(call);
        FileDialogOutcome outcome;
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
        } else {
            outcome.path = answers.front();
            answers.pop_front();
        }
        outcome.filterIndex = call.filterIndex;
        outcome.flags = call.flags;
        return outcome;
    }
    std::deque<std::u16string> answers;
    std::vector<FileDialogCall> calls;

  private:
    ScopedFileDialogs use_;
};

}  // namespace codrovan::testing_limits
