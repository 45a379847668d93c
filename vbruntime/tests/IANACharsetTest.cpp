/*
 * Runs a table of charset names through one static lookup and compares the Windows code page
 * number each gives. Letter case and blanks around a name make no difference.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "vbruntime/IANACharset.h"

namespace codrovan {
namespace {

TEST(IANACharset, CodePage) {
    // Zero means no code page: an unknown name, an empty one and one with a letter outside ASCII
    // give it. A name made of digits stands for its own number.
    const std::pair<std::u16string, int> cases[] = {
        {u"utf-8", 65001},
        {u"UTF-8", 65001},
        {u" windows-1252 ", 1252},
        {u"ISO-8859-1", 28591},
        {u"437", 437},
        {u"utf-16", 1200},
        {u"UTF-16BE", 1201},
        {u"us-ascii", 20127},
        {u"Shift_JIS", 932},
        {u"gb2312", 936},
        {u"Big5", 950},
        {u"ks_c_5601-1987", 949},
        {u"windows-1251", 1251},
        {u"windows-1250", 1250},
        {u"iso-8859-15", 28605},
        {u"utf-32", 12000},
        {u"IBM037", 37},
        {u"utf-7", 65000},
        {u"klingon", 0},
        {u"", 0},
        {u"utf\u00e9", 0},
    };
    for (const auto& [name, codePage] : cases)
        EXPECT_EQ(IANACharset::CodePage(name), codePage) << ToUtf8(name);
}

}  // namespace
}  // namespace codrovan
