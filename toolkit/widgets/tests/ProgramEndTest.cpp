// The program's end: every window closed, the last loaded first, the options saved, once.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

class Form final : public QWidget {
  public:
    Form(const char* name, std::vector<QString>& closed) : closed_(closed) {
        setObjectName(QString::fromLatin1(name));
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        closed_.push_back(objectName());
        event->accept();
    }

  private:
    std::vector<QString>& closed_;
};

TEST(DazavazMainModuleTest, EndsOnceClosingTheLastLoadedWindowFirst) {
    testing_qt::App();
    DazavazMainModule::ResetProgramEnd();
    SettingsStore::Instance().DeleteValue(u"Options", u"Hotkey");
    std::vector<QString> closed;
    auto first = std::make_unique<Form>("frmFirst", closed);
    first->show();
    auto second = std::make_unique<Form>("frmSecond", closed);
    second->show();
    auto third = std::make_unique<Form>("frmThird", closed);
    third->show();
    ASSERT_EQ(VISUALFX::FindLoadedForm(QStringLiteral("frmThird")),
              VISUALFX::FindLoadedForm(QStringLiteral("frmFirst")) + 2);

    OptionsModule::Options().Hotkey = 1601;
    DazavazMainModule::EndProgram(false);
    EXPECT_EQ(closed, (std::vector<QString>{QStringLiteral("frmThird"), QStringLiteral("frmSecond"),
                                            QStringLiteral("frmFirst")}));
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(SettingsStore::Instance().Read(u"Options", u"Hotkey"), u"1601");

    OptionsModule::Options().Hotkey = 7;
    second->show();
    DazavazMainModule::EndProgram(true);
    EXPECT_EQ(closed.size(), 3u);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(SettingsStore::Instance().Read(u"Options", u"Hotkey"), u"1601");

    DazavazMainModule::ResetProgramEnd();
    OptionsModule::Options() = OptionsModule::DefaultOptions();
    SettingsStore::Instance().DeleteSection(u"Options");
    SettingsStore::Instance().DeleteSection(u"General");
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(DazavazMainModuleTest, MenuShortcutTextFollowsATab) {
    testing_qt::App();
    QAction item(QStringLiteral("&Back"));
    DazavazMainModule::AddMenuShortcutText(item, QStringLiteral("Alt+Left"));
    EXPECT_EQ(item.text(), QStringLiteral("&Back\tAlt+Left"));
    // No key is bound: the window handles it.
    EXPECT_TRUE(item.shortcut().isEmpty());
}

}  // namespace
}  // namespace codrovan
