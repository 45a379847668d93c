// "/IMPORT" of a naming standard file through the program's own start-up services.
#include <gtest/gtest.h>

#include "passes/naming/Namewarden.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "startup/Init.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/main/ui/ProgramServices.h"

namespace codrovan {
namespace {

TEST(NamingImportTest, ACompatibleFileIsStoredUnderTheTypedNameAndVersion3IsRefused) {
    SettingsStore& store = SettingsStore::Instance();
    // The store is shared by the whole process, so standards left by an earlier test would break
    // the exact list compared at the end.
    store.DeleteSection(u"Options\\Namewarden");
    ProgramServices services(store);
    ScriptedPrompts prompts;
    Init::Environment environment;
    // The command line gives bare file names; they are looked up in this folder, which is why the
    // refusal below shows it in front of version3.std.
    environment.startFolder = FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/passes/naming/tests/fixtures");

    // Answers are queued before the call because the prompts come up while it runs: first the
    // name, then the OK.
    prompts.AnswerInput(u"Team rules").Answer(MsgBoxResult::vbOK);
    EXPECT_TRUE(Init::ParseCommandLine(u"/IMPORT:version25.std", services, environment));
    prompts.ExpectPrompts(
        {Prompt::Input(u"Namewarden", u"Import standard version25.std as:"),
         Prompt::Message(u"Codrovan", u"Imported.", MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    const std::u16string section = Namewarden::StandardSection(u"Team rules");
    using Values = std::vector<std::pair<std::u16string, std::u16string>>;
    // The whole section is compared, so an extra, missing or reordered rule fails too.
    EXPECT_EQ(store.ReadSection(section + u"\\Rec"),
              (Values{{u"Global", u"0;g;;-1"}, {u"Integer", u"1;i;%;-1"}}));
    EXPECT_EQ(store.Read(section + u"\\General", u"Version"), u"2");
    EXPECT_EQ(store.Read(section + u"\\Misc", u"ProperCase"), u"True");
    EXPECT_EQ(store.Read(u"Options\\Namewarden\\Standards", u"Team rules"), u"Team rules");

    // One answer suffices: the refusal comes before a name is asked for.
    prompts.Answer(MsgBoxResult::vbOK);
    // True again although nothing is imported, so the result does not tell whether the import
    // succeeded.
    EXPECT_TRUE(Init::ParseCommandLine(u"/IMPORT:version3.std", services, environment));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Namewarden",
                         u"The naming standard is incompatible with this version of Codrovan.\r\n" +
                             environment.startFolder + u"/version3.std",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(store.EnumSubKeys(u"Options\\Namewarden\\Standards"),
              (std::vector<std::u16string>{u"Team rules"}));
}

}  // namespace
}  // namespace codrovan
