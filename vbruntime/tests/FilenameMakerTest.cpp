// Valid file names made of any text.
#include <gtest/gtest.h>

#include <string>

#include "vbruntime/FilenameMaker.h"

namespace codrovan {
namespace {

TEST(FilenameMakerTest, MakeValidFilenameReplacesWhatFileSystemsRefuse) {
    // Each refused character has a replacement of its own, while control characters are dropped.
    // Reserved device names get a # before the extension, as in LPT1#.txt; Console merely starts
    // like one, so it stays.
    const struct {
        std::u16string_view text, name;
    } cases[] = {
        {u"a b<c>d:e\"f/g\\h|i*j?k", u"a_b{c}d=e'f-g-h!i+j+k"},
        {u"tab\there\x7f", u"tabhere"},
        {u".", u"-"},
        {u"..", u"--"},
        {u"con", u"con#"},
        {u"LPT1.txt", u"LPT1#.txt"},
        {u"Console", u"Console"},
        {u"COM0", u"COM0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilenameMaker::MakeValidFilename(c.text), c.name)
            << std::string(c.text.begin(), c.text.end());
}

}  // namespace
}  // namespace codrovan
