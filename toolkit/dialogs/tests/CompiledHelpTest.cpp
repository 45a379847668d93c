/*
 * Checks CompiledHelp on a fixture help file: topics and context numbers resolve to page paths,
 * such paths read page text, and windows are found by name. A lookup without a match gives an
 * empty string or an empty optional, and Open gives an empty result for a file it cannot use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Utf.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/CompiledHelp.h"

namespace codrovan {
namespace {

const std::u16string kFixture = FromUtf8(CODROVAN_FIXTURES "/help/help.chm");

TEST(CompiledHelpTest, PagesContextsAndWindows) {
    const auto help = CompiledHelp::Open(kFixture);
    ASSERT_TRUE(help);
    const struct {
        std::string topic, page;
    } topics[] = {
        {"b.htm", "/b.htm"},
        {"./b.htm", "/b.htm"},
        {"/b.htm#end", "/b.htm"},
        {"", "/a.htm"},  // the default page
        {"x.htm", ""},
        {"/", ""},
    };
    // "./b.htm" and "/b.htm#end" both become "/b.htm": the path is made absolute within the file
    // and the fragment is dropped.
    for (const auto& t : topics) EXPECT_EQ(help->PagePath(t.topic), t.page) << t.topic;
    // The fixture's compiler stored the pages of its contexts as full paths on its own machine.
    EXPECT_EQ(help->ContextPage(660), "/a.htm");
    EXPECT_EQ(help->ContextPage(661), "/b.htm");
    EXPECT_EQ(help->ContextPage(999), "");
    EXPECT_NE(help->Read("/b.htm").value_or("").find("<h1>Page B</h1>"), std::string::npos);
    EXPECT_FALSE(help->Read("/c.htm"));

    const auto main = help->FindWindow("Main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->caption, "Fixture help");
    EXPECT_EQ(main->home, "a.htm");
    EXPECT_EQ(help->FindWindow("")->caption, "Fixture help");  // the default window
    EXPECT_FALSE(help->FindWindow("other"));
}

TEST(CompiledHelpTest, NotAHelpFile) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(testing::TestTempPath("not.chm")) << "ITSF but no more";
    EXPECT_FALSE(CompiledHelp::Open(FromUtf8(testing::TestTempPath("not.chm"))));
    EXPECT_FALSE(CompiledHelp::Open(FromUtf8(testing::TestTempPath("gone.chm"))));
    EXPECT_FALSE(CompiledHelp::Open(u""));
}

}  // namespace
}  // namespace codrovan
