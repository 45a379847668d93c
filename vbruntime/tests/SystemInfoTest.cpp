// EXE_IDE, WINDIR, Logarithm, minmaxlib, DazavazMainModule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/PathResolve.h"
#include "platform/Utf.h"
#include "testsupport/ScratchDir.h"
#include "vbruntime/EXE_IDE.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Logarithm.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/WINDIR.h"
#include "vbruntime/minmaxlib.h"

namespace codrovan {
namespace {

TEST(EXE_IDE, ProgramIsThisTestProgram) {
    EXPECT_FALSE(EXE_IDE::IsInIDE());
    std::u16string program = EXE_IDE::GetProgramFile();
    EXPECT_TRUE(Filename::IsAbsolutePath(program));
    // This is the name of the built test executable, so renaming the build target means changing
    // it here too.
    EXPECT_EQ(Filename::GetName(program), u"vbruntime_tests");
    EXPECT_TRUE(Filename::FileExists(program));
    // Despite its name, GetProgramPath gives the full file name and not just the folder.
    EXPECT_EQ(EXE_IDE::GetProgramPath(), program);
}

TEST(WINDIR, StandInFoldersAreConfigurable) {
    EXPECT_EQ(WINDIR::GetWindowsDir(), u"C:\\Windows");
    EXPECT_EQ(WINDIR::GetSystemDir64(), u"C:\\Windows\\System32");
    EXPECT_EQ(WINDIR::GetSystemDir32(), u"C:\\Windows\\SysWOW64");
    testing::ScratchDir dir;
    // Only the parts of the path below "win" are fixed here; the lookups that follow spell them
    // with other capitals and with backslashes and must still reach the file.
    dir.Write("win/System32/stdole2.tlb", "MSFT");
    WINDIR::SetWindowsDir(dir.U16("win"));
    // The 64-bit system folder follows the Windows folder that was just set, with no call of its
    // own.
    EXPECT_EQ(WINDIR::GetSystemDir64(), dir.U16("win/System32"));
    EXPECT_TRUE(Filename::FileExists(WINDIR::GetSystemDir64() + u"\\STDOLE2.TLB"));
    // The 32-bit folder can be set apart from the Windows folder and then no longer depends on it.
    WINDIR::SetSystemDir32(u"/opt/sys32");
    EXPECT_EQ(WINDIR::GetSystemDir32(), u"/opt/sys32");
    // The folders are shared by the whole program, so both settings are taken back; the default
    // 32-bit folder must show again.
    WINDIR::SetWindowsDir(u"");
    WINDIR::SetSystemDir32(u"");
    EXPECT_EQ(WINDIR::GetSystemDir32(), u"C:\\Windows\\SysWOW64");
    // A Windows folder reaches the disk through the drive mapping.
    PathResolve::SetDriveMapping(u"C:", dir.U16Path());
    // With C: mapped to the scratch folder, "C:\WIN\system32" leads to its "win/System32", so the
    // drive, the separators and the capitals are all translated.
    EXPECT_TRUE(Filename::FileExists(u"C:\\WIN\\system32\\stdole2.tlb"));
    // The drive mapping is shared as well. Left in place, it would send later lookups on C: to
    // this test's folder.
    PathResolve::ClearDriveMappings();
}

// HOME must be set when this runs, because the result of getenv is used without a check for null.
TEST(WINDIR, SpecialFolderOfTheDocuments) {
    // Tests run with a private home and no user-dirs.dirs: the documents folder is ~/Documents.
    EXPECT_EQ(WINDIR::GetSpecialFolder(WINDIR::kCsidlPersonal),
              FromUtf8(std::getenv("HOME")) + u"/Documents");
    EXPECT_EQ(WINDIR::GetSpecialFolder(0x1A), u"");  // the application data folder has no stand-in
}

TEST(Logarithm, Log2) {
    // The result is rounded down, so 1023 gives 9 and 1024 gives 10. Zero and negative numbers
    // give 0, the same as 1 does.
    const std::pair<int32_t, int32_t> cases[] = {
        {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10}, {2147483647, 30}, {0, 0}, {-8, 0},
    };
    for (const auto& [n, log] : cases) EXPECT_EQ(Logarithm::Log2(n), log) << n;
}

TEST(minmaxlib, MinAndMax) {
    EXPECT_EQ(minmaxlib::Min(3, 5), 3);
    EXPECT_EQ(minmaxlib::Max(3, 5), 5);
    EXPECT_EQ(minmaxlib::Min(-1.5, -2.5), -2.5);
    struct Item {
        int key, tag;
        // Only the key is compared, so a and b below count as equal while their tags show which
        // one was returned.
        bool operator<(const Item& o) const { return key < o.key; }
    };
    Item a{1, 1}, b{1, 2};
    EXPECT_EQ(minmaxlib::Min(a, b).tag, 1);  // the first when equal
    // Since Min takes the first and Max the second of two equal items, calling both on a pair
    // yields each item once.
    EXPECT_EQ(minmaxlib::Max(a, b).tag, 2);  // the second when equal
}

// From 8 on, the code is a running number and not the version in the name: 10 stands for VB2005.
// Codes below 3, negative ones included, give "Unknown".
TEST(DazavazMainModule, VersionNames) {
    const std::pair<int32_t, std::u16string> cases[] = {
        {3, u"VB3"},           {4, u"VB4"},      {5, u"VB5"},     {6, u"VB6"},     {7, u"VBA7"},
        {8, u"VB2002"},        {9, u"VB2003"},   {10, u"VB2005"}, {11, u"VB2008"}, {12, u"VB2010"},
        {13, u"VB2010/12/13"}, {14, u"VB2012"},  {15, u"VB2013"}, {16, u"VB.NET"}, {2, u"Unknown"},
        {0, u"Unknown"},       {-1, u"Unknown"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(DazavazMainModule::VBVersionName(code), name) << code;
}

TEST(DazavazMainModule, VersionRange) {
    using DazavazMainModule::GetMaxVBVersion;
    using DazavazMainModule::GetMinVBVersion;
    // Each number is the version code of one project. The 0 in classic has to be skipped, or the
    // minimum would be 0 and not 5.
    const std::vector<int32_t> none, classic = {6, 5, 0}, mixed = {6, 10, 7}, low = {0, 2};
    // With no projects both limits are 15, the code named VB2013 above.
    EXPECT_EQ(GetMaxVBVersion(none), 15);
    EXPECT_EQ(GetMinVBVersion(none), 15);
    EXPECT_EQ(GetMaxVBVersion(classic), 6);
    EXPECT_EQ(GetMinVBVersion(classic), 5);
    EXPECT_EQ(GetMaxVBVersion(mixed), 10);
    EXPECT_EQ(GetMinVBVersion(mixed), 6);
    // Projects that are all below 3 still answer at least 3: classic, not .NET.
    EXPECT_EQ(GetMaxVBVersion(low), 3);
    EXPECT_EQ(GetMaxVBVersion(std::vector<int32_t>{0}), 3);
    // The minimum skips codes below 3 and so ends at 15 as for an empty list, while the maximum is
    // 3. For such a list the minimum is therefore greater than the maximum.
    EXPECT_EQ(GetMinVBVersion(low), 15);
    // The current project is the first; without one, the answer is VBA7.
    EXPECT_EQ(DazavazMainModule::GetCurrentVBVersion(none), 7);
    // The first project decides, so the answer is 6 although 10 is the highest code in the list.
    EXPECT_EQ(DazavazMainModule::GetCurrentVBVersion(mixed), 6);
}

}  // namespace
}  // namespace codrovan
