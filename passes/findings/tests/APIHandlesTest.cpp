/*
 * Tests the table of API functions that create or release handles: its built-in text against the
 * data file, the order and codes of the parsed entries, the names of the kinds, and which release
 * kind fits which handle kind. The last test builds a small project and checks which procedures
 * get a code from that table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "passes/findings/APIHandles.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/tests/TableBuilder.h"

namespace codrovan {
namespace {

TEST(APIHandlesData, BuiltInTextEqualsTheDataFile) {
    // Binary mode keeps the line ends as they are stored, so that the comparison is byte for byte.
    std::ifstream in(CODROVAN_SOURCE_ROOT "/passes/findings/data/APIHandles.txt", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, APIHandles::Resource());
}

TEST(APIHandlesData, TableInItsOrderWithTheReturnBitOnTheFirstTwenty) {
    const std::vector<APIHandles::HandleEntry> table = APIHandles::BuildHandleTable();
    // Stops the test on a wrong size, because the fixed indexes up to 34 below would otherwise
    // read past the end.
    ASSERT_EQ(table.size(), 35u);
    EXPECT_EQ(table[0].Code, 0x101);
    EXPECT_EQ(table[0].Library, u"user32");
    EXPECT_EQ(table[0].Functions, (std::vector<std::u16string>{u"loadbitmapa", u"loadbitmapw"}));
    EXPECT_EQ(table[5].Code, 0x105);   // GetDC
    EXPECT_EQ(table[17].Code, 0x112);  // HeapCreate
    EXPECT_EQ(table[18].Code, 0x114);  // GlobalAlloc comes before LocalAlloc
    EXPECT_EQ(table[19].Code, 0x113);
    EXPECT_EQ(table[20].Code, 0x203);  // the first release entry keeps its bits
    EXPECT_EQ(table[20].Functions, std::vector<std::u16string>{u"destroycursor"});
    EXPECT_EQ(table[34].Code, 0x313);
    EXPECT_EQ(table[34].Library, u"kernel32");
    // The bit 0x100 is expected on the first twenty entries and again on codes from 0x300 up,
    // which contain it: 0x313 has it, 0x203 does not.
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ((table[i].Code & 0x100) != 0, i < 20 || table[i].Code >= 0x300) << i;
}

// Two kinds may share a name, as 10 and 11 do. Numbers outside the known range give an empty name,
// while 0 has a name of its own.
TEST(APIHandlesData, KindNames) {
    const struct {
        int32_t kind;
        const char16_t* name;
    } cases[] = {{0, u"unknown"},
                 {5, u"common Device Context"},
                 {8, u"Image (Cursor, Icon, Bitmap)"},
                 {10, u"Metafile"},
                 {11, u"Metafile"},
                 {13, u"EnhMetafile"},
                 {20, u"global memory"},
                 {21, u"GDI object"},
                 {22, u"any"},
                 {23, u""},
                 {-1, u""}};
    for (const auto& c : cases) EXPECT_EQ(APIHandles::KindName(c.kind), c.name) << c.kind;
}

// The relation is neither symmetric nor reflexive: release kind 10 fits handle kind 9, yet 9 does
// not fit 9. Unknown handles (0 and -1) are refused by 21 but accepted by 22.
TEST(APIHandles, ReleaseFitsHandle) {
    const struct {
        int32_t release, handle;
        bool fits;
    } cases[] = {
        {21, 2, true},                                   // a brush freed by DeleteObject
        {21, 1, true},   {21, 17, true}, {4, 5, false},  // a common DC needs ReleaseDC, not DeleteDC
        {5, 5, true},    {4, 4, true},   {3, 8, true},    {7, 8, true},    {21, 8, true},   {4, 8, false},
        {10, 9, true},   {9, 9, false},  {11, 10, true},  {11, 11, true},  {13, 12, true},  {14, 13, true},
        {14, 14, true},  {20, 20, true}, {19, 20, false}, {18, 18, true},  {19, 19, true},  {22, 5, true},
        {22, 0, true},   {22, -1, true}, {22, 21, true},  // "any" frees everything
        {21, -1, false}, {5, -1, false}, {21, 0, false},  {21, 21, false}, {21, 22, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(APIHandles::ReleaseFitsHandle(c.release, c.handle), c.fits) << c.release << " " << c.handle;
}

TEST(APIHandles, DllImportsAndDeclaresOnly) {
    testing::TableBuilder tb;
    const int32_t proj = tb.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2005});
    const int32_t file = tb.File(u"/src/Native.vb", FileKind::CodeFile, proj);
    const int32_t dll = tb.File(u"/windows/system32/User32.Dll", FileKind::LibraryDeclared, proj);
    const int32_t mod = tb.Module(u"Native", file);
    const int32_t import = tb.Proc(mod, u"WindowDC", {.isFunction = true, .isDllImport = true});
    const int32_t plain = tb.Proc(mod, u"GetDC", {.isFunction = true});
    const int32_t noLibrary = tb.Proc(mod, u"ReleaseDC", {.isFunction = true, .isDeclare = true});
    // The declared name WindowDC is not the API name, so the expected 0x105 can only come through
    // the alias. The library file is given with a path, mixed case and an extension, while the
    // table holds plain user32.
    Procs()[import].SetAlias(u"GetWindowDC");
    Procs()[import].SetDllFileNr(dll);
    // This procedure has a matching name and library but is neither an import nor a Declare, so
    // its kind must stay 0; noLibrary is the opposite case, a Declare without a library file.
    Procs()[plain].SetDllFileNr(dll);
    APIHandles::SetProcFunctionality();
    EXPECT_EQ(Procs()[import].HandleKind, 0x105);
    EXPECT_EQ(Procs()[plain].HandleKind, 0);
    EXPECT_EQ(Procs()[noLibrary].HandleKind, 0);
    EXPECT_EQ(APIHandles::GetProcFunctionalityText(plain), u"");
    EXPECT_EQ(APIHandles::GetProcFunctionalityText(0), u"");
}

}  // namespace
}  // namespace codrovan
