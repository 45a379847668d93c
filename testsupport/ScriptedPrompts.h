#pragma once
// Test double of UserPrompts. It installs itself as the prompts of the process while it lives,
// records every prompt (kind, title, text, icon, buttons) and answers each with the next queued
// answer. A prompt that comes when no answer is queued fails the test: code under test may ask
// the user only what the test expects it to ask.
//
//     ScriptedPrompts prompts;
//     prompts.Answer(MsgBoxResult::vbYes);
//     RunSomething();
//     prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Overwrite?", MsgBoxIcon::vbQuestion,
//                                            MsgBoxButtons::vbYesNo)});
#include <deque>
#include <iosfwd>
#include <optional>
#include <source_location>
#include <string>
#include <variant>
#include <vector>

#include "platform/UserPrompts.h"
#include "testsupport/ScopedServices.h"

namespace codrovan {

enum class PromptKind { MessageBox, InputBox, OpenDialog, SaveDialog, FolderDialog };

// What a test compares of one prompt.
struct Prompt {
    PromptKind kind = PromptKind::MessageBox;
    std::u16string title;
    // The message, the input box prompt, the filter of an open or save dialog; empty for a folder dialog.
    std::u16string text;
    MsgBoxIcon icon = MsgBoxIcon::None;
    MsgBoxButtons buttons = MsgBoxButtons::vbOKOnly;
    MsgBoxDefaultButton defaultButton = MsgBoxDefaultButton::vbDefaultButton1;

    static Prompt Message(std::u16string title, std::u16string text, MsgBoxIcon icon, MsgBoxButtons buttons,
                          MsgBoxDefaultButton defaultButton = MsgBoxDefaultButton::vbDefaultButton1);
    static Prompt Input(std::u16string title, std::u16string prompt);
    static Prompt Open(std::u16string title, std::u16string filter);
    static Prompt Save(std::u16string title, std::u16string filter);
    static Prompt Folder(std::u16string title);

    bool operator==(const Prompt&) const = default;
    // One line for failure messages, in UTF-8.
    std::string Describe() const;
};
void PrintTo(const Prompt& prompt, std::ostream* out);

// The request exactly as the code under test gave it, for checks beyond Prompt.
using PromptRequest =
    std::variant<MessageBoxRequest, InputBoxRequest, FileDialogRequest, FolderDialogRequest>;

class ScriptedPrompts final : public UserPrompts {
  public:
    ScriptedPrompts();
    // Fails the test when queued answers were never asked for.
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // Queue the answers, one per prompt, in the order the prompts will come.
    ScriptedPrompts& Answer(MsgBoxResult answer);
    ScriptedPrompts& AnswerInput(std::u16string text);
    ScriptedPrompts& CancelInput();
    // The path chosen in an open or save dialog ("" cancels); filterIndex 0 keeps the caller's.
    ScriptedPrompts& AnswerFile(std::u16string path, int filterIndex = 0);
    // The file a save dialog proposes (its initial name in its initial folder), taken as it stands.
    ScriptedPrompts& AnswerProposedFile();
    ScriptedPrompts& AnswerFolder(std::u16string path);

    // Every prompt since construction or the last ExpectPrompts, in order.
    const std::vector<Prompt>& Prompts() const { return prompts_; }
    const std::vector<PromptRequest>& Requests() const { return requests_; }
    size_t PendingAnswers() const { return answers_.size(); }

    // Fails the test unless exactly these prompts came, in this order, and every queued answer
    // was used. Forgets the prompts checked, so a test can check in stages.
    void ExpectPrompts(const std::vector<Prompt>& expected,
                       std::source_location where = std::source_location::current());

    MsgBoxResult MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::u16string> InputBox(const InputBoxRequest& request) override;
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override;
    std::u16string FolderDialog(const FolderDialogRequest& request) override;

  private:
    struct InputAnswer {
        std::optional<std::u16string> text;
    };
    struct FileAnswer {
        std::u16string path;
        int filterIndex;
        bool proposed = false;
    };
    struct FolderAnswer {
        std::u16string path;
    };
    using QueuedAnswer = std::variant<MsgBoxResult, InputAnswer, FileAnswer, FolderAnswer>;

    // The next answer when it is of the kind asked for; fails the test otherwise.
    template <typename T>
    std::optional<T> Next(const Prompt& prompt);

    ScopedUserPrompts installed_{*this};
    std::deque<QueuedAnswer> answers_;
    std::vector<Prompt> prompts_;
    std::vector<PromptRequest> requests_;
};

}  // namespace codrovan
