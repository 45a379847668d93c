// The project readers' library look-ups as the library readers answer them: registrations loaded
// into the classes-root store name the library files of a project, and a library file opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf.h"
#include "readers/binaries/LibraryReaderServices.h"
#include "readers/binaries/tests/LibInfoTestSupport.h"
#include "readers/projects/ProjFileReader.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

struct Added {
    std::u16string filename;
    FileKind kind;
    std::u16string versionReq;
};

class Recorder : public ProjFileReaderEvents {
  public:
    void OnAddFile(const std::u16string& filename, FileKind kind, const std::u16string&,
                   const std::u16string&, const std::u16string&, bool, const std::u16string& versionReq,
                   const std::u16string&) override {
        files.push_back({filename, kind, versionReq});
    }
    const Added* Find(std::u16string_view tail) const {
        for (const Added& file : files)
            if (file.filename.ends_with(tail)) return &file;
        return nullptr;
    }
    std::vector<Added> files;
};

TEST(LibraryReaderServices, RegisteredTypeLibrariesNameTheFilesOfAProject) {
    ScriptedPrompts prompts;
    ScopedUserPrompts install(prompts);
    testing::ScratchDir dir;
    dir.Write("System32/MSCOMCTL.OCX", "MZ");
    dir.Write("System32/stdole2.tlb", "MSFT");
    ClassesRoot root;
    root.LoadRegText(
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.2]\r\n"
        u"@=\"Microsoft Windows Common Controls 6.0 (SP6)\"\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.2\\0\\win32]\r\n"
        u"@=\"" +
        dir.U16("System32/MSCOMCTL.OCX") +
        u"\"\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\TypeLib\\{00020430-0000-0000-C000-000000000046}\\2.0\\0\\win32]\r\n"
        u"@=\"" +
        dir.U16("System32/stdole2.tlb") + u"\"\r\n");
    LibraryReaderServices libraries(root);
    EXPECT_EQ(libraries.GetTypeLibDescription(u"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}", u"2.2"),
              u"Microsoft Windows Common Controls 6.0 (SP6)");
    EXPECT_EQ(libraries.FindTypeLibFile(u"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}", 2, 0, 0, false, false),
              dir.U16("System32/MSCOMCTL.OCX"));

    Recorder recorder;
    ProjFileReader reader(recorder, libraries);
    ASSERT_TRUE(reader.Read(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                     "/readers/projects/tests/fixtures/classic/Ledger/Ledger.vbp"),
                            true, true));
    const Added* comctl = recorder.Find(u"/MSCOMCTL.OCX");
    ASSERT_TRUE(comctl);
    EXPECT_EQ(comctl->filename, dir.U16("System32/MSCOMCTL.OCX"));
    EXPECT_EQ(comctl->kind, FileKind::LibraryControls);
    EXPECT_EQ(comctl->versionReq, u"2.0");
    const Added* stdole = recorder.Find(u"/stdole2.tlb");
    ASSERT_TRUE(stdole);
    EXPECT_EQ(stdole->filename, dir.U16("System32/stdole2.tlb"));
}

TEST(LibraryReaderServices, LibraryFilesOpenWithTheTypeLibraryReader) {
    LibraryReaderServices libraries;
    ASSERT_TRUE(libraries.InitLibInfo(testing::Fixture("Widgets.tlb"), true));
    EXPECT_EQ(libraries.GetLibName(), u"WidgetLib");
    EXPECT_EQ(libraries.GetLIBID(), u"{5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}");
    EXPECT_EQ(libraries.GetLibFilename(), testing::Fixture("Widgets.tlb"));
    EXPECT_FALSE(libraries.InitLibInfo(testing::Fixture("Widgets.idl"), true));
    EXPECT_FALSE(libraries.InitLibInfoReg(u"{5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}", 1, 2, 0, u"", true));
}

}  // namespace
}  // namespace codrovan
