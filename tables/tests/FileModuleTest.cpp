#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PathResolve.h"
#include "platform/RegularFile.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/VBCodeManipulator.h"

// A physical module record with the fields these tests need.
static int32_t AppendModule(std::u16string name, int32_t file, codrovan::ModuleKind kind) {
    codrovan::VBModuleRecord rec;
    rec.Name = std::move(name);
    rec.File = file;
    rec.Kind = kind;
    return codrovan::VBModules().Append(std::move(rec));
}

namespace codrovan {
namespace {

class FileModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("codrovan-filemodule-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::u16string Write(const std::string& name, const std::string& bytes) {
        std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return FromUtf8(p.string());
    }
    std::u16string PathOf(const std::string& name) { return FromUtf8((dir_ / name).string()); }

    std::filesystem::path dir_;
};

TEST_F(FileModuleTest, AddingOnePathTwiceGivesOneNumber) {
    std::u16string path = Write("Module1.bas", "Attribute VB_Name = \"Module1\"\r\n");
    int32_t nr = FileModule::AddFile(path, FileKind::Module);
    EXPECT_EQ(nr, 1);
    EXPECT_EQ(FileModule::AddFile(path, FileKind::Module), nr);
    // The same file written with other letter case is the same entry.
    std::u16string upper = PathOf("MODULE1.BAS");
    EXPECT_EQ(FileModule::AddFile(upper, FileKind::Module), nr);
    EXPECT_EQ(Files().Count(), 1);
    EXPECT_EQ(FileModule::FindFile(upper, true), nr);
    EXPECT_EQ(FileModule::FindFile(PathOf("Other.bas"), true), 0);
    EXPECT_FALSE(Files()[nr].Missing);
    EXPECT_TRUE(Files()[nr].HasCode);
}

TEST_F(FileModuleTest, AModuleLineNamingAProjectFileIsAMissingModuleOfItsOwn) {
    codrovan::testing::CaseContext caseContext;
    // Either order: the project file read first and a module line naming it after (a project
    // naming itself), or a module line of one project naming a project of the group read later.
    struct Case {
        const char* name;
        FileKind structure, module;
        bool structureFirst;
    };
    const Case cases[] = {
        {"App.vbp", FileKind::DazavazFile, FileKind::Module, true},
        {"App.vbproj", FileKind::DazavazFile, FileKind::CodeFile, true},
        {"Group.vbg", FileKind::DazavazGroupFile, FileKind::Class, true},
        {"All.sln", FileKind::SolutionFile, FileKind::Form, true},
        {"Other.vbp", FileKind::DazavazFile, FileKind::Module, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caseContext.Next();
        const std::u16string path = Write(c.name, "Type=Exe\r\n");
        int32_t structure = 0, module = 0;
        if (c.structureFirst) {
            structure = FileModule::AddFile(path, c.structure);
            module = FileModule::AddFile(path, c.module);
        } else {
            module = FileModule::AddFile(path, c.module);
            structure = FileModule::AddFile(path, c.structure);
        }
        ASSERT_NE(module, structure);
        EXPECT_EQ(Files().Count(), 2);
        EXPECT_EQ(Files()[module].Path, path);
        EXPECT_EQ(Files()[module].Kind, c.module);
        EXPECT_TRUE(Files()[module].Missing);
        EXPECT_EQ(Files()[structure].Kind, c.structure);
        EXPECT_FALSE(Files()[structure].Missing);
        // The path stays the project file's, and a second line naming it finds that record.
        EXPECT_EQ(FileModule::FindFile(path, true), structure);
        EXPECT_EQ(FileModule::AddFile(path, c.structure), structure);
        // One path, one short name: no number of folders tells the two apart.
        FileModule::SetShortNames();
        EXPECT_EQ(FileModule::GetShortName(module), FromUtf8(c.name));
        EXPECT_EQ(FileModule::GetShortName(structure), FromUtf8(c.name));
    }
    // A related document or a second project line of the same module is no such conflict.
    caseContext.Next();
    const std::u16string module = Write("Module1.bas", "Attribute VB_Name = \"Module1\"\r\n");
    const int32_t nr = FileModule::AddFile(module, FileKind::Module);
    EXPECT_EQ(FileModule::AddFile(module, FileKind::RelatedFile), nr);
    EXPECT_EQ(FileModule::AddFile(module, FileKind::Module), nr);
    EXPECT_FALSE(Files()[nr].Missing);
}

TEST_F(FileModuleTest, ThirtyTwoThousandSevenHundredAndSixtyEighthFileRaisesError9) {
    for (int i = 1; i <= FileTable::kMaxFiles; ++i)
        FileModule::AddFile(PathOf("f" + std::to_string(i) + ".bas"), FileKind::Module);
    EXPECT_EQ(Files().Count(), 32767);
    std::u16string extra = PathOf("extra.bas");
    std::u16string text = u"Too many files to analyze. Max=32767.\r\nAdding file: " + extra;
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    try {
        FileModule::AddFile(extra, FileKind::Module);
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 9);
        EXPECT_EQ(e.Source(), "AddFile");
        EXPECT_EQ(e.Description(), ToUtf8(text));
    }
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", text, MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(Files().Count(), 32767);
    // A path already in the table is still found.
    EXPECT_EQ(FileModule::AddFile(PathOf("F7.BAS"), FileKind::Module), 7);
}

TEST_F(FileModuleTest, ReplacingAnEntryMovesItsPath) {
    int32_t lib = FileModule::AddFile(PathOf("lib.dll"), FileKind::LibraryDeclared);
    EXPECT_TRUE(Files()[lib].Missing);
    EXPECT_TRUE(Files()[lib].IsBinary);
    EXPECT_TRUE(Files()[lib].IsDeclaredLibrary);
    int32_t user = FileModule::AddFile(PathOf("user.bas"), FileKind::Module);
    FileModule::AddDependency(user, lib);
    int32_t proj = FileModule::AddFile(PathOf("App.vbp"), FileKind::DazavazFile, lib);
    EXPECT_FALSE(FileModule::DependsOn(user, proj));
    EXPECT_TRUE(Files()[user].Requires.empty());
    EXPECT_EQ(proj, lib);
    EXPECT_FALSE(Files()[proj].IsBinary);
    EXPECT_EQ(FileModule::FindFile(PathOf("lib.dll"), true), 0);
    EXPECT_EQ(FileModule::FindFile(PathOf("app.VBP"), true), proj);
}

TEST_F(FileModuleTest, FindsFilesByModuleNameWithinAProject) {
    int32_t a = FileModule::AddFile(PathOf("a/Main.bas"), FileKind::Module);
    int32_t b = FileModule::AddFile(PathOf("b/Main.bas"), FileKind::Module);
    FileModule::SetModuleName(a, u"modMain");
    FileModule::SetModuleName(b, u"ModMain");
    int32_t p1 = Projs().Append();
    int32_t p2 = Projs().Append();
    ProjModule::AddFileToDazavaz(a, p1);
    ProjModule::AddFileToDazavaz(b, p2);
    EXPECT_EQ(FileModule::FindFile(u"MODMAIN", false), a);
    EXPECT_EQ(FileModule::FindFile(u"modmain", false, p2), b);
    FileModule::SetModuleName(a, u"modOther");
    EXPECT_EQ(FileModule::FindFile(u"modMain", false), b);
    EXPECT_EQ(FileModule::FindFile(u"modOther", false), a);
    EXPECT_EQ(FileModule::FindFile(u"none", false), 0);
}

TEST_F(FileModuleTest, KindsByExtension) {
    struct Case {
        const char16_t* path;
        VBVersionCode version;
        FileKind kind;
    };
    const Case cases[] = {
        {u"/p/Module1.BAS", VBVersionCode::VB6, FileKind::Module},
        {u"/p/x.glb", VBVersionCode::VB3, FileKind::Module},
        {u"/p/Form1.frm", VBVersionCode::VB6, FileKind::Form},
        {u"/p/doc.ebf", VBVersionCode::VBA7, FileKind::Form},
        {u"/p/notes.txt", VBVersionCode::VB3, FileKind::Module},
        {u"/p/notes.txt", VBVersionCode::VB6, FileKind::UnanalyzedFile},
        {u"/p/Class1.cls", VBVersionCode::VB6, FileKind::Class},
        {u"/p/Form1.frx", VBVersionCode::VB6, FileKind::BinaryPropertyFile},
        {u"/p/uc.ctx", VBVersionCode::VB6, FileKind::BinaryPropertyFile},
        {u"/p/uc.ctl", VBVersionCode::VB6, FileKind::UserControl},
        {u"/p/pp.pag", VBVersionCode::VB6, FileKind::PropertyPage},
        {u"/p/ud.dob", VBVersionCode::VB6, FileKind::UserDocument},
        {u"/p/r.res", VBVersionCode::VB6, FileKind::ResourceFile},
        {u"/p/d.dsr", VBVersionCode::VB6, FileKind::Designer},
        {u"/p/App.vbw", VBVersionCode::VB6, FileKind::DazavazWorkspace},
        {u"/p/c.ocx", VBVersionCode::VB6, FileKind::LibraryControls},
        {u"/p/k.dll", VBVersionCode::VB6, FileKind::RelatedFile},
        {u"/p/Form1.vb", VBVersionCode::VB2005, FileKind::CodeFile},
        {u"/p/App.vbproj", VBVersionCode::VB2005, FileKind::DazavazFile},
        {u"/p/App.mak", VBVersionCode::VB3, FileKind::DazavazFile},
        {u"/p/G.vbg", VBVersionCode::VB6, FileKind::DazavazGroupFile},
        {u"/p/S.sln", VBVersionCode::VB2005, FileKind::SolutionFile},
        {u"/p/App.vbproj.user", VBVersionCode::VB2005, FileKind::DazavazUserOptionsFile},
        {u"/p/S.suo", VBVersionCode::VB2005, FileKind::SolutionUserOptionsFile},
        {u"/p/x.webinfo", VBVersionCode::VB2003, FileKind::WebInfoFile},
        {u"/p/ThisDocument.vbadoc", VBVersionCode::VBA7, FileKind::Object},
        {u"/p/Window1.xaml", VBVersionCode::VB2008, FileKind::XAMLFile},
        {u"/p/readme", VBVersionCode::VB6, FileKind::UnanalyzedFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileModule::GetFileKindByExtension(c.path, c.version), c.kind) << ToUtf8(c.path);
}

TEST_F(FileModuleTest, KindNamesAndPlurals) {
    EXPECT_EQ(FileModule::GetFileKindName(FileKind::UnanalyzedFile, false), u"Unanalyzed File");
    EXPECT_EQ(FileModule::GetFileKindName(FileKind::XAMLFile, false), u"XAML File");
    EXPECT_EQ(FileModule::GetFileKindName(FileKind::LibraryDeclared, true), u"Libraries (Declared)");
    EXPECT_EQ(FileModule::GetFileKindName(FileKind::CodeFileGenerated, true), u"Code Files (Generated)");
    EXPECT_EQ(FileModule::GetFileKindName(FileKind::Class, true), u"Classes");
    EXPECT_EQ(FileModule::GetFileKindName(FileKind::SolutionItem, true), u"Solution Items");
    EXPECT_EQ(FileModule::GetFileKindName(FileKind::None, false), u"");
}

TEST_F(FileModuleTest, CodeKindsAndObjectModules) {
    for (int k = 0; k <= kFileKindCount; ++k) {
        bool code = (k >= 2 && k <= 10) || k == 28;
        EXPECT_EQ(FileModule::IsCodeKind(static_cast<FileKind>(k)), code) << k;
    }
    int32_t cls = FileModule::AddFile(u"/nowhere/C.cls", FileKind::Class);
    int32_t bas = FileModule::AddFile(u"/nowhere/M.bas", FileKind::Module);
    EXPECT_TRUE(FileModule::IsObjectModule(cls));
    EXPECT_FALSE(FileModule::IsObjectModule(bas));
    // A missing file is not analysable.
    EXPECT_FALSE(FileModule::IsAnalyzable(bas));
}

TEST_F(FileModuleTest, VersionForDazavaz) {
    EXPECT_EQ(FileModule::GetVBVersionForDazavaz(u"/p/a.bas", VBVersionCode::VB5), VBVersionCode::VB5);
    EXPECT_EQ(FileModule::GetVBVersionForDazavaz(u"/p/a.bas", VBVersionCode::VB2005), VBVersionCode::VB6);
    EXPECT_EQ(FileModule::GetVBVersionForDazavaz(u"/p/a.vb", VBVersionCode::VB2005), VBVersionCode::VB2005);
    EXPECT_EQ(FileModule::GetVBVersionForDazavaz(u"/p/a.vb", VBVersionCode::VB6), VBVersionCode::VB2013);
    EXPECT_EQ(FileModule::GetVBVersionForDazavaz(u"/p/a.vb", VBVersionCode::None), VBVersionCode::VB2013);
    EXPECT_EQ(FileModule::GetVBVersionForDazavaz(u"/p/a.frx", VBVersionCode::VB6), VBVersionCode::None);
}

TEST_F(FileModuleTest, ItemVersions) {
    int32_t p = Projs().Append();
    Projs()[p].VBVersion = VBVersionCode::VB2008;
    int32_t f = FileModule::AddFile(u"/n/a.vb", FileKind::CodeFile);
    ProjModule::AddFileToDazavaz(f, p);
    int32_t m = AppendModule(u"A", f, ModuleKind::Class);
    ProcRecord proc;
    proc.FileNr = f;
    int32_t pr = Procs().Append(proc);
    for (int kind : {0, 1, 2, 3})
        EXPECT_EQ(FileModule::GetItemVBVersion(kind, kind == 0   ? p
                                                     : kind == 1 ? f
                                                     : kind == 2 ? m
                                                                 : pr),
                  VBVersionCode::VB2008);
    EXPECT_EQ(FileModule::GetItemVBVersion(4, 1), VBVersionCode::None);
    EXPECT_EQ(FileModule::GetItemVBVersion(1, 99), VBVersionCode::None);
}

TEST_F(FileModuleTest, StripsResourceNumbers) {
    std::u16string tlb = Write("lib.tlb", "x");
    EXPECT_EQ(FileModule::StripResourceNumber(tlb + u"/3"), tlb);
    EXPECT_EQ(FileModule::StripResourceNumber(tlb), tlb);
    EXPECT_EQ(FileModule::StripResourceNumber(u"C:\\Windows\\lib.tlb\\2"), u"C:\\Windows\\lib.tlb");
    EXPECT_EQ(FileModule::StripResourceNumber(u"/x/lib.tlb/2a"), u"/x/lib.tlb/2a");
    std::filesystem::create_directories(dir_ / "7");
    EXPECT_EQ(FileModule::StripResourceNumber(PathOf("7")), PathOf("7"));
}

TEST_F(FileModuleTest, DependenciesAreRecordedOnce) {
    int32_t a = FileModule::AddFile(u"/n/a.bas", FileKind::Module);
    int32_t b = FileModule::AddFile(u"/n/b.bas", FileKind::Module);
    FileModule::AddDependency(a, b);
    FileModule::AddDependency(a, b);
    FileModule::AddDependency(a, a);
    FileModule::AddDependency(a, 0);
    EXPECT_EQ(Files()[a].Requires, std::vector<int32_t>{b});
    EXPECT_EQ(Files()[b].RequiredBy, std::vector<int32_t>{a});
    EXPECT_TRUE(Files()[a].RequiredBy.empty());
    EXPECT_TRUE(FileModule::DependsOn(a, b));
    EXPECT_FALSE(FileModule::DependsOn(b, a));
}

TEST_F(FileModuleTest, LoadsAndNormalisesContents) {
    // Windows-1252 with a euro sign, a tab, lone LF and lone CR line ends, and a no-break space.
    std::u16string path = Write("M.bas",
                                "Attribute VB_Name = \"M\"\r\n\tx = \"\x80\"\nA\xA0"
                                "B\r");
    int32_t nr = FileModule::AddFile(path, FileKind::Module);
    ASSERT_TRUE(FileModule::LoadFileContents(nr));
    EXPECT_EQ(Files()[nr].Contents, u"Attribute VB_Name = \"M\"\r\n    x = \"\u20ac\"\r\nA\u00a0B\r\n");
    EXPECT_EQ(Files()[nr].CodePage, 0);  // the ANSI code page
    // Loaded once: a changed file on disk is not read again.
    Write("M.bas", "changed");
    ASSERT_TRUE(FileModule::LoadFileContents(nr));
    EXPECT_EQ(Files()[nr].Contents.substr(0, 9), u"Attribute");

    // UTF-8 with mark in a VB.NET project: Unicode blanks in code become ordinary blanks.
    std::u16string vb = Write("C.vb",
                              "\xEF\xBB\xBF"
                              "a\xC2\xA0"
                              "b\xE2\x80\x8B"
                              "c\xE2\x80\xA8");
    int32_t p = Projs().Append();
    Projs()[p].VBVersion = VBVersionCode::VB2005;
    int32_t vbNr = FileModule::AddFile(vb, FileKind::CodeFile);
    ProjModule::AddFileToDazavaz(vbNr, p);
    ASSERT_TRUE(FileModule::LoadFileContents(vbNr));
    EXPECT_EQ(Files()[vbNr].Contents, u"a b c\r\n");
    EXPECT_EQ(Files()[vbNr].CodePage, 65001);

    // Text that holds no code keeps its zero-width space.
    std::u16string txt = Write("r.txt", std::string("\xFF\xFE"
                                                    "a\0\x0b\x20"
                                                    "b\0",
                                                    8));
    int32_t txtNr = FileModule::AddFile(txt, FileKind::RelatedFile);
    ASSERT_TRUE(FileModule::LoadFileContents(txtNr));
    EXPECT_EQ(Files()[txtNr].Contents, u"a\u200bb");
    EXPECT_EQ(Files()[txtNr].CodePage, 1200);

    int32_t missing = FileModule::AddFile(PathOf("gone.bas"), FileKind::Module);
    EXPECT_FALSE(FileModule::LoadFileContents(missing));
    EXPECT_FALSE(Files()[missing].ContentsLoaded);
}

// A file in UTF-8 with a mark whose text is ASCII is normalised in its bytes, any other is decoded
// first: either way its text is the decoded text normalised, whatever line ends, tabs, controls
// and blanks it holds, in code and in other text, of classic and VB.NET projects.
TEST_F(FileModuleTest, Utf8TextLoadsAsItsDecodedTextNormalised) {
    codrovan::testing::CaseContext caseContext;
    const std::string mark = "\xEF\xBB\xBF";
    const std::string line(40, 'x');
    const std::string texts[] = {
        "",
        "\r",
        "\n",
        "\r\n",
        "\n\r",
        "a\rb",
        "a\r\r\nb\n",
        "\tx\t\r\n",
        std::string("a\0b\r", 4),
        "\x01\x0b\x0c\x1f\x7f",
        line + "\t" + line + "\n" + line + "\r" + line + "\r\n" + line,
        mark,                          // a second mark is text
        "a\xC2\xA0 b\n",               // a no-break space
        "\xE2\x80\x8B\t\xE2\x80\xA8",  // a zero-width space and a line separator
        "\xFF\xFE\n",                  // invalid bytes keep their values
        "a\r\xC3",                     // a sequence cut short at the end
        line + "\xC3\xA9" + line + "\n",
    };
    int number = 0;
    for (const std::string& text : texts) {
        for (const bool code : {true, false}) {
            for (const bool net : {false, true}) {
                caseContext.Next();
                const std::string name = "U" + std::to_string(number++) +
                                         (!code ? ".txt"
                                          : net ? ".vb"
                                                : ".bas");
                const FileKind kind = !code ? FileKind::RelatedFile
                                      : net ? FileKind::CodeFile
                                            : FileKind::Module;
                const int32_t nr = FileModule::AddFile(Write(name, mark + text), kind);
                if (net) {
                    const int32_t p = Projs().Append();
                    Projs()[p].VBVersion = VBVersionCode::VB2005;
                    ProjModule::AddFileToDazavaz(nr, p);
                }
                const FileModule::ContentsRequest request = FileModule::ContentsRequestOf(nr);
                EXPECT_EQ(request.HasCode, code);
                EXPECT_EQ(request.Net, net);
                int encoding = 0;
                std::u16string expected =
                    ExtFileread::DecodeText(mark + text, request.DefaultCodePage, encoding);
                VBCodeManipulator::NormalizeText(expected, request.HasCode, request.Net);
                SCOPED_TRACE(name);
                ASSERT_TRUE(FileModule::LoadFileContents(nr));
                EXPECT_TRUE(Files()[nr].Contents.View() == expected) << ToUtf8(Files()[nr].Contents.View());
                EXPECT_EQ(Files()[nr].CodePage, 65001);
            }
        }
    }
}

// What one load of a file leaves: the answer, the failure text, the text, its code page and the
// bytes counted against the cap of the whole input.
struct LoadResult {
    bool ok = false;
    std::u16string failure;
    std::u16string contents;
    int codePage = -1;
    int64_t contentBytes = 0;
    bool operator==(const LoadResult&) const = default;
};

// The cases of a file's load: text as the IDE writes it, text checked out with LF line breaks and
// tabs, UTF-8 with a mark in a VB.NET project, UTF-16 text without code, a folder where a module
// should be, a missing file and a file past the cap of the whole input.
struct LoadCase {
    const char* name;
    FileKind kind;
    bool net;
    int64_t bytesBefore;  // counted against the cap before the load
};

LoadResult LoadOnce(int32_t nr) {
    LoadResult result;
    result.ok = FileModule::LoadFileContents(nr, &result.failure);
    result.contents = Files()[nr].Contents;
    result.codePage = Files()[nr].CodePage;
    result.contentBytes = Files().ContentBytes;
    return result;
}

TEST_F(FileModuleTest, TextPreparedAwayFromTheTablesLoadsAsTheFileItself) {
    codrovan::testing::CaseContext caseContext;
    Write("Ide.bas", "Attribute VB_Name = \"Ide\"\r\n\tx = \"\x80\"\r\n");
    Write("Lf.cls", "Option Explicit\n\tDim a\n\nSub S()\nEnd Sub\n");
    Write("Net.vb",
          "\xEF\xBB\xBF"
          "a\xC2\xA0"
          "b\xE2\x80\x8B"
          "c\xE2\x80\xA8");
    Write("r.txt", std::string("\xFF\xFE"
                               "a\0\x0b\x20"
                               "b\0",
                               8));
    std::filesystem::create_directory(dir_ / "Folder.bas");
    Write("Big.bas", "Attribute VB_Name = \"Big\"\r\n");
    const LoadCase cases[] = {
        {"Ide.bas", FileKind::Module, false, 0},
        {"Lf.cls", FileKind::Class, false, 0},
        {"Net.vb", FileKind::CodeFile, true, 0},
        {"r.txt", FileKind::RelatedFile, false, 0},
        {"Folder.bas", FileKind::Module, false, 0},
        {"gone.bas", FileKind::Module, false, 0},
        {"Big.bas", FileKind::Module, false, FileTable::kMaxContentBytes - 10},
    };
    auto add = [&](const LoadCase& c) {
        const int32_t nr = FileModule::AddFile(PathOf(c.name), c.kind);
        if (c.net) {
            const int32_t p = Projs().Append();
            Projs()[p].VBVersion = VBVersionCode::VB2005;
            ProjModule::AddFileToDazavaz(nr, p);
        }
        Files().ContentBytes = c.bytesBefore;
        return nr;
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        caseContext.Next();
        const LoadResult alone = LoadOnce(add(c));
        caseContext.Next();
        const int32_t nr = add(c);
        FileModule::OfferPreparedContents(nr, FileModule::PrepareContents(FileModule::ContentsRequestOf(nr)));
        EXPECT_EQ(LoadOnce(nr), alone);
        FileModule::WithdrawPreparedContents();
    }
}

TEST_F(FileModuleTest, PreparedTextIsTakenOnlyForItsFileAsItIsNow) {
    codrovan::testing::CaseContext caseContext;
    const std::u16string path = Write("Tabs.bas", "\tx = 1\n");
    const std::u16string other = Write("Other.bas", "y = 2\r\n");
    const int32_t nr = FileModule::AddFile(path, FileKind::Module);
    const int32_t otherNr = FileModule::AddFile(other, FileKind::Module);
    FileModule::ContentsRequest request = FileModule::ContentsRequestOf(nr);
    ASSERT_TRUE(request.HasCode);

    // Prepared for another file: the file is read itself.
    FileModule::OfferPreparedContents(otherNr,
                                      FileModule::PrepareContents(FileModule::ContentsRequestOf(otherNr)));
    ASSERT_TRUE(FileModule::LoadFileContents(nr));
    EXPECT_EQ(Files()[nr].Contents, u"    x = 1\r\n");

    // Prepared as text without code, for a file that holds code by now: normalised as code.
    caseContext.Next();
    const int32_t again = FileModule::AddFile(path, FileKind::Module);
    request.HasCode = false;
    FileModule::PreparedContents prepared = FileModule::PrepareContents(request);
    prepared.Text = u"never read";
    FileModule::OfferPreparedContents(again, std::move(prepared));
    ASSERT_TRUE(FileModule::LoadFileContents(again));
    EXPECT_EQ(Files()[again].Contents, u"    x = 1\r\n");
    // The offer went with the load: the next file's load does not see it.
    FileModule::WithdrawPreparedContents();
}

// The bytes the analysis read of a file before phase 1 came to it are its text, read no more:
// taken once by the file's one preparation, kept for no other file, dropped when nobody took them,
// and too many for the cap of the whole input read as the file's own reading would be.
TEST_F(FileModuleTest, BytesReadBeforeAreTheTextOfTheirFileOnce) {
    codrovan::testing::CaseContext caseContext;
    const std::u16string path = Write("Kept.bas", "x = 1\r\n");
    const int32_t nr = FileModule::AddFile(path, FileKind::Module);
    const int32_t other = FileModule::AddFile(Write("Other.bas", "y = 2\r\n"), FileKind::Module);
    auto bytesOf = [](std::string_view text) {
        RegularFile::Bytes bytes;
        bytes.Data = std::make_unique<char[]>(text.size());
        std::copy(text.begin(), text.end(), bytes.Data.get());
        bytes.Size = text.size();
        return bytes;
    };
    FileModule::KeepReadBytes(nr, bytesOf("z = 3\r\n"));
    EXPECT_FALSE(FileModule::TakeReadBytes(other));
    // The file changed on disk after it was read: the bytes read stand for it, and the request
    // they travel with asks for what it asked without them.
    Write("Kept.bas", "changed = 4\r\n");
    FileModule::ContentsRequest request = FileModule::ContentsRequestOf(nr);
    request.ReadBefore = FileModule::TakeReadBytes(nr);
    ASSERT_TRUE(request.ReadBefore);
    EXPECT_FALSE(FileModule::TakeReadBytes(nr));
    EXPECT_EQ(request, FileModule::ContentsRequestOf(nr));
    FileModule::PreparedContents prepared = FileModule::PrepareContents(request);
    EXPECT_TRUE(prepared.Read);
    EXPECT_EQ(prepared.Size, 7);
    EXPECT_FALSE(prepared.Request.ReadBefore);
    FileModule::OfferPreparedContents(nr, std::move(prepared));
    ASSERT_TRUE(FileModule::LoadFileContents(nr));
    EXPECT_EQ(Files()[nr].Contents, u"z = 3\r\n");
    // Taken: a second preparation reads the file.
    EXPECT_EQ(FileModule::PrepareContents(request).Text, u"changed = 4\r\n");

    // Dropped, nobody's.
    FileModule::KeepReadBytes(other, bytesOf("w = 5\r\n"));
    FileModule::DropReadBytes();
    EXPECT_FALSE(FileModule::TakeReadBytes(other));

    // Past the cap of the whole input: refused as the file's own reading is, naming the cap.
    caseContext.Next();
    const int32_t big = FileModule::AddFile(path, FileKind::Module);
    Files().ContentBytes = FileTable::kMaxContentBytes - 5;
    FileModule::KeepReadBytes(big, bytesOf("v = 6\r\n"));
    FileModule::ContentsRequest bigRequest = FileModule::ContentsRequestOf(big);
    bigRequest.ReadBefore = FileModule::TakeReadBytes(big);
    FileModule::OfferPreparedContents(big, FileModule::PrepareContents(bigRequest));
    std::u16string failure;
    EXPECT_FALSE(FileModule::LoadFileContents(big, &failure));
    EXPECT_NE(failure.find(u"the most it reads"), std::u16string::npos) << ToUtf8(failure);
    FileModule::WithdrawPreparedContents();
}

TEST_F(FileModuleTest, PreparedLinesGoToTheReaderOfTheLoadThatTookTheirText) {
    codrovan::testing::CaseContext caseContext;
    const std::u16string path = Write("Net.vb", "Module M\r\nEnd Module\r\n");
    const std::u16string otherPath = Write("Other.vb", "Module O\r\nEnd Module\r\n");
    const int32_t proj = Projs().Append();
    Projs()[proj].VBVersion = VBVersionCode::VB2010;
    auto add = [&](const std::u16string& file) {
        const int32_t nr = FileModule::AddFile(file, FileKind::CodeFile);
        ProjModule::AddFileToDazavaz(nr, proj);
        Files()[nr].VBVersion = VBVersionCode::VB2010;
        return nr;
    };
    auto offer = [](int32_t nr, int32_t lineCount) {
        const FileModule::ContentsRequest request = FileModule::ContentsRequestOf(nr);
        EXPECT_EQ(request.LinesVersion, 12);
        FileModule::PreparedContents prepared = FileModule::PrepareContents(request);
        prepared.Lines.emplace().Lines.resize(static_cast<size_t>(lineCount));
        FileModule::OfferPreparedContents(nr, std::move(prepared));
    };
    const int32_t nr = add(path);
    const int32_t other = add(otherPath);
    ASSERT_NE(nr, other);
    // On offer, not loaded yet: no lines.
    offer(nr, 3);
    EXPECT_FALSE(FileModule::TakePreparedLines(nr));
    // Taken with the text, once, by that file only.
    ASSERT_TRUE(FileModule::LoadFileContents(nr));
    EXPECT_FALSE(FileModule::TakePreparedLines(other));
    std::optional<FileModule::PreparedLines> lines = FileModule::TakePreparedLines(nr);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->Lines.size(), 3u);
    EXPECT_FALSE(FileModule::TakePreparedLines(nr));
    // A load that reads the file itself (the offer was for another file) gives none, and
    // withdrawing the offer drops the lines nobody took.
    offer(nr, 2);
    ASSERT_TRUE(FileModule::LoadFileContents(other));
    EXPECT_FALSE(FileModule::TakePreparedLines(other));
    caseContext.Next();
    const int32_t again = add(path);
    offer(again, 2);
    ASSERT_TRUE(FileModule::LoadFileContents(again));
    FileModule::WithdrawPreparedContents();
    EXPECT_FALSE(FileModule::TakePreparedLines(again));
    // A text without code has no lines to cut.
    caseContext.Next();
    EXPECT_EQ(FileModule::ContentsRequestOf(FileModule::AddFile(path, FileKind::RelatedFile)).LinesVersion,
              0);
}

TEST_F(FileModuleTest, AnExceptionOfThePreparationIsThrownWhereTheFileIsLoaded) {
    const int32_t nr = FileModule::AddFile(Write("M.bas", "x = 1\r\n"), FileKind::Module);
    FileModule::PreparedContents failed;
    failed.Request = FileModule::ContentsRequestOf(nr);
    failed.Failure = std::make_exception_ptr(std::bad_alloc());
    FileModule::OfferPreparedContents(nr, std::move(failed));
    EXPECT_THROW((void)FileModule::LoadFileContents(nr), std::bad_alloc);
    EXPECT_FALSE(Files()[nr].ContentsLoaded);
    // Thrown once: loading again reads the file.
    EXPECT_TRUE(FileModule::LoadFileContents(nr));
    EXPECT_EQ(Files()[nr].Contents, u"x = 1\r\n");
}

TEST_F(FileModuleTest, TheStartOfAFileAndWhetherItIsOneComeFromItsPreparedBytes) {
    codrovan::testing::CaseContext caseContext;
    // An empty file, one shorter than the look at its start, and one longer.
    const std::string long_(300, 'x');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"Empty.frm", ""}, {"Short.frm", "\xFF\xCC\x01\x02"}, {"Long.frm", long_}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        caseContext.Next();
        const std::u16string path = Write(c.name, c.bytes);
        const int32_t nr = FileModule::AddFile(path, FileKind::Form);
        const std::vector<uint8_t> alone = ExtFileread::ReadFileBytes(path, 256);
        EXPECT_EQ(FileModule::SourceFileHead(nr, 256), alone);
        EXPECT_TRUE(FileModule::SourceFileExists(nr));
        FileModule::PreparedContents prepared =
            FileModule::PrepareContents(FileModule::ContentsRequestOf(nr));
        ASSERT_TRUE(prepared.Read);
        FileModule::OfferPreparedContents(nr, std::move(prepared));
        // Gone from the disk now: the answers come from what was prepared.
        std::filesystem::remove(dir_ / c.name);
        EXPECT_EQ(FileModule::SourceFileHead(nr, 256), alone);
        EXPECT_TRUE(FileModule::SourceFileExists(nr));
        FileModule::WithdrawPreparedContents();
        EXPECT_FALSE(FileModule::SourceFileExists(nr));
        EXPECT_TRUE(FileModule::SourceFileHead(nr, 256).empty());
    }
    // What was prepared for another path is no answer for this one.
    caseContext.Next();
    const int32_t nr = FileModule::AddFile(PathOf("gone.frm"), FileKind::Form);
    FileModule::PreparedContents other =
        FileModule::PrepareContents({Write("Other.frm", "VERSION 5.00\r\n"), true, false});
    FileModule::OfferPreparedContents(nr, std::move(other));
    EXPECT_FALSE(FileModule::SourceFileExists(nr));
    EXPECT_TRUE(FileModule::SourceFileHead(nr, 256).empty());
    FileModule::WithdrawPreparedContents();
}

// A file's size and time come from one look-up of it: a folder has no size, a missing file neither
// size nor time, and a name spelled otherwise on disk is found. A missing file is asked of the file
// system once each time its attributes are read, so that one made meanwhile is seen the next time.
TEST_F(FileModuleTest, AttributesComeFromOneLookUpOfTheFile) {
    Write("Module1.bas", "x = 1\r\n");
    std::filesystem::create_directory(dir_ / "Folder.bas");
    struct Case {
        std::string name;
        int64_t size;
        bool dated;
    };
    const Case cases[] = {
        {"Module1.bas", 7, true}, {"MODULE1.BAS", 7, true}, {"Folder.bas", 0, true}, {"Gone.bas", 0, false}};
    PathResolve::LookUpCache cache;
    const PathResolve::CachedLookUps installed(cache);
    std::vector<int32_t> nrs;
    for (const Case& c : cases) nrs.push_back(FileModule::AddFile(PathOf(c.name), FileKind::Module));
    const std::string gone = ToUtf8(PathOf("Gone.bas"));
    const int64_t before = cache.SystemLookUpsOf(gone);
    for (int round = 1; round <= 3; ++round) {
        for (size_t i = 0; i < nrs.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            Files()[nrs[i]].Size = 99;
            FileModule::ReadFileAttributes(nrs[i]);
            EXPECT_EQ(Files()[nrs[i]].Size, cases[i].size);
            EXPECT_EQ(Files()[nrs[i]].Date.has_value(), cases[i].dated);
        }
        EXPECT_EQ(cache.SystemLookUpsOf(gone), before + round);
    }
    Write("Gone.bas", "y\r\n");
    FileModule::ReadFileAttributes(nrs.back());
    EXPECT_EQ(Files()[nrs.back()].Size, 3);
    EXPECT_TRUE(Files()[nrs.back()].Date.has_value());
}

TEST_F(FileModuleTest, DisplayAndShortNames) {
    int32_t p1 = Projs().Append();
    Projs()[p1].Name = u"First";
    int32_t a = FileModule::AddFile(u"/src/one/Main.bas", FileKind::Module);
    int32_t b = FileModule::AddFile(u"/src/two/main.bas", FileKind::Module);
    int32_t c = FileModule::AddFile(u"/src/two/Form1.frm", FileKind::Form);
    int32_t d = FileModule::AddFile(u"/src/two/Class1.cls", FileKind::Class);
    for (int32_t nr : {a, b, c, d}) ProjModule::AddFileToDazavaz(nr, p1);
    FileModule::SetShortNames();
    EXPECT_EQ(FileModule::GetShortName(a), u"one/Main.bas");
    EXPECT_EQ(FileModule::GetShortName(b), u"two/main.bas");
    EXPECT_EQ(FileModule::GetShortName(c), u"Form1.frm");
    FileModule::SetModuleName(c, u"frmMain");
    FileModule::SetModuleName(d, u"CData");
    Files()[c].VBVersion = VBVersionCode::VB6;
    EXPECT_EQ(FileModule::GetDisplayName(c), u"frmMain");
    EXPECT_EQ(FileModule::GetDisplayName(d), u"Class1.cls");
    int32_t p2 = Projs().Append();
    Projs()[p2].Name = u"Second";
    EXPECT_EQ(FileModule::GetDisplayName(c), u"First.frmMain");
    OptionsModule::Options().UseModuleName = false;
    EXPECT_EQ(FileModule::GetDisplayName(c), u"Form1.frm");
    OptionsModule::Options().UseModuleName = true;
    EXPECT_EQ(FileModule::GetLongDisplayName(b), u"main.bas - two");
    EXPECT_EQ(FileModule::GetLongDisplayName(c), u"frmMain (Form1.frm)");
    EXPECT_EQ(FileModule::GetNameAndFilename(c), u"Form1.frm (frmMain)");
    EXPECT_EQ(FileModule::GetSortedFileNrs(true), (std::vector<int32_t>{a, d, c, b}));
}

// Names that clash without regard to case take as many parent folders as tell their paths apart,
// the folders compared without regard to case too (also letters beyond ASCII); records of one path
// written in two cases share the shortest name that sets them apart from the rest.
TEST_F(FileModuleTest, ShortNamesOfClashingNames) {
    struct Case {
        const char16_t* path;
        const char16_t* shortName;
    };
    const Case cases[] = {
        {u"/src/A/\u00C4rger/Main.bas", u"A/\u00C4rger/Main.bas"},
        {u"/src/a/\u00E4rger/MAIN.BAS", u"a/\u00E4rger/MAIN.BAS"},
        {u"/src/b/\u00C4rger/main.bas", u"b/\u00C4rger/main.bas"},
        {u"/x/\u03A3/Form1.frm", u"x/\u03A3/Form1.frm"},
        {u"/y/\u03C3/form1.FRM", u"y/\u03C3/form1.FRM"},
        {u"/z/Only.bas", u"Only.bas"},
        {u"/z/deep/er/Two.cls", u"deep/er/Two.cls"},
        {u"/z/deep/ER/two.cls", u"deep/ER/two.cls"},
        {u"/w/er/Two.cls", u"w/er/Two.cls"},
    };
    std::vector<int32_t> nrs;
    for (const Case& c : cases) {
        FileRecord file;
        file.Path = c.path;
        nrs.push_back(Files().Append(std::move(file)));
    }
    FileModule::SetShortNames();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Files()[nrs[i]].ShortName, cases[i].shortName) << ToUtf8(cases[i].path);
}

TEST_F(FileModuleTest, SameDazavaz) {
    int32_t p1 = Projs().Append();
    int32_t a = FileModule::AddFile(u"/n/a.bas", FileKind::Module);
    int32_t b = FileModule::AddFile(u"/n/b.bas", FileKind::Module);
    int32_t loose = FileModule::AddFile(u"/n/c.bas", FileKind::Module);
    ProjModule::AddFileToDazavaz(a, p1);
    EXPECT_TRUE(FileModule::IsInSameDazavaz(loose, a));  // one project: always
    int32_t p2 = Projs().Append();
    ProjModule::AddFileToDazavaz(b, p2);
    EXPECT_FALSE(FileModule::IsInSameDazavaz(loose, a));
    EXPECT_FALSE(FileModule::IsInSameDazavaz(a, b));
    ProjModule::AddFileToDazavaz(b, p1);
    EXPECT_TRUE(FileModule::IsInSameDazavaz(a, b));
    EXPECT_TRUE(FileModule::IsInDazavaz(b, p2));
}

TEST_F(FileModuleTest, ResetEmptiesToStartRoom) {
    for (int i = 0; i < 600; ++i)
        FileModule::AddFile(u"/n/" + FromUtf8(std::to_string(i)) + u".bas", FileKind::Module);
    EXPECT_GE(Files().Capacity(), 600);
    Files().Reset();
    EXPECT_EQ(Files().Count(), 0);
    EXPECT_EQ(Files().Capacity(), 500);
    EXPECT_EQ(FileModule::FindFile(u"/n/1.bas", true), 0);
    EXPECT_EQ(Files()[0].Path, u"");
}

}  // namespace
}  // namespace codrovan
