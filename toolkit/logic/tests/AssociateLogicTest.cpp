// The file type association window's decisions against temporary class registrations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ClassesRoot.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/AssociateLogic.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Registry.h"

namespace codrovan {
namespace {

constexpr RootKey HKCR = RootKey::HKEY_CLASSES_ROOT;

// The registrations and the settings live in process-wide singletons and a file on disk, so what
// one test writes would be seen by the next. SetUp and TearDown therefore clear the same three
// places: the user's classes file, the loaded classes and the AutoAssociate value.
class AssociateLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A missing file is no error here: remove then just returns false.
        std::filesystem::remove(Registry::UserClassesPath());
        ClassesRoot::Instance().Clear();
        SettingsStore::Instance().DeleteValue(u"General", u"AutoAssociate");
        program_ = testing::TestTempPath("codrovan");
        // The temporary stream closes at the end of the statement, so the program file is complete
        // on disk before a test uses its path.
        std::ofstream(program_) << "#!/bin/sh\n";
        P = FromUtf8(program_);
        open_ = u"\"" + P + u"\" \"%1\"";
        import_ = u"\"" + P + u"\" /IMPORT:\"%1\"";
    }
    void TearDown() override {
        std::filesystem::remove(Registry::UserClassesPath());
        ClassesRoot::Instance().Clear();
        SettingsStore::Instance().DeleteValue(u"General", u"AutoAssociate");
    }
    // The analyzer's types as the start-up routine adds them (the viewer is P too).
    void AddTypes(AssociateLogic& logic) {
        // This type names no class of its own. It is listed only when .vbp already belongs to some
        // class, whose key then receives the Analyze verb.
        logic.AddFiletype(u"vbp", u"", u"Analyze", open_, u"", -1, u"", u"", u"");
        // Icon number 4 of P ends up in the DefaultIcon key as the path followed by ",-4".
        logic.AddFiletype(u"std", u"Codrovan.STD", u"Install", import_, P, 4, u"", u"Namewarden standard",
                          u"");
        // Without a verb the type has no command to look for, so its tick follows the "NoOpen"
        // text instead.
        logic.AddFiletype(u"vbadoc", u"Codrovan.VBADOC", u"", u"", u"", -1,
                          u"Analyze the associated .vbp file with Codrovan.", u"Codrovan VBA document", u"");
        // The arguments after the ninth are pairs of a further verb and its command.
        logic.AddFiletype(u"mtx", u"Tallyscope.MTX", u"Open", open_, P, 2, u"", u"Tallyscope Database", u"",
                          u"Edit", open_ + u" /EDIT", u"Convert XML", open_ + u" /SAVEXML");
    }
    static std::u16string Value(const std::u16string& key) { return Registry::GetKeyDefaultValue(key, HKCR); }
    // Lists the extensions in the order of the entries. The tests address entries by index, and
    // that index depends on whether vbp is listed: std is 0 without it and 1 with it.
    static std::vector<std::u16string> Exts(const AssociateLogic& logic) {
        std::vector<std::u16string> exts;
        for (const auto& entry : logic.Entries()) exts.push_back(entry.Ext);
        return exts;
    }
    std::string program_;
    std::u16string P, open_, import_;
};

TEST_F(AssociateLogicTest, AFreshStandardTypeIsWrittenAndUnregisteredTypesWithoutClassAreNotListed) {
    AssociateLogic logic;
    AddTypes(logic);
    EXPECT_EQ(Exts(logic), (std::vector<std::u16string>{u"std", u"vbadoc", u"mtx"}));
    EXPECT_EQ(logic.Entries()[2].VerbColumn, u"Open, Edit, Convert XML");
    EXPECT_EQ(logic.Entries()[1].VerbColumn, u"-");
    EXPECT_FALSE(logic.Entries()[0].Ticked);
    EXPECT_EQ(logic.TickedItemTexts(), u"");
    EXPECT_FALSE(logic.AutoVerifyEnabled());
    logic.SetTicked(0, true);
    EXPECT_EQ(logic.TickedItemTexts(), u".std");
    // Saving with true also stores the ticked extensions in AutoAssociate, here ".std".
    EXPECT_TRUE(logic.Save(true));
    EXPECT_EQ(Value(u".std"), u"Codrovan.STD");
    EXPECT_EQ(Value(u"Codrovan.STD"), u"Namewarden standard");
    EXPECT_EQ(Value(u"Codrovan.STD\\shell\\Install\\command"), import_);
    EXPECT_EQ(Value(u"Codrovan.STD\\DefaultIcon"), P + u",-4");
    EXPECT_EQ(PROFILE32::ReadSetting(u"General", u"AutoAssociate", u"*"), u".std");
    // Reopened, the type shows ticked; nothing else was written.
    AssociateLogic again;
    AddTypes(again);
    EXPECT_TRUE(again.Entries()[0].Ticked);
    EXPECT_EQ(Value(u".mtx"), u"");
}

TEST_F(AssociateLogicTest, AnotherProgramsClassesAreUsedAndJudged) {
    // With these classes vbp is listed through VisualBasic.Project, and .vbadoc belongs to a class
    // other than the one AddTypes names.
    ClassesRoot::Instance().LoadRegText(
        u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\.vbp]\r\n@=\"VisualBasic.Project\"\r\n"
        u"[HKEY_CLASSES_ROOT\\VisualBasic.Project]\r\n@=\"Visual Basic Project\"\r\n"
        u"[HKEY_CLASSES_ROOT\\.vbadoc]\r\n@=\"Other.VBADOC\"\r\n");
    AssociateLogic logic;
    AddTypes(logic);
    // The indexes below rest on vbp coming first: vbp 0, std 1, vbadoc 2, mtx 3.
    ASSERT_EQ(Exts(logic).front(), u"vbp");
    EXPECT_EQ(logic.Entries()[0].DescriptionColumn, u"Visual Basic Project");
    // The extension is registered, but its class has no Analyze command yet.
    EXPECT_FALSE(logic.Entries()[0].Ticked);
    // The class lacks the "NoOpen" text: unticked although its extension is registered.
    EXPECT_FALSE(logic.Entries()[2].Ticked);
    logic.SetTicked(0, true);
    EXPECT_TRUE(logic.Save(false));
    // The verb goes under the class found in the registrations, and .vbp keeps pointing to that
    // class.
    EXPECT_EQ(Value(u"VisualBasic.Project\\shell\\Analyze\\command"), open_);
    EXPECT_EQ(Value(u".vbp"), u"VisualBasic.Project");
    // The fixture deleted the value, so a missing one would give the default "*". The empty text
    // shows that Save(false) stored an empty list.
    EXPECT_EQ(PROFILE32::ReadSetting(u"General", u"AutoAssociate", u"*"), u"");
}

TEST_F(AssociateLogicTest, UntickingARegisteredMetricsTypeRemovesWhatWasOurs) {
    {
        AssociateLogic logic;
        AddTypes(logic);
        // Ticks std, vbadoc and mtx; vbp has no class in this test and is not in the list.
        logic.TickAll(true);
        EXPECT_TRUE(logic.Save(true));
    }
    EXPECT_EQ(Value(u"Tallyscope.MTX\\shell\\Convert XML\\command"), open_ + u" /SAVEXML");
    AssociateLogic logic;
    AddTypes(logic);
    // Must hold before the tick is removed, or the empty keys below would prove nothing.
    ASSERT_TRUE(logic.Entries()[2].Ticked);
    EXPECT_TRUE(logic.Entries()[1].Ticked);  // vbadoc: its "NoOpen" text was written
    logic.SetTicked(2, false);
    EXPECT_TRUE(logic.Save(true));
    // Both the added verbs and the first one must go, along with the icon and the class text. A
    // key that does not exist reads as empty.
    for (const char16_t* key :
         {u"Tallyscope.MTX\\shell\\Open\\command", u"Tallyscope.MTX\\shell\\Edit\\command",
          u"Tallyscope.MTX\\shell\\Convert XML\\command", u"Tallyscope.MTX\\DefaultIcon", u"Tallyscope.MTX"})
        EXPECT_EQ(Value(key), u"") << ToUtf8(key);
    EXPECT_EQ(Value(u".mtx"), u"Tallyscope.MTX");  // the extension key stays
    // std stayed ticked, so the second save leaves its class in place.
    EXPECT_EQ(Value(u"Codrovan.STD"), u"Namewarden standard");
}

TEST_F(AssociateLogicTest, SilentRegistrationByTheSetting) {
    struct Case {
        std::u16string setting;
        std::vector<std::u16string> registered;
    } cases[] = {
        {u".vbp,.STD", {u".vbp", u".std"}},
        {u" .std", {}},
        {u"*", {u".vbp", u".std", u".vbadoc", u".mtx"}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Registry::UserClassesPath());
        EXPECT_TRUE(PROFILE32::WriteSetting(u"General", u"AutoAssociate", c.setting));
        // vbp can be registered only through an existing class, so each round supplies one after
        // the classes file is removed.
        ClassesRoot::Instance().LoadRegText(
            u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\.vbp]\r\n@=\"VisualBasic.Project\"\r\n");
        AssociateLogic logic;
        AddTypes(logic);
        logic.AutoAssociate();
        std::vector<std::u16string> registered;
        // The loaded text already fills .vbp itself, so only the Analyze command tells whether it
        // was registered. The other extensions start without a class, and a value in their own key
        // is enough.
        if (!Value(u"VisualBasic.Project\\shell\\Analyze\\command").empty()) registered.push_back(u".vbp");
        for (const char16_t* ext : {u".std", u".vbadoc", u".mtx"})
            if (!Value(ext).empty()) registered.push_back(ext);
        EXPECT_EQ(registered, c.registered) << ToUtf8(c.setting);
        // Silent registration reads the setting but must leave it as the user wrote it, including
        // its letter case and blanks.
        EXPECT_EQ(PROFILE32::ReadSetting(u"General", u"AutoAssociate", u"?"), c.setting);
    }
}

TEST_F(AssociateLogicTest, CancelChangesNothing) {
    {
        AssociateLogic logic;
        AddTypes(logic);
        logic.TickAll(true);
    }  // unloaded without "&Save"
    EXPECT_FALSE(std::filesystem::exists(Registry::UserClassesPath()));
    // Read returns an optional, which tells a value that was never written from an empty one.
    EXPECT_FALSE(SettingsStore::Instance().Read(u"General", u"AutoAssociate").has_value());
}

}  // namespace
}  // namespace codrovan
