// The page margins: the metric defaults, stored values, and the form Show opens.
#include <gtest/gtest.h>

#include "platform/InternalFault.h"
#include "platform/SettingsStore.h"
#include "testsupport/ScopedPrinting.h"
#include "toolkit/printing/PageSetup.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

// Removes the whole Options\Printer section before and after each test. The settings store is one
// object for the process, so a margin left there would replace a default that a later PageSetup is
// expected to start with.
class PageSetupTest : public ::testing::Test {
  protected:
    void SetUp() override { SettingsStore::Instance().DeleteSection(u"Options\\Printer"); }
    void TearDown() override { SettingsStore::Instance().DeleteSection(u"Options\\Printer"); }
};

TEST_F(PageSetupTest, FreshObjectHasTwoCentimetresAtTheSidesAndOneAtTopAndBottom) {
    PageSetup setup;
    // Margins count 1440 units to the inch: 2 / 2.54 * 1440 = 1133.8583 at the sides and 1 / 2.54
    // * 1440 = 566.92914 at top and bottom.
    EXPECT_FLOAT_EQ(setup.MarginLeft, 1133.8583f);
    EXPECT_FLOAT_EQ(setup.MarginRight, 1133.8583f);
    EXPECT_FLOAT_EQ(setup.MarginTop, 566.92914f);
    EXPECT_FLOAT_EQ(setup.MarginBottom, 566.92914f);
}

TEST_F(PageSetupTest, ReadsStoredValuesAndDefaultWritesNothing) {
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Options\\Printer", u"Margin.Top", 720.5));
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Options\\Printer", u"Margin.Bottom", 1440.0));
    // A stored 0 is a real margin and must not be taken for a missing value.
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Options\\Printer", u"Margin.Left", 0.0));
    // Unreadable: the default.
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Options\\Printer", u"Margin.Right", u"wide"));
    PageSetup setup;
    EXPECT_FLOAT_EQ(setup.MarginTop, 720.5f);
    EXPECT_FLOAT_EQ(setup.MarginBottom, 1440.0f);
    EXPECT_FLOAT_EQ(setup.MarginLeft, 0.0f);
    EXPECT_FLOAT_EQ(setup.MarginRight, 1133.8583f);

    // Default changes this object only: the store still holds 720.5, and a new PageSetup still
    // reads 1440 for the bottom.
    setup.Default();
    EXPECT_FLOAT_EQ(setup.MarginTop, 566.92914f);
    EXPECT_FLOAT_EQ(setup.MarginLeft, 1133.8583f);
    EXPECT_EQ(PROFILE32::ReadSetting(u"Options\\Printer", u"Margin.Top", std::u16string()), u"720.5");
    EXPECT_FLOAT_EQ(PageSetup().MarginBottom, 1440.0f);
}

TEST_F(PageSetupTest, ShowOpensTheInstalledFormAndIsAnInternalErrorWithout) {
    PageSetup setup;
    try {
        setup.Show();
        FAIL() << "no error";
    } catch (const InternalFault& error) {
        EXPECT_FALSE(error.Source().empty());
    }
    struct CountingForm final : PageSetupForm {
        int shown = 0;
        void ShowModal() override { ++shown; }
    } form;
    {
        // The form is installed for this block only. Both objects open the same one, hence the
        // count of 2, and after the block Show throws again.
        ScopedPageSetupForm installed(form);
        setup.Show();
        PageSetup().Show();
    }
    EXPECT_EQ(form.shown, 2);
    EXPECT_THROW(setup.Show(), InternalFault);
}

}  // namespace
}  // namespace codrovan
