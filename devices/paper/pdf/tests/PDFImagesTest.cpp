/*
 * Follows images through PDFWriter, from reading their headers to the finished file. PrepareImage
 * and the bitmap variants register an image and return its number, which AddImageRef then uses to
 * write drawing operators, and a link if one is given. Refused data is checked through the
 * scripted message box, truncated data and bad image numbers through VBError. The last test writes
 * a two-page document and has external PDF tools and a Python script read it back, so it needs
 * those programs installed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Fixture(const std::string& name) {
    return pdftest::ReadAll(std::string(CODROVAN_FIXTURES) + "/" + name);
}

// Runs the body on a new writer and returns just the operators it added: the buffer length is
// noted after SetUnit, so anything written earlier is cut off.
std::string Draw(const std::function<void(PDFWriter&)>& body) {
    PDFWriter w;
    w.SetUnit(0);
    size_t start = w.DrawBuffer().size();
    body(w);
    return w.DrawBuffer().substr(start);
}

TEST(PDFImagesTest, JPEGHeaders) {
    struct Case {
        const char* file;
        int32_t width, height;
        const char* colorSpace;
        const char* densityUnit;
    };
    const Case cases[] = {
        {"rgb-200x100.jpg", 200, 100, "DeviceRGB", "Dots"},
        {"gray-200x100.jpg", 200, 100, "DeviceGray", "Dots"},
        {"progressive.jpg", 200, 100, "DeviceRGB", "Dots"},
        {"cmyk-40x30.jpg", 40, 30, "DeviceCMYK", ""},
        // A comment and an application segment before the frame.
        {"segments-120x90.jpg", 120, 90, "DeviceRGB", "Dots"},
    };
    for (const Case& c : cases) {
        // A new writer for each file, so that the image number is 1 every time.
        PDFWriter w;
        std::string data = Fixture(c.file);
        // Data of 99 bytes is refused as not being JPEG, so a fixture that is missing or too short
        // is reported here, by name.
        ASSERT_GT(data.size(), 100u) << c.file;
        ASSERT_EQ(w.PrepareImage(data), 1) << c.file;
        const PDFWriter::PDFImage& image = w.Image(1);
        EXPECT_EQ(image.Width, c.width) << c.file;
        EXPECT_EQ(image.Height, c.height) << c.file;
        EXPECT_EQ(image.ColorSpace, c.colorSpace) << c.file;
        EXPECT_EQ(image.DensityUnit, c.densityUnit) << c.file;
        EXPECT_EQ(image.BitsPerComponent, 8);
        EXPECT_EQ(image.Filter, "DCTDecode");
        EXPECT_EQ(image.Data, data);
        EXPECT_TRUE(image.Interpolate);
    }
}

TEST(PDFImagesTest, RefusedData) {
    const std::string good = Fixture("rgb-200x100.jpg");
    std::string marker = good;
    // 'G' is 0x47, so the first two bytes read as 4701 in the expected message.
    marker[0] = 'G';
    marker[1] = '\x01';
    std::string density = good;
    // The JFIF header follows the start marker; its density unit is its tenth byte.
    ASSERT_EQ(density.substr(2, 2), "\xFF\xE0");
    // Offset 13 follows the start marker (2 bytes), the segment marker (2), its length (2), the
    // identifier with its NUL (5) and the version (2).
    density[13] = 3;
    std::string components = good;
    size_t frame = components.find("\xFF\xC0");
    // After the frame marker come length (2 bytes), precision (1), height (2) and width (2), which
    // puts the component count at offset 9.
    components[frame + 9] = 2;
    const std::pair<std::string, std::u16string> cases[] = {
        {good.substr(0, 99), u"Cannot add image to PDF. Not in JPEG format."},
        {marker, u"Cannot add image to PDF. Invalid JPEG marker. Expecting FFD8, found 4701"},
        {density,
         u"Cannot add image to PDF file. Invalid image resolution: 3. Valid resolution is: 0, 1, 2."},
        // Arithmetic coding keeps the size 0: refused when prepared, not divided by later.
        {Fixture("arithmetic.jpg"),
         u"Cannot add image to PDF. Unsupported JPEG format: no baseline, extended or progressive frame "
         u"found."},
        {components,
         u"Cannot add image to PDF. Invalid number of color components: 2. Valid numbers are: 1, 3, 4."},
    };
    for (const auto& [data, text] : cases) {
        ScriptedPrompts prompts;
        // The answer is queued before PrepareImage, which shows the message box during the call.
        prompts.Answer(MsgBoxResult::vbOK);
        PDFWriter w;
        EXPECT_EQ(w.PrepareImage(data), 0);
        prompts.ExpectPrompts(
            {Prompt::Message(u"Codrovan", text, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        // The next image prepared still gets number 1.
        EXPECT_EQ(w.PrepareImage(good), 1);
        // A refused image takes up no number, so only the good one is counted.
        EXPECT_EQ(w.ImageCount(), 1);
    }
}

TEST(PDFImagesTest, DataEndingInsideASegmentHeaderIsError9) {
    const std::string good = Fixture("segments-120x90.jpg");
    // Cut at each position from 100 bytes up to the start of scan: never read past the data.
    size_t scan = good.find("\xFF\xDA");
    int errors = 0;
    PDFWriter w;
    // The last cut is scan + 3 bytes long, one short of the two-byte marker and two-byte length
    // that open the scan segment.
    for (size_t size = 100; size < scan + 4; ++size) {
        try {
            // The result is ignored because a cut need not throw. Only the error number matters
            // when one does, and the count below makes sure that the loop met at least one.
            w.PrepareImage(std::string_view(good).substr(0, size));
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 9);
            ++errors;
        }
    }
    EXPECT_GT(errors, 0);
}

TEST(PDFImagesTest, PlacingImages) {
    const std::string jpeg = Fixture("rgb-200x100.jpg");
    struct Case {
        double w, h;
        const char* expected;
    };
    // The image is 200 by 100 and y is its bottom edge, measured from the top of the page: 841.9 -
    // 120 = 721.9. A size of 0 is derived: both 0 gives one point per pixel, width 50 gives height
    // 50 * 100 / 200 = 25, and height 50 gives width 100. With both set, the proportions are not
    // kept.
    const Case cases[] = {
        {0, 0, "q\r\n200 0 0 100 10 721.9 cm /I1 Do Q\r\n"},
        {50, 0, "q\r\n50 0 0 25 10 721.9 cm /I1 Do Q\r\n"},
        {0, 50, "q\r\n100 0 0 50 10 721.9 cm /I1 Do Q\r\n"},
        {30, 40, "q\r\n30 0 0 40 10 721.9 cm /I1 Do Q\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draw([&](PDFWriter& w) {
                      ASSERT_EQ(w.PrepareImage(jpeg), 1);
                      w.AddImageRef(1, 10, 120, c.w, c.h);
                  }),
                  c.expected);
    }
    PDFWriter w;
    w.SetUnit(0);
    // Four bytes make a 2 x 2 bitmap at 8 bits a pixel. 36 images are needed to reach a name of
    // two digits.
    for (int i = 1; i <= 36; ++i) EXPECT_EQ(w.PrepareGrayscaleBitmap(std::string(4, '\x80'), 2, 2, 8), i);
    w.AddImageRef(10, 0, 100, 0, 0);
    w.AddImageRef(36, 0, 100, 0, 0);
    // Names carry the image number in base 36: 10 is written a, and 36 is written 10.
    EXPECT_TRUE(Contains(w.DrawBuffer(), " cm /Ia Do Q\r\n")) << w.DrawBuffer();
    EXPECT_TRUE(Contains(w.DrawBuffer(), " cm /I10 Do Q\r\n")) << w.DrawBuffer();
    // Drawing moves the position past the image in both directions: 0 + 2 across and 100 + 2 down.
    EXPECT_EQ(w.GetX(), 2);
    EXPECT_EQ(w.GetY(), 102);
    // Valid numbers run from 1 to the image count, 36 here, so both neighbours of that range must
    // throw.
    EXPECT_THROW(w.AddImageRef(37, 0, 0, 0, 0), VBError);
    EXPECT_THROW(w.AddImageRef(0, 0, 0, 0, 0), VBError);
    w.PrepareGrayscaleBitmap("", 0, 0, 8);
    // Deriving the missing height from width 10 would need the ratio 0 / 0; the call has to throw
    // rather than write such a size.
    EXPECT_THROW(w.AddImageRef(37, 0, 0, 10, 0), VBError);
}

TEST(PDFImagesTest, DocumentWithImages) {
    ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
    const std::string jpeg = Fixture("rgb-200x100.jpg");
    std::string file = TestTempPath("images.pdf");
    {
        // The inner block destroys the writer before other programs open the file.
        PDFWriter w;
        w.SetUnit(0);
        ASSERT_TRUE(w.Init(FromUtf8(file)));
        w.BeginDoc();
        ASSERT_EQ(w.PrepareImage(jpeg), 1);
        w.AddImageRef(1, 10, 120, 0, 0, u"https://example.org/picture");
        // A mask painted in the draw colour: an 8 x 8 stencil, all set (0 paints).
        ASSERT_EQ(w.PrepareMaskBitmap(std::string(8, '\0'), 8, 8), 2);
        // The stencil has no colour of its own, so the draw colour is set before it is placed.
        w.SetDrawColor(u"#FF0000");
        w.AddImageRef(2, 300, 400, 100, 100);
        // Set while page 1 is still open, so the link on page 2 has to lead back to an earlier
        // page.
        w.AddAnchor(u"top", 800);
        w.EndPage(false);
        w.NewPage();
        // The leading # makes this a link to an anchor in the document, written as /Dest, where
        // the address on page 1 becomes a /URI action.
        w.AddImageRef(1, 10, 300, 100, 0, u"#top");
        ASSERT_TRUE(w.EndDoc());
    }
    pdftest::RunResult check = pdftest::Run({"qpdf", "--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    pdftest::RunResult list = pdftest::Run({"pdfimages", "-list", file});
    EXPECT_EQ(list.exitCode, 0) << list.output;
    // Matches the row for page 1, image 0, and shows that the JPEG is stored as such, not
    // re-encoded.
    std::regex jpegRow(R"(\n\s+1\s+0 image\s+200\s+100\s+rgb\s+3\s+8\s+jpeg )");
    EXPECT_TRUE(std::regex_search(list.output, jpegRow)) << list.output;
    std::string pdf = pdftest::ReadAll(file);
    // The data once, unchanged, with its exact length and a line break before endstream.
    EXPECT_TRUE(Contains(
        pdf, "/Length " + std::to_string(jpeg.size()) + ">>\r\nstream\r\n" + jpeg + "\r\nendstream\r\n"));
    EXPECT_TRUE(
        Contains(pdf,
                 "<</Type/XObject/Subtype/Image\r\n/Name/I1\r\n/Filter [/DCTDecode]\r\n/Width 200\r\n"
                 "/Height 100\r\n/BitsPerComponent 8\r\n/ColorSpace/DeviceRGB\r\n/Interpolate true\r\n"));
    EXPECT_TRUE(
        Contains(pdf, "/Name/I2\r\n/Width 8\r\n/Height 8\r\n/BitsPerComponent 1\r\n/ImageMask true\r\n"));
    // The links cover the images: from the bottom edge y up by the image height.
    EXPECT_TRUE(Contains(
        pdf, "/Rect [10 821.9 210 721.9] /Border [0 0 0] /A <</S /URI /URI (https://example.org/picture)"))
        << pdf;
    // Width 100 gives height 50, so the rectangle runs from 841.9 - 300 = 541.9 up to 591.9, and
    // from x 10 to 110.
    EXPECT_TRUE(Contains(pdf, "/Rect [10 591.9 110 541.9] /Border [0 0 0] /Dest [")) << pdf;
    // Every link names a page object (the image objects come before the pages).
    std::smatch kid, dest;
    ASSERT_TRUE(std::regex_search(pdf, kid, std::regex("/Kids \\[\r\n(\\d+) 0 R")));
    ASSERT_TRUE(std::regex_search(pdf, dest, std::regex("/Dest \\[(\\d+) 0 R /XYZ null 800 0\\]")));
    // The anchor is on page 1, so the link's target must be the first entry in /Kids. The check
    // after it confirms that this object really is a page.
    EXPECT_EQ(kid[1], dest[1]);
    EXPECT_TRUE(Contains(pdf, "\r\n" + kid[1].str() + " 0 obj\r\n<< /Type/Page\r\n")) << pdf;
    // The mask renders red: the middle of its square, read back from a rendering at 72 dpi.
    std::string prefix = TestTempPath("images-page");
    // At 72 dpi a pixel is one point. The mask covers 300 to 400 in both directions from the top
    // left, so (350, 350) is its centre.
    pdftest::RunResult render =
        pdftest::Run({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", file, prefix});
    EXPECT_EQ(render.exitCode, 0) << render.output;
    pdftest::RunResult pixel =
        pdftest::Run({"/usr/bin/python3", "-c",
                      "import sys\nfrom PIL import Image\nimage = Image.open(sys.argv[1]).convert('RGB')\n"
                      "print(*image.getpixel((350, 350)))",
                      prefix + "-1.png"});
    EXPECT_EQ(pixel.output, "255 0 0\n");
}

}  // namespace
}  // namespace codrovan
