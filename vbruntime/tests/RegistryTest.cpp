/*
 * Checks registry reads, writes and deletions against files in a temporary settings folder. A
 * global test environment prepares that folder before the first test, and the tests then share the
 * program-wide SettingsStore and ClassesRoot, so what one test loads is still there for the next.
 * For that reason they use class names of their own or clear their keys before use. Class lookups
 * go through a merged view in which the user's entries lie over the machine's, and the last test
 * follows both layers through writing and deleting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ClassesRoot.h"
#include "platform/SettingsStore.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Registry.h"

namespace codrovan {
namespace {

// Every test of this program sees a private settings folder, set before the program-wide stores
// open: the settings file and the classes root (filled from one registry export).
class PrivateConfigEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/commoncfgXXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // The export has to be in place before something opens the classes root, which is filled
        // from this folder.
        std::filesystem::create_directories(dir_ + "/codrovan/classes-root");
        std::filesystem::copy_file(std::string(CODROVAN_FIXTURES) + "/progids.reg",
                                   dir_ + "/codrovan/classes-root/progids.reg");
        // Opens the settings store and proves that it uses the temporary folder. A fatal failure
        // here keeps the tests from running, so they cannot write to the real settings of the
        // user.
        ASSERT_EQ(SettingsStore::Instance().FilePath(), dir_ + "/codrovan/settings.ini");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

  private:
    std::string dir_;
};

// The initializer runs before main, which registers the environment in time. GoogleTest takes
// ownership and deletes the object; the variable exists only to make the call happen.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrivateConfigEnvironment);

TEST(Registry, EnumeratesAnalysisOptionSetsOfTheSettingsKey) {
    // The full registry path of the same place that PROFILE32 addresses below by the short name
    // AnalysisOptions.
    const std::u16string key = std::u16string(Registry::kProgramSettingsKey) + u"\\AnalysisOptions";
    // Gives a known empty start, whatever was stored before.
    PROFILE32::DeleteSetting(u"AnalysisOptions");
    EXPECT_TRUE(Registry::EnumSubKeys(RootKey::HKEY_CURRENT_USER, key).empty());
    EXPECT_TRUE(PROFILE32::WriteSetting(u"AnalysisOptions\\1", u"Name", u"C:\\VB\\a.vbp"));
    EXPECT_TRUE(PROFILE32::WriteSetting(u"AnalysisOptions\\2", u"Name", u"C:\\VB\\b.vbp+C:\\VB\\c.vbp"));
    EXPECT_EQ(Registry::EnumSubKeys(RootKey::HKEY_CURRENT_USER, key),
              (std::vector<std::u16string>{u"1", u"2"}));
    // Registry key paths ignore case.
    EXPECT_EQ(Registry::EnumSubKeys(RootKey::HKEY_CURRENT_USER,
                                    u"software\\vb and vba program settings\\CODROVAN\\analysisoptions"),
              (std::vector<std::u16string>{u"1", u"2"}));
    // The value was written as "Name" and is read as "name", so value names ignore case as well.
    EXPECT_EQ(Registry::GetStringValue(key + u"\\2", u"name", RootKey::HKEY_CURRENT_USER),
              u"C:\\VB\\b.vbp+C:\\VB\\c.vbp");
    // Called without a value name it removes the key with everything below it, here the subkeys 1
    // and 2.
    PROFILE32::DeleteSetting(u"AnalysisOptions");
    EXPECT_TRUE(Registry::EnumSubKeys(RootKey::HKEY_CURRENT_USER, key).empty());
    EXPECT_TRUE(Registry::EnumSubKeys(RootKey::HKEY_CURRENT_USER, u"Software\\Microsoft").empty());
}

// The machine and user paths under Software\Classes lead to the same imported classes as the
// classes root. A missing key and a key without a default value both read as empty text, so a
// caller cannot tell them apart by this call.
TEST(Registry, ReadsTheClassesRoot) {
    struct Case {
        std::u16string key;
        RootKey root;
        std::u16string value;
    } cases[] = {
        {u"CLSID\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\VersionIndependentProgID",
         RootKey::HKEY_CLASSES_ROOT, u"MSComctlLib.ListViewCtrl"},
        {u"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.0", RootKey::HKEY_CLASSES_ROOT,
         u"Microsoft Windows Common Controls 6.0 (SP6)"},
        {u"SOFTWARE\\Classes\\.vbp", RootKey::HKEY_LOCAL_MACHINE, u"VisualBasic.Project"},
        {u"Software\\Classes\\.vbp", RootKey::HKEY_CURRENT_USER, u"VisualBasic.Project"},
        {u"CLSID\\{00000000-0000-0000-0000-000000000000}\\VersionIndependentProgID",
         RootKey::HKEY_CLASSES_ROOT, u""},
        {u"TypeLib", RootKey::HKEY_CLASSES_ROOT, u""},
        {u"SOFTWARE\\Microsoft\\Windows", RootKey::HKEY_LOCAL_MACHINE, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(Registry::GetKeyDefaultValue(c.key, c.root), c.value);
    EXPECT_EQ(
        Registry::EnumSubKeys(RootKey::HKEY_CLASSES_ROOT, u"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}"),
        (std::vector<std::u16string>{u"2.0"}));
}

TEST(Registry, FindsTheClassOfAnExtension) {
    EXPECT_EQ(Registry::GetExtensionClass(u"test.vbp"), u"VisualBasic.Project");
    // Only the last dot counts, so the one in the folder name dir.x is passed over, and VBP finds
    // the class stored for .vbp.
    EXPECT_EQ(Registry::GetExtensionClass(u"C:\\dir.x\\Project1.VBP"), u"VisualBasic.Project");
    EXPECT_EQ(Registry::GetExtensionClass(u"test.sln"), u"");
    EXPECT_EQ(Registry::GetExtensionClass(u"test."), u"");
    EXPECT_EQ(Registry::GetExtensionClass(u"README"), u"");
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// The default verb's display text: named by the shell key, else "open", else the first verb; its
// own text, else the standard text of the verb, else its name.
TEST(Registry, DefaultVerbCaption) {
    ClassesRoot& root = ClassesRoot::Instance();
    // Adds to the classes already loaded. The samples cover each step of the choice: Verb.Named
    // names edit although open exists, Verb.Open lists print first yet open wins, and Verb.First
    // has only printto, which gets the standard text "Print To".
    root.LoadRegText(
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.Captioned\\shell\\open]\r\n@=\"&Open\"\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.Named\\shell]\r\n@=\"edit\"\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.Named\\shell\\open]\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.Named\\shell\\edit]\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.Open\\shell\\print]\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.Open\\shell\\open]\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.First\\shell\\printto]\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\Verb.None\\DefaultIcon]\r\n@=\"x.ico\"\r\n");
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Verb.Captioned", u"&Open"}, {u"Verb.Named", u"edit"}, {u"Verb.Open", u"Open"},
        {u"Verb.First", u"Print To"},  {u"Verb.None", u""},      {u"Verb.Unknown", u""}};
    for (const auto& [fileClass, caption] : cases)
        EXPECT_EQ(Registry::GetDefaultVerbCaption(fileClass), caption)
            << std::string(fileClass, fileClass + 4);
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(Registry, UserClassLayerMergesOverTheMachineClassesAndDeletesOnlyItself) {
    ClassesRoot& root = ClassesRoot::Instance();
    // This text becomes the machine's layer, while the SetUser calls below write the user's. The
    // older REGEDIT4 header is accepted as well as the version 5.00 one.
    root.LoadRegText(
        u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\Other.Doc\\DefaultIcon]\r\n@=\"other.exe,1\"\r\n"
        u"[HKEY_CLASSES_ROOT\\Other.Doc\\shell\\open\\command]\r\n@=\"other.exe %1\"\r\n");
    EXPECT_TRUE(Registry::SetUserExtensionClass(u".std", u"Codrovan.STD", u"Namewarden standard"));
    EXPECT_TRUE(
        Registry::SetUserClassValue(u"Codrovan.STD\\shell\\Install\\command", u"\"/p\" /IMPORT:\"%1\""));
    // The icon number is stored negated, so 4 becomes "/p,-4", while 0 has no negative form and
    // stays "/p,0".
    EXPECT_TRUE(Registry::SetUserClassIcon(u"Codrovan.STD", u"/p", 4));
    EXPECT_TRUE(Registry::SetUserClassIcon(u"Zero.Icon", u"/p", 0));
    EXPECT_TRUE(Registry::SetUserClassNoOpen(u"Codrovan.STD", u"No"));
    // Adds a verb to a class that the machine's layer defines, so the key Other.Doc exists in both
    // layers.
    EXPECT_TRUE(Registry::SetUserClassValue(u"Other.Doc\\shell\\Analyze\\command", u"a"));
    EXPECT_EQ(Registry::GetExtensionClass(u"test.std"), u"Codrovan.STD");
    EXPECT_EQ(Registry::GetKeyDefaultValue(u"Software\\Classes\\Codrovan.STD", RootKey::HKEY_CURRENT_USER),
              u"Namewarden standard");
    EXPECT_EQ(Registry::GetKeyDefaultValue(u"Codrovan.STD\\DefaultIcon", RootKey::HKEY_CLASSES_ROOT),
              u"/p,-4");
    EXPECT_EQ(Registry::GetKeyDefaultValue(u"Zero.Icon\\DefaultIcon", RootKey::HKEY_CLASSES_ROOT), u"/p,0");
    EXPECT_EQ(Registry::GetStringValue(u"Codrovan.STD", u"NoOpen", RootKey::HKEY_CLASSES_ROOT), u"No");
    // The machine's classes do not see the user's.
    EXPECT_EQ(Registry::GetKeyDefaultValue(u"SOFTWARE\\Classes\\.std", RootKey::HKEY_LOCAL_MACHINE), u"");
    // The merged list holds the user's Analyze and the machine's open side by side.
    EXPECT_EQ(Registry::EnumSubKeys(RootKey::HKEY_CLASSES_ROOT, u"Other.Doc\\shell"),
              (std::vector<std::u16string>{u"Analyze", u"open"}));
    // Deleting through the merged view removes the user's key only; the machine's stays.
    EXPECT_FALSE(Registry::DeleteKeyTree(RootKey::HKEY_CLASSES_ROOT, u"Other.Doc\\DefaultIcon"));
    EXPECT_EQ(Registry::GetKeyDefaultValue(u"Other.Doc\\DefaultIcon", RootKey::HKEY_CLASSES_ROOT),
              u"other.exe,1");
    EXPECT_TRUE(
        Registry::DeleteKeyTree(RootKey::HKEY_CURRENT_USER, u"Software\\Classes\\Other.Doc\\shell\\Analyze"));
    EXPECT_EQ(Registry::EnumSubKeys(RootKey::HKEY_CLASSES_ROOT, u"Other.Doc\\shell"),
              (std::vector<std::u16string>{u"open"}));
    // Deleting through the classes root does work when the key belongs to the user's layer.
    EXPECT_TRUE(Registry::DeleteKeyTree(RootKey::HKEY_CLASSES_ROOT, u"Codrovan.STD\\DefaultIcon"));
    EXPECT_EQ(Registry::GetKeyDefaultValue(u"Codrovan.STD\\DefaultIcon", RootKey::HKEY_CLASSES_ROOT), u"");
    EXPECT_TRUE(
        Registry::DeleteValue(RootKey::HKEY_CURRENT_USER, u"Software\\Classes\\Codrovan.STD", u"NoOpen"));
    // The value is already gone, so the second call reports false.
    EXPECT_FALSE(
        Registry::DeleteValue(RootKey::HKEY_CURRENT_USER, u"Software\\Classes\\Codrovan.STD", u"NoOpen"));
    // An empty name stands for the default value of the key.
    EXPECT_TRUE(Registry::DeleteValue(RootKey::HKEY_CURRENT_USER, u"Software\\Classes\\Codrovan.STD", u""));
    EXPECT_EQ(Registry::GetKeyDefaultValue(u"Codrovan.STD", RootKey::HKEY_CLASSES_ROOT), u"");
    // The layer is a file beside the settings.
    EXPECT_TRUE(std::filesystem::exists(Registry::UserClassesPath()));
}

}  // namespace
}  // namespace codrovan
