// Locating libraries: the DLL search of a Declare's library name and the registered file of a
// type library, over folders and registrations that each test makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "readers/binaries/LIBRARY.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

using testing::ScratchDir;

struct DllCase {
    const char* name;
    const char* folder;  // first folder, relative to the scratch folder
    const char* path;    // the search list, folders relative to the scratch folder
    int32_t bits;
    const char* expected;  // relative to the scratch folder; "" not found
};

TEST(LIBRARY, FindDLLSearchesThePartsOrder) {
    ScratchDir dir;
    for (const char* file : {"app/Tools.dll", "app/sub/Deep.dll", "sys32/KERNEL32.DLL", "sys32/shared.dll",
                             "sys64/shared.dll", "win/only.ocx", "one/later.dll", "one/both.dll",
                             "two/both.dll", "three/after.dll", "secret.dll", "app/Folder.dll/x"})
        dir.Write(file, "MZ");
    LIBRARY::SearchFolders folders;
    folders.SystemDir32 = dir.U16("sys32");
    folders.SystemDir64 = dir.U16("sys64");
    folders.WindowsDir = dir.U16("win");
    auto list = [&](const std::string& text) {
        std::u16string result;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t semicolon = std::min(text.find(';', start), text.size());
            const std::string element = text.substr(start, semicolon - start);
            if (!result.empty() || start > 0) result += u";";
            if (!element.empty()) result += dir.U16(element);
            start = semicolon + 1;
        }
        return result;
    };
    const DllCase cases[] = {
        // A bare name gets ".dll" and is found without regard to case; any extension stays.
        {"kernel32", "app", "", 32, "sys32/KERNEL32.DLL"},
        {"only.ocx", "app", "", 32, "win/only.ocx"},
        {"only", "app", "", 32, ""},
        // The first folder beats the system folder; the program's bitness picks the system folder.
        {"tools", "app", "", 32, "app/Tools.dll"},
        {"shared", "app", "", 32, "sys32/shared.dll"},
        {"shared", "app", "", 64, "sys64/shared.dll"},
        // A relative folder part is kept, but never climbs out of a searched folder.
        {"sub\\Deep.dll", "app", "", 32, "app/sub/Deep.dll"},
        {"..\\secret.dll", "app", "", 32, ""},
        // The search list in order: the first folder beats a later one.
        {"both", "app", "one;two", 32, "one/both.dll"},
        {"both", "app", "two;one", 32, "two/both.dll"},
        // An empty element ends the search.
        {"after", "app", "one;;three", 32, ""},
        {"after", "app", "one;three", 32, "three/after.dll"},
        // Only regular files are found.
        {"Folder.dll", "app", "", 32, ""},
    };
    for (const DllCase& c : cases) {
        folders.SearchPath = list(c.path);
        const std::u16string expected = *c.expected ? dir.U16(c.expected) : u"";
        EXPECT_EQ(LIBRARY::FindDLL(FromUtf8(c.name), dir.U16(c.folder), u"", c.bits, folders), expected)
            << c.name << " with " << c.path;
    }
}

TEST(LIBRARY, FindDLLWithAFullPath) {
    ScratchDir dir;
    dir.Write("lib/Engine.dll", "MZ");
    dir.Write("lib/Gears", "MZ");
    dir.Write("app/Engine.dll", "MZ");
    LIBRARY::SearchFolders none;
    const std::u16string app = dir.U16("app");
    // A full path is returned as it is; a name part without extension gets ".dll" too.
    EXPECT_EQ(LIBRARY::FindDLL(dir.U16("lib/Engine.dll"), app, u"", 0, none), dir.U16("lib/Engine.dll"));
    EXPECT_EQ(LIBRARY::FindDLL(dir.U16("lib/Gears"), app, u"", 0, none), u"");
    EXPECT_EQ(LIBRARY::FindDLL(dir.U16("lib/engine.DLL"), app, u"", 0, none), dir.U16("lib/Engine.dll"));
    // A "<program>.local" file redirects the DLL to the program's folder.
    EXPECT_EQ(LIBRARY::FindDLL(dir.U16("lib/Engine.dll"), app, u"Runner.exe", 0, none),
              dir.U16("lib/Engine.dll"));
    dir.Write("app/Runner.exe.local", "");
    EXPECT_EQ(LIBRARY::FindDLL(dir.U16("lib/Engine.dll"), app, u"Runner.exe", 0, none),
              dir.U16("app/Engine.dll"));
    // An unmapped drive path exists nowhere.
    EXPECT_EQ(LIBRARY::FindDLL(u"C:\\Windows\\System32\\kernel32.dll", app, u"", 0, none), u"");
}

TEST(LIBRARY, TheSearchListIsASetting) {
    ScratchDir dir;
    dir.Write("extra/Plugin.dll", "MZ");
    SettingsStore::Instance().Write(u"Libraries", u"SearchPath", u";" + dir.U16("extra"));
    EXPECT_EQ(LIBRARY::FindDLL(u"plugin", dir.U16("app"), u"", 0), u"");
    SettingsStore::Instance().Write(u"Libraries", u"SearchPath", dir.U16("extra"));
    EXPECT_EQ(LIBRARY::FindDLL(u"plugin", dir.U16("app"), u"", 0), dir.U16("extra/Plugin.dll"));
    SettingsStore::Instance().DeleteValue(u"Libraries", u"SearchPath");
    EXPECT_EQ(LIBRARY::FindDLL(u"plugin", dir.U16("app"), u"", 0), u"");
}

// Registrations of one LIBID: each version key with its file (relative to the scratch folder,
// "-" for a file that does not exist).
std::u16string Registrations(const ScratchDir& dir,
                             const std::vector<std::pair<const char*, const char*>>& versions,
                             const char16_t* lcid = u"0", const char16_t* platform = u"win32") {
    std::u16string text = u"REGEDIT4\r\n\r\n";
    for (const auto& [version, file] : versions) {
        std::u16string path = *file == '-' ? dir.U16("absent.tlb") : dir.U16(file);
        text += u"[HKEY_CLASSES_ROOT\\TypeLib\\{11111111-2222-3333-4444-555555555555}\\" + FromUtf8(version) +
                u"\\" + lcid + u"\\" + platform + u"]\r\n@=\"" + path + u"\"\r\n\r\n";
    }
    return text;
}

struct TypeLibCase {
    std::vector<std::pair<const char*, const char*>> registered;
    int32_t major, minor;
    bool anyVersion;
    const char* expected;
};

TEST(LIBRARY, FindTypeLibFilePrefersTheExactThenTheNewestNewerMinorVersion) {
    ScratchDir dir;
    for (const char* file : {"v10.tlb", "v12.tlb", "v20.tlb", "v19.tlb", "v1a.tlb", "v30.tlb"})
        dir.Write(file, "MSFT");
    const TypeLibCase cases[] = {
        {{{"1.0", "v10.tlb"}, {"1.2", "v12.tlb"}, {"2.0", "v20.tlb"}}, 1, 1, true, "v12.tlb"},
        {{{"1.0", "v10.tlb"}, {"1.2", "v12.tlb"}, {"2.0", "v20.tlb"}}, 1, 0, false, "v10.tlb"},
        {{{"2.0", "v20.tlb"}}, 1, 1, true, "v20.tlb"},
        {{{"2.0", "v20.tlb"}}, 1, 1, false, ""},
        // Version keys are hexadecimal: 1.a is newer than 1.9.
        {{{"1.a", "v1a.tlb"}, {"1.9", "v19.tlb"}}, 1, 0, false, "v1a.tlb"},
        {{{"1.9", "v19.tlb"}, {"1.A", "v1a.tlb"}}, 1, 0, false, "v1a.tlb"},
        // A registered file that does not exist counts as no registration.
        {{{"1.1", "-"}, {"1.2", "v12.tlb"}}, 1, 1, false, "v12.tlb"},
        // The any-version pass takes the newest at or above the version asked for.
        {{{"3.0", "v30.tlb"}, {"2.0", "v20.tlb"}, {"0.9", "v19.tlb"}}, 1, 0, true, "v30.tlb"},
        {{}, 1, 0, true, ""},
    };
    for (const TypeLibCase& c : cases) {
        ClassesRoot root;
        root.LoadRegText(Registrations(dir, c.registered));
        const std::u16string expected = *c.expected ? dir.U16(c.expected) : u"";
        EXPECT_EQ(LIBRARY::FindTypeLibFile(u"{11111111-2222-3333-4444-555555555555}", c.major, c.minor, 0,
                                           c.anyVersion, false, root),
                  expected)
            << c.registered.size() << " versions, asked " << c.major << "." << c.minor;
    }
}

TEST(LIBRARY, FindTypeLibFileLooksUpTheGivenLocaleAndPlatformOnly) {
    ScratchDir dir;
    dir.Write("v10.tlb", "MSFT");
    ClassesRoot root;
    root.LoadRegText(Registrations(dir, {{"1.0", "v10.tlb"}}, u"409", u"win64"));
    const std::u16string libid = u"{11111111-2222-3333-4444-555555555555}";
    EXPECT_EQ(LIBRARY::FindTypeLibFile(libid, 1, 0, 1033, false, true, root), dir.U16("v10.tlb"));
    EXPECT_EQ(LIBRARY::FindTypeLibFile(libid, 1, 0, 1033, false, false, root), u"");
    EXPECT_EQ(LIBRARY::FindTypeLibFile(libid, 1, 0, 0, false, true, root), u"");
    EXPECT_EQ(LIBRARY::GetTypeLibPath(root, u"TypeLib\\" + libid, u"1.0", 1033, u"win64"),
              dir.U16("v10.tlb"));
    EXPECT_LT(LIBRARY::CompareVersionKeys(u"1.9", u"1.a"), 0);
    EXPECT_EQ(LIBRARY::CompareVersionKeys(u"x.1", u""), 0);
}

}  // namespace
}  // namespace codrovan
