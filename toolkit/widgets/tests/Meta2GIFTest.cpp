// Drawings saved as GIF files: their size read back by Pillow, their comment by giftext.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/widgets/Meta2GIF.h"

namespace codrovan {
namespace {

std::string Output(const std::vector<std::string>& args) {
    return testing::RunProgram(args).output;
}

// "width height" as Pillow reads the file.
std::string Pillow(const std::string& path) {
    return Output(
        {"/usr/bin/python3", "-c",
         "import sys; from PIL import Image; im = Image.open(sys.argv[1]); print(im.size[0], im.size[1])",
         path});
}

TEST(Meta2GIFTest, NaturalAndGivenSizes) {
    testing_qt::App();
    struct Case {
        const char* name;
        int32_t width, height;
        const char* size;
    } const cases[] = {
        {"natural.gif", 0, 0, nullptr}, {"given.gif", 200, 100, "200 100"}, {"fitted.gif", 200, 0, nullptr}};
    for (const Case& c : cases) {
        Metafile drawing;
        ASSERT_TRUE(drawing.Create(40, 20, false, u"", u"Links", 3));
        drawing.DrawBox(2, 2, 30, 15, 0xFF0000);
        drawing.Ready();
        int32_t naturalWidth = 0, naturalHeight = 0;
        ASSERT_TRUE(drawing.GetSize(naturalWidth, naturalHeight));
        const std::string path = testing::TestTempPath(c.name);
        ASSERT_TRUE(Meta2GIF::SaveGIF(drawing, FromUtf8(path), c.width, c.height)) << c.name;
        std::string expected = c.size ? c.size : "";
        if (c.width == 0) expected = std::to_string(naturalWidth) + " " + std::to_string(naturalHeight);
        if (c.width == 200 && c.height == 0) expected = "200 100";  // the drawing is twice as wide as high
        EXPECT_EQ(Pillow(path).substr(0, expected.size()), expected) << c.name;
        // The comment follows the picture, where this Pillow does not look; giftext reads it.
        EXPECT_NE(Output({"giftext", path}).find("Codrovan - Links"), std::string::npos) << c.name;
    }
}

}  // namespace
}  // namespace codrovan
