/*
 * Checks which code page is found for an XML document and that the reader turns its bytes into the
 * right text. The question can be put with a file name, with bytes already read or with decoded
 * text, and the first two must agree. The answer is a code page number, or 0 when nothing in the
 * document settles it. Each question goes to a new XMLEncoding object, so no result can carry over
 * from the one before.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "readers/projects/XMLEncoding.h"
#include "readers/projects/XMLReader.h"
#include "readers/projects/tests/ReaderTestSupport.h"
#include "vbruntime/ExtFileread.h"

namespace codrovan {

using testing::Fixture;

// The variants are made by fixtures/make-encodings.sh from one document.
TEST(XMLEncoding, DetectsEveryEncodingAndReadsTheSameDocument) {
    struct Case {
        const char* file;
        int codePage;
    } cases[] = {
        {"enc-utf8-bom.xml", 65001},    {"enc-utf8.xml", 65001},    {"enc-utf16le.xml", 1200},
        {"enc-utf16be.xml", 1201},      {"enc-utf32le.xml", 12000}, {"enc-utf32be.xml", 12001},
        {"enc-windows-1252.xml", 1252}, {"enc-ansi.xml", 0},        {"enc-ibm037.xml", 37},
        {"enc-utf7.xml", 65000},
    };
    for (const Case& c : cases) {
        const std::string path = Fixture(std::string("xml/") + c.file);
        XMLEncoding encoding;
        EXPECT_EQ(encoding.GetCodefileEncoding(FromUtf8(path)), c.codePage) << c.file;
        XMLReader reader;
        auto document = reader.ReadFile(FromUtf8(path));
        ASSERT_TRUE(document) << c.file << ": " << ToUtf8(reader.ErrorMessage());
        // The umlauts have different bytes in the different encodings, so a wrongly chosen code
        // page shows up here even when the tags still parse.
        EXPECT_EQ(document->GetNode(u"/Settings/Owner")->Text(), u"Gr\u00fc\u00dfe aus K\u00f6ln & Co")
            << c.file;
    }
}

// A file is read once for its encoding and its text: its bytes, already read, answer as the file
// does, a short file and a declaration past the 500th byte included.
TEST(XMLEncoding, TheBytesAnswerAsTheFile) {
    testing::ScratchDir dir;
    // Three bytes that end inside a tag: too short for a declaration and not a complete document,
    // so this also covers the error path of both readers.
    testing::Spit(dir / "short.xml", "<a/");
    testing::Spit(dir / "late.xml",
                  "<a>" + std::string(600, ' ') + "<?xml version=\"1.0\" encoding=\"windows-1251\"?></a>");
    std::vector<std::string> paths = {dir / "short.xml", dir / "late.xml"};
    for (const char* file :
         {"enc-utf8-bom.xml", "enc-utf8.xml", "enc-utf16le.xml", "enc-utf16be.xml", "enc-utf32le.xml",
          "enc-utf32be.xml", "enc-windows-1252.xml", "enc-ansi.xml", "enc-ibm037.xml", "enc-utf7.xml"})
        paths.push_back(Fixture(std::string("xml/") + file));
    for (const std::string& path : paths) {
        const std::u16string name = FromUtf8(path);
        const std::string bytes = ExtFileread::ReadFileByteString(name);
        EXPECT_EQ(XMLEncoding().GetBytesEncoding(bytes), XMLEncoding().GetCodefileEncoding(name)) << path;
        XMLReader fromFile, fromBytes;
        const auto document = fromFile.ReadFile(name);
        const auto same = fromBytes.ReadFileBytes(name, bytes);
        // Either both ways give a document or neither does. This has to hold before the contents
        // are compared, since the check below looks only at the first pointer and then uses both.
        ASSERT_EQ(document == nullptr, same == nullptr) << path;
        // Compared for failed reads too: a broken document must be reported in the same words
        // whichever way it came in.
        EXPECT_EQ(fromFile.ErrorMessage(), fromBytes.ErrorMessage()) << path;
        if (document) {
            EXPECT_EQ(document->XML, same->XML) << path;
        }
    }
}

TEST(XMLEncoding, DeclarationDecidesOnlyInTheFirstTag) {
    XMLEncoding encoding;
    // The encoding name is matched in any letter case.
    EXPECT_EQ(encoding.GetCodeEncoding(u"<?xml version=\"1.0\" encoding=\"Windows-1251\"?><a/>"), 1251);
    XMLEncoding second;
    // The declaration is the second tag here, after "<a/>", so it is ignored and the answer is 0.
    EXPECT_EQ(second.GetCodeEncoding(u"<a/><?xml version=\"1.0\" encoding=\"windows-1251\"?>"), 0);
    XMLEncoding unknown;
    // A name that is not known counts as no declaration; it gives 0 rather than an error.
    EXPECT_EQ(unknown.GetCodeEncoding(u"<?xml version=\"1.0\" encoding=\"x-klingon\"?><a/>"), 0);
}

TEST(XMLEncoding, ShortFileStartsFromTheAnsiCodePage) {
    testing::ScratchDir dir;
    // With neither a byte order mark nor a declaration to go by, the answer stays at its starting
    // value of 0.
    testing::Spit(dir / "short.xml", "<a/");
    XMLEncoding encoding;
    EXPECT_EQ(encoding.GetCodefileEncoding(FromUtf8(dir / "short.xml")), 0);
}

}  // namespace codrovan
