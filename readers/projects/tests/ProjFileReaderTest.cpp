/*
 * Runs ProjFileReader over classic Visual Basic projects, projects exported from VBA hosts and
 * Visual Studio 2002/2003 projects, and checks what it reports. A typical test passes a Recorder
 * for the events and a library service to the reader, calls Read, and then compares the recorded
 * files, the reader's public fields and its getters. DefaultLibraryServices stands for a machine
 * where libraries are not registered, while FakeLibraries answers from maps that the test fills
 * before Read. ScriptedPrompts holds the answers to message boxes; they are queued before the call
 * that shows the box and checked after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/Utf.h"
#include "readers/projects/ProjFileReader.h"
#include "readers/projects/tests/ReaderTestSupport.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {

using testing::Fixture;

namespace {

using K = FileKind;

// The arguments of one OnAddFile event, with the members in the same order as the arguments.
// Recorder fills it by position, and since most members are strings, a changed order would compile
// and silently swap values.
struct AddedFile {
    std::u16string filename;
    FileKind kind = FileKind::None;
    std::u16string description, libid, vbName;
    bool isAutoGen = false;
    std::u16string versionReq, dependentUpon;
};

// Keeps the events for later comparison. Unlike the path lists from Summary, the stored names are
// the full ones the reader gave. One test derives from it to refuse files.
class Recorder : public ProjFileReaderEvents {
  public:
    void OnAddFile(const std::u16string& filename, FileKind filetype, const std::u16string& description,
                   const std::u16string& libid, const std::u16string& vbName, bool isAutoGen,
                   const std::u16string& versionReq, const std::u16string& dependentUpon) override {
        files.push_back(
            {filename, filetype, description, libid, vbName, isAutoGen, versionReq, dependentUpon});
    }
    void OnFileEx(const std::u16string& filename, const xmlNodePtr& fileNode,
                  const std::shared_ptr<XMLDocument>& xmlDoc) override {
        // Stored before the checks, so the name is on record even when the node is missing.
        // fileExNodes then has fewer entries than fileEx.
        fileEx.push_back(filename);
        EXPECT_TRUE(fileNode);
        EXPECT_TRUE(xmlDoc);
        if (fileNode) fileExNodes.push_back(fileNode->Name());
    }

    // "path kind" lines, paths relative to base when they lie under it.
    std::vector<std::string> Summary(const std::string& base) const {
        std::vector<std::string> out;
        for (const AddedFile& f : files) {
            std::string name = ToUtf8(f.filename);
            // Only paths below base are shortened: with base "/t/Ledger", "/t/Ledger/frmMain.frm"
            // becomes "frmMain.frm". A path on a Windows drive, as written in a project file,
            // stays whole.
            if (name.rfind(base + "/", 0) == 0) name = name.substr(base.size() + 1);
            out.push_back(name + " " + std::to_string(static_cast<int>(f.kind)));
        }
        return out;
    }
    // Finds the first file whose name ends in the suffix, with letter case counting. A suffix that
    // starts with a slash, such as "/frmMain.frm", has to match a complete file name; libraries
    // are searched without it because an unlocated one is reported by its bare name. The pointer
    // is valid until the next event is added.
    const AddedFile* Find(const std::u16string& suffix) const {
        for (const AddedFile& f : files)
            if (f.filename.size() >= suffix.size() &&
                f.filename.compare(f.filename.size() - suffix.size(), suffix.size(), suffix) == 0)
                return &f;
        return nullptr;
    }

    std::vector<AddedFile> files;
    std::vector<std::u16string> fileEx;
    std::vector<std::u16string> fileExNodes;
};

// Registration data and type libraries as a test sets them up.
class FakeLibraries : public LibraryServices {
  public:
    // What a registration holds for one version of a library.
    struct Registered {
        std::u16string file, description;
    };
    std::map<std::u16string, Registered> registered;         // "LIBID major.minor" (decimal)
    std::map<std::u16string, std::u16string> typeLibFiles;   // file -> LIBID
    std::map<std::u16string, std::u16string> registryFiles;  // LIBID -> registered file
    std::map<std::u16string, std::u16string> dlls;           // name -> path
    std::map<std::u16string, std::u16string> assemblies;     // full name -> path
    std::vector<std::u16string> regCalls;                    // "LIBID major.minor lcid"

    // Answers by exact path and needs no real type library at that place. On success the library
    // becomes the current one that GetLibFilename and GetLIBID describe; a miss leaves the current
    // one unchanged, so the return value has to be checked first.
    bool InitLibInfo(const std::u16string& path, bool) override {
        auto it = typeLibFiles.find(path);
        if (it == typeLibFiles.end()) return false;
        current_ = {path, it->second};
        return true;
    }
    bool InitLibInfoReg(const std::u16string& libid, int major, int minor, long lcid, const std::u16string&,
                        bool) override {
        // Builds the map key from decimal numbers: major 6 and minor 0 give "6.0".
        const std::u16string version = FromUtf8(std::to_string(major) + "." + std::to_string(minor));
        // Noted before the lookup, so the list also shows calls for libraries that are not
        // registered, including implied ones that never lead to an event.
        regCalls.push_back(libid + u" " + version + u" " + FromUtf8(std::to_string(lcid)));
        auto it = registered.find(libid + u" " + version);
        if (it == registered.end()) return false;
        current_ = {it->second.file, libid};
        return true;
    }
    std::u16string GetLibFilename() override { return current_.first; }
    std::u16string GetLIBID() override { return current_.second; }
    // Goes by the LIBID alone; version, LCID and the flags play no part in the answer.
    std::u16string FindTypeLibFile(const std::u16string& libid, int, int, long, bool, bool) override {
        auto it = registryFiles.find(libid);
        return it == registryFiles.end() ? std::u16string() : it->second;
    }
    std::u16string GetTypeLibDescription(const std::u16string& libid,
                                         const std::u16string& version) override {
        // Takes the first registration whose key begins with the LIBID, whatever its version, and
        // adds the version asked for: "VB runtime" and "6.0" give "VB runtime (6.0)". An unknown
        // library gives an empty text.
        for (const auto& [key, value] : registered)
            if (key.rfind(libid, 0) == 0) return value.description + u" (" + version + u")";
        return {};
    }
    std::u16string FindDLL(const std::u16string& name, const std::u16string&) override {
        auto it = dlls.find(name);
        return it == dlls.end() ? std::u16string() : it->second;
    }
    std::u16string LocateAssembly(VBVersionCode, const std::u16string& frameworkVersion,
                                  const std::u16string&, const std::u16string& fullName,
                                  const std::u16string& hintPath) override {
        // Noted for each call, found or not, so that tests can see both how often the locator was
        // asked and with which framework version.
        frameworks.push_back(frameworkVersion);
        auto it = assemblies.find(fullName);
        if (it != assemblies.end()) return it->second;
        // Names that the test did not set up go to the default service with only the full name and
        // the hint path. An assembly with a hint path can thus still be found.
        return DefaultLibraryServices().LocateAssembly(VBVersionCode::None, u"", u"", fullName, hintPath);
    }
    std::vector<std::u16string> frameworks;

  private:
    // File and LIBID of the last library that was looked up successfully. It is the state shared
    // between the two Init methods and the two getters.
    std::pair<std::u16string, std::u16string> current_;
};

std::string Classic(const std::string& relative) {
    return Fixture("classic/" + relative);
}

}  // namespace

// The reference test for the classic format: first the events in order, then details of single
// events, then the settings.
TEST(ProjFileReader, VB6ProjectReportsItsFilesInOrder) {
    // No answer is queued, so this read, which has message boxes turned on, must get by without
    // showing one.
    ScriptedPrompts prompts;
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Ledger/Ledger.vbp")), true, true));
    const std::string base = Classic("Ledger");
    // A form is followed directly by its .frx file when there is one. No library is registered
    // here, so references and controls appear under the names written in the project, and the
    // related files come last.
    EXPECT_EQ(recorder.Summary(base), (std::vector<std::string>{
                                          "Ledger.vbp 22",
                                          "stdole2.tlb 16",
                                          "C:\\WINDOWS\\system32\\scrrun.dll 16",
                                          "MSCOMCTL.OCX 14",
                                          "frmMain.frm 5",
                                          "frmMain.frx 13",
                                          "modLedger.bas 2",
                                          "CAccount.cls 10",
                                          "frmAbout.frm 5",  // written FRMABOUT.FRM
                                          "frmAbout.frx 13",
                                          "frmPrint.frm 5",  // no .frx on disk
                                          "Docs/Readme.txt 18",
                                          "Ledger.RES 11",
                                          "Ledger.vbw 21",
                                          "Ledger.hlp 18",
                                      }));
    const AddedFile* frx = recorder.Find(u"/frmAbout.frx");
    ASSERT_TRUE(frx);
    // The dependency holds the full path with the letter case found on disk, not the upper case
    // written in the project.
    EXPECT_EQ(frx->dependentUpon, FromUtf8(base + "/frmAbout.frm"));
    const AddedFile* stdole = recorder.Find(u"stdole2.tlb");
    ASSERT_TRUE(stdole);
    EXPECT_EQ(stdole->libid, u"{00020430-0000-0000-C000-000000000046}");
    EXPECT_EQ(stdole->description, u"OLE Automation");
    EXPECT_EQ(stdole->versionReq, u"2.0");
    const AddedFile* comctl = recorder.Find(u"MSCOMCTL.OCX");
    ASSERT_TRUE(comctl);
    EXPECT_EQ(comctl->libid, u"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}");

    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB6);
    EXPECT_EQ(reader.DazavazType, DazavazType::WindowsExe);
    EXPECT_EQ(reader.Name, u"LedgerApp");
    EXPECT_EQ(reader.RootNamespace, u"LedgerApp");
    // The letters outside ASCII must survive the decoding of the project file.
    EXPECT_EQ(reader.Title, u"Hauptbuch f\u00fcr B\u00fcro");
    EXPECT_TRUE(reader.HasTitle);
    EXPECT_EQ(reader.StartUpObject, u"frmMain");
    // The name of the program is made into a full path in the project's folder.
    EXPECT_EQ(reader.EXEName, FromUtf8(base + "/Ledger.exe"));
    EXPECT_EQ(reader.CondComp, u"DEBUGMODE = 1 : LOGGING = 0");
    EXPECT_EQ(reader.UserVersion, u"1.2.7");
    EXPECT_EQ(reader.Optimization, 4);
    // The help file exists beside the project, so its full path is given. The VB3 project further
    // down shows the other case, where a missing file stays as written.
    EXPECT_EQ(reader.HelpFile, FromUtf8(base + "/Ledger.hlp"));
    std::vector<std::u16string> projects;
    EXPECT_EQ(reader.GetRefersDazavazs(projects), 1);
    // The referenced project lies in a neighbouring folder and is returned as a full path.
    EXPECT_EQ(projects[0], FromUtf8(Classic("LedgerCore/LedgerCore.vbp")));
}

// The same project as before, now with libraries to be found, to show where file names and
// descriptions come from.
TEST(ProjFileReader, RegisteredAndFoundLibraries) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    // The key needs exactly the form that InitLibInfoReg builds: the LIBID, a blank and the
    // decimal version.
    libraries.registered[u"{000204EF-0000-0000-C000-000000000046} 6.0"] = {u"/opt/vb6/msvbvm60.dll",
                                                                           u"VB runtime"};
    libraries.registered[u"{420B2830-E718-11CF-893D-00A0C9054228} 1.0"] = {u"/opt/vb6/scrrun.dll",
                                                                           u"Scripting"};
    // Not registered, only found by its name. This reference therefore takes the second way to a
    // file, through FindDLL.
    libraries.dlls[u"stdole2.tlb"] = u"/opt/vb6/stdole2.tlb";
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Ledger/Ledger.vbp")), true, true));
    // The implicit runtime reference is reported only when it is registered.
    ASSERT_GE(recorder.files.size(), 5u);
    // The implied runtime stands directly behind the project file, ahead of the references that
    // the project writes out.
    EXPECT_EQ(recorder.files[1].filename, u"/opt/vb6/msvbvm60.dll");
    EXPECT_EQ(recorder.files[1].kind, K::LibraryReferenced);
    EXPECT_EQ(recorder.files[1].description, u"VB runtime (6.0)");
    EXPECT_EQ(recorder.files[1].versionReq, u"6.0");
    EXPECT_EQ(recorder.files[2].filename, u"/opt/vb6/stdole2.tlb");
    // No registration describes this library, so the description from the project file remains.
    // For scrrun.dll below, the registered description is used, with the version added.
    EXPECT_EQ(recorder.files[2].description, u"OLE Automation");
    EXPECT_EQ(recorder.files[3].filename, u"/opt/vb6/scrrun.dll");
    EXPECT_EQ(recorder.files[3].description, u"Scripting (1.0)");
    // Implicit references use LCID 9; hexadecimal LCIDs elsewhere.
    EXPECT_EQ(libraries.regCalls[0], u"{FCFB3D2E-A0FA-1068-A738-08002B3371B5} 6.0 9");
    EXPECT_EQ(libraries.regCalls.back(), u"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1} 2.0 0");
}

// With the second argument false, the registry is not asked and the control is not reported, but
// the forms of the project still are.
TEST(ProjFileReader, WithoutFileLevelDataNoLibraryIsLookedUp) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Ledger/Ledger.vbp")), false, false));
    EXPECT_TRUE(libraries.regCalls.empty());
    EXPECT_EQ(recorder.Find(u"MSCOMCTL.OCX"), nullptr);
    EXPECT_NE(recorder.Find(u"/frmMain.frm"), nullptr);
}

// A reader of the settings only (the header read before the project) is told of no source,
// binary property or related file, and reads the settings as one that takes the files.
TEST(ProjFileReader, EventsThatWantNoFilesAreToldOfNone) {
    class SettingsOnly : public Recorder {
      public:
        // The only difference from Recorder. The reader asks this before it spends work on files
        // that nobody would take.
        bool WantsFiles() const override { return false; }
    };
    ScriptedPrompts prompts;
    SettingsOnly recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Ledger/Ledger.vbp")), false, false));
    const std::string base = Classic("Ledger");
    // Forms, modules, references and resources are gone. The project itself, its .vbw file and its
    // help file are still reported.
    EXPECT_EQ(recorder.Summary(base),
              (std::vector<std::string>{"Ledger.vbp 22", "Ledger.vbw 21", "Ledger.hlp 18"}));
    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB6);
    EXPECT_EQ(reader.Name, u"LedgerApp");
    EXPECT_EQ(reader.EXEName, FromUtf8(base + "/Ledger.exe"));
    EXPECT_EQ(reader.StartUpObject, u"frmMain");

    // An MSBuild project's settings come without the assemblies it references unnamed.
    SettingsOnly msbuildRecorder;
    FakeLibraries fake;
    ProjFileReader msbuild(msbuildRecorder, fake);
    ASSERT_TRUE(msbuild.Read(FromUtf8(Fixture("msbuild/Clock/Clock.vbproj")), false, false));
    EXPECT_EQ(msbuildRecorder.Summary(Fixture("msbuild/Clock")),
              (std::vector<std::string>{"Clock.vbproj 22"}));
    // Has to be checked at this point, because the second reader below uses the same service and
    // adds its own lookups to this list.
    EXPECT_TRUE(fake.frameworks.empty());
    std::vector<std::u16string> references;
    EXPECT_EQ(msbuild.GetRefersAssemblies(references), 0);
    Recorder wholeRecorder;
    ProjFileReader whole(wholeRecorder, fake);
    // Reads with the same arguments as the first reader, so the two differ only in what WantsFiles
    // answers.
    ASSERT_TRUE(whole.Read(FromUtf8(Fixture("msbuild/Clock/Clock.vbproj")), false, false));
    // The implied assemblies are back in the list, while the settings compared below must be equal
    // in both reads.
    EXPECT_GT(whole.GetRefersAssemblies(references), 0);
    EXPECT_EQ(msbuild.VBVersion, whole.VBVersion);
    EXPECT_EQ(msbuild.Name, whole.Name);
    EXPECT_EQ(msbuild.RootNamespace, whole.RootNamespace);
    EXPECT_EQ(msbuild.Guid, whole.Guid);
}

// The first of the two lines that the reader meets settles the version: RetainedFirst.vbp must
// give 5 and TypeFirst.vbp 6. The order of lines in these fixtures is what is being tested and
// must not be tidied.
TEST(ProjFileReader, RetainedAndTypeOrderDecideTheVersion) {
    ScriptedPrompts prompts;
    struct Case {
        const char* file;
        int version;
    } cases[] = {{"RetainedFirst.vbp", 5}, {"TypeFirst.vbp", 6}};
    for (const Case& c : cases) {
        Recorder recorder;
        DefaultLibraryServices libraries;
        ProjFileReader reader(recorder, libraries);
        ASSERT_TRUE(reader.Read(FromUtf8(Classic(c.file)), true, true)) << c.file;
        EXPECT_EQ(static_cast<int>(reader.VBVersion), c.version) << c.file;
        EXPECT_EQ(reader.DazavazType, DazavazType::ActiveXDll) << c.file;
        EXPECT_EQ(recorder.files.size(), 1u) << c.file;  // the project file alone
    }
}

// A control project, with the compiled control beside it.
TEST(ProjFileReader, VB5ControlProject) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    const std::string base = Classic("Gauge");
    // The key is the full path under which the reader asks for the compiled control. It lets
    // InitLibInfo succeed, so that GetLIBID can supply the LIBID checked below.
    libraries.typeLibFiles[FromUtf8(base + "/Gauge.ocx")] = u"{5B1C3D20-6A4E-11D1-8F2A-00A0C9A1B2C3}";
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(base + "/Gauge.vbp"), true, true));
    // The .ctx file follows its control just as an .frx follows its form. The runtime is not
    // registered in this test, so no implied reference stands behind the project file.
    EXPECT_EQ(recorder.Summary(base),
              (std::vector<std::string>{"Gauge.vbp 22", "STDOLE2.TLB 16", "Gauge.ctl 6", "Gauge.ctx 13",
                                        "GaugeProps.pag 9", "Gauge.ocx 17"}));
    // The LIBID comes from the compiled file by way of the fake service, not from the project
    // text.
    EXPECT_EQ(recorder.files.back().libid, u"{5B1C3D20-6A4E-11D1-8F2A-00A0C9A1B2C3}");
    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB5);
    EXPECT_EQ(reader.DazavazType, DazavazType::ActiveXControl);  // StartMode counts only for VB4
    EXPECT_EQ(reader.BaseAddress, 0x11000000);
    EXPECT_EQ(reader.Optimization, 1);  // P-code
    EXPECT_EQ(reader.UserVersion, u"2.0");
    // The project gives no help file: the field stays empty, and the list above holds no event for
    // one.
    EXPECT_EQ(reader.HelpFile, u"");
}

// For this version StartMode takes part in the choice of the project type, which the VB5 test
// above shows to be ignored there.
TEST(ProjFileReader, VB4ProjectWithStartMode) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Server4/Server4.vbp")), true, true));
    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB4);
    EXPECT_EQ(reader.DazavazType, DazavazType::ActiveXDll);
    EXPECT_EQ(reader.Optimization, 0);
    // No implicit references for VB4: the one registry call is the explicit reference.
    ASSERT_EQ(libraries.regCalls.size(), 1u);
    // The lookup found nothing, so the path stays as the project wrote it, drive and letter case
    // included.
    EXPECT_EQ(recorder.files[2].filename, u"C:\\WINDOWS\\SYSTEM\\STDOLE2.TLB");
}

// Projects exported from an Office host carry a version of VBA besides that of Visual Basic. Four
// files vary these versions, the host and the date of the original file.
TEST(ProjFileReader, ExportedVBAProjects) {
    ScriptedPrompts prompts;
    testing::ScratchDir dir;
    // Two bytes are enough, since FakeLibraries knows the library by its path and does not look
    // inside. The file has to exist so that it can be found on disk.
    testing::Spit(dir / "VBA/VBE7.DLL", "MZ");
    // The first two rows have the same VBA version 7.01 but differ in vbVersion, 7 against 6, so
    // the one is not simply derived from the other. BudgetBad.vbp must give version 0 and no date.
    // In the last row the seconds value 60 is kept as read and not carried into the next minute.
    struct Case {
        const char* file;
        int vbVersion;
        double vbaVersion;
        int host;
        std::optional<DateTimeParts> date;
    } cases[] = {
        {"Budget.vbp", 7, 7.01, 2, DateTimeParts{2024, 3, 15, 14, 22, 5}},
        {"Budget2.vbp", 6, 7.01, 2, DateTimeParts{2024, 3, 15, 14, 22, 5}},
        {"BudgetBad.vbp", 6, 0, 2, std::nullopt},
        {"Access.vbp", 6, 6.05, 1, DateTimeParts{2023, 12, 31, 23, 59, 60}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        FakeLibraries libraries;
        const std::u16string vbe = FromUtf8(dir / "VBA/VBE7.DLL");
        // This library file is never created. Its registration only leads the reader to the folder
        // in which VBE7.DLL lies.
        libraries.registryFiles[u"{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}"] =
            FromUtf8(dir / "VBA/VBE6EXT.OLB");
        // Lets the reader confirm that the file it found there is the VBA runtime, by its LIBID.
        libraries.typeLibFiles[vbe] = u"{000204EF-0000-0000-C000-000000000046}";
        ProjFileReader reader(recorder, libraries);
        ASSERT_TRUE(reader.Read(FromUtf8(Classic(std::string("Budget/") + c.file)), true, true)) << c.file;
        EXPECT_EQ(static_cast<int>(reader.VBVersion), c.vbVersion) << c.file;
        EXPECT_DOUBLE_EQ(reader.VBAVersion, c.vbaVersion) << c.file;
        EXPECT_EQ(static_cast<int>(reader.Host), c.host) << c.file;
        EXPECT_EQ(reader.DazavazType, DazavazType::VBAHost) << c.file;
        EXPECT_EQ(reader.OriginalFileDate, c.date) << c.file;
        // The VBA 7 runtime is found beside the VBE library when VBAVersion is known.
        const AddedFile* vba = nullptr;
        // Runs through all events without stopping, so the last one with this LIBID is taken. The
        // pointer stays valid because no more events are added.
        for (const AddedFile& f : recorder.files)
            if (f.libid == u"{000204EF-0000-0000-C000-000000000046}") vba = &f;
        ASSERT_TRUE(vba) << c.file;
        // Else the path as written is kept: it names a Windows drive.
        EXPECT_EQ(vba->filename,
                  c.vbaVersion > 0
                      ? vbe
                      : u"C:\\Program Files\\Common Files\\Microsoft Shared\\VBA\\VBA7.1\\VBE7.DLL")
            << c.file;
        // The version asked for is the same whether or not the file was found.
        EXPECT_EQ(vba->versionReq, u"4.2") << c.file;
    }
}

// Without any registration the library paths stay as written, with their Windows drive. The
// document modules ThisWorkbook.cls and Sheet1.cls have kind 28, apart from the ordinary class
// files, which have kind 10.
TEST(ProjFileReader, ExportedExcelProjectFiles) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    ProjFileReader reader(recorder, libraries);
    const std::string base = Classic("Budget");
    ASSERT_TRUE(reader.Read(FromUtf8(base + "/Budget.vbp"), true, true));
    EXPECT_EQ(recorder.Summary(base),
              (std::vector<std::string>{
                  "Budget.vbp 22", "C:\\Program Files\\Microsoft Office\\root\\Office16\\EXCEL.EXE 16",
                  "C:\\Program Files\\Common Files\\Microsoft Shared\\VBA\\VBA7.1\\VBE7.DLL 16",
                  "ThisWorkbook.cls 28", "Sheet1.cls 28", "modBudget.bas 2", "frmEntry.frm 5"}));
    EXPECT_EQ(recorder.files[1].versionReq, u"1.9");
    // The workbook the project was exported from, as a full path in the project's folder.
    EXPECT_EQ(reader.OriginalFilename, FromUtf8(base + "/Budget.xlsm"));
    EXPECT_EQ(reader.Name, u"BudgetBook");
}

// The numbers in this section are decimal, unlike the hexadecimal LCIDs of classic projects:
// "1033" must stay 1033, where a hexadecimal reading would give 4147.
TEST(ProjFileReader, VBASectionReadsDecimalVersionsAndLCIDs) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Budget/Access.vbp")), true, true));
    // The complete list of calls: the two libraries written in the project and no implied ones.
    EXPECT_EQ(libraries.regCalls,
              (std::vector<std::u16string>{u"{000204EF-0000-0000-C000-000000000046} 4.2 9",
                                           u"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1} 2.0 1033"}));

    // Numbers beyond 32 bits in a damaged file read as 0.
    testing::ScratchDir dir;
    // Places oversized numbers in version and LCID fields of a Reference and an Object line, with
    // one negative LCID among them.
    testing::Spit(dir / "Huge.vbp",
                  "[VBA]\r\nVBAVersion=6.05\r\nHost=Access\r\nType=VBA|Host\r\nName=\"Huge\"\r\n"
                  "Reference=*\\G{000204EF-0000-0000-C000-000000000046}#99999999999999999999.7#"
                  "99999999999999999999#VBE7.DLL#Visual Basic For Applications\r\n"
                  "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#99999999999999999999.99999999999999999999#-"
                  "99999999999; "
                  "MSCOMCTL.OCX\r\n");
    // The same service is used again, so the calls of the first reader have to go.
    libraries.regCalls.clear();
    ProjFileReader huge(recorder, libraries);
    ASSERT_TRUE(huge.Read(FromUtf8(dir / "Huge.vbp"), true, true));
    // Each number is judged by itself: in "99999999999999999999.7" the major part becomes 0 while
    // the minor part keeps its 7, giving "0.7". The libraries are still looked up, so the damage
    // does not end the read.
    EXPECT_EQ(libraries.regCalls,
              (std::vector<std::u16string>{u"{000204EF-0000-0000-C000-000000000046} 0.7 0",
                                           u"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1} 0.0 0"}));
}

// The file is accepted, so Read returns true, but its lines have no effect: only the project file
// is reported, and the version ends as VB4.
TEST(ProjFileReader, LowerCaseVBAHeaderIsChosenButReadsNothing) {
    ScriptedPrompts prompts;
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Budget/LowerHeader.vbp")), true, true));
    EXPECT_EQ(recorder.files.size(), 1u);
    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB4);
}

// The VB3 format lists plain file names. NOTES.TXT is therefore reported with the same kind 2 as
// the .BAS module, and a .VBX file as a control with kind 14.
TEST(ProjFileReader, VB3TextProject) {
    ScriptedPrompts prompts;
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    const std::string base = Classic("vb3");
    ASSERT_TRUE(reader.Read(FromUtf8(base + "/LEDGER.MAK"), true, true));
    EXPECT_EQ(recorder.Summary(base),
              (std::vector<std::string>{"LEDGER.MAK 22", "GLOBAL.BAS 2", "LEDGER.FRM 5", "LEDGER.FRX 13",
                                        "NOTES.TXT 2", "C:\\VB\\GRID.VBX 14", "LEDGER.HLP 18"}));
    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB3);
    EXPECT_EQ(reader.Title, u"LEDGER");
    EXPECT_TRUE(reader.HasTitle);
    EXPECT_EQ(reader.HelpFile, u"LEDGER.HLP");  // missing: kept as written

    // A second project with its own recorder, so the two lists of events do not mix.
    Recorder plain;
    ProjFileReader second(plain, libraries);
    ASSERT_TRUE(second.Read(FromUtf8(base + "/PLAIN.MAK"), true, true));
    EXPECT_EQ(plain.Summary(base), (std::vector<std::string>{"PLAIN.MAK 22", "GLOBAL.BAS 2"}));
    // The title equals the base name of the project file, as LEDGER does for the first project.
    EXPECT_EQ(second.Title, u"PLAIN");
}

// Compares a project with itself after its line ends were changed, once to LF throughout and once
// to a mixture.
TEST(ProjFileReader, ProjectsWithLinesEndingInLFReadAsWithCRLF) {
    struct Read {
        std::vector<std::string> files;
        std::u16string name, title, startUp, condComp;
        VBVersionCode version = VBVersionCode::None;
        // Takes in all members, so a field added to Read is compared as soon as the lambda fills
        // it.
        bool operator==(const Read&) const = default;
    };
    auto read = [](const std::string& folder, const std::string& project) {
        ScriptedPrompts prompts;
        Recorder recorder;
        DefaultLibraryServices libraries;
        ProjFileReader reader(recorder, libraries);
        // An ASSERT is not possible here: it returns without a value, and this lambda has to
        // return a Read.
        EXPECT_TRUE(reader.Read(FromUtf8(folder + "/" + project), true, true));
        // Read runs with message boxes turned on, and none may have appeared.
        prompts.ExpectPrompts({});
        return Read{recorder.Summary(folder), reader.Name,     reader.Title,
                    reader.StartUpObject,     reader.CondComp, reader.VBVersion};
    };
    const std::pair<const char*, const char*> projects[] = {{"Ledger", "Ledger.vbp"}, {"vb3", "LEDGER.MAK"}};
    for (const auto& [folder, project] : projects) {
        for (const bool mixed : {false, true}) {
            SCOPED_TRACE(std::string(project) + (mixed ? " mixed" : " LF"));
            testing::ScratchDir scratch;
            std::filesystem::copy(Classic(folder), scratch.Path(), std::filesystem::copy_options::recursive);
            // Read from the unchanged copy before the file is rewritten below. Both reads use the
            // same folder, so their path lists can be compared directly.
            const Read original = read(scratch.Path(), project);
            // Makes sure that the comparison covers real content and not two nearly empty results.
            ASSERT_GT(original.files.size(), 2u);
            const std::string path = scratch / project;
            testing::Spit(path, testing::WithLinuxLineEnds(testing::Slurp(path), mixed));
            EXPECT_EQ(read(scratch.Path(), project), original);
        }
    }
}

// Ties each kind of refusal to its exact text and icon. A file of no length has a message of its
// own with the critical icon, while one holding only blanks counts as an unrecognized type.
TEST(ProjFileReader, RefusedFilesGiveTheirMessages) {
    ScriptedPrompts prompts;
    struct Case {
        std::string path;
        std::u16string text;
        MsgBoxIcon icon;
    } cases[] = {
        {Classic("Empty.vbp"), u"Empty project file:\r\n" + FromUtf8(Classic("Empty.vbp")),
         MsgBoxIcon::vbCritical},
        {Classic("Blanks.vbp"), u"Unrecognized project file type: " + FromUtf8(Classic("Blanks.vbp")),
         MsgBoxIcon::vbExclamation},
        {Classic("Notes.vbp"), u"Unrecognized project file type: " + FromUtf8(Classic("Notes.vbp")),
         MsgBoxIcon::vbExclamation},
        {Classic("vb3/BINARY.MAK"),
         u"Unsupported binary project file: " + FromUtf8(Classic("vb3/BINARY.MAK")),
         MsgBoxIcon::vbExclamation},
        {Fixture("vs2003/Bad/Settings.xml"), u"File does not appear to be a Visual Studio .NET project file.",
         MsgBoxIcon::vbExclamation},
        {Fixture("vs2003/Bad/Future.vbproj"),
         u"File does not appear to be a Visual Studio .NET project file.", MsgBoxIcon::vbExclamation},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        DefaultLibraryServices libraries;
        ProjFileReader reader(recorder, libraries);
        // One answer for the one box expected in this round.
        prompts.Answer(MsgBoxResult::vbOK);
        EXPECT_FALSE(reader.Read(FromUtf8(c.path), true, true)) << c.path;
        prompts.ExpectPrompts({Prompt::Message(u"", c.text, c.icon, MsgBoxButtons::vbOKOnly)});
        // A refused file is not reported as a project either.
        EXPECT_TRUE(recorder.files.empty()) << c.path;
        // Silent without ShowErrors: a prompt now would fail the test.
        Recorder quiet;
        ProjFileReader silent(quiet, libraries);
        EXPECT_FALSE(silent.Read(FromUtf8(c.path), true, false));
    }
}

// A project file over the size of any real one (a sparse file of 300 MB, nothing written) is said to
// be too large, not empty; nothing of it is read.
TEST(ProjFileReader, AProjectFileTooLargeToReadSaysSo) {
    ScriptedPrompts prompts;
    testing::ScratchDir dir;
    const std::string path = dir / "Large.vbp";
    // A valid first line, which the reader would accept in a small file. The refusal can thus only
    // come from the size.
    testing::Spit(path, "Type=Exe\r\n");
    // 300 shifted left by 20 bits is 314,572,800 bytes. The wide integer type keeps the shift in
    // 64 bits, and the added part reads as zeros.
    std::filesystem::resize_file(path, std::uintmax_t{300} << 20);
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(reader.Read(FromUtf8(path), true, true));
    // The text has the same form as for a missing file, with another error number and cause. An
    // empty file would be told with a different message.
    prompts.ExpectPrompts(
        {Prompt::Message(u"", u"Error #75 opening project file:\r\n" + FromUtf8(path) + u"\r\nFile too large",
                         MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(recorder.files.empty());
}

// A classic project file is told by its first line, a key of letters and digits and "=". The
// line is scanned plainly, so a damaged file with a first line of any length gives a message.
TEST(ProjFileReader, FirstLineDecidesAClassicProject) {
    // Long enough to show up a scan whose stack use or time grows badly with the length of the
    // line.
    const std::string letters(200000, 'A');
    // The near misses show the rule from each side: no "=" at all, an empty key, a blank behind or
    // before the key, and a hyphen inside it. A digit in the key is allowed, and so is a key of
    // 200,000 letters.
    struct Case {
        std::string firstLine;
        bool classic;
    } cases[] = {
        {letters, false}, {letters + "=Exe", true}, {"Type=Exe", true},   {"Type1=Exe", true},
        {"=Exe", false},  {"Type =Exe", false},     {" Type=Exe", false}, {"Ty-pe=Exe", false},
    };
    testing::ScratchDir dir;
    ScriptedPrompts prompts;
    for (const Case& c : cases) {
        const std::string path = dir / "Long.vbp";
        // The second line proves that an accepted file is read on past its first line: Name must
        // come out as Long, without the quotation marks.
        testing::Spit(path, c.firstLine + "\r\nName=\"Long\"\r\n");
        Recorder recorder;
        DefaultLibraryServices libraries;
        ProjFileReader reader(recorder, libraries);
        // Queued only where a box is expected, since an accepted file must not show one.
        if (!c.classic) prompts.Answer(MsgBoxResult::vbOK);
        // Only the first 20 characters go into a failure message, or the long rows would flood the
        // output.
        EXPECT_EQ(reader.Read(FromUtf8(path), true, true), c.classic) << c.firstLine.substr(0, 20);
        if (c.classic) {
            EXPECT_EQ(reader.Name, u"Long");
            prompts.ExpectPrompts({});
        } else {
            prompts.ExpectPrompts({Prompt::Message(u"", u"Unrecognized project file type: " + FromUtf8(path),
                                                   MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        }
    }
}

// The failure to open is reported with the error number, the path as given and the cause, each on
// its own line.
TEST(ProjFileReader, MissingProjectFile) {
    ScriptedPrompts prompts;
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(reader.Read(FromUtf8("/nonexistent/App.vbp"), true, true));
    prompts.ExpectPrompts({Prompt::Message(u"",
                                           u"Error #53 opening project file:\r\n/nonexistent/App.vbp\r\n"
                                           u"File not found",
                                           MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
}

// The callback asks for a stop from its first call on. The project file is reported all the same,
// so that event comes before the first question, and the stop itself shows no message.
TEST(ProjFileReader, StoppedAnalysisEndsTheRead) {
    ScriptedPrompts prompts;
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries, [] { return true; });
    EXPECT_FALSE(reader.Read(FromUtf8(Classic("Ledger/Ledger.vbp")), true, true));
    EXPECT_EQ(recorder.files.size(), 1u);
}

// The full walk through a Visual Studio 2003 project: events, details of single files, settings
// and lists.
TEST(ProjFileReader, VS2003Project) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    ProjFileReader reader(recorder, libraries);
    const std::string base = Fixture("vs2003/Ledger2003");
    ASSERT_TRUE(reader.Read(FromUtf8(base + "/Ledger2003.vbproj"), true, true));
    // A linked source file outside the project folder. Summary cannot shorten it, so it is
    // expected with its full path.
    const std::string common = Fixture("vs2003/Common/Shared.vb");
    // The assembly System has no entry here because the locator found no file for it; it still
    // appears among the referenced assemblies further down. Ledger.Data.dll lies in the project's
    // own lib folder, and the COM reference is reported as unresolved.
    EXPECT_EQ(recorder.Summary(base),
              (std::vector<std::string>{"Ledger2003.vbproj 22", "lib/Ledger.Data.dll 16",
                                        "Excel (unresolved) 16", "AssemblyInfo.vb 3", "MainForm.vb 3",
                                        "MainForm.resx 11", "Reference.vb 4", common + " 3", "Ledger.ico 20",
                                        "ReadMe.txt 18", "Ledger2003.vbproj.user 25"}));
    EXPECT_EQ(recorder.files[1].vbName, u"Ledger.Data");
    // Even without a file, the reference keeps its LIBID, name and version.
    EXPECT_EQ(recorder.files[2].libid, u"{00020813-0000-0000-C000-000000000046}");
    EXPECT_EQ(recorder.files[2].vbName, u"Excel");
    EXPECT_EQ(recorder.files[2].versionReq, u"1.5");
    EXPECT_TRUE(recorder.files[5].isAutoGen);  // an embedded resource keeps its AutoGen flag
    EXPECT_TRUE(recorder.files[6].isAutoGen);
    EXPECT_FALSE(recorder.files[4].isAutoGen);
    // Seven items stand in the project's file list. The project itself, the two references and the
    // .user file make up the other four of the eleven events and have no file node.
    EXPECT_EQ(recorder.fileEx.size(), 7u);
    // The fifth item is the linked file, and it is passed with its full path rather than with the
    // link as written.
    EXPECT_EQ(recorder.fileEx[4], FromUtf8(common));
    EXPECT_EQ(recorder.fileExNodes[0], u"File");
    // No framework version in this format: the locator is asked without one.
    EXPECT_EQ(libraries.frameworks, (std::vector<std::u16string>{u"", u""}));

    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB2003);
    EXPECT_FALSE(reader.IsVBDProj);
    EXPECT_EQ(reader.Guid, u"{8C1E5B0A-2F4D-4A7B-9E3C-1D6F0A2B4C58}");
    EXPECT_EQ(reader.Name, u"Ledger2003");
    EXPECT_EQ(reader.Title, u"Ledger2003");
    EXPECT_TRUE(reader.HasTitle);
    EXPECT_EQ(reader.RootNamespace, u"Ledger.Desktop");
    EXPECT_EQ(reader.StartUpObject, u"Ledger.Desktop.MainForm");
    EXPECT_TRUE(reader.HasOptionExplicit);
    EXPECT_EQ(reader.OptionStrict, 1);
    EXPECT_EQ(reader.DazavazType, DazavazType::WindowsExe);
    short count = 0;
    std::vector<std::u16string> configs;
    reader.GetConfigs(count, configs);
    EXPECT_EQ(configs, (std::vector<std::u16string>{u"Debug", u"Release"}));
    std::vector<std::u16string> list;
    EXPECT_EQ(reader.GetImports(list), 3);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"Microsoft.VisualBasic", u"System", u"System.Data"}));
    EXPECT_EQ(reader.GetRefersAssemblies(list), 2);
    // Holds both assemblies, found or not, but not the COM reference.
    EXPECT_EQ(list, (std::vector<std::u16string>{u"System", u"Ledger.Data"}));
    EXPECT_EQ(reader.GetRefersDazavazs(list), 1);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"{3F2A6C1D-9B8E-4D7F-A5C4-2E1B0D9C8A76}"}));
}

// Without file-level data the source files and the COM reference are left out, and the registry is
// not asked. The assembly that can be located is still reported, and the settings are read as
// usual.
TEST(ProjFileReader, VS2003WithoutFileLevelData) {
    ScriptedPrompts prompts;
    Recorder recorder;
    FakeLibraries libraries;
    ProjFileReader reader(recorder, libraries);
    const std::string base = Fixture("vs2003/Ledger2003");
    ASSERT_TRUE(reader.Read(FromUtf8(base + "/Ledger2003.vbproj"), false, true));
    EXPECT_EQ(recorder.Summary(base),
              (std::vector<std::string>{"Ledger2003.vbproj 22", "lib/Ledger.Data.dll 16"}));
    EXPECT_TRUE(libraries.regCalls.empty());
    EXPECT_EQ(reader.Name, u"Ledger2003");
}

// Compares the enum values as numbers. The smart device project must also set IsVBDProj, which
// stays false for the desktop one.
TEST(ProjFileReader, VS2002AndSmartDeviceProjects) {
    ScriptedPrompts prompts;
    struct Case {
        std::string path;
        int version, type;
        bool device;
    } cases[] = {{Fixture("vs2003/Ledger2002/Ledger2002.vbproj"), 8, 6, false},
                 {Fixture("vs2003/Device/Scanner.vbdproj"), 9, 5, true}};
    for (const Case& c : cases) {
        Recorder recorder;
        DefaultLibraryServices libraries;
        ProjFileReader reader(recorder, libraries);
        ASSERT_TRUE(reader.Read(FromUtf8(c.path), false, true)) << c.path;
        EXPECT_EQ(static_cast<int>(reader.VBVersion), c.version);
        EXPECT_EQ(static_cast<int>(reader.DazavazType), c.type);
        EXPECT_EQ(reader.IsVBDProj, c.device);
    }
}

// Calls the format checks directly, without Read. The first part takes the detailed reasons of
// CheckVS2003, the second the choice between formats made by CanAnalyzeVBProj.
TEST(ProjFileReader, FormatChecksGiveTheirReasons) {
    ScriptedPrompts prompts;
    const std::string bad = Fixture("vs2003/Bad/");
    // Which schema version is valid depends on the kind of project: the desktop file is refused
    // for 1.0 and the device file for 2.0. For Broken.vbproj the reason carries the parser's own
    // message with its line number.
    struct Case {
        std::string path;
        std::u16string reason;
    } cases[] = {
        {bad + "Future.vbproj", u"Unsupported Visual Basic version 8.0.50727."},
        {bad + "DesktopSchema1.vbproj",
         u"Unsupported project file type. Schema version number not valid: 1.0"},
        {bad + "DeviceSchema2.vbdproj",
         u"Unsupported project file type. Schema version number not valid: 2.0"},
        {bad + "CSharp.csproj", u"File does not appear to be a Visual Basic project file."},
        {bad + "Settings.xml", u"File doesn't contain a Visual Studio 2002/2003 project."},
        {bad + "Broken.vbproj",
         u"Error reading " + FromUtf8(bad + "Broken.vbproj") +
             u"\r\nExpecting closing tag for VisualBasic, found VisualStudioProject on line 3"},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        DefaultLibraryServices libraries;
        ProjFileReader reader(recorder, libraries);
        std::u16string reason;
        EXPECT_EQ(reader.CheckVS2003(FromUtf8(c.path), false, reason), VBVersionCode::None) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    std::u16string reason;
    // One reader checks several files of different formats in turn, so the answer for one must not
    // colour the next.
    EXPECT_EQ(reader.CanAnalyzeVBProj(FromUtf8(Fixture("xml/LedgerApp.vbproj")), reason),
              VBVersionCode::VB2008);
    EXPECT_EQ(reader.CanAnalyzeVBProj(FromUtf8(Fixture("msbuild/Tally.vbproj")), reason),
              VBVersionCode::VB2005);
    EXPECT_EQ(reader.CanAnalyzeVBProj(FromUtf8(Fixture("vs2003/Ledger2003/Ledger2003.vbproj")), reason),
              VBVersionCode::VB2003);
    // The same file got a more exact reason from CheckVS2003 above. After trying the formats,
    // CanAnalyzeVBProj gives only the general one.
    EXPECT_EQ(reader.CanAnalyzeVBProj(FromUtf8(bad + "Settings.xml"), reason), VBVersionCode::None);
    EXPECT_EQ(reason, u"File does not appear to be a Visual Studio .NET project file.");
}

}  // namespace codrovan

namespace codrovan {

// A reference and a control whose lines name no file are both reported as "unresolved" and do not
// end the read. The kinds 16 and 14 still tell them apart, and the module after them is read as
// usual.
TEST(ProjFileReader, LibraryWithoutFileNameIsUnresolved) {
    ScriptedPrompts prompts;
    Recorder recorder;
    DefaultLibraryServices libraries;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(Classic("Unresolved.vbp")), true, true));
    EXPECT_EQ(
        recorder.Summary(Fixture("classic")),
        (std::vector<std::string>{"Unresolved.vbp 22", "unresolved 16", "unresolved 14", "modMain.bas 2"}));
    // Description and LIBID are all that is left to say which library was meant, so they must be
    // passed on.
    EXPECT_EQ(recorder.files[1].description, u"Microsoft Internet Transfer Control");
    EXPECT_EQ(recorder.files[1].libid, u"{6B263850-900B-11D0-9484-00A0C91110ED}");
}

}  // namespace codrovan
