// The export of VBA projects to module files, the [Plugvale3] project file and the group file,
// from the fixture documents and from projects made here with hostile names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "platform/tests/Unprivileged.h"
#include "plugvale/DazavazExport.h"
#include "plugvale/Options.h"
#include "plugvale/office/VbaDocument.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/Text.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
// The fixtures are read from the source tree named by the build; tests that need documents side by
// side copy them first.
const std::string kDocuments = std::string(CODROVAN_SOURCE_ROOT) + "/plugvale/office/tests/fixtures";

// Binary mode keeps line ends and single bytes above 127 as they are on disk, which the checks
// below compare. A missing file gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Splits at CR LF only, so a lone line feed stays visible inside its line. Blank lines are kept,
// but a final line end adds no extra one: "a\r\n\r\nb\r\n" gives "a", "" and "b", since start then
// equals the size of 8.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // Without a further line end the length is huge, and substr cuts it to the rest of the
        // text.
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return out;
}

// Lists one level only, with subfolders by name. Directory order is unspecified, so the names are
// sorted, by byte value: capitals come before "_", and "_" before small letters.
std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A fresh empty folder in the test's temporary folder.
fs::path NewFolder(const std::string& name) {
    const fs::path folder = testing::TestTempPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The exporter works on `state` and `log` while it runs; both are kept here so that a test can
// read them after the exporter is gone.
struct ExportRun {
    ExporterState state;
    TextExportLog log;
    bool result = false;
};

// Runs the whole path from a document on disk to the exported files. The result is false when the
// export is refused, and the log then tells why.
ExportRun ExportDocument(const std::string& document, const fs::path& out, bool mainOnly = false,
                         bool win64 = false) {
    SettingsStore& settings = SettingsStore::ForApplication("plugvale");
    ExporterOptions options(settings);
    // Set for false as well as true, so a run does not lean on the value an earlier one used.
    // Constant 0 is the one that appears as "Win64=True" in the project file.
    options.SetCompilerConstant(0, win64);
    ExportRun run;
    DazavazExporter exporter(run.state, options);
    DocumentAutomation automation;
    run.result = OfficeHosts::ExportFromOfficeFile(automation, exporter, FromUtf8(document),
                                                   FromUtf8(out.string()), run.log, mainOnly);
    return run;
}

// Checks the project file in three pieces, because one line in the middle depends on the fixture's
// date on disk. The modules are listed in the project's own order, with Big after Class1, not in
// the sorted order of Files().
TEST(DazavazExport, AWorkbookBecomesModuleFilesAndAProjectFile) {
    const fs::path out = NewFolder("book1");
    const ExportRun run = ExportDocument(kDocuments + "/Book1.xlsm", out, false, true);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(Files(out), (std::vector<std::string>{"Big.bas", "Book1.vbp", "Class1.cls", "Module1.bas",
                                                    "ThisWorkbook.vbadoc"}));
    const std::vector<std::string> vbp = LinesOf(Slurp(out / "Book1.vbp"));
    // Nine fixed lines, the date line and eleven more. This must hold before the iterator
    // arithmetic below, hence ASSERT.
    ASSERT_EQ(vbp.size(), 21u);
    const std::vector<std::string> head(vbp.begin(), vbp.begin() + 9);
    EXPECT_EQ(head,
              (std::vector<std::string>{
                  "[Plugvale3]", "Exporter=\"plugvale v3.0.00\"", "Type=VBA|Host", "Name=\"VBAProject\"",
                  "Host=\"Excel\"", "HostVersion=\"16.0\"", "VBAVersion=\"7.01\"", "CondComp=\"Win64=True\"",
                  "OriginalFilename=\"" + fs::relative(kDocuments + "/Book1.xlsm", out).string() + "\""}));
    // The date is that of the workbook file, which varies between checkouts, so only the century
    // and the length of the line are compared.
    EXPECT_TRUE(vbp[9].starts_with("OriginalFiledate=\"20")) << vbp[9];
    EXPECT_EQ(vbp[9].size(), std::string("OriginalFiledate=\"2021-03-04 17:05:09\"").size());
    const std::vector<std::string> tail(vbp.begin() + 10, vbp.end());
    EXPECT_EQ(
        tail,
        (std::vector<std::string>{
            // A build of the workbook's project makes a library named after it, beside the workbook.
            "Path32=\"" + fs::relative(kDocuments, out).string() + "\"", "Exename32=\"VBAProject.DLL\"",
            "Description=\"\"", "HelpContextID=\"0\"", "HelpFile=\"\"",
            "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#C:\\Windows\\System32\\stdole2.tlb#"
            "OLE Automation",
            "Reference=*\\G{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}#2.a#0#C:\\Program Files\\Common Files\\"
            "Microsoft Shared\\OFFICE16\\MSO.DLL#Microsoft Office 16.0 Object Library",
            "Module=Module1; Module1.bas", "Class=Class1; Class1.cls", "Module=Big; Big.bas",
            "Document=ThisWorkbook.vbadoc"}));
    // The files hold what the analyzer reads: the stored text, a class header before classes.
    const std::string module1 = Slurp(out / "Module1.bas");
    // The text is written in single bytes of the Windows-1252 code page, where 80 is the euro sign
    // and E9 an accented e. Writing UTF-8 instead would change these bytes.
    EXPECT_TRUE(module1.starts_with(
        "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n' Prices in \x80 for the caf\xE9"));
    // The stored text of a document module starts at its Attribute line; the class header before
    // it is added by the export. Module1 above has no such header.
    EXPECT_TRUE(Slurp(out / "ThisWorkbook.vbadoc")
                    .starts_with("VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                 "Attribute VB_Name = \"ThisWorkbook\"\r\n"));
    const std::u16string log = run.log.Text();
    EXPECT_NE(log.find(u"\r\nVBA project VBAProject (Book1.xlsm)\r\n"), std::u16string::npos);
    EXPECT_NE(
        log.find(u"Success. Project exported as:\r\n" + FromUtf8((out / "Book1.vbp").string()) +
                 u"\r\n4 of 4 modules processed.\r\nExport complete\r\n\r\nClosing Book1.xlsm\r\nReady\r\n"),
        std::u16string::npos)
        << ToUtf8(log);
    EXPECT_EQ(run.state.ExportedDazavazFile, FromUtf8((out / "Book1.vbp").string()));
}

TEST(DazavazExport, AFormIsADesignerWithItsStorageBeside) {
    const fs::path out = NewFolder("form1");
    const ExportRun run = ExportDocument(kDocuments + "/Form1.xlsm", out);
    EXPECT_EQ(Files(out),
              (std::vector<std::string>{"Class1.cls", "Form1.vbp", "Module1.bas", "Sheet1.vbadoc",
                                        "ThisWorkbook.vbadoc", "UserForm1.dsr", "UserForm1.dsx"}));
    const std::vector<std::string> vbp = LinesOf(Slurp(out / "Form1.vbp"));
    // The last five lines are the five components, grouped as they are listed in the project; what
    // stands before them is covered by the workbook test.
    const std::vector<std::string> tail(vbp.end() - 5, vbp.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Module=Module1; Module1.bas", "Class=Class1; Class1.cls",
                                              "Designer=UserForm1.dsr", "Document=ThisWorkbook.vbadoc",
                                              "Document=Sheet1.vbadoc"}));
    EXPECT_TRUE(
        Slurp(out / "UserForm1.dsr")
            .starts_with("VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1 \r\n"));
    // The storage reads back as a compound file holding the form's streams.
    const testing::ProgramRun list = testing::RunProgram({"gsf", "list", (out / "UserForm1.dsx").string()});
    const std::string& listed = list.output;
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(listed.find("VBFrame"), std::string::npos) << listed;
    EXPECT_NE(listed.find(" 64 f\n"), std::string::npos) << listed;
    EXPECT_NE(run.log.Text().find(u"5 of 5 modules processed."), std::u16string::npos);
}

// Exports the same document twice. With references followed, each project gets its own subfolder
// and a group file ties them together; with mainOnly the one project goes straight into the output
// folder.
TEST(DazavazExport, AReferencedAddInIsExportedBesideIntoAGroup) {
    const fs::path documents = NewFolder("documents");
    // Both files are copied into one folder, so the add-in lies beside the workbook that refers to
    // it.
    fs::copy_file(kDocuments + "/Refs.xlsm", documents / "Refs.xlsm");
    fs::copy_file(kDocuments + "/Lib.xlam", documents / "Lib.xlam");
    const fs::path out = NewFolder("group");
    const ExportRun run = ExportDocument((documents / "Refs.xlsm").string(), out);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(Files(out), (std::vector<std::string>{"Lib", "Refs", "Refs.vbg"}));
    // The main project comes first, and paths are relative to the group file, with backslashes
    // whatever the platform.
    EXPECT_EQ(Slurp(out / "Refs.vbg"), "VBGROUP 5.0\r\nProject=Refs\\Refs.vbp\r\nProject=Lib\\Lib.vbp\r\n");
    EXPECT_EQ(run.state.ExportedDazavazFile, FromUtf8((out / "Refs.vbg").string()));
    // The reference to the add-in now points to its exported project. The path is relative to the
    // folder of Refs.vbp, so it goes up one level and into Lib.
    EXPECT_NE(Slurp(out / "Refs" / "Refs.vbp").find("\r\nReference=*\\A..\\Lib\\Lib.vbp\r\n"),
              std::string::npos);
    EXPECT_EQ(Files(out / "Lib"), (std::vector<std::string>{"Helpers.bas", "Lib.vbp"}));
    const std::string lib = Slurp(out / "Lib" / "Lib.vbp");
    EXPECT_NE(
        lib.find("\r\nDescription=\"Shared helpers\"\r\nHelpContextID=\"42\"\r\nHelpFile=\"lib.chm\"\r\n"),
        std::string::npos)
        << lib;
    EXPECT_NE(run.log.Text().find(u"VBG created:\r\n" + run.state.ExportedDazavazFile), std::u16string::npos);

    const fs::path single = NewFolder("mainonly");
    const ExportRun main = ExportDocument((documents / "Refs.xlsm").string(), single, true);
    EXPECT_TRUE(main.result);
    EXPECT_EQ(Files(single), (std::vector<std::string>{"Module1.bas", "Refs.vbp"}));
    // The add-in's project is still seen and named in the log, but marked as skipped.
    EXPECT_NE(main.log.Text().find(u"VBA project LibProject (Lib.xlam)\r\nSkipped\r\n"),
              std::u16string::npos);
    // Without a group file the state names the project file, where the first run above gave
    // Refs.vbg.
    EXPECT_EQ(main.state.ExportedDazavazFile, FromUtf8((single / "Refs.vbp").string()));
}

// Two refusals at different points: a folder that already holds a file stops the export with a
// message box, while a protected project fails when its components are read and is reported only
// in the log.
TEST(DazavazExport, ANonEmptyFolderAndALockedProjectAreRefused) {
    const fs::path out = NewFolder("full");
    std::ofstream(out / "old.bas") << "x";
    ScriptedPrompts prompts;
    // The answer has to be queued before the export starts, because the message box is raised
    // inside it.
    prompts.Answer(MsgBoxResult::vbOK);
    const ExportRun run = ExportDocument(kDocuments + "/Book1.xlsm", out);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Plugvale", u"The folder '" + FromUtf8(out.string()) + u"' is not empty.",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(run.result);
    EXPECT_NE(run.log.Text().find(u"\r\nExport failed for VBAProject\r\n"), std::u16string::npos);
    // No project file was completed, so the state must not name one.
    EXPECT_TRUE(run.state.ExportedDazavazFile.empty());

    const fs::path locked = NewFolder("locked");
    const ExportRun refused = ExportDocument(kDocuments + "/Locked.xlsm", locked);
    EXPECT_FALSE(refused.result);
    // The number is 50289, shown in hexadecimal because it lies above 8191, as in ErrorNumberText.
    EXPECT_NE(
        refused.log.Text().find(u"\r\nError &hC471 retrieving VB components: Can't perform operation since "
                                u"the project is protected.\r\n"),
        std::u16string::npos)
        << ToUtf8(refused.log.Text());
    EXPECT_TRUE(Files(locked).empty());
}

// An application hosting projects made here.
class HostedApplication final : public OfficeApplication {
  public:
    // The host is chosen by the test, while Name() gives the same text for each host.
    explicit HostedApplication(OfficeHost host) : host_(host) {}
    OfficeHost Host() const override { return host_; }
    std::u16string Name() const override { return u"Microsoft Access"; }
    std::u16string Version() const override { return u"16.0"; }
    // Returns the member itself, so projects put in by Add are what the exporter finds. The
    // reference holds only as long as this object lives.
    VBE& GetVBE() override { return vbe_; }
    // Opening and closing have nothing to do here, as projects reach the environment through Add
    // and not from a document.
    std::u16string OpenDocument(const std::u16string&) override { return {}; }
    int DocumentCount() const override { return 0; }
    void CloseDocument(std::u16string_view) override {}
    void CloseAllDocuments() override {}
    void Quit() override {}
    // Only the conditional compilation arguments are answered here; other names go to the base
    // class. The value ends up in the CondComp line, in front of the exporter's own constant.
    std::u16string GetOption(std::u16string_view name) override {
        if (name != u"Conditional Compilation Arguments") return OfficeApplication::GetOption(name);
        return u"DEBUGMODE = 1";
    }
    // Supplies the title that becomes the Title line of the project file; other properties go to
    // the base class.
    std::u16string CurrentDbProperty(std::u16string_view name) override {
        if (name == u"AppTitle") return u"Orders";
        return OfficeApplication::CurrentDbProperty(name);
    }
    // Call this before the export. The environment's collection takes ownership of the new
    // project; `file` may be empty for one that belongs to no document.
    void Add(const VbaProjectData& data, std::u16string file) {
        vbe_.MutableVBDazavazs().Add(std::make_unique<VBDazavaz>(data, std::move(file)));
    }

  private:
    OfficeHost host_;
    VBE vbe_;
};

// The type numbers are those of GetComponentExtension, so 1 gives a .bas and 2 a .cls file.
// VB_Name is "x" whatever the name, which shows that file names and project lines come from `name`
// and not from the code.
VbaComponentData Component(std::u16string name, int type, std::u16string code) {
    VbaComponentData c;
    c.name = std::move(name);
    c.type = type;
    c.text = u"Attribute VB_Name = \"x\"\r\n" + code;
    return c;
}

// Names and texts with path separators, dots and line breaks must not lead out of the folder or
// start new lines in the project file. File names replace such characters by "_", so "../x"
// becomes "___x". Values inside the project file only lose their line breaks, so "a\r\nb" is
// listed as "ab" but stored in a__b.cls.
TEST(DazavazExport, HostileNamesStayInTheProjectFolderAndOnTheirLines) {
    VbaProjectData data;
    data.stored = true;
    data.name = u"Db\r\nModule=y; /etc/passwd";
    data.description = u"Orders\r\nModule=x; /etc/hosts";
    data.components = {
        Component(u"../x", 1, u"Sub A()\r\nEnd Sub\r\n"), Component(u"a\r\nb", 2, u"Sub B()\r\nEnd Sub\r\n"),
        Component(u"a/b", 1, u"Sub C()\r\nEnd Sub\r\n"), Component(u"a_b", 1, u"Sub E()\r\nEnd Sub\r\n"),
        Component(u"..", 1, u"Sub D()\r\nEnd Sub\r\n")};
    HostedApplication app(OfficeHost::Access);
    app.Add(data, {});
    SettingsStore& settings = SettingsStore::ForApplication("plugvale");
    ExporterOptions options(settings);
    // Gives the project two sources of constants, the host's DEBUGMODE and the exporter's Win64,
    // so that the " : " between them is checked too.
    options.SetCompilerConstant(0, true);
    ExporterState state;
    DazavazExporter exporter(state, options);
    TextExportLog log;
    const fs::path out = NewFolder("hostile");
    EXPECT_TRUE(exporter.ExportDazavazs(app, log, FromUtf8(out.string()), {}, false));
    // Five components and one project file. The component a/b comes before a_b and takes a_b.bas,
    // so the later one gets the number 2; swapping them would swap the files.
    EXPECT_EQ(Files(out), (std::vector<std::string>{"Db__Module_y___etc_passwd.vbp", "__.bas", "___x.bas",
                                                    "a__b.cls", "a_b.bas", "a_b2.bas"}));
    const std::vector<std::string> vbp = LinesOf(Slurp(out / "Db__Module_y___etc_passwd.vbp"));
    // If a line break from the project name or the description survived, the rest of that text
    // would start a line of its own and read as a module entry.
    for (const std::string& line : vbp)
        EXPECT_FALSE(line.starts_with("Module=x") || line.starts_with("Module=y")) << line;
    EXPECT_NE(std::find(vbp.begin(), vbp.end(), "Description=\"OrdersModule=x; /etc/hosts\""), vbp.end());
    EXPECT_NE(std::find(vbp.begin(), vbp.end(), "CondComp=\"DEBUGMODE = 1 : Win64=True\""), vbp.end());
    EXPECT_NE(std::find(vbp.begin(), vbp.end(), "Title=\"Orders\""), vbp.end());
    EXPECT_NE(std::find(vbp.begin(), vbp.end(), "Class=ab; a__b.cls"), vbp.end());
    EXPECT_NE(std::find(vbp.begin(), vbp.end(), "Module=../x; ___x.bas"), vbp.end());
    // Two names that fold to one file name get two files.
    EXPECT_NE(std::find(vbp.begin(), vbp.end(), "Module=a/b; a_b.bas"), vbp.end());
    EXPECT_NE(std::find(vbp.begin(), vbp.end(), "Module=a_b; a_b2.bas"), vbp.end());
}

// The group file is written after the projects, so its failure comes when both are already on
// disk. The export still returns false, and the state must not point to a file.
TEST(DazavazExport, AGroupThatCannotBeWrittenFailsTheExport) {
    VbaProjectData one;
    one.stored = true;
    one.name = u"One";
    one.components = {Component(u"M1", 1, u"Sub A()\r\nEnd Sub\r\n")};
    // A copy with another name; both projects hold the same module M1, which cannot collide
    // because each gets its own folder.
    VbaProjectData two = one;
    two.name = u"Two";
    HostedApplication app(OfficeHost::Excel);
    app.Add(one, u"/nowhere/One.xlsm");
    app.Add(two, u"/nowhere/Two.xlam");
    SettingsStore& settings = SettingsStore::ForApplication("plugvale");
    ExporterOptions options(settings);
    ExporterState state;
    // Filled beforehand, so the empty value checked below proves that the export clears it and not
    // merely that it was never set.
    state.ExportedDazavazFile = u"/earlier/Old.vbp";
    DazavazExporter exporter(state, options);
    TextExportLog log;
    // No document name is passed to this export, so the group is named after the host, Excel.vbg.
    // The folder that blocks it must have exactly that name.
    const fs::path out = NewFolder("readonly");
    // The group file's place is taken by a folder, so it cannot be written.
    fs::create_directories(out / "Excel.vbg");
    testing::Unprivileged unprivileged;
    EXPECT_FALSE(exporter.ExportDazavazs(app, log, FromUtf8(out.string()), {}, false));
    EXPECT_TRUE(state.ExportedDazavazFile.empty());
    EXPECT_TRUE(log.Text().ends_with(u"\r\nVBG not created\r\n")) << ToUtf8(log.Text());
    // Projects written before the failure stay on disk; a failed export does not remove them.
    EXPECT_TRUE(fs::exists(out / "One" / "One.vbp"));
    EXPECT_TRUE(fs::exists(out / "Two" / "Two.vbp"));
}

// Types 3 and 11 share the designer extension. An unknown type such as 7 gives an empty string,
// with no default extension, so a caller can tell it apart.
TEST(DazavazExport, ComponentTypesGiveTheirExtensions) {
    EXPECT_EQ(DazavazExport::GetComponentExtension(1), u".bas");
    EXPECT_EQ(DazavazExport::GetComponentExtension(2), u".cls");
    EXPECT_EQ(DazavazExport::GetComponentExtension(3), u".dsr");
    EXPECT_EQ(DazavazExport::GetComponentExtension(11), u".dsr");
    EXPECT_EQ(DazavazExport::GetComponentExtension(100), u".vbadoc");
    EXPECT_EQ(DazavazExport::GetComponentExtension(7), u"");
    // Letters outside ASCII and dots inside a name are kept, while a dot at either end becomes
    // "_". An empty name becomes "_", so there is something to put before the extension.
    EXPECT_EQ(DazavazExport::SafeName(u"\u96c6\u8a08.v1"), u"\u96c6\u8a08.v1");
    EXPECT_EQ(DazavazExport::SafeName(u".hidden."), u"_hidden_");
    EXPECT_EQ(DazavazExport::SafeName(u""), u"_");
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// An application that refuses its VBA environment, or has no project.
class RefusingApplication final : public OfficeApplication {
  public:
    // The number is the error GetVBE raises, and 0 means that it raises none. The version decides
    // how the tip in the log is worded.
    RefusingApplication(int number, std::u16string version) : number_(number), version_(std::move(version)) {}
    OfficeHost Host() const override { return OfficeHost::Word; }
    std::u16string Name() const override { return u"Microsoft Word"; }
    std::u16string Version() const override { return version_; }
    // The message has line breaks at both ends on purpose: the log must show it trimmed, between
    // its quotes. With number 0 the environment is returned without projects, which leads to the
    // "No VBA project (0)" line.
    VBE& GetVBE() override {
        if (number_ != 0)
            throw VBError(number_, "Word.VBE",
                          "\r\nProgrammatic access to Visual Basic Project is not trusted\r\n");
        return vbe_;
    }
    std::u16string OpenDocument(const std::u16string&) override { return {}; }
    int DocumentCount() const override { return 0; }
    void CloseDocument(std::u16string_view) override {}
    void CloseAllDocuments() override {}
    void Quit() override {}

  private:
    int number_;
    std::u16string version_;
    VBE vbe_;
};

TEST(DazavazExport, RefusedEnvironmentsAndEmptyApplicationsExportNothing) {
    // Error 6068 adds a tip on where to allow access, and version 11.0 gets the older menu names,
    // Tools|Options|Security, where 16.0 gets the Trust Center. Error 91 has the same message but
    // no tip, so the tip depends on the number and not on the text.
    const struct {
        int number;
        const char16_t* version;
        std::u16string log;
    } cases[] = {
        {6068, u"16.0",
         u"Word returned error #6068 accessing VB Environment:\r\n'Programmatic access to Visual Basic "
         u"Project is not "
         u"trusted'\r\nTip: Enable 'Trust access to the VBA project object model' in Word. You can find it "
         u"in "
         u"Options, Trust Center. Then try again.\r\n"},
        {6068, u"11.0",
         u"Word returned error #6068 accessing VB Environment:\r\n'Programmatic access to Visual Basic "
         u"Project is not "
         u"trusted'\r\nTip: Enable 'Trust access to Visual Basic Project' in Word. You can find it in "
         u"Tools|Options|Security. Then try again.\r\n"},
        {91, u"16.0",
         u"Word returned error #91 accessing VB Environment:\r\n'Programmatic access to Visual Basic Project "
         u"is not "
         u"trusted'\r\n"},
        {0, u"16.0", u"No VBA project (0)\r\n"},
    };
    // Application, state and log are new for each case, so one case's log cannot show up in the
    // next comparison.
    for (const auto& c : cases) {
        RefusingApplication app(c.number, c.version);
        SettingsStore& settings = SettingsStore::ForApplication("plugvale");
        ExporterOptions options(settings);
        ExporterState state;
        state.ExportedDazavazFile = u"/earlier/Old.vbp";
        DazavazExporter exporter(state, options);
        TextExportLog log;
        EXPECT_FALSE(exporter.ExportDazavazs(app, log, u"/nowhere", {}, false));
        // The whole log is compared, not searched, so an extra line fails the test as well as a
        // missing one.
        EXPECT_EQ(log.Text(), c.log);
        EXPECT_TRUE(state.ExportedDazavazFile.empty());
    }
}

}  // namespace
}  // namespace codrovan
