#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "readers/binaries/VersionResource.h"
#include "tables/Tables.h"

namespace codrovan {
namespace {

std::string ReadToolboxFile(const std::string& name) {
    const std::string path = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Toolbox/" + name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A block of the version resource tree as a resource compiler lays it out.
struct Node {
    std::u16string Key;
    std::string Value;  // raw value bytes
    bool Text = false;
    std::vector<Node> Children;
};

void Pad(std::string& out) {
    while (out.size() % 4 != 0) out.push_back('\0');
}

void Put16(std::string& out, size_t at, size_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

std::string Utf16Bytes(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

std::string Build(const Node& node) {
    std::string out(6, '\0');
    out += Utf16Bytes(node.Key);
    out += std::string(2, '\0');
    Pad(out);
    out += node.Value;
    const size_t valueLength = node.Text ? node.Value.size() / 2 : node.Value.size();
    for (const Node& child : node.Children) {
        Pad(out);
        out += Build(child);
    }
    Put16(out, 0, out.size());
    Put16(out, 2, valueLength);
    Put16(out, 4, node.Text ? 1 : 0);
    return out;
}

Node String(std::u16string key, std::u16string value) {
    return Node{std::move(key), Utf16Bytes(value + u'\0'), true, {}};
}

std::string Resource(std::vector<Node> tables, std::string translation) {
    Node strings{u"StringFileInfo", {}, true, std::move(tables)};
    Node vars{u"VarFileInfo", {}, true, {Node{u"Translation", std::move(translation), false, {}}}};
    return Build(Node{u"VS_VERSION_INFO", std::string(52, '\0'), false, {strings, vars}});
}

TEST(VersionResourceTest, FixtureLibrariesGiveTheirTextsAndImageData) {
    struct Case {
        const char* file;
        const char16_t *description, *version, *base;
    } const cases[] = {
        {"Tools.dll", u"Toolbox helper routines", u"2.4.0.17", u"10000000"},
        {"Tally.dll", u"Tally counters", u"1.0.3.0", u"62400000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FileRecord file;
        VersionResource::ReadBinaryInfo(ReadToolboxFile(c.file), file);
        EXPECT_EQ(file.FileDescription, c.description);
        EXPECT_EQ(file.FileVersion, c.version);
        EXPECT_EQ(file.CompanyName, u"Codrovan fixtures");
        EXPECT_EQ(file.ProductName, u"Toolbox");
        EXPECT_EQ(file.ImageBase, c.base);
        EXPECT_EQ(file.ImageVersion, u"");  // the linker wrote 0.0
    }
    // A type library is no PE image: nothing is read, and what an earlier reading left goes.
    FileRecord file;
    file.FileDescription = u"old";
    VersionResource::ReadBinaryInfo(ReadToolboxFile("Gauges.tlb"), file);
    EXPECT_EQ(file.FileDescription, u"");
    EXPECT_EQ(file.ImageBase, u"");
}

TEST(VersionResourceTest, TheTranslationPicksTheStringTable) {
    const Node english{
        u"040904B0", {}, true, {String(u"FileDescription", u"English"), String(u"LegalCopyright", u"(c)")}};
    const Node german{
        u"040704b0", {}, true, {String(u"FileDescription", u"Deutsch"), String(u"Comments", u"Hinweis")}};
    struct Case {
        std::string translation;
        const char16_t* description;
    } const cases[] = {
        {std::string("\x07\x04\xB0\x04", 4), u"Deutsch"},  // matched without regard to case
        {std::string("\x09\x04\xB0\x04", 4), u"English"},
        {std::string("\x0C\x04\xB0\x04", 4), u"English"},  // no such table: the first one
        {std::string(), u"English"},                       // no translation
    };
    for (const Case& c : cases) {
        const VersionResource::VersionTexts texts =
            VersionResource::ReadVersionTexts(Resource({english, german}, c.translation));
        EXPECT_EQ(texts.FileDescription, c.description);
    }
    const VersionResource::VersionTexts texts =
        VersionResource::ReadVersionTexts(Resource({english, german}, std::string("\x09\x04\xB0\x04", 4)));
    EXPECT_EQ(texts.Copyright, u"(c)");
    EXPECT_EQ(texts.Comments, u"");
}

TEST(VersionResourceTest, DamagedResourcesGiveEmptyTexts) {
    const Node table{
        u"040904B0", {}, true, {String(u"FileDescription", u"Whole"), String(u"FileVersion", u"1.2")}};
    const std::string whole = Resource({table}, std::string("\x09\x04\xB0\x04", 4));
    ASSERT_EQ(VersionResource::ReadVersionTexts(whole).FileDescription, u"Whole");
    // Every cut, and every block length set to 0 or beyond its parent, stays inside the bytes.
    for (size_t size = 0; size < whole.size(); ++size)
        (void)VersionResource::ReadVersionTexts(whole.substr(0, size));
    for (size_t at = 0; at + 1 < whole.size(); at += 2) {
        for (const uint16_t value : {0, 1, 6, 0xFFFF}) {
            std::string damaged = whole;
            Put16(damaged, at, value);
            (void)VersionResource::ReadVersionTexts(damaged);
        }
    }
    std::string wrongKey = whole;
    wrongKey[6] = 'v';
    EXPECT_EQ(VersionResource::ReadVersionTexts(wrongKey).FileDescription, u"");
}

}  // namespace
}  // namespace codrovan
