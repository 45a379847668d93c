// The pictures built into the program equal the files the drawing scripts wrote; pictures of other
// types come from the layer that registers them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "vbruntime/PictureResources.h"

namespace codrovan {
namespace {

TEST(PictureResourcesTest, BuiltInGIFsEqualTheirFiles) {
    for (int number : {101, 102, 103, 104, 107}) {
        std::ifstream in(std::string(CODROVAN_SOURCE_ROOT) + "/toolkit/widgets/pictures/" +
                             std::to_string(number) + ".gif",
                         std::ios::binary);
        std::stringstream file;
        file << in.rdbuf();
        EXPECT_EQ(PictureResources::Get(u"gif", number), file.str()) << number;
        EXPECT_TRUE(file.str().starts_with("GIF89a")) << number;
    }
    EXPECT_TRUE(PictureResources::Get(u"GIF", 105).empty());
    EXPECT_TRUE(PictureResources::Get(u"JPEG", 107).empty());
    static const char kJpeg[] = "\xFF\xD8\xFF";
    PictureResources::Register(u"jpeg", 107, std::string_view(kJpeg, 3));
    EXPECT_EQ(PictureResources::Get(u"JPEG", 107), std::string_view(kJpeg, 3));
}

}  // namespace
}  // namespace codrovan
