/*
 * Plays the user for code under test by answering its prompts from a queue the test fills
 * beforehand. Each of the four prompt methods records a short Prompt and the full request, then
 * takes the front answer through Next, which checks that it is of the right kind. A missing or
 * unsuitable answer is reported as a test failure, and the code under test still gets a usable
 * reply, so it runs on. ExpectPrompts compares the record with what the test expected and then
 * empties it.
 */
#include "testsupport/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/Utf.h"

namespace codrovan {

namespace {

const char* KindName(PromptKind kind) {
    switch (kind) {
        case PromptKind::MessageBox:
            return "message box";
        case PromptKind::InputBox:
            return "input box";
        case PromptKind::OpenDialog:
            return "open dialog";
        case PromptKind::SaveDialog:
            return "save dialog";
        case PromptKind::FolderDialog:
            return "folder dialog";
    }
    return "prompt";
}

const char* AnswerName(MsgBoxResult answer) {
    switch (answer) {
        case MsgBoxResult::vbOK:
            return "vbOK";
        case MsgBoxResult::vbCancel:
            return "vbCancel";
        case MsgBoxResult::vbAbort:
            return "vbAbort";
        case MsgBoxResult::vbRetry:
            return "vbRetry";
        case MsgBoxResult::vbIgnore:
            return "vbIgnore";
        case MsgBoxResult::vbYes:
            return "vbYes";
        case MsgBoxResult::vbNo:
            return "vbNo";
    }
    return "?";
}

// Tries the three default button values 0, 256 and 512: an answer belongs to the button set when
// DefaultAnswer gives it for one of them.
bool IsButtonOf(MsgBoxResult answer, MsgBoxButtons buttons) {
    for (int index = 0; index < 3; ++index) {
        if (DefaultAnswer(buttons, MsgBoxDefaultButton(index * 256)) == answer) return true;
    }
    return false;
}

std::string Quoted(const std::u16string& text) {
    return "\"" + ToUtf8(text) + "\"";
}

}  // namespace

Prompt Prompt::Message(std::u16string title, std::u16string text, MsgBoxIcon icon, MsgBoxButtons buttons,
                       MsgBoxDefaultButton defaultButton) {
    return {PromptKind::MessageBox, std::move(title), std::move(text), icon, buttons, defaultButton};
}
Prompt Prompt::Input(std::u16string title, std::u16string prompt) {
    // The icon and button fields keep their defaults here and in the dialog factories below, so
    // they compare equal for all prompts that are not message boxes.
    return {PromptKind::InputBox, std::move(title), std::move(prompt)};
}
Prompt Prompt::Open(std::u16string title, std::u16string filter) {
    return {PromptKind::OpenDialog, std::move(title), std::move(filter)};
}
Prompt Prompt::Save(std::u16string title, std::u16string filter) {
    return {PromptKind::SaveDialog, std::move(title), std::move(filter)};
}
Prompt Prompt::Folder(std::u16string title) {
    return {PromptKind::FolderDialog, std::move(title), u""};
}

std::string Prompt::Describe() const {
    std::string line = std::string(KindName(kind)) + " title " + Quoted(title) + " text " + Quoted(text);
    if (kind == PromptKind::MessageBox) {
        line += " icon " + std::to_string(int(icon)) + " buttons " + std::to_string(int(buttons));
        // The default button is named only when it is not the first, which keeps the usual line
        // short.
        if (defaultButton != MsgBoxDefaultButton::vbDefaultButton1)
            line += " default " + std::to_string(int(defaultButton));
    }
    return line;
}

// GoogleTest finds this function by argument-dependent lookup and uses it to print a Prompt in
// failed assertions.
void PrintTo(const Prompt& prompt, std::ostream* out) {
    *out << prompt.Describe();
}

ScriptedPrompts::ScriptedPrompts() = default;

ScriptedPrompts::~ScriptedPrompts() {
    if (!answers_.empty()) {
        // ADD_FAILURE records a failure without throwing or returning, so it can be used in a
        // destructor.
        ADD_FAILURE() << answers_.size() << " queued prompt answer(s) were never asked for";
    }
}

ScriptedPrompts& ScriptedPrompts::Answer(MsgBoxResult answer) {
    answers_.push_back(answer);
    return *this;
}
ScriptedPrompts& ScriptedPrompts::AnswerInput(std::u16string text) {
    answers_.push_back(InputAnswer{std::move(text)});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::CancelInput() {
    answers_.push_back(InputAnswer{std::nullopt});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::AnswerFile(std::u16string path, int filterIndex) {
    answers_.push_back(FileAnswer{std::move(path), filterIndex});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::AnswerProposedFile() {
    // The path stays empty here because the proposal is known only when the dialog comes;
    // FileDialog fills it in from the request.
    answers_.push_back(FileAnswer{std::u16string(), 0, true});
    return *this;
}
ScriptedPrompts& ScriptedPrompts::AnswerFolder(std::u16string path) {
    answers_.push_back(FolderAnswer{std::move(path)});
    return *this;
}

template <typename T>
std::optional<T> ScriptedPrompts::Next(const Prompt& prompt) {
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected prompt (no answer queued): " << prompt.Describe();
        return std::nullopt;
    }
    QueuedAnswer answer = std::move(answers_.front());
    // The answer is removed before its kind is checked, so a mismatch uses it up and the following
    // answers still line up with the following prompts.
    answers_.pop_front();
    if (!std::holds_alternative<T>(answer)) {
        ADD_FAILURE() << "the next queued answer is not for a " << KindName(prompt.kind)
                      << "; prompt: " << prompt.Describe();
        return std::nullopt;
    }
    return std::get<T>(std::move(answer));
}

MsgBoxResult ScriptedPrompts::MessageBox(const MessageBoxRequest& request) {
    Prompt prompt =
        Prompt::Message(request.title, request.text, request.icon, request.buttons, request.defaultButton);
    // Recorded before an answer is looked for, so a prompt that nobody expected also appears in
    // the list. Both lists grow together, so the same index in each means the same prompt.
    prompts_.push_back(prompt);
    requests_.push_back(request);
    std::optional<MsgBoxResult> answer = Next<MsgBoxResult>(prompt);
    // Next checks only that the answer is for a message box; whether the box has that button is
    // checked here. A vbRetry queued for a box without that button fails the test, and the box's
    // default answer is returned instead.
    if (answer && !IsButtonOf(*answer, request.buttons)) {
        ADD_FAILURE() << "queued answer " << AnswerName(*answer) << " is no button of " << prompt.Describe();
        answer.reset();
    }
    return answer ? *answer : DefaultAnswer(request.buttons, request.defaultButton);
}

std::optional<std::u16string> ScriptedPrompts::InputBox(const InputBoxRequest& request) {
    Prompt prompt = Prompt::Input(request.title, request.prompt);
    prompts_.push_back(prompt);
    requests_.push_back(request);
    std::optional<InputAnswer> answer = Next<InputAnswer>(prompt);
    // There are two levels of optional: no suitable answer at all, and an answer queued by
    // CancelInput that holds no text. Both return nullopt, while an empty text from AnswerInput is
    // returned as an empty string.
    return answer ? answer->text : std::nullopt;
}

FileDialogAnswer ScriptedPrompts::FileDialog(const FileDialogRequest& request) {
    Prompt prompt = request.save ? Prompt::Save(request.title, request.filter)
                                 : Prompt::Open(request.title, request.filter);
    prompts_.push_back(prompt);
    requests_.push_back(request);
    std::optional<FileAnswer> answer = Next<FileAnswer>(prompt);
    // Without a suitable answer the dialog counts as cancelled: an empty path, with the caller's
    // filter index kept.
    if (!answer) return {std::u16string(), request.filterIndex};
    // For the initial folder "/a" and the initial name "b.txt" the answer becomes "/a/b.txt".
    if (answer->proposed) answer->path = request.initialFolder + u"/" + request.initialName;
    // If the caller passes filter index 2, a queued 0 returns 2 and a queued 3 returns 3.
    return {answer->path, answer->filterIndex > 0 ? answer->filterIndex : request.filterIndex};
}

std::u16string ScriptedPrompts::FolderDialog(const FolderDialogRequest& request) {
    Prompt prompt = Prompt::Folder(request.title);
    prompts_.push_back(prompt);
    requests_.push_back(request);
    std::optional<FolderAnswer> answer = Next<FolderAnswer>(prompt);
    return answer ? answer->path : std::u16string();
}

void ScriptedPrompts::ExpectPrompts(const std::vector<Prompt>& expected, std::source_location where) {
    if (prompts_ != expected) {
        std::string message = "prompts differ from the expected ones\n  expected:";
        for (const Prompt& prompt : expected) message += "\n    " + prompt.Describe();
        if (expected.empty()) message += " none";
        message += "\n  actual:";
        for (const Prompt& prompt : prompts_) message += "\n    " + prompt.Describe();
        if (prompts_.empty()) message += " none";
        // The failure is reported at the caller's line, taken from the default argument, so it
        // points into the test and not here.
        ADD_FAILURE_AT(where.file_name(), int(where.line())) << message;
    }
    if (!answers_.empty()) {
        ADD_FAILURE_AT(where.file_name(), int(where.line()))
            << answers_.size() << " queued prompt answer(s) were never asked for";
        // Dropped once reported, or the destructor would report the same answers again.
        answers_.clear();
    }
    // Cleared after a mismatch too, so the next stage of the test is compared only with its own
    // prompts.
    prompts_.clear();
    requests_.clear();
}

}  // namespace codrovan
