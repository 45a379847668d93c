// The graph control's pictures: the rendering's measurements read back from the recorded EMF
// records and from emf2svg-conv's SVG, the header and marks, monochrome rendering, the saved
// files as their readers see them (wmf2svg, emf2svg-conv, Pillow, giftext), the clipboard of the
// offscreen platform, and the texts shown when there is nothing to paint.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ReadBack.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/PrintContext.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/graph/LinkGraph.h"
#include "toolkit/graph/tests/GraphDoubles.h"
#include "toolkit/widgets/DesktopClipboard.h"

namespace codrovan {
namespace {

// What a program writes, standard output and standard error together.
std::string Output(const std::vector<std::string>& args, int* status = nullptr) {
    // Merging the two streams lets a caller search one string and also print it when an assertion
    // fails. A null status means the caller does not want the exit code.
    const testing::ProgramRun run =
        testing::RunProgram(args, {.errors = testing::RunOptions::Errors::WithOutput});
    if (status) *status = run.status;
    return run.output;
}

// emf2svg-conv's messages and, when it succeeded, the SVG it made of an EMF file.
std::string EmfAsSvg(const std::string& path, int* status) {
    // The SVG lands beside the source file under the name with ".svg" added. On failure the
    // returned string holds only the converter's messages, so it can be streamed into the failing
    // assertion. Unlike in Output, status must not be null here, since the next line reads it.
    std::string out = Output({"emf2svg-conv", "-i", path, "-o", path + ".svg"}, status);
    if (*status == 0) {
        std::ifstream in(path + ".svg", std::ios::binary);
        out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

// A file that cannot be opened gives an empty vector, which Records turns into an empty list. The
// tests then stop at records.at(0) or at a size assertion instead of reading past the end.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The records of an EMF file, each with its 32-bit reader.
struct Record {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    // Reads a little-endian value at an offset counted from the record's own start, where the type
    // is at 0 and the size at 4. An offset that does not leave four bytes gives 0, so a short
    // record makes an expectation fail and not the read. The top byte is widened to unsigned
    // before its shift, because a byte of 0x80 or more would otherwise reach the sign bit of an
    // int.
    int32_t I32(size_t at) const {
        if (at + 4 > bytes.size()) return 0;
        return int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24);
    }
};

// Splits the file by the size each record carries. It stops at the first record that does not fit
// and returns those before it, so a truncated file shows up as missing records.
std::vector<Record> Records(const std::vector<uint8_t>& bytes) {
    std::vector<Record> out;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        Record r;
        // Only type and size are loaded at first, because I32 reads from the record's bytes and
        // the size is needed before the whole record can be copied.
        r.bytes.assign(bytes.begin() + long(at), bytes.begin() + long(at + 8));
        const auto size = uint32_t(r.I32(4));
        // A size under 8 cannot even cover type and size, and a size of 0 would leave the position
        // where it is and loop for ever.
        if (size < 8 || at + size > bytes.size()) break;
        r.bytes.assign(bytes.begin() + long(at), bytes.begin() + long(at + size));
        r.type = uint32_t(r.I32(0));
        out.push_back(std::move(r));
        at += size;
    }
    return out;
}

int Count(const std::vector<Record>& records, uint32_t type) {
    int n = 0;
    for (const Record& r : records) n += r.type == type;
    return n;
}

// A text record: its string and reference point.
struct TextOut {
    std::string text;
    int32_t x = 0, y = 0;
};

// Returns the texts in drawing order, which the header test relies on when it picks a text by
// index.
std::vector<TextOut> Texts(const std::vector<Record>& records) {
    std::vector<TextOut> out;
    for (const Record& r : records) {
        if (r.type != Emr::ExtTextOutW) continue;
        // In this record the reference point is at 36 and 40, the character count at 44, and at 48
        // the string's offset from the start of the record.
        TextOut t{{}, r.I32(36), r.I32(40)};
        const int32_t chars = r.I32(44), offset = r.I32(48);
        // Takes the low byte of each UTF-16 unit, which is enough for the ASCII texts of these
        // tests. The second condition ends the loop at the record's end if the stored count is too
        // large.
        for (int32_t i = 0; i < chars && size_t(offset + 2 * i) < r.bytes.size(); ++i)
            t.text += char(r.bytes[size_t(offset + 2 * i)]);
        out.push_back(t);
    }
    return out;
}

// The colours of the brushes and pens the drawing creates.
std::set<uint32_t> BrushColours(const std::vector<Record>& records) {
    // A set, so a colour counts once however many brushes use it, and a test can compare the exact
    // palette of a drawing.
    std::set<uint32_t> out;
    for (const Record& r : records)
        if (r.type == Emr::CreateBrushIndirect) out.insert(uint32_t(r.I32(16)));
    return out;
}

std::set<uint32_t> PenColours(const std::vector<Record>& records) {
    std::set<uint32_t> out;
    for (const Record& r : records) {
        // Plain and extended pens keep their colour at different offsets. Both kinds are read, or
        // a coloured pen of the other kind would escape the monochrome test.
        if (r.type == Emr::CreatePen) out.insert(uint32_t(r.I32(24)));
        if (r.type == Emr::ExtCreatePen) out.insert(uint32_t(r.I32(40)));
    }
    return out;
}

std::set<uint32_t> TextColours(const std::vector<Record>& records) {
    std::set<uint32_t> out;
    for (const Record& r : records)
        if (r.type == Emr::SetTextColor) out.insert(uint32_t(r.I32(8)));
    return out;
}

// The description of an EMF header record, UTF-16 as ASCII.
std::string Description(const std::vector<Record>& records) {
    // The header is the first record. With no records at all, at() throws and the test fails here.
    const Record& h = records.at(0);
    const int32_t chars = h.I32(60), offset = h.I32(64);
    std::string d;
    // Zero characters are copied too, since they separate the parts of the description and the
    // count includes them.
    for (int32_t i = 0; i < chars && size_t(offset + 2 * i) < h.bytes.size(); ++i)
        d += char(h.bytes[size_t(offset + 2 * i)]);
    return d;
}

// A graph without a surface, together with the scripted answers for its message boxes. Each test
// or case builds a fresh one, so measures and prompts do not carry over.
struct Picture {
    LinkGraph graph;
    ScriptedPrompts prompts;
    Picture() { testing_qt::App(); }

    // Saves as EMF and reads the records back.
    std::vector<Record> Emf(const std::string& name, const std::u16string& header = u"Header") {
        // File type 2 is EMF. A failed save is only an expectation, so reading back still runs and
        // yields whatever records there are.
        const std::string path = testing::TestTempPath(name + ".emf");
        EXPECT_TRUE(graph.Save(FromUtf8(path), 2, header, u"FOOTER"));
        return Records(ReadBytes(path));
    }
};

// A centre with a column of two to its right, the second linked both ways.
void ThreeNodes(LinkGraph& graph) {
    // The tests find the nodes by the keys c, a and b. The drawing holds three boxes and two links
    // with three heads in all, one on the link to a and two on the link to b; the LineTo counts
    // are built on this.
    auto c = graph.AddNode(u"Centre", u"c");
    auto a = graph.AddNode(u"Alpha", u"a");
    auto b = graph.AddNode(u"Beta", u"b");
    c->AddLink(a);
    c->AddLink(b)->SetDirection(2);
}

TEST(LinkGraphPictureTest, OneNodeGivesTheFrameTheBoxAndTheDescription) {
    Picture p;
    p.graph.AddNode(u"Alone");
    const std::string path = testing::TestTempPath("one.emf");
    ASSERT_TRUE(p.graph.Save(FromUtf8(path), 2, u"Files\r\nmodOne", u"FOOTER"));
    const GraphPictureMeasures& m = p.graph.PictureMeasures();
    // With one column there is no column gap. The single mark length is the margin, half of it on
    // each side, which is why the box starts at MarkLength / 2 below.
    EXPECT_EQ(m.PictureWidth, m.NodeWidth + m.MarkLength);
    EXPECT_GT(m.MarkLength, 0);
    EXPECT_EQ(m.PictureDepth, m.HeaderHeight + m.RowGap + m.NodeBoxHeight);
    const LinkGraphNode& node = *p.graph.Node(GraphArg(1));
    EXPECT_EQ(node.MetaLeft(), std::nearbyint(m.MarkLength / 2.0));
    EXPECT_TRUE(node.MetaDisplayed());
    const std::vector<Record> records = Records(ReadBytes(path));
    // The frame (0.01 mm) of whole millimetres.
    const Record& header = records.at(0);
    EXPECT_EQ(header.I32(24), 0);
    // The measures are in 0.1 mm and the frame in 0.01 mm. Dividing by 10 drops to whole
    // millimetres, 1 is added and 100 converts the unit: a width of 537 gives 53 + 1 = 54 mm, or
    // 5400. An exact 530 also gives 5400, so the frame is always larger than the drawing.
    EXPECT_EQ(header.I32(32), (m.PictureWidth / 10 + 1) * 100);
    EXPECT_EQ(header.I32(36), (m.PictureDepth / 10 + 1) * 100);
    // The length 24 is given because the text contains zero characters, and a string built from
    // the bare literal would end after the first word. It is 8 + 1 for the name, 14 for the header
    // with its line break, and 1 for each of the two closing zeros.
    EXPECT_EQ(Description(records), std::string("Codrovan\0Files\r\nmodOne\0\0", 24));
    // The box as an independent reader places it: emf2svg-conv draws in pixels of 96 dpi, the box's
    // fill first, its left edge at MarkLength / 2 of 0.1 mm.
    int status = -1;
    const std::string svg = EmfAsSvg(path, &status);
    ASSERT_EQ(status, 0) << svg;
    std::smatch box;
    // The search returns the first path in the SVG, so this depends on the box's fill being drawn
    // before anything else that becomes a path.
    ASSERT_TRUE(std::regex_search(svg, box, std::regex(R"re(<path d="M ([0-9.]+),)re"))) << svg;
    // An inch is 96 pixels or 254 tenths of a millimetre, so 12 pixels are 31.75. The tolerance of
    // 0.5 leaves room for rounding half of an odd mark length.
    EXPECT_NEAR(std::stod(box[1]) * 254 / 96, m.MarkLength / 2.0, 0.5) << svg;
    EXPECT_NE(svg.find("<![CDATA[Alone]]>"), std::string::npos) << svg;
}

TEST(LinkGraphPictureTest, SuppressedLinkMarksWidenThePicture) {
    struct Case {
        bool coming, going;
        int widen;          // in mark lengths
        int shift;          // every column moved right, mark lengths
        const char* texts;  // the mark numbers drawn
    } const cases[] = {{false, false, 0, 0, ""}, {true, false, 2, 2, "3"}, {false, true, 2, 0, "4"}};
    // Marks for coming links need two mark lengths to the left of the first column, so both
    // columns move right. Marks for going links take the same space on the right and move nothing.
    // With a mark length of 40, the first column starts at 20 without marks and at 20 + 80 = 100
    // with coming ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        Picture p;
        ThreeNodes(p.graph);
        if (c.coming) p.graph.Node(GraphArg(u"c"))->SetSuppressedComingLinks(3);
        if (c.going) p.graph.Node(GraphArg(u"a"))->SetSuppressedLinks(4);
        const std::vector<Record> records = p.Emf("marks");
        const GraphPictureMeasures& m = p.graph.PictureMeasures();
        // Two columns and the gap between them, the margin of one mark length, and then the room
        // for the marks.
        EXPECT_EQ(m.PictureWidth, 2 * m.NodeWidth + m.ColumnGap + m.MarkLength + c.widen * m.MarkLength);
        const int32_t x0 = int32_t(std::nearbyint(m.MarkLength / 2.0)) + c.shift * m.MarkLength;
        EXPECT_EQ(p.graph.Node(GraphArg(u"c"))->MetaLeft(), x0);
        EXPECT_EQ(p.graph.Node(GraphArg(u"a"))->MetaLeft(), x0 + m.NodeWidth + m.ColumnGap);
        std::string marks;
        // Joining the matching texts checks their number as well: a mark drawn twice would give
        // "33", a missing one an empty string.
        for (const TextOut& t : Texts(records))
            if (t.text == "3" || t.text == "4") marks += t.text;
        EXPECT_EQ(marks, c.texts);
    }
}

TEST(LinkGraphPictureTest, LinkStylesAndOwnBackColors) {
    // Boxes draw one LineTo each; a link its line, with style 1 two strokes per head: one link with
    // one head, one with two.
    struct Case {
        int32_t style;
        int lineTos;
    } const cases[] = {{1, 3 + 2 + 2 * 3}, {2, 3 + 2}, {0, 3 + 2}};
    // Style 1 gives 3 boxes + 2 lines + 3 heads of 2 strokes = 11. Styles 2 and 0 both give 5,
    // since the dots of style 2 add no LineTo.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Picture p;
        ThreeNodes(p.graph);
        p.graph.SetLinkStyle(c.style);
        p.graph.Node(GraphArg(u"a"))->SetBackColor(0x00FF00);
        // Node a has a colour of its own and is also selected, and the selection gets a colour
        // used nowhere else. If the picture painted the selection, that colour would turn up among
        // the brushes.
        p.graph.SetSelectedNode(GraphArg(u"a"));
        p.graph.SetSelectedBackColor(0x0000FF);
        const std::vector<Record> records = p.Emf("style");
        EXPECT_EQ(Count(records, Emr::LineTo), c.lineTos);
        // The selected node keeps its green, the centre the node colour; neither the selection's
        // colour nor the centre's blue appears.
        const std::set<uint32_t> brushes = BrushColours(records);
        // The comparison is for the exact set, so it also shows that the dots of style 2 bring in
        // no further brush colour.
        EXPECT_EQ(brushes, (std::set<uint32_t>{0x00FF00, uint32_t(LinkGraph::kDefaultNodeBackColor)}));
    }
}

TEST(LinkGraphPictureTest, HeaderLinesAreCentredAtTheTop) {
    // The expected lines show that an empty line ends the header: "never" comes after one and is
    // not drawn. An empty header draws no line, yet the height checked below is still reserved.
    struct Case {
        std::u16string header;
        std::vector<std::string> lines;
    } const cases[] = {{u"Procedure call tree\r\nmodCalls.Q", {"Procedure call tree", "modCalls.Q"}},
                       {u"Procedure call tree\r\n\r\nnever", {"Procedure call tree"}},
                       {u"", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.size());
        Picture p;
        ThreeNodes(p.graph);
        const std::vector<Record> records = p.Emf("header", c.header);
        const GraphPictureMeasures& m = p.graph.PictureMeasures();
        EXPECT_GT(m.HeaderHeight, 0);
        // The taller column has two nodes, so the depth counts two rows, each with a row gap above
        // its box.
        EXPECT_EQ(m.PictureDepth, m.HeaderHeight + 2 * (m.RowGap + m.NodeBoxHeight));
        std::vector<std::string> above;
        // Heights fall towards the bottom of the picture, from 0 at the top edge into negative
        // values. Starting at 1 lets the first line at 0 pass the "less than" check, and every
        // later line must then lie below the one before.
        int32_t lastY = 1;
        for (const TextOut& t : Texts(records)) {
            EXPECT_NE(t.text, "FOOTER");
            // Node texts are centred in their boxes (centre alignment); header lines start left of
            // the centre by half their width.
            if (t.text == "Centre" || t.text == "Alpha" || t.text == "Beta") continue;
            above.push_back(t.text);
            EXPECT_LT(t.y, lastY);
            lastY = t.y;
            EXPECT_LT(t.x, m.PictureWidth / 2);
            EXPECT_GT(t.x, 0);
        }
        EXPECT_EQ(above, c.lines);
        if (!c.lines.empty()) {
            // The three node texts are recorded before the header, so index 3 is the first header
            // line.
            EXPECT_EQ(Texts(records).at(3).y, 0);
        }
    }
}

TEST(LinkGraphPictureTest, MonochromeDeviceGivesUnfilledBoxesAndBlack) {
    Picture p;
    ThreeNodes(p.graph);
    // A link with its own colour gives the colour drawing a pen that is certainly not black, which
    // the monochrome drawing must then replace.
    p.graph.Node(GraphArg(u"a"))->AddLink(p.graph.Node(GraphArg(u"b")))->SetForeColor(0x0000FF);
    // The last argument is the number of bits per pixel. One bit makes the device monochrome,
    // while rendering without a device keeps the colours.
    DeviceCaps caps = DeviceCaps::Printer(600, 600, 210, 297, 6.35, 6.35, 1);
    RasterContext grey(caps);
    for (bool monochrome : {false, true}) {
        SCOPED_TRACE(monochrome);
        Metafile metafile;
        ASSERT_TRUE(p.graph.RenderToMetafile(metafile, u"Head", u"", monochrome ? &grey : nullptr));
        EXPECT_EQ(p.graph.PictureMeasures().Monochrome, monochrome);
        metafile.Ready();
        const std::string path = testing::TestTempPath("mono.emf");
        ASSERT_TRUE(metafile.SaveEMF(FromUtf8(path)));
        const std::vector<Record> records = Records(ReadBytes(path));
        if (monochrome) {
            EXPECT_TRUE(BrushColours(records).empty());
            // Checked for each pen, so the link's own colour and the frames must all have turned
            // to black.
            for (uint32_t colour : PenColours(records)) EXPECT_EQ(colour, 0u);
            for (uint32_t colour : TextColours(records)) EXPECT_EQ(colour, 0u);
        } else {
            EXPECT_FALSE(BrushColours(records).empty());
            EXPECT_TRUE(PenColours(records).contains(0x0000FF));
        }
    }
}

TEST(LinkGraphPictureTest, SavedFilesAsTheirReadersSeeThem) {
    Picture p;
    ThreeNodes(p.graph);
    // Six leaves and the three nodes from before make the nine nodes counted in the pixel checks
    // below.
    for (int i = 0; i < 6; ++i)
        p.graph.Node(GraphArg(u"c"))->AddLink(p.graph.AddNode(u"Leaf " + FromUtf8(std::to_string(i))));
    // Prints format, width, height and compression on one line, ending in a newline that the
    // expected strings include.
    const auto pillow = [](const std::string& path) {
        return testing::RunProgram({"/usr/bin/python3", "-c",
                                    "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                    "print(im.format, im.size[0], im.size[1], im.info.get('compression'))",
                                    path})
            .output;
    };
    // A separate rendering with the same header supplies the size in pixels that each raster file
    // must have.
    Metafile natural;
    const std::u16string header = u"Procedure call tree\r\nmodCalls.Q";
    ASSERT_TRUE(p.graph.RenderToMetafile(natural, header, u"", nullptr));
    natural.Ready();
    int32_t width = 0, height = 0;
    ASSERT_TRUE(natural.GetSize(width, height));
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    std::vector<testing::ReadBackPicture> rasters;  // the BMP, the compressed BMP and the GIF
    // Types 1 to 5 are WMF, EMF, BMP, compressed BMP and GIF. Type 6 is no known format: Save must
    // return false and leave no file behind.
    for (int type = 1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        // The path has no extension, so the format can come only from the type number, and the
        // readers must recognise the file by its content.
        const std::string path = testing::TestTempPath("saved" + std::to_string(type));
        const bool saved = p.graph.Save(FromUtf8(path), type, header, u"FOOTER");
        EXPECT_EQ(saved, type != 6);
        const std::vector<uint8_t> bytes = ReadBytes(path);
        int status = -1;
        switch (type) {
            case 1: {
                // Asserted before the comparison, because begin() + 4 would lie beyond the end of
                // a shorter file.
                ASSERT_GE(bytes.size(), 4u);
                EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
                          (std::vector<uint8_t>{0xD7, 0xCD, 0xC6, 0x9A}));
                const std::string out = Output({"wmf2svg", "-o", path + ".svg", path}, &status);
                EXPECT_EQ(status, 0) << out;
                break;
            }
            case 2: {
                const std::string out = EmfAsSvg(path, &status);
                EXPECT_EQ(status, 0) << out;
                for (const auto& entry : p.graph.Nodes())
                    EXPECT_NE(out.find("<![CDATA[" + ToUtf8(entry.item->Text()) + "]]>"), std::string::npos)
                        << ToUtf8(entry.item->Text());
                break;
            }
            case 3:
                EXPECT_EQ(pillow(path), "BMP " + size + " 0\n");
                rasters.push_back(testing::ReadBackPixels(path));
                break;
            case 4: {
                // Few colours in large runs: 8 or 4 bits, run-length compressed (1 RLE8, 2 RLE4).
                const std::string out = pillow(path);
                EXPECT_TRUE(out == "BMP " + size + " 1\n" || out == "BMP " + size + " 2\n") << out;
                rasters.push_back(testing::ReadBackPixels(path));
                break;
            }
            case 5: {
                ASSERT_GE(bytes.size(), 6u);
                EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
                // The comment is the drawing's description: giftext shows its first 16 characters,
                // the one sub-block holds all of it.
                const std::string out = Output({"giftext", path}, &status);
                EXPECT_EQ(status, 0) << out;
                EXPECT_NE(out.find("GIF89 comment"), std::string::npos) << out;
                EXPECT_NE(out.find("Codrovan - Proce"), std::string::npos) << out;
                const std::string comment = "Codrovan - Procedure call tree";
                // The text is found in one piece only while it sits in a single sub-block, as a
                // further block would put a length byte in its middle. Its 30 characters are well
                // within the 255 a block can hold.
                EXPECT_NE(std::search(bytes.begin(), bytes.end(), comment.begin(), comment.end()),
                          bytes.end());
                rasters.push_back(testing::ReadBackPixels(path));
                break;
            }
            default:
                EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
    // The three raster files decode to the same pixels, of the drawing's size: white paper, the
    // frames and texts of the nine nodes in black.
    ASSERT_EQ(rasters.size(), 3u);
    for (const testing::ReadBackPicture& raster : rasters) {
        ASSERT_EQ(raster.error, "");
        EXPECT_EQ(raster.width, width);
        EXPECT_EQ(raster.height, height);
        // The vectors are compared inside EXPECT_TRUE, so a mismatch prints this message and not
        // two whole pictures of pixels.
        EXPECT_TRUE(raster.pixels == rasters[0].pixels) << "a compressed picture decodes to other pixels";
    }
    EXPECT_EQ(rasters[0].At(0, 0), 0xFFFFFFu);
    // A threshold a blank or nearly blank picture misses: at 800 by 300 pixels, more than 1100
    // must be black.
    EXPECT_GT(rasters[0].Count(0x000000), static_cast<size_t>(width + height));
}

// A printer that records its job, refuses it, or fails with an error of its own.
class ScriptedPrinter final : public PrintContext {
  public:
    // Print accepts the job, Refuse reports failure through the return value with errno set, and
    // Throw leaves StartDoc by an exception. The graph handles the last two in different ways.
    enum class Mode { Print, Refuse, Throw } mode = Mode::Print;
    explicit ScriptedPrinter(int32_t bitsPerPixel)
        : caps_(DeviceCaps::Printer(600, 600, 210, 297, 6.35, 6.35, bitsPerPixel)), page_(caps_) {}
    DeviceContext& Context() override { return page_; }
    const DeviceCaps& Caps() const override { return caps_; }
    int32_t StartDoc(const std::u16string& docName) override {
        if (mode == Mode::Throw) throw VBError(482, "Printer", "Printer error");
        if (mode == Mode::Refuse) {
            errno = EIO;
            return 0;
        }
        job = docName;
        return 1;
    }
    bool StartPage() override { return ++pages > 0; }
    bool EndPage() override { return true; }
    bool EndDoc() override { return true; }
    void AbortDoc() override {}
    std::u16string job;
    int pages = 0;

  private:
    // Must stay declared before page_, which is constructed from it; members are initialised in
    // order of declaration.
    DeviceCaps caps_;
    RasterContext page_;
};

TEST(LinkGraphPictureTest, PrintingReportsTheFailuresTheMetafileDoesNot) {
    Picture p;
    ThreeNodes(p.graph);
    {  // One page named after the header's first line, in black on a one-bit printer.
        ScriptedPrinter printer(1);
        // The job name joins the program's name and the first header line; what follows the line
        // break is left out.
        EXPECT_TRUE(p.graph.PrintOutHDC(&printer, u"Procedure call tree\r\nmodCalls.Q", u"FOOTER"));
        EXPECT_EQ(printer.pages, 1);
        EXPECT_EQ(printer.job, u"Codrovan - Procedure call tree");
        EXPECT_TRUE(p.graph.PictureMeasures().Monochrome);
    }
    ScriptedPrinter refusing(24), failing(24);
    refusing.mode = ScriptedPrinter::Mode::Refuse;
    failing.mode = ScriptedPrinter::Mode::Throw;
    // One answer for each of the two failing print jobs below.
    p.prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    // The refused job: the metafile's own message only.
    EXPECT_FALSE(p.graph.PrintOutHDC(&refusing));
    // The measures are those of the latest rendering, so the 24-bit printer replaces the
    // monochrome result of the first job.
    EXPECT_FALSE(p.graph.PictureMeasures().Monochrome);
    EXPECT_FALSE(p.graph.PrintOutHDC(&failing, u"Header"));
    const auto& requests = p.prompts.Requests();
    // Exactly two: had the graph added a message of its own to the refused job, there would be
    // three. The exception from the second printer does not reach the caller; it becomes a false
    // result and a message with its number and text.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(std::get<MessageBoxRequest>(requests[0]).text.find(u"Failed to start print job"),
              std::u16string::npos);
    EXPECT_EQ(std::get<MessageBoxRequest>(requests[1]).text,
              u"Error 482 occurred printing the graph: Printer error");
    EXPECT_EQ(std::get<MessageBoxRequest>(requests[1]).title, u"Cannot print");
    EXPECT_EQ(std::get<MessageBoxRequest>(requests[1]).icon, MsgBoxIcon::vbExclamation);
}

TEST(LinkGraphPictureTest, CopyPutsTheMetafileAndABitmapOnTheClipboard) {
    Picture p;
    ThreeNodes(p.graph);
    DesktopClipboard desktop;
    // Declared after the desktop clipboard, so it is destroyed first and the clipboard outlives
    // its use.
    ScopedClipboard useDesktop(desktop);
    // Emptied first, so that the formats found below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    p.graph.CopyToClipboard(u"Header", u"FOOTER");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/x-wmf")));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/bmp")));
    // An empty list means that a successful copy shows no message.
    p.prompts.ExpectPrompts({});
}

TEST(LinkGraphPictureTest, WithoutCentreNodeNothingIsPaintedAndTheScreenStays) {
    Picture p;
    testing_graph::RecordingSurface surface;
    p.graph.SetSurface(&surface);
    ThreeNodes(p.graph);
    // Selection and scroll position are moved away from their defaults, so that a save which reset
    // them would be noticed.
    p.graph.SetSelectedNode(GraphArg(u"b"));
    p.graph.SetVScrollValue(3);
    p.graph.Refresh();
    // Flattens both scroll positions and each node's rectangle and displayed flag into one list,
    // so a single comparison covers the whole screen layout.
    auto screen = [&] {
        std::vector<int32_t> out{p.graph.HScroll().Value, p.graph.VScroll().Value};
        for (const auto& entry : p.graph.Nodes())
            for (int32_t v : {entry.item->ScreenLeft(), entry.item->ScreenTop(), entry.item->ScreenRight(),
                              entry.item->ScreenBottom(), int32_t(entry.item->Displayed())})
                out.push_back(v);
        return out;
    };
    const std::vector<int32_t> before = screen();
    // Counted before the save, to show that rendering the picture does not repaint the control.
    const int paints = surface.paints;
    const std::string path = testing::TestTempPath("screen.emf");
    EXPECT_TRUE(p.graph.Save(FromUtf8(path), 2, u"Header", u""));
    // The drawing font on screen (7 pixels a character here) sets the picture's size.
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(surface.paints, paints);
    EXPECT_EQ(p.graph.SelectedNode()->Key(), u"b");

    // Without a centre node all three outputs fail. Copying and printing each show a message and
    // use up one answer, while Save reports only through its result and creates no file.
    p.graph.SetCenterNode(nullptr);
    p.prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    p.graph.CopyToClipboard(u"Header", u"");
    EXPECT_FALSE(p.graph.PrintOutHDC(nullptr, u"Header", u""));
    const std::string none = testing::TestTempPath("none.gif");
    EXPECT_FALSE(p.graph.Save(FromUtf8(none), 5, u"Header", u""));
    EXPECT_FALSE(std::filesystem::exists(none));
    // The messages are listed in the order of the calls, the copy before the print. Save follows
    // them and adds none.
    p.prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Copy failed. Cannot paint metafile.", MsgBoxIcon::vbExclamation,
                         MsgBoxButtons::vbOKOnly),
         Prompt::Message(u"Codrovan", u"Cannot print. Failed to paint the graph on a metafile.",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

}  // namespace
}  // namespace codrovan
