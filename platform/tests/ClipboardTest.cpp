#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace codrovan {
namespace {

TEST(ClipboardTest, ProcessClipboardKeepsItemsUntilOneIsInstalled) {
    Clipboard::Current().SetItems({{"text/plain;charset=utf-8", "a"}});
    EXPECT_EQ(Clipboard::Current().Items(), (std::vector<ClipboardItem>{{"text/plain;charset=utf-8", "a"}}));
    {
        MemoryClipboard recorded;
        ScopedClipboard scope(recorded);
        Clipboard::Current().SetItems({{"image/bmp", "BM"}});
        EXPECT_EQ(recorded.Puts(), 1);
        EXPECT_EQ(recorded.Items(), (std::vector<ClipboardItem>{{"image/bmp", "BM"}}));
    }
    EXPECT_EQ(Clipboard::Current().Items(), (std::vector<ClipboardItem>{{"text/plain;charset=utf-8", "a"}}));
}

}  // namespace
}  // namespace codrovan
