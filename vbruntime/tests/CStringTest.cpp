/*
 * Exercises the CString text buffer: appending, replacing, clearing and taking the right end, then
 * how its storage grows.
 */
#include <gtest/gtest.h>

#include "vbruntime/CString.h"

namespace codrovan {
namespace {

TEST(CString, BuildsText) {
    CString text;
    EXPECT_EQ(text.Length(), 0u);
    text.Append(u"Sub Main()");
    text.AppendLine();
    text.AppendLine(u"End Sub");
    EXPECT_EQ(text.Value(), u"Sub Main()\r\nEnd Sub\r\n");
    // 10 + 2 + 7 + 2: each line break counts as two units.
    EXPECT_EQ(text.Length(), 21u);
    CString other(u"' x");
    text.Append(other);
    EXPECT_EQ(text.Right(3).Value(), u"' x");
    // Asking for more than the text holds returns all of it.
    EXPECT_EQ(text.Right(100).Value(), text.Value());
    text.SetValue(u"new");
    EXPECT_EQ(text.Value(), u"new");
    text.SetValue(u"");
    EXPECT_EQ(text.Length(), 0u);
    text.Append(u"abc");
    text.Clear();
    EXPECT_EQ(text.Value(), u"");
}

TEST(CString, GrowsGeometrically) {
    CString text;
    EXPECT_GE(text.Value().capacity(), CString::kInitialSize);
    size_t reallocations = 0, capacity = text.Value().capacity();
    for (int i = 0; i < 100000; ++i) {
        text.Append(u"0123456789");
        if (text.Value().capacity() != capacity) {
            ++reallocations;
            capacity = text.Value().capacity();
        }
    }
    EXPECT_EQ(text.Length(), 1000000u);
    // A million units in fewer than 20 reallocations requires growth in proportion to the size;
    // fixed steps would need far more.
    EXPECT_LT(reallocations, 20u);
    text.SetBufferSize(10, true);
    EXPECT_EQ(text.Length(), 0u);
}

}  // namespace
}  // namespace codrovan
