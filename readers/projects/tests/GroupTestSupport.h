#pragma once
// Helpers of the group and solution reader tests: fixture paths, a scripted missing-file
// question, a private settings store and the project-file check the solution reader asks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "readers/projects/IAskFileDialog.h"
#include "tables/Tables.h"
#include "testsupport/TestHost.h"

namespace codrovan::testing_groups {

inline std::u16string Fixture(const std::string& relative) {
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/groups/" + relative);
}

struct AskedFile {
    std::u16string caption, message, filename;
    bool allowLocate = false;
    bool operator==(const AskedFile&) const = default;
};
inline void PrintTo(const AskedFile& asked, std::ostream* out) {
    *out << "{" << ToUtf8(asked.caption) << " | " << ToUtf8(asked.message) << " | " << ToUtf8(asked.filename)
         << " | " << (asked.allowLocate ? "Locate" : "no Locate") << "}";
}

// Answers each question with the next queued answer; a question without an answer fails the test.
class ScriptedAskFileDialog final : public IAskFileDialog {
  public:
    ScriptedAskFileDialog& Answer(AskFileAnswer answer, std::u16string located = {}) {
        answers_.push_back({answer, std::move(located)});
        return *this;
    }
    AskFileAnswer AskSkipFile(const std::u16string& caption, const std::u16string& message,
                              std::u16string& filename, bool allowLocate) override {
        asked.push_back({caption, message, filename, allowLocate});
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << ToUtf8(caption) << ": " << ToUtf8(message);
            return AskFileAnswer::Cancel;
        }
        auto [answer, located] = answers_.front();
        answers_.pop_front();
        if (answer == AskFileAnswer::Located) filename = located;
        return answer;
    }
    ~ScriptedAskFileDialog() override { EXPECT_TRUE(answers_.empty()) << "answers left unused"; }

    std::vector<AskedFile> asked;

  private:
    std::deque<std::pair<AskFileAnswer, std::u16string>> answers_;
    TestHost::Use<IAskFileDialog> installed_{TestHost::Instance().askFile_, *this};
};

// A settings store in a fresh folder of its own, removed afterwards.
class TemporaryStore {
  public:
    TemporaryStore() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/groups-store-XXXXXX";
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        store_ = std::make_unique<SettingsStore>(folder_ + "/settings.ini");
    }
    ~TemporaryStore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SettingsStore& Store() { return *store_; }
    const std::string& Folder() const { return folder_; }
    // From now on every change of the store fails (its lock file cannot be opened).
    void BreakWrites() {
        std::filesystem::remove(store_->FilePath() + ".lock");
        std::filesystem::create_directory(store_->FilePath() + ".lock");
    }

  private:
    std::string folder_;
    std::unique_ptr<SettingsStore> store_;
};

// The project-file check of the tests: every ".vbproj" can be analysed (as VB2005).
inline VBVersionCode CanAnalyzeVBProjFake(const std::u16string& path, std::u16string& reason) {
    if (path.size() > 7 && ToUtf8(path.substr(path.size() - 7)) == ".vbproj") return VBVersionCode::VB2005;
    reason = u"Not a Visual Basic project file";
    return VBVersionCode::None;
}

}  // namespace codrovan::testing_groups
