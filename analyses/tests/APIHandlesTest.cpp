#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "analyses/APIHandles.h"
#include "analyses/tests/AnalysesTestSupport.h"
#include "database/XRefModule.h"
#include "database/XRefTable.h"
#include "database/tests/TableBuilder.h"

namespace codrovan {
namespace {

using testing::AnalysedFixture;

const std::string kHandles = CODROVAN_FIXTURES "/Handles";

TEST(APIHandlesData, BuiltInTextEqualsTheDataFile) {
    std::ifstream in(CODROVAN_SOURCE_ROOT "/analyses/data/APIHandles.txt", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, APIHandles::Resource());
}

TEST(APIHandlesData, TableInItsOrderWithTheReturnBitOnTheFirstTwenty) {
    const std::vector<APIHandles::HandleEntry> table = APIHandles::BuildHandleTable();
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
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ((table[i].Code & 0x100) != 0, i < 20 || table[i].Code >= 0x300) << i;
}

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
    Procs()[import].Alias = u"GetWindowDC";
    Procs()[import].DllFileNr = dll;
    Procs()[plain].DllFileNr = dll;
    APIHandles::SetProcFunctionality();
    EXPECT_EQ(Procs()[import].HandleKind, 0x105);
    EXPECT_EQ(Procs()[plain].HandleKind, 0);
    EXPECT_EQ(Procs()[noLibrary].HandleKind, 0);
    EXPECT_EQ(APIHandles::GetProcFunctionalityText(plain), u"");
    EXPECT_EQ(APIHandles::GetProcFunctionalityText(0), u"");
}

class APIHandlesAnalysis : public AnalysedFixture {
  protected:
    static int32_t ProcNamed(std::u16string_view module, std::u16string_view name) {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
            const ProcRecord& proc = Procs()[nr];
            if (proc.Name == name && VBModules().IsValid(proc.VBModuleNr) &&
                VBModules()[proc.VBModuleNr].Name == module)
                return nr;
        }
        return 0;
    }
    // The module-level identifier of that name, or the local of the procedure: (target kind, number).
    static std::pair<int32_t, int32_t> IdentNamed(std::u16string_view name, std::u16string_view proc = {}) {
        if (proc.empty()) {
            for (int32_t nr = 1; nr <= Idents().Count(); ++nr)
                if (Idents()[nr].Name == name) return {static_cast<int32_t>(TargetKind::Ident), nr};
            return {0, 0};
        }
        const int32_t procNr = ProcNamed(u"modHandles", proc);
        for (int32_t nr = 1; nr <= LocalIdents().Count(); ++nr)
            if (LocalIdents()[nr].Name == name && LocalIdents()[nr].ProcNr == procNr)
                return {static_cast<int32_t>(TargetKind::LocalIdent), nr};
        return {0, 0};
    }
    static const IdentRecord& Ident(std::pair<int32_t, int32_t> target) {
        return target.first == static_cast<int32_t>(TargetKind::Ident) ? Idents()[target.second]
                                                                       : LocalIdents()[target.second];
    }
    // The kinds of the references to the identifier on one line, in table order.
    static std::vector<int32_t> KindsAt(std::pair<int32_t, int32_t> target, int32_t line) {
        std::vector<int32_t> kinds;
        for (int32_t nr = 1; nr <= XRefs().Count(); ++nr) {
            const XRefRecord& ref = XRefs()[nr];
            if (ref.TargetKind == target.first && ref.TargetNr == target.second && ref.LineNr == line)
                kinds.push_back(ref.Kind);
        }
        return kinds;
    }
    // Lines count as the IDE shows them: the Attribute line at the top of the module is hidden.
    int32_t Line(const std::string& text) const { return LineOf(kHandles + "/modHandles.bas", text) - 1; }
};

constexpr int32_t kRead = static_cast<int32_t>(ReferenceKind::Read);
constexpr int32_t kWriteHandle = static_cast<int32_t>(ReferenceKind::WriteHandle);
constexpr int32_t kRelease = static_cast<int32_t>(ReferenceKind::Release);

TEST_F(APIHandlesAnalysis, DeclaresGetTheirCodesAndSentences) {
    Analyze(kHandles + "/Handles.vbp");
    const struct {
        const char16_t *module, *name;
        int32_t code;
        const char16_t* text;
    } cases[] = {
        {u"modHandles", u"GetDC", 0x105, u"Return common Device Context handle"},       // Lib "USER32.DLL"
        {u"modHandles", u"ReleaseDC", 0x205, u"Release common Device Context handle"},  // Lib "User32"
        {u"modHandles", u"SetClipboardData", 0x216, u"Release any handle"},             // Lib "user32"
        {u"modHandles", u"DeleteDC", 0x204, u"Release private Device Context handle"},
        {u"modHandles", u"CreateSolidBrush", 0x102, u"Return Brush handle"},
        {u"modHandles", u"MakeFont", 0x106, u"Return Font handle"},  // Alias "CreateFontA"
        {u"modHandles", u"DeleteObject", 0x215, u"Release GDI object handle"},
        {u"modHandles", u"GlobalReAlloc", 0x314, u"Release and return global memory handle"},
        {u"modPrinter", u"DeleteObject", 0, u""},  // another library's DeleteObject
        {u"modHandles", u"PaintWindow", 0, u""},
    };
    for (const auto& c : cases) {
        const int32_t procNr = ProcNamed(c.module, c.name);
        ASSERT_NE(procNr, 0) << ToUtf8(c.name);
        EXPECT_EQ(Procs()[procNr].HandleKind, c.code) << ToUtf8(c.name);
        EXPECT_EQ(APIHandles::GetProcFunctionalityText(procNr), c.text) << ToUtf8(c.name);
    }
}

TEST_F(APIHandlesAnalysis, ReleasesThatDoNotFitTheHandleBecomeReads) {
    Analyze(kHandles + "/Handles.vbp");
    const auto window = IdentNamed(u"mhDCWindow");
    const auto lost = IdentNamed(u"mhDCLost");
    const auto brush = IdentNamed(u"mhBrush");
    const auto picture = IdentNamed(u"mhPicture");
    const auto buffer = IdentNamed(u"mhBuffer");
    const auto memory = IdentNamed(u"hMem", u"ResizeBuffer");
    ASSERT_NE(memory.second, 0);
    ASSERT_NE(window.second, 0);
    EXPECT_EQ(Ident(window).HandleKind, 5);
    EXPECT_EQ(Ident(lost).HandleKind, 5);
    EXPECT_EQ(Ident(brush).HandleKind, 2);
    EXPECT_EQ(Ident(picture).HandleKind, -1);  // a bitmap and a font
    EXPECT_EQ(Ident(buffer).HandleKind, 0);
    EXPECT_EQ(Ident(memory).HandleKind, 20);

    using V = std::vector<int32_t>;
    EXPECT_EQ(KindsAt(window, Line("mhDCWindow = GetDC(hWnd)")), V{kWriteHandle});
    EXPECT_EQ(KindsAt(window, Line("DeleteDC mhDCWindow")), V{kRead});
    EXPECT_EQ(KindsAt(window, Line("ReleaseDC hWnd, mhDCWindow")), V{kRelease});
    EXPECT_EQ(KindsAt(lost, Line("Call DeleteDC(mhDCLost)")), V{kRead});
    EXPECT_EQ(KindsAt(brush, Line("DeleteObject mhBrush")), V{kRelease});
    EXPECT_EQ(KindsAt(picture, Line("DeleteObject mhPicture")), V{kRead});
    EXPECT_EQ(KindsAt(picture, Line("SetClipboardData CF_BITMAP, mhPicture")), V{kRelease});
    EXPECT_EQ(KindsAt(buffer, Line("GlobalFree mhBuffer")), V{kRead});
    // Reallocation frees the old block and returns the new one.
    EXPECT_EQ(KindsAt(memory, Line("hMem = GlobalReAlloc(")), (V{kWriteHandle, kRelease}));
    EXPECT_EQ(KindsAt(memory, Line("GlobalFree hMem")), V{kRelease});
    // A read keeps no released kind.
    for (int32_t nr = 1; nr <= XRefs().Count(); ++nr) {
        if (XRefs()[nr].Kind == kRead && XRefs()[nr].LineNr == Line("DeleteDC mhDCWindow")) {
            EXPECT_EQ(XRefs()[nr].ExtraNr, 0);
        }
    }
}

}  // namespace
}  // namespace codrovan
