// A program's internal errors reach the user of its windows as boxes, queued to the event loop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/InternalErrorBoxes.h"

namespace codrovan {
namespace {

class RecordingPrompts final : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        shown.push_back(request);
        return MsgBoxResult::vbOK;
    }
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { return {}; }
    std::u16string FolderDialog(const FolderDialogRequest&) override { return {}; }
    std::vector<MessageBoxRequest> shown;
};

bool Holds(const std::u16string& text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

TEST(InternalErrorBoxes, EachPlaceOpensOneQueuedBoxWhileTheyLive) {
    testing_qt::App();
    RecordingPrompts prompts;
    {
        InternalErrorBoxes boxes(prompts);
        InternalError::Log("BoxesTest.First", "the first fault");
        InternalError::Log("BoxesTest.First", "the same place again");
        InternalError::Log("BoxesTest.Second", "another place");
        // Recorded inside a handler, shown only when the event loop runs.
        EXPECT_TRUE(prompts.shown.empty());
        QCoreApplication::processEvents();
        ASSERT_EQ(prompts.shown.size(), 1u);
        const MessageBoxRequest& box = prompts.shown[0];
        EXPECT_EQ(box.title, u"Internal error");
        EXPECT_EQ(box.icon, MsgBoxIcon::vbCritical);
        EXPECT_TRUE(Holds(box.text, u"Internal error in BoxesTest.First: the first fault"));
        EXPECT_TRUE(Holds(box.text, u"Internal error in BoxesTest.Second: another place"));
        EXPECT_FALSE(Holds(box.text, u"the same place again"));

        // A fault queued just before the windows go is not shown after them.
        InternalError::Log("BoxesTest.Third", "while closing");
    }
    QCoreApplication::processEvents();
    InternalError::Log("BoxesTest.Fourth", "after the windows");
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.shown.size(), 1u);
}

}  // namespace
}  // namespace codrovan
