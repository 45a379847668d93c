// The MSBuild form of ProjFileReader: format check, settings, items and the application settings
// file of Windows Forms applications.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Utf.h"
#include "readers/projects/ProjFileReader.h"
#include "readers/projects/tests/ReaderTestSupport.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {

using testing::Fixture;

namespace {

// One OnAddFile event as Events keeps it. The third argument of the event is dropped, so nothing
// in these tests can check it.
struct Added {
    std::string file;  // relative to the project folder when it lies inside it
    // The FileKind as its plain number, because Summary prints it after the file name.
    int kind = 0;
    std::u16string libid, vbName;
    bool isAutoGen = false;
    std::u16string versionReq, dependentUpon;
};

// Stands in for the analysis: it keeps what the reader reports, in the order reported. The base
// folder is cut from paths so that expectations do not depend on where the fixtures lie. With an
// empty base the prefix is just "/", so an absolute path loses its first slash and nothing else;
// tests that build it that way compare two such lists with each other or look only at counts.
class Events : public ProjFileReaderEvents {
  public:
    explicit Events(std::string base) : base_(std::move(base)) {}
    void OnAddFile(const std::u16string& filename, FileKind filetype, const std::u16string&,
                   const std::u16string& libid, const std::u16string& vbName, bool isAutoGen,
                   const std::u16string& versionReq, const std::u16string& dependentUpon) override {
        std::string name = ToUtf8(filename);
        // rfind at position 0 is a test for a prefix. With base "/t/Clock",
        // "/t/Clock/lib/Chime.dll" becomes "lib/Chime.dll", while "/t/Clock2/A.vb" stays whole
        // because the slash belongs to the prefix.
        if (name.rfind(base_ + "/", 0) == 0) name = name.substr(base_.size() + 1);
        files.push_back(
            {name, static_cast<int>(filetype), libid, vbName, isAutoGen, versionReq, dependentUpon});
    }
    void OnFileEx(const std::u16string& filename, const xmlNodePtr& node,
                  const std::shared_ptr<XMLDocument>& doc) override {
        // An EXPECT lets the run go on after a failure, which is why the next line still guards
        // against a null node.
        EXPECT_TRUE(node && doc);
        fileEx.push_back(ToUtf8(filename) + " " + (node ? ToUtf8(node->Name()) : std::string()));
    }
    // Gives "file kind" lines in event order. Comparing the whole list therefore also catches a
    // changed order, a file reported twice and an extra file.
    std::vector<std::string> Summary() const {
        std::vector<std::string> out;
        for (const Added& a : files) out.push_back(a.file + " " + std::to_string(a.kind));
        return out;
    }
    // Takes the name as stored, after the base was cut, and matches it exactly. The pointer leads
    // into the files vector, so it holds only until another event is added; null means that no
    // such file was reported.
    const Added* Find(const std::string& file) const {
        for (const Added& a : files)
            if (a.file == file) return &a;
        return nullptr;
    }
    std::vector<Added> files;
    // "name node" lines from OnFileEx. The name is stored as it arrives, without cutting the base.
    std::vector<std::string> fileEx;

  private:
    std::string base_;
};

// Assemblies are found in a pretend framework folder, or at their hint path.
class Libraries : public DefaultLibraryServices {
  public:
    // Replaces the assembly lookup with fixed answers, so the results do not depend on the
    // machine. The hint path is tried before the list of missing names: an assembly with a hint
    // path counts as found even when its name is in that list.
    std::u16string LocateAssembly(VBVersionCode, const std::u16string& frameworkVersion,
                                  const std::u16string&, const std::u16string& fullName,
                                  const std::u16string& hintPath) override {
        const std::u16string name = fullName.substr(0, fullName.find(u','));
        // Noted before the outcome is known, so lookups that find nothing are listed as well.
        located.push_back(name + u" " + frameworkVersion);
        if (!hintPath.empty()) return hintPath;
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) return u"";
        return u"/framework/" + name + u".dll";
    }
    // One "name frameworkVersion" entry for each lookup, in call order. Tests read its first or
    // last entry to see which framework version the reader asked for.
    std::vector<std::u16string> located;
    // Names the pretend framework folder does not hold.
    std::vector<std::u16string> missing;
};

std::string Project(const std::string& relative) {
    return Fixture("msbuild/" + relative);
}

}  // namespace

// Checks the format test alone, without a Read. Four files are accepted with their version, and
// four are refused with version None and a text that says why.
TEST(MSBuildReader, ToolsVersionGivesTheVersion) {
    struct Case {
        const char* file;
        VBVersionCode version;
        const char16_t* reason;
    };
    const Case cases[] = {
        {"Clock/Clock.vbproj", VBVersionCode::VB2005, u""},
        {"Ledger/Ledger.vbproj", VBVersionCode::VB2008, u""},
        {"Meter/Meter.vbproj", VBVersionCode::VB2010_12_13, u""},
        {"Gauge/Gauge.vbproj", VBVersionCode::VB2013, u""},
        {"Bad/Future.vbproj", VBVersionCode::None, u"Unsupported Visual Studio version 14.0."},
        {"Bad/Sdk.vbproj", VBVersionCode::None,
         u"Unsupported Visual Studio version 2017 or later (SDK-style project)."},
        {"Bad/NoProperties.vbproj", VBVersionCode::None,
         u"File does not appear to be a Visual Studio .NET project file."},
        {"Bad/Other.vbproj", VBVersionCode::None,
         u"File does not appear to be a Visual Studio .NET project file."},
    };
    for (const Case& c : cases) {
        // A new reader for each file keeps the outcome of one check from reaching the next.
        Events events("");
        Libraries libraries;
        ProjFileReader reader(events, libraries);
        std::u16string reason;
        EXPECT_EQ(reader.CanAnalyzeVBProj(FromUtf8(Project(c.file)), reason), c.version) << c.file;
        // The reason is compared for refusals only; for accepted files the empty text in the table
        // is a filler, not an expectation.
        if (c.version == VBVersionCode::None) {
            EXPECT_EQ(reason, c.reason) << c.file;
        }
    }
}

// The same reasons that the format check returns must reach the user as a message box when Read
// runs with its last argument, ShowErrors, set.
TEST(MSBuildReader, RefusedProjectShowsTheReason) {
    // std::pair deduces pointers from string literals, not arrays of differing length. Both rows
    // therefore have one type and can form a single initializer list.
    for (const auto& [file, reason] :
         {std::pair{"Bad/Future.vbproj", u"Unsupported Visual Studio version 14.0."},
          std::pair{"Bad/NoProperties.vbproj",
                    u"File does not appear to be a Visual Studio .NET project file."}}) {
        ScriptedPrompts prompts;
        // Queued before Read, because the box is shown while Read is running.
        prompts.Answer(MsgBoxResult::vbOK);
        Events events("");
        Libraries libraries;
        ProjFileReader reader(events, libraries);
        EXPECT_FALSE(reader.Read(FromUtf8(Project(file)), true, true));
        prompts.ExpectPrompts(
            {Prompt::Message(u"", reason, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        // The refusal comes before the first event, so not even the project file itself is
        // reported.
        EXPECT_TRUE(events.files.empty());
    }
}

// Walks through one complete project: the settings first, then the ordered events, then the lists
// the getters return. Most kinds of item are covered here, so a change in the order of events
// shows up in this test first.
TEST(MSBuildReader, VB2005WindowsFormsProject) {
    const std::string folder = Project("Clock");
    Events events(folder);
    Libraries libraries;
    ProjFileReader reader(events, libraries);
    // An ASSERT, since the checks below mean nothing after a failed read. The second argument asks
    // for file-level data and the third keeps message boxes away.
    ASSERT_TRUE(reader.Read(FromUtf8(folder + "/Clock.vbproj"), true, false));

    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB2005);
    EXPECT_EQ(reader.Guid, u"{5A3C1E20-7B44-4F0A-9C2D-1E6B8F3A7D10}");
    EXPECT_EQ(reader.Title, u"Clock");
    EXPECT_TRUE(reader.HasTitle);
    EXPECT_EQ(reader.Name, u"Clock");
    EXPECT_EQ(reader.RootNamespace, u"Clock");
    EXPECT_EQ(reader.StartUpObject, u"Clock.My.MyApplication");
    EXPECT_TRUE(reader.HasOptionExplicit);
    EXPECT_EQ(reader.OptionStrict, 2);
    EXPECT_EQ(reader.OptionInfer, 0);
    EXPECT_EQ(reader.DazavazType, DazavazType::WindowsExe);
    // From My Project\Application.myapp, read because MyType is "WindowsForms".
    EXPECT_EQ(reader.MainForm, u"Form1");
    EXPECT_EQ(reader.SplashScreen, u"Splash");

    // The order is part of the contract: the project file, the assemblies it names, its items, and
    // at the end the implied assemblies mscorlib and Microsoft.VisualBasic. Chime.dll appears
    // under lib because Libraries returns its hint path, which lies inside the project folder.
    EXPECT_EQ(events.Summary(), (std::vector<std::string>{
                                    "Clock.vbproj 22",
                                    "/framework/System.dll 16",
                                    "/framework/System.Drawing.dll 16",
                                    "lib/Chime.dll 16",
                                    // Items of a group whose condition does not hold count too.
                                    "ApplicationEvents.vb 3",
                                    "Form1.vb 3",
                                    "Form1.Designer.vb 4",
                                    "Forms/Alarm.vb 3",
                                    "Forms/Alarm.Designer.vb 3",
                                    "My Project/AssemblyInfo.vb 3",
                                    "My Project/Application.Designer.vb 4",
                                    "My Project/Resources.Designer.vb 4",
                                    "My Project/Settings.Designer.vb 4",
                                    "Form1.resx 11",
                                    "My Project/Resources.resx 11",
                                    "My Project/Application.myapp 18",
                                    "My Project/Settings.settings 18",
                                    "clock.ico 18",
                                    "Scripting (unresolved) 16",
                                    "Clock.vbproj.user 25",
                                    "My Project/app.manifest 18",
                                    "/framework/mscorlib.dll 16",
                                    "/framework/Microsoft.VisualBasic.dll 16",
                                }));
    // Flag and kind go together here: this designer file is marked as generated and has kind 4,
    // while Forms/Alarm.Designer.vb below is not marked and has kind 3 like an ordinary source
    // file.
    const Added* designer = events.Find("Form1.Designer.vb");
    ASSERT_TRUE(designer);
    EXPECT_TRUE(designer->isAutoGen);
    EXPECT_EQ(designer->dependentUpon, u"Form1.vb");
    // In a subfolder the designer file does not sit next to the file it names.
    EXPECT_FALSE(events.Find("Forms/Alarm.Designer.vb")->isAutoGen);
    // The DependentUpon text is passed on as written even though the file was not taken as
    // generated.
    EXPECT_EQ(events.Find("Forms/Alarm.Designer.vb")->dependentUpon, u"Alarm.vb");
    EXPECT_EQ(events.Find("My Project/Resources.Designer.vb")->dependentUpon, u"Resources.resx");
    EXPECT_EQ(events.Find("lib/Chime.dll")->vbName, u"Chime");
    // No library service in this test knows the COM library. The reader then reports the
    // reference's name with " (unresolved)" in place of a file, and keeps the LIBID and version so
    // that the reference can still be identified.
    const Added* com = events.Find("Scripting (unresolved)");
    EXPECT_EQ(com->libid, u"{420B2830-E718-11CF-893D-00A0C9054228}");
    EXPECT_EQ(com->vbName, u"Scripting");
    EXPECT_EQ(com->versionReq, u"1.0");

    // OnFileEx gets the Include as written.
    EXPECT_EQ(events.fileEx.front(), "ApplicationEvents.vb Compile");
    EXPECT_EQ(events.fileEx[2], "Form1.Designer.vb Compile");
    EXPECT_EQ(events.fileEx.back(), "clock.ico Content");

    std::vector<std::u16string> list;
    // This project reference is returned by its GUID; the Ledger project below yields paths
    // instead. A caller has to be ready for both forms.
    EXPECT_EQ(reader.GetRefersDazavazs(list), 1);
    EXPECT_EQ(list, std::vector<std::u16string>{u"{9D1E2F30-4A5B-4C6D-8E7F-0A1B2C3D4E5F}"});
    // The getter replaces what the list held, which is why one vector can serve all these calls.
    // The five are the three assemblies named in the project followed by the two implied ones; the
    // COM reference is not among them.
    EXPECT_EQ(reader.GetRefersAssemblies(list), 5);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"System", u"System.Drawing", u"Chime", u"mscorlib",
                                                 u"Microsoft.VisualBasic"}));
    EXPECT_EQ(reader.GetImports(list), 3);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"Microsoft.VisualBasic", u"System", u"System.Drawing"}));
    short configs = 0;
    reader.GetConfigs(configs, list);
    // The order is not alphabetical by rule: the Ledger project below gives Release before Debug.
    EXPECT_EQ(list, (std::vector<std::u16string>{u"Debug|AnyCPU", u"Release|AnyCPU"}));
    // Without a framework version the version of the language decides.
    EXPECT_EQ(libraries.located.front(), u"System v2.0");
}

// The counterpart with settings left out: no assembly name, and a MyType that differs only in
// letter case.
TEST(MSBuildReader, VB2008LibraryWithoutAssemblyName) {
    const std::string folder = Project("Ledger");
    Events events(folder);
    Libraries libraries;
    ProjFileReader reader(events, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(folder + "/Ledger.vbproj"), true, false));
    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB2008);
    // A missing assembly name leaves Title empty and HasTitle false, yet Name is still filled,
    // with a text equal to the base name of the project file.
    EXPECT_EQ(reader.Title, u"");
    EXPECT_FALSE(reader.HasTitle);
    EXPECT_EQ(reader.Name, u"Ledger");
    EXPECT_EQ(reader.OptionInfer, 1);
    EXPECT_EQ(reader.DazavazType, DazavazType::ClassLibrary);
    // MyType "windowsforms" is not "WindowsForms": the application settings file stays unread.
    EXPECT_EQ(reader.MainForm, u"");
    std::vector<std::u16string> list;
    reader.GetRefersDazavazs(list);
    // Both references come back as full paths. Orphan is listed too, although its name has no
    // project extension.
    EXPECT_EQ(list, (std::vector<std::u16string>{FromUtf8(Project("Clock/Clock.vbproj")),
                                                 FromUtf8(folder + "/Orphan")}));
    short configs = 0;
    reader.GetConfigs(configs, list);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"Release|AnyCPU", u"Debug|AnyCPU"}));
    reader.GetRefersAssemblies(list);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"System", u"System.Core", u"mscorlib",
                                                 u"Microsoft.VisualBasic"}));
    // The lookups ask for v3.5 here, against v2.0 for the VB2005 project.
    EXPECT_EQ(libraries.located.front(), u"System v3.5");
}

// A reference the lookup finds no file for raises no event but stays a referenced assembly; the
// reader keeps its name for the caller to tell the user. Found ones are not kept.
TEST(MSBuildReader, ReferencesNotFoundAreKeptWithoutAnEvent) {
    const std::string folder = Project("Ledger");
    // The first round has nothing missing and shows that found assemblies are not kept. The second
    // hides System.Core and mscorlib, the latter being an implied reference, so both ways a
    // reference can arise are covered.
    for (const std::vector<std::u16string>& missing :
         {std::vector<std::u16string>{}, std::vector<std::u16string>{u"System.Core", u"mscorlib"}}) {
        Events events(folder);
        Libraries libraries;
        // Must be set before Read, which does the lookups.
        libraries.missing = missing;
        ProjFileReader reader(events, libraries);
        ASSERT_TRUE(reader.Read(FromUtf8(folder + "/Ledger.vbproj"), true, false));
        // Compared as an ordered list: System.Core comes before mscorlib because the reader looks
        // them up in that order.
        EXPECT_EQ(reader.UnlocatedAssemblies(), missing);
        for (const char* name : {"System", "System.Core", "mscorlib", "Microsoft.VisualBasic"}) {
            const bool isMissing = std::find(missing.begin(), missing.end(), FromUtf8(name)) != missing.end();
            // The event has to be absent exactly when the name is missing. In the second round
            // System gives false on both sides, since it was found and is not missing, and
            // mscorlib gives true on both.
            EXPECT_EQ(events.Find(std::string("/framework/") + name + ".dll") == nullptr, isMissing) << name;
        }
        std::vector<std::u16string> list;
        reader.GetRefersAssemblies(list);
        // The same four names are expected in both rounds, because a failed lookup must not
        // shorten the list of references.
        EXPECT_EQ(list, (std::vector<std::u16string>{u"System", u"System.Core", u"mscorlib",
                                                     u"Microsoft.VisualBasic"}));
    }
}

// System.Core is located after Microsoft.VisualBasic here, as a third implied assembly. In the
// Ledger project it stands before mscorlib, among the references that the project names itself.
TEST(MSBuildReader, VB2010ItemKindsAndImpliedSystemCore) {
    const std::string folder = Project("Meter");
    Events events(folder);
    Libraries libraries;
    ProjFileReader reader(events, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(folder + "/Meter.vbproj"), true, false));
    EXPECT_EQ(reader.VBVersion, VBVersionCode::VB2010_12_13);
    EXPECT_EQ(reader.DazavazType, DazavazType::ConsoleExe);
    EXPECT_EQ(reader.TargetFrameworkVersion, u"v4.0");
    // The two .xaml files share kind 29, while the model, the picture and the text file all fall
    // under the general kind 18.
    EXPECT_EQ(events.Summary(), (std::vector<std::string>{
                                    "Meter.vbproj 22",
                                    "Module1.vb 3",
                                    "Dial.xaml 29",
                                    "App.xaml 29",
                                    "Model.edmx 18",
                                    "gauge.png 18",
                                    "readme.md 18",
                                    "/framework/mscorlib.dll 16",
                                    "/framework/Microsoft.VisualBasic.dll 16",
                                    "/framework/System.Core.dll 16",
                                }));
}

// Reads one project twice with different second arguments, to show what file-level data adds.
TEST(MSBuildReader, VB2013KeyFileAndWithoutFileLevelData) {
    const std::string folder = Project("Gauge");
    {
        Events events(folder);
        Libraries libraries;
        ProjFileReader reader(events, libraries);
        ASSERT_TRUE(reader.Read(FromUtf8(folder + "/Gauge.vbproj"), true, false));
        EXPECT_EQ(reader.VBVersion, VBVersionCode::VB2013);
        // The key file is reported as a file of the project, with the same kind 18 as other
        // related files.
        EXPECT_NE(events.Find("Gauge.snk"), nullptr);
        EXPECT_EQ(events.Find("Gauge.snk")->kind, 18);
    }
    // Without file-level data the items are not read, but the implied references are located.
    Events events(folder);
    Libraries libraries;
    ProjFileReader reader(events, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(folder + "/Gauge.vbproj"), false, false));
    // Gauge.snk is gone from this list, and only the project file and the three implied assemblies
    // remain.
    EXPECT_EQ(events.Summary(), (std::vector<std::string>{"Gauge.vbproj 22", "/framework/mscorlib.dll 16",
                                                          "/framework/Microsoft.VisualBasic.dll 16",
                                                          "/framework/System.Core.dll 16"}));
    // System.Core is the last lookup of the read, and it carries v4.5 as its framework version.
    EXPECT_EQ(libraries.located.back(), u"System.Core v4.5");
}

// A stop in the middle of the read must make Read return false and end the events early.
TEST(MSBuildReader, StoppedAnalysisEndsTheItems) {
    const std::string folder = Project("Clock");
    Events events(folder);
    Libraries libraries;
    int calls = 0;
    // The callback says stop from its fourth call on: calls 1 to 3 compare as false, and 4 > 3 is
    // true. The counter is captured by reference and declared before the reader, so it outlives
    // it.
    ProjFileReader reader(events, libraries, [&] { return ++calls > 3; });
    EXPECT_FALSE(reader.Read(FromUtf8(folder + "/Clock.vbproj"), true, false));
    // A full read of this project gives 23 events. The test sets only an upper bound, so it does
    // not fix the exact places where the reader asks whether to stop.
    EXPECT_LT(events.files.size(), 6u);
}

// The version checks and the reading itself share one read and parse of the project file: the
// file-system look-ups of a project grow with its files, not with the checks made of it.
TEST(MSBuildReader, ReadParsesTheProjectFileOnce) {
    // Four MSBuild projects and one of the older Visual Studio 2003 format, so both ways of
    // reading XML are held to a single parse.
    const char* const projects[] = {"msbuild/Clock/Clock.vbproj", "msbuild/Ledger/Ledger.vbproj",
                                    "msbuild/Meter/Meter.vbproj", "msbuild/Gauge/Gauge.vbproj",
                                    "vs2003/Ledger2003/Ledger2003.vbproj"};
    for (const char* project : projects) {
        Events events("");
        Libraries libraries;
        ProjFileReader reader(events, libraries);
        ASSERT_TRUE(reader.Read(FromUtf8(Fixture(project)), true, false)) << project;
        EXPECT_FALSE(events.files.empty()) << project;
        EXPECT_EQ(reader.ProjectXMLReads(), 1) << project;
        // A second read of the same reader reads the file again, once.
        ASSERT_TRUE(reader.Read(FromUtf8(Fixture(project)), true, false)) << project;
        // Still 1 and not 2: the counter starts afresh with each Read instead of adding up over
        // the reader's life.
        EXPECT_EQ(reader.ProjectXMLReads(), 1) << project;
    }
}

// The analysis reads a project's header when it adds the project and the whole project later: the
// later read takes the earlier one's reading of the file, reads and parses nothing again, and
// answers as a read of its own would. A reading of another file is not used.
TEST(MSBuildReader, AReadTakesTheHeaderReadsFileReading) {
    const char* const projects[] = {"msbuild/Clock/Clock.vbproj", "msbuild/Ledger/Ledger.vbproj",
                                    "msbuild/Meter/Meter.vbproj", "vs2003/Ledger2003/Ledger2003.vbproj",
                                    "classic/Ledger/Ledger.vbp"};
    for (const char* project : projects) {
        const std::u16string path = FromUtf8(Fixture(project));
        Libraries libraries;
        Events headerEvents("");
        ProjFileReader header(headerEvents, libraries);
        // The header read runs without file-level data, and the later one asks for it. The kept
        // reading must therefore serve a read with other arguments than the one that made it.
        ASSERT_TRUE(header.Read(path, false, false)) << project;
        // Shared ownership lets the reading be handed to several readers below, whatever becomes
        // of the one that made it.
        std::shared_ptr<const ProjFileReader::FileReading> reading = header.TakeFileReading();
        ASSERT_TRUE(reading) << project;

        Events reusedEvents(""), ownEvents("");
        // Two readers take the same path: one is given the reading, the other works alone and
        // supplies the expected answers.
        ProjFileReader reused(reusedEvents, libraries), own(ownEvents, libraries);
        // Has to come before Read, which decides there whether the reading fits its path.
        reused.ReuseFileReading(reading);
        ASSERT_TRUE(reused.Read(path, true, false)) << project;
        ASSERT_TRUE(own.Read(path, true, false)) << project;
        EXPECT_EQ(reused.ProjectFileReads(), 0) << project;
        EXPECT_EQ(reused.ProjectXMLReads(), 0) << project;
        EXPECT_EQ(own.ProjectFileReads(), 1) << project;
        // The header evaluated the MSBuild properties of its project; the later read takes them.
        const bool msbuild = std::string_view(project).starts_with("msbuild/");
        EXPECT_EQ(header.PropertyEvaluations(), msbuild ? 1 : 0) << project;
        EXPECT_EQ(reused.PropertyEvaluations(), 0) << project;
        EXPECT_EQ(own.PropertyEvaluations(), msbuild ? 1 : 0) << project;
        // Beyond the counters, the answers must match as well: a reading that saved work but lost
        // an event or a setting would fail here.
        EXPECT_EQ(reusedEvents.Summary(), ownEvents.Summary()) << project;
        EXPECT_EQ(reusedEvents.fileEx, ownEvents.fileEx) << project;
        EXPECT_EQ(reused.VBVersion, own.VBVersion) << project;
        EXPECT_EQ(reused.Name, own.Name) << project;
        EXPECT_EQ(reused.RootNamespace, own.RootNamespace) << project;
        EXPECT_EQ(reused.Guid, own.Guid) << project;
        EXPECT_EQ(reused.CondComp, own.CondComp) << project;
        std::vector<std::u16string> reusedRefs, ownRefs;
        reused.GetRefersAssemblies(reusedRefs);
        own.GetRefersAssemblies(ownRefs);
        EXPECT_EQ(reusedRefs, ownRefs) << project;

        // Given for another file, the reading is passed over and the file read as usual.
        Events otherEvents("");
        ProjFileReader other(otherEvents, libraries);
        // Gauge is not in the list of projects above, so in every round the reading belongs to
        // another file.
        other.ReuseFileReading(reading);
        ASSERT_TRUE(other.Read(FromUtf8(Fixture("msbuild/Gauge/Gauge.vbproj")), true, false)) << project;
        EXPECT_EQ(other.ProjectFileReads(), 1) << project;
    }
}

// A solution checks each project it names before the project is read: the check reads and parses
// the file once and gives its reading on, a second check and the project's read take that reading
// and read and parse nothing again, and every answer is the one a check or read of its own gives.
// A file that cannot be read is checked as before and leaves no reading.
TEST(MSBuildReader, TheSolutionsCheckGivesItsReadingOn) {
    // Covers the MSBuild, Visual Studio 2003 and classic formats, and ends with a path that names
    // no existing file.
    const char* const projects[] = {"msbuild/Clock/Clock.vbproj",          "msbuild/Ledger/Ledger.vbproj",
                                    "msbuild/Meter/Meter.vbproj",          "msbuild/Gauge/Gauge.vbproj",
                                    "vs2003/Ledger2003/Ledger2003.vbproj", "classic/Ledger/Ledger.vbp",
                                    "msbuild/Clock/Missing.vbproj"};
    for (const char* project : projects) {
        const std::u16string path = FromUtf8(Fixture(project));
        Libraries libraries;
        Events events("");
        std::u16string ownReason, reason, againReason;
        // The baseline comes from the overload without a reading, on a temporary reader, so that
        // the shared reading cannot influence it.
        const VBVersionCode own = ProjFileReader(events, libraries).CanAnalyzeVBProj(path, ownReason);

        std::shared_ptr<const ProjFileReader::FileReading> reading;
        ProjFileReader check(events, libraries);
        // The third argument works in both directions. Passed in as null it is filled with the
        // reading just made; passed in filled, as further down, it is used instead of the file.
        EXPECT_EQ(check.CanAnalyzeVBProj(path, reason, reading), own) << project;
        EXPECT_EQ(reason, ownReason) << project;
        const bool missing = std::string(project).find("Missing") != std::string::npos;
        // The two sides must agree: a null reading for the missing file, and a reading for all
        // others, including the classic project that the check refuses.
        ASSERT_EQ(reading == nullptr, missing) << project;
        if (missing) continue;
        EXPECT_EQ(check.ProjectFileReads(), 1) << project;
        // False only for the classic project, which CanAnalyzeVBProj answers with None. The last
        // check of the loop compares this with the version found by the full read.
        const bool xml = own != VBVersionCode::None;
        // One parse is expected for the classic project too, although it turns out not to be an
        // XML project.
        EXPECT_EQ(check.ProjectXMLReads(), 1) << project;

        ProjFileReader again(events, libraries);
        // A copy of the pointer, because the check may write to its argument.
        std::shared_ptr<const ProjFileReader::FileReading> kept = reading;
        EXPECT_EQ(again.CanAnalyzeVBProj(path, againReason, kept), own) << project;
        EXPECT_EQ(againReason, ownReason) << project;
        EXPECT_EQ(again.ProjectFileReads(), 0) << project;
        EXPECT_EQ(again.ProjectXMLReads(), 0) << project;

        Events reusedEvents(""), ownEvents("");
        ProjFileReader reused(reusedEvents, libraries), read(ownEvents, libraries);
        reused.ReuseFileReading(kept);
        // The result is stored and compared, not assumed: what counts is that both readers agree.
        const bool ownRead = read.Read(path, true, false);
        EXPECT_EQ(reused.Read(path, true, false), ownRead) << project;
        EXPECT_EQ(reused.ProjectFileReads(), 0) << project;
        EXPECT_EQ(reused.ProjectXMLReads(), 0) << project;
        EXPECT_EQ(reusedEvents.Summary(), ownEvents.Summary()) << project;
        EXPECT_EQ(reused.VBVersion, read.VBVersion) << project;
        EXPECT_EQ(reused.Name, read.Name) << project;
        EXPECT_EQ(reused.CondComp, read.CondComp) << project;
        // Relies on the order of the VBVersionCode values, with VB2002 and later standing above
        // the classic ones. Ledger.vbp reads as VB6 and so gives false on both sides.
        EXPECT_EQ(xml, read.VBVersion >= VBVersionCode::VB2002) << project;
    }
}

}  // namespace codrovan

namespace codrovan {
namespace {

// What a read of an XML project file gives, for comparing one file written in several ways.
struct XMLProjectRead {
    // Defaults to false, so a result that was never filled cannot pass for a successful read.
    bool read = false;
    std::vector<std::string> files;
    VBVersionCode version = VBVersionCode::None;
    std::u16string name, title, guid, rootNamespace, startUp;
    std::vector<std::u16string> assemblies;
    // The default comparison takes in every member, so a field added later is compared without
    // further work, provided ReadXMLProject fills it.
    bool operator==(const XMLProjectRead&) const = default;
};

// Runs one silent read and copies the answers out, because the reader and its events end with this
// function. Paths are cut at the given folder.
XMLProjectRead ReadXMLProject(const std::string& folder, const std::string& project) {
    ScriptedPrompts prompts;
    Events events(folder);
    Libraries libraries;
    ProjFileReader reader(events, libraries);
    XMLProjectRead result;
    result.read = reader.Read(FromUtf8(folder + "/" + project), true, false);
    result.files = events.Summary();
    result.version = reader.VBVersion;
    result.name = reader.Name;
    result.title = reader.Title;
    result.guid = reader.Guid;
    result.rootNamespace = reader.RootNamespace;
    result.startUp = reader.StartUpObject;
    reader.GetRefersAssemblies(result.assemblies);
    return result;
}

// UTF-16 little-endian units of UTF-8 text, with its byte-order mark.
std::string AsUtf16LE(const std::string& utf8) {
    // The bytes FF FE mark little-endian order and let a reader recognise the encoding before it
    // has decoded any text.
    std::string out = "\xFF\xFE";
    // Goes by UTF-16 units, not characters: one outside the basic plane takes two units and so
    // four bytes.
    for (const char16_t c : FromUtf8(utf8)) {
        // Low byte first: "A" is 0x0041 and becomes the bytes 41 00.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

}  // namespace

// The text of an XML project file is not put into CR LF lines (nothing reads its lines): every
// line end, a byte-order mark or none, blanks around the document and UTF-16 read alike.
TEST(MSBuildReader, XMLProjectsReadAlikeWhateverTheirLineEndsAndEncoding) {
    const std::pair<std::string, std::string> projects[] = {{"msbuild/Clock", "Clock.vbproj"},
                                                            {"vs2003/Ledger2003", "Ledger2003.vbproj"}};
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. Turning "\n" into "\r\n" would otherwise
        // find its own new line feed again and never end.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    for (const auto& [folder, project] : projects) {
        testing::ScratchDir scratch;
        // The whole folder is copied, since the read also looks for the files beside the project,
        // and the rewriting below must not touch the fixtures.
        std::filesystem::copy(Fixture(folder), scratch.Path(), std::filesystem::copy_options::recursive);
        const std::string path = scratch / project;
        const std::string original = testing::Slurp(path);
        // Read before the first rewrite, so the untouched file sets the expectation for all
        // variants.
        const XMLProjectRead expected = ReadXMLProject(scratch.Path(), project);
        ASSERT_TRUE(expected.read) << project;
        // More than the project file alone must be reported, or equal but nearly empty results
        // would pass.
        ASSERT_GT(expected.files.size(), 1u);
        const bool bom = original.rfind("\xEF\xBB\xBF", 0) == 0;
        const std::string plain = bom ? original.substr(3) : original;
        // First everything to LF, then to CR LF. A direct replacement of "\n" would turn an
        // existing "\r\n" into "\r\r\n".
        const std::string crlf = replaced(replaced(plain, "\r\n", "\n"), "\n", "\r\n");
        // Each variant starts from the same CR LF text without a mark, so it differs only in what
        // its label says. The UTF-16 one also changes the encoding name in the text, since a
        // declaration of utf-8 would contradict its bytes.
        const std::pair<const char*, std::string> variants[] = {
            {"LF", replaced(crlf, "\r\n", "\n")},
            {"CR", replaced(crlf, "\r\n", "\r")},
            {"mixed", testing::WithLinuxLineEnds(crlf, true)},
            {"with a BOM", "\xEF\xBB\xBF" + crlf},
            {"without a BOM", crlf},
            {"blanks around", "\r\n\t \n" + crlf + " \t\n\n\r"},
            {"blanks around, LF", "\n\n  " + replaced(crlf, "\r\n", "\n") + "\n\t\n"},
            {"UTF-16", AsUtf16LE(replaced(crlf, "utf-8", "utf-16"))},
        };
        for (const auto& [how, bytes] : variants) {
            SCOPED_TRACE(project + " " + how);
            // Overwrites the project in place. Path and neighbouring files stay the same, so any
            // difference in the result comes from the bytes.
            testing::Spit(path, bytes);
            EXPECT_EQ(ReadXMLProject(scratch.Path(), project), expected);
        }
    }
}

}  // namespace codrovan
