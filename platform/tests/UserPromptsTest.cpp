#include <gtest/gtest.h>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "testsupport/EnterPrompts.h"
#include "testsupport/ScopedServices.h"

namespace codrovan {
namespace {

using B = MsgBoxButtons;
using D = MsgBoxDefaultButton;
using R = MsgBoxResult;

TEST(UserPrompts, CodesKeepTheirNumbers) {
    EXPECT_EQ(int(R::vbOK), 1);
    EXPECT_EQ(int(R::vbNo), 7);
    EXPECT_EQ(int(B::vbRetryCancel), 5);
    EXPECT_EQ(int(MsgBoxIcon::vbExclamation), 48);
    EXPECT_EQ(int(MsgBoxIcon::vbInformation), 64);
    EXPECT_EQ(std::uint32_t(FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                            FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn),
              34822u);
}

TEST(UserPrompts, DefaultAnswerIsTheDefaultButton) {
    struct Case {
        B buttons;
        D defaultButton;
        R answer;
    } cases[] = {
        {B::vbOKOnly, D::vbDefaultButton1, R::vbOK},
        {B::vbOKOnly, D::vbDefaultButton3, R::vbOK},  // beyond the set: the first
        {B::vbOKCancel, D::vbDefaultButton2, R::vbCancel},
        {B::vbAbortRetryIgnore, D::vbDefaultButton1, R::vbAbort},
        {B::vbAbortRetryIgnore, D::vbDefaultButton3, R::vbIgnore},
        {B::vbYesNoCancel, D::vbDefaultButton2, R::vbNo},
        {B::vbYesNoCancel, D::vbDefaultButton3, R::vbCancel},
        {B::vbYesNo, D::vbDefaultButton1, R::vbYes},
        {B::vbYesNo, D::vbDefaultButton2, R::vbNo},
        {B::vbRetryCancel, D::vbDefaultButton1, R::vbRetry},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultAnswer(c.buttons, c.defaultButton), c.answer)
            << int(c.buttons) << " " << int(c.defaultButton);
    }
}

TEST(UserPrompts, StyleValueSplitsIntoButtonsIconAndDefault) {
    MessageBoxRequest request = MessageBoxRequest::FromStyle(u"Save?", 3 + 32 + 256, u"Title");
    EXPECT_EQ(request.text, u"Save?");
    EXPECT_EQ(request.title, u"Title");
    EXPECT_EQ(request.buttons, B::vbYesNoCancel);
    EXPECT_EQ(request.icon, MsgBoxIcon::vbQuestion);
    EXPECT_EQ(request.defaultButton, D::vbDefaultButton2);
    request = MessageBoxRequest::FromStyle(u"", 16 + 2 + 512, u"");
    EXPECT_EQ(request.buttons, B::vbAbortRetryIgnore);
    EXPECT_EQ(request.icon, MsgBoxIcon::vbCritical);
    EXPECT_EQ(request.defaultButton, D::vbDefaultButton3);
    // Values no message box knows fall back to OK, no icon, first button.
    request = MessageBoxRequest::FromStyle(u"", 7 + 112 + 768, u"");
    EXPECT_EQ(request.buttons, B::vbOKOnly);
    EXPECT_EQ(request.icon, MsgBoxIcon::None);
    EXPECT_EQ(request.defaultButton, D::vbDefaultButton1);
}

TEST(UserPrompts, WithoutUserInterfaceEveryQuestionGetsItsDefaultAndIsLogged) {
    // What a test gets unless it puts in prompts of its own: the answers of Enter, logged.
    EnterPrompts enter;
    ScopedUserPrompts scoped(enter);
    UserPrompts& prompts = TheHost().Prompts();
    testing::internal::CaptureStderr();
    EXPECT_EQ(
        prompts.MsgBox(u"Delete it?", B::vbYesNo, MsgBoxIcon::vbQuestion, u"Codrovan", D::vbDefaultButton2),
        R::vbNo);
    EXPECT_EQ(prompts.InputBox({u"Name:", u"Add new", u"proposal"}),
              std::optional<std::u16string>(u"proposal"));
    FileDialogRequest open;
    open.filterIndex = 2;
    FileDialogAnswer answer = prompts.FileDialog(open);
    EXPECT_EQ(answer.path, u"");
    EXPECT_EQ(answer.filterIndex, 2);
    EXPECT_EQ(prompts.FolderDialog({u"Select directory", u"/tmp"}), u"");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Delete it?"), std::string::npos) << log;
    EXPECT_NE(log.find("Add new"), std::string::npos) << log;
    EXPECT_NE(log.find("Select directory"), std::string::npos) << log;
}

class AlwaysYes final : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest&) override { return R::vbYes; }
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { return {u"/x", 1}; }
    std::u16string FolderDialog(const FolderDialogRequest&) override { return u"/"; }
};

TEST(UserPrompts, InstalledImplementationAnswersUntilItsScopeEnds) {
    UserPrompts* before = &TheHost().Prompts();
    {
        AlwaysYes yes;
        ScopedUserPrompts scoped(yes);
        EXPECT_EQ(&TheHost().Prompts(), &yes);
        EXPECT_EQ(TheHost().Prompts().MsgBox(u"?", B::vbYesNo, MsgBoxIcon::None, u""), R::vbYes);
    }
    EXPECT_EQ(&TheHost().Prompts(), before);
}

TEST(UserYield, HookAnswersTheStopRequest) {
    EXPECT_FALSE(TheHost().Yield().ToUser());
    int calls = 0;
    {
        ScopedYieldHook hook([&] { return ++calls >= 3; });
        EXPECT_FALSE(TheHost().Yield().ToUser());
        EXPECT_FALSE(TheHost().Yield().ToUser());
        EXPECT_TRUE(TheHost().Yield().ToUser());
    }
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(TheHost().Yield().ToUser());
}

}  // namespace
}  // namespace codrovan
