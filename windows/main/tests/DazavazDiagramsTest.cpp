// "Enterprise &Diagrams..." of the main window opens the one diagram window, maximised; asking
// again activates the same window. The application object comes from DazavazTest.cpp.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

#include "tables/Tables.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/diagrams/ui/Diagrams.h"
#include "windows/main/DazavazMenus.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {
namespace {

TEST(DazavazDiagramsTest, TheCommandOpensOneDiagramWindow) {
    codrovan::testing::CaseContext caseContext;
    caseContext.Next();
    ScriptedPrompts prompts;
    Dazavaz window;
    window.Load();
    EXPECT_EQ(Diagrams::Instance(), nullptr);
    window.RunCommand(DazavazMenus::Command::EnterpriseDiagrams);
    Diagrams* diagrams = Diagrams::Instance();
    ASSERT_NE(diagrams, nullptr);
    EXPECT_TRUE(diagrams->isVisible());
    EXPECT_TRUE(diagrams->isMaximized());
    EXPECT_EQ(diagrams->StyleBox().currentIndex(), 0);
    diagrams->Model().ChangeStyle(3);
    window.RunCommand(DazavazMenus::Command::EnterpriseDiagrams);
    EXPECT_EQ(Diagrams::Instance(), diagrams);
    EXPECT_EQ(diagrams->Model().StyleIndex(), 3);
    diagrams->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Diagrams::Instance(), nullptr);
    prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
