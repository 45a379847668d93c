/*
 * Puts items on the host's clipboard, swaps in a MemoryClipboard for a scope, and checks that
 * writes inside it reach the replacement while the host's own items are back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "testsupport/ScopedServices.h"

namespace codrovan {
namespace {

TEST(ClipboardTest, HostClipboardKeepsItemsWhileATestUsesItsOwn) {
    TheHost().TheClipboard().SetItems({{"text/plain;charset=utf-8", "a"}});
    EXPECT_EQ(TheHost().TheClipboard().Items(),
              (std::vector<ClipboardItem>{{"text/plain;charset=utf-8", "a"}}));
    {
        // Declared before the scope object, so it is destroyed after it and outlives its use as
        // the host's clipboard.
        MemoryClipboard recorded;
        ScopedClipboard scope(recorded);
        TheHost().TheClipboard().SetItems({{"image/bmp", "BM"}});
        EXPECT_EQ(recorded.Puts(), 1);
        EXPECT_EQ(recorded.Items(), (std::vector<ClipboardItem>{{"image/bmp", "BM"}}));
    }
    EXPECT_EQ(TheHost().TheClipboard().Items(),
              (std::vector<ClipboardItem>{{"text/plain;charset=utf-8", "a"}}));
}

}  // namespace
}  // namespace codrovan
