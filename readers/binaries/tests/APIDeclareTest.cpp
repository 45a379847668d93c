// The built-in Windows API declaration table: the format of its data files and the lookups of
// Declare procedures.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "readers/binaries/APIDeclare.h"
#include "readers/binaries/tests/PETestSupport.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"

namespace codrovan {
namespace {

std::string DataFile(int number) {
    std::ifstream in(
        std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/data/api" + std::to_string(number) + ".txt",
        std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The files are the built-in resources, and every row is a complete declaration of one of the
// libraries the table covers, each entry point once per library.
TEST(APIDeclareData, RowsAreWellFormed) {
    const std::set<std::string> libraries = {
        "kernel32", "user32",  "gdi32",    "advapi32", "shell32",  "comdlg32", "ole32",    "oleaut32",
        "winmm",    "version", "mapi32",   "comctl32", "winspool", "ws2_32",   "wsock32",  "wininet",
        "shlwapi",  "psapi",   "ntdll",    "imm32",    "msimg32",  "uxtheme",  "crypt32",  "wintrust",
        "netapi32", "pdh",     "msvfw32",  "imagehlp", "oledlg",   "olepro32", "wtsapi32", "userenv",
        "iphlpapi", "urlmon",  "mpr",      "setupapi", "dbghelp",  "secur32",  "rasapi32", "winhttp",
        "powrprof", "msacm32", "avifil32", "dwmapi",   "shfolder", "ktmw32",   "bcrypt",   "ncrypt",
        "security", "hhctrl"};
    std::set<std::pair<std::string, std::string>> keys;
    size_t rows = 0;
    for (int number : {1, 2}) {
        const std::string data = DataFile(number);
        EXPECT_EQ(APIDeclare::BuiltInResource(number), data) << "run readers/binaries/data/embed_api.py";
        std::istringstream lines(data);
        for (std::string line; std::getline(lines, line);) {
            ASSERT_FALSE(line.empty());
            ASSERT_EQ(line.back(), '\r') << line;
            line.pop_back();
            if (line.find('\t') == std::string::npos) continue;
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
            if (line.back() == '\t') fields.emplace_back();
            ASSERT_EQ(fields.size(), 6u) << line;
            std::string dll = fields[0];
            for (char& c : dll) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(libraries.count(dll.substr(0, dll.find('.')))) << line;
            EXPECT_TRUE(fields[3] == "F" || fields[3] == "S") << line;
            EXPECT_EQ(fields[3] == "F", !fields[5].empty()) << line;
            EXPECT_FALSE(fields[1].empty() && fields[2].empty()) << line;
            EXPECT_TRUE(
                keys.insert({dll.substr(0, dll.find('.')), fields[1].empty() ? fields[2] : fields[1]}).second)
                << line;
            ++rows;
        }
    }
    EXPECT_EQ(APIDeclare().RowCount(), rows);
    EXPECT_GT(rows, 7000u);
}

TEST(APIDeclareData, StatementsOfRows) {
    using namespace std::string_view_literals;
    const APIDeclare table(
        {"kernel32\tRtlMoveMemory\tCopyMemory\tS\tDestination As Any, Source As Any, "
         "ByVal Length As Long\t\r\n",
         "no row without a tab\r\n"
         "user32\tGetTickCount\t\tf\t\tLong\r\n"
         "user32\tBeep\t\tS\tByVal x As Long\tLong\r\n"
         "too\tfew\tfields\r\n"
         "MAPI32.DLL\t\tMAPILogoff\tF\tByVal Session As Long\tLong"
         "\r\n\0\0"sv});
    std::vector<std::string> declarations;
    for (size_t r = 0; r < table.RowCount(); ++r) {
        const APIDeclare::Entry entry = table.RowAt(r);
        declarations.push_back(ToUtf8(entry.DLL + u"|" + entry.Key + u"|" + entry.Declaration));
    }
    EXPECT_EQ(declarations,
              (std::vector<std::string>{
                  "kernel32|rtlmovememory|Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" "
                  "(Destination As Any, Source As Any, ByVal Length As Long)",
                  // The kind compares without regard to case; a Sub has no return type.
                  "user32|gettickcount|Declare Function GetTickCount Lib \"user32\" () As Long",
                  "user32|beep|Declare Sub Beep Lib \"user32\" (ByVal x As Long)",
                  "mapi32.dll|mapilogoff|Declare Function MAPILogoff Lib \"MAPI32.DLL\" (ByVal Session As "
                  "Long) As Long"}));
}

class APIDeclareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ProjRecord proj;
        proj.VBVersion = VBVersionCode::VB6;
        projNr = Projs().Append(std::move(proj));
        source = FileModule::AddFile(u"/project/Module1.bas", FileKind::Module);
        Files()[source].VBVersion = VBVersionCode::VB6;
    }

    // A Declare (or, when dllImport, a DllImport method) of the library named as written.
    int32_t Declare(std::u16string_view name, std::u16string_view library, std::u16string_view alias = u"",
                    bool dllImport = false, int32_t charSet = 0) {
        const int32_t dll =
            FileModule::AddFile(u"/project/" + std::u16string(library), FileKind::LibraryDeclared);
        return testing::AddDeclare(source, name, dll, alias, dllImport, charSet);
    }
    void MakeNet() {
        Projs()[projNr].VBVersion = VBVersionCode::VB2008;
        Files()[source].VBVersion = VBVersionCode::VB2008;
    }

    APIDeclare& table = APIDeclare::Instance();
    int32_t projNr = 0;
    int32_t source = 0;
};

TEST_F(APIDeclareTest, RowOfTheEntryPointAndLibrary) {
    const std::u16string copyMemory =
        u"Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (Destination As Any, Source As "
        u"Any, "
        u"ByVal Length As Long)";
    const struct {
        const char16_t* name;
        const char16_t* library;
        const char16_t* alias;
        bool found;
    } cases[] = {
        {u"CopyMemory", u"KERNEL32.dll", u"RtlMoveMemory", true},
        {u"CopyMemory", u"kernel32", u"RtlMoveMemory", true},
        {u"MoveIt", u"Kernel32.DLL", u"rtlmovememory", true},
        {u"GetModuleFileName", u"kernel32", u"GetModuleFileNameA", true},
        // Without the Alias a classic Declare names the entry point GetModuleFileName: no row.
        {u"GetModuleFileName", u"kernel32", u"", false},
        {u"Beep", u"kernel32", u"#12", false},
        // "winmm.dll" rows want the extension; "user32" rows match the base name.
        {u"timeGetTime", u"winmm.dll", u"", true},
        {u"timeGetTime", u"winmm", u"", false},
        {u"GetActiveWindow", u"user32.dll", u"", true},
        {u"GetActiveWindow", u"gdi32.dll", u"", false},
        // Rows without an export name are found under their VB name.
        {u"MAPILogon", u"MAPI32.DLL", u"", true},
    };
    for (const auto& c : cases) {
        const int32_t nr = Declare(c.name, c.library, c.alias);
        EXPECT_EQ(!table.GetDeclaration(nr).empty(), c.found) << ToUtf8(c.name) << " " << ToUtf8(c.library);
    }
    EXPECT_EQ(table.GetDeclaration(Declare(u"CopyMemory", u"KERNEL32.dll", u"RtlMoveMemory")), copyMemory);
    EXPECT_TRUE(table.IsFunction(Declare(u"GetTickCount", u"kernel32")));
    EXPECT_FALSE(table.IsFunction(Declare(u"Sleep", u"kernel32")));
    EXPECT_FALSE(table.IsFunction(Declare(u"NoSuchFunction", u"kernel32")));
    EXPECT_EQ(table.GetDeclaration(0), u"");
}

// The rows written from the Windows headers: a Declare of each kind finds its row, whichever
// spelling of the library it gives, and the row tells whether the API is a Function.
TEST_F(APIDeclareTest, GeneratedRowsOfEachKind) {
    const struct {
        const char16_t* name;
        const char16_t* library;
        const char16_t* alias;
        const char* declaration;  // empty: no row
        bool isFunction;
    } cases[] = {
        // A "W" entry point through its Alias, under the name without the suffix.
        {u"SendMessage", u"user32", u"SendMessageW",
         "Declare Function SendMessage Lib \"user32\" Alias \"SendMessageW\" "
         "(ByVal hWnd As Long, ByVal Msg As Long, ByVal wParam As Long, ByVal lParam As Long) As Long",
         true},
        // Named as the entry point: found under it; a wide string is passed as its pointer.
        {u"LoadLibraryW", u"kernel32.dll", u"",
         "Declare Function LoadLibrary Lib \"kernel32\" Alias \"LoadLibraryW\" "
         "(ByVal lpLibFileName As Long) As Long",
         true},
        // A generated row of a library with or without its extension; a void function is a Sub.
        {u"ILFree", u"shell32", u"", "Declare Sub ILFree Lib \"shell32\" (ByVal pidl As Long)", false},
        {u"ILFree", u"SHELL32.DLL", u"", "Declare Sub ILFree Lib \"shell32\" (ByVal pidl As Long)", false},
        // A structure by pointer under its VB name; handles and callbacks ByVal As Long.
        {u"TrackMouseEvent", u"user32", u"",
         "Declare Function TrackMouseEvent Lib \"user32\" (lpEventTrack As TRACKMOUSEEVENT) As Long", true},
        {u"SetWindowSubclass", u"comctl32.dll", u"",
         "Declare Function SetWindowSubclass Lib \"comctl32\" "
         "(ByVal hWnd As Long, ByVal pfnSubclass As Long, ByVal uIdSubclass As Long, "
         "ByVal dwRefData As Long) As Long",
         true},
        // A Variant by pointer, and a DATE, keep their VB types.
        {u"VarAdd", u"oleaut32", u"",
         "Declare Function VarAdd Lib \"oleaut32\" "
         "(pvarLeft As Variant, pvarRight As Variant, pvarResult As Variant) As Long",
         true},
        {u"VarDateFromI4", u"oleaut32", u"",
         "Declare Function VarDateFromI4 Lib \"oleaut32\" (ByVal lIn As Long, pdateOut As Date) As Long",
         true},
        // A library that is no .dll keeps its extension; an ANSI string ByVal As String.
        {u"OpenPrinter", u"winspool.drv", u"OpenPrinterA",
         "Declare Function OpenPrinter Lib \"winspool.drv\" Alias \"OpenPrinterA\" "
         "(ByVal pPrinterName As String, phPrinter As Long, pDefault As PRINTER_DEFAULTS) As Long",
         true},
        // 64-bit integers are Currency; an unsuffixed kernel32 export beside its "A" variant is ANSI.
        {u"VarBoolFromI8", u"oleaut32", u"",
         "Declare Function VarBoolFromI8 Lib \"oleaut32\" "
         "(ByVal i64In As Currency, pboolOut As Integer) As Long",
         true},
        {u"lstrlen", u"kernel32", u"",
         "Declare Function lstrlen Lib \"kernel32\" (ByVal lpString As String) As Long", true},
        // A library the table has no rows of, and an entry point no header declares.
        {u"BASS_Init", u"bass.dll", u"", "", false},
        {u"VarPtr", u"msvbvm60.dll", u"", "", false},
    };
    for (const auto& c : cases) {
        const int32_t nr = Declare(c.name, c.library, c.alias);
        EXPECT_EQ(ToUtf8(table.GetDeclaration(nr)), c.declaration)
            << ToUtf8(c.name) << " " << ToUtf8(c.library);
        EXPECT_EQ(table.IsFunction(nr), c.isFunction) << ToUtf8(c.name);
    }
}

TEST_F(APIDeclareTest, NetAnalysisGetsNetTypes) {
    MakeNet();
    EXPECT_EQ(table.GetDeclaration(Declare(u"CopyMemory", u"kernel32.dll", u"RtlMoveMemory")),
              u"Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (Destination As Any, Source "
              u"As Any, "
              u"ByVal Length As Integer)");
    EXPECT_EQ(table.GetDeclaration(Declare(u"GetAsyncKeyState", u"user32")),
              u"Declare Function GetAsyncKeyState Lib \"user32\" (ByVal vKey As Integer) As Short");
    // A DllImport with the ANSI character set also tries the "A" entry point.
    EXPECT_EQ(
        table.GetDeclaration(Declare(u"GetModuleFileName", u"kernel32", u"", true, 0)),
        u"Declare Function GetModuleFileName Lib \"kernel32\" Alias \"GetModuleFileNameA\" (ByVal hModule As "
        u"Integer, ByVal lpFileName As String, ByVal nSize As Integer) As Integer");
}

}  // namespace
}  // namespace codrovan
