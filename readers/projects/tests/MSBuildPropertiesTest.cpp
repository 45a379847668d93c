/*
 * Runs MSBuildProperties over fixture projects, a project written at run time and a path that does
 * not exist, and compares its answers with fixed expectations. Initialize takes the project path
 * and a configuration; an empty configuration leaves the choice to the class. The tests that need
 * a loaded project assert its result first, since the values, the configuration list and the XML
 * document read afterwards depend on it. The expansion test loads no project: it stores values
 * with SetValue and calls Expand and ConditionHolds directly.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "readers/projects/MSBuildProperties.h"
#include "readers/projects/tests/ReaderTestSupport.h"

namespace codrovan {

using testing::Fixture;

namespace {

// Returns the names in the order GetConfigs gives them, so callers check the order too. The count
// starts at -1 so that a call leaving it untouched fails even when the list is empty and 0 is
// expected.
std::vector<std::u16string> Configs(const MSBuildProperties& properties) {
    short count = -1;
    std::vector<std::u16string> names;
    properties.GetConfigs(count, names);
    EXPECT_EQ(count, static_cast<short>(names.size()));
    return names;
}

}  // namespace

TEST(MSBuildProperties, DefaultReleaseConfigurationMovesToTheFront) {
    MSBuildProperties properties;
    ASSERT_TRUE(properties.Initialize(FromUtf8(Fixture("xml/LedgerApp.vbproj")), u""));
    EXPECT_EQ(properties.GetDefaultConfig(), u"Release|AnyCPU");
    EXPECT_EQ(Configs(properties), (std::vector<std::u16string>{u"Release|AnyCPU", u"Debug|AnyCPU"}));
    EXPECT_EQ(properties.Value(u"Optimize"), u"true");
    EXPECT_EQ(properties.Value(u"BaseAddress"), u"285212672");
    EXPECT_EQ(properties.Value(u"DocumentationFile"), u"LedgerApp.xml");
    EXPECT_EQ(properties.Value(u"MSBuildProjectDefaultTargets"), u"Build");
    EXPECT_EQ(properties.Value(u"projectguid"), u"{5D3E1C2A-7B4F-4E8A-9C61-2F0B8D7A1E34}");
    // Stops the test here if there is no document, because the next line dereferences it.
    ASSERT_TRUE(properties.XMLDocument());
    EXPECT_EQ(properties.XMLDocument()->Root->Name(), u"Project");
}

TEST(MSBuildProperties, GivenConfigurationIsKept) {
    MSBuildProperties properties;
    ASSERT_TRUE(properties.Initialize(FromUtf8(Fixture("xml/LedgerApp.vbproj")), u"Debug|AnyCPU"));
    EXPECT_EQ(properties.GetDefaultConfig(), u"Debug|AnyCPU");
    EXPECT_EQ(properties.Value(u"DefineDebug"), u"true");
    // The release configuration gives "true" for this name; under Debug it has no value, which
    // reads as empty text and not as an error.
    EXPECT_EQ(properties.Value(u"Optimize"), u"");
    EXPECT_EQ(Configs(properties), (std::vector<std::u16string>{u"Debug|AnyCPU", u"Release|AnyCPU"}));
}

TEST(MSBuildProperties, ReferencesAndConditions) {
    const std::string path = Fixture("msbuild/Tally.vbproj");
    MSBuildProperties properties;
    ASSERT_TRUE(properties.Initialize(FromUtf8(path), u""));
    // The value is an owning string because two rows are worked out from the path at run time.
    struct Case {
        const char16_t* name;
        std::u16string value;
    } cases[] = {
        {u"Configuration", u"Debug"},
        {u"Platform", u"x86"},
        {u"AssemblyName", u"Tally.Core"},
        {u"Unset", u"[]"},
        {u"Broken", u"$(Configuration"},
        {u"Empty", u"$()x"},
        {u"Literal", u"$Debug"},
        {u"Nested", u"$Debug"},
        {u"Notes", u"Platform is x86 & more"},
        {u"DefineConstants", u"TRACE=1,DEBUG=1"},
        {u"CaseCheck", u""},  // 'debug|x86' is not 'Debug|x86'
        {u"Flavor", u"checked"},
        {u"Odd", u""},
        {u"Both", u""},  // "and" is not understood: the two sides differ as whole texts
        {u"MSBuildProjectExtension", u"vbproj"},
        {u"MSBuildProjectFile", u"Tally.vbproj"},
        {u"MSBuildProjectName", u"Tally"},
        {u"MSBuildProjectFullPath", FromUtf8(path)},
        {u"MSBuildProjectDirectory", FromUtf8(path.substr(0, path.rfind('/')))},
        {u"MSBuildProjectDefaultTargets", u"Build"},
        {u"NeverDefined", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(properties.Value(c.name), c.value) << ToUtf8(c.name);
    // Configuration names that differ only in case stay separate entries, although property names
    // are found in any case.
    EXPECT_EQ(Configs(properties), (std::vector<std::u16string>{u"Debug|x86", u"Release|x86", u"debug|x86"}));
}

TEST(MSBuildProperties, ReleaseConfiguration) {
    MSBuildProperties properties;
    ASSERT_TRUE(properties.Initialize(FromUtf8(Fixture("msbuild/Tally.vbproj")), u"Release|x86"));
    EXPECT_EQ(properties.Value(u"Flavor"), u"free");
    EXPECT_EQ(properties.Value(u"DefineConstants"), u"TRACE=1");
    // Only the chosen configuration moves to the front; the other two keep their relative order.
    EXPECT_EQ(Configs(properties), (std::vector<std::u16string>{u"Release|x86", u"Debug|x86", u"debug|x86"}));
}

// The configuration names come from the conditions of the property groups; a condition of any
// length is read by a plain scan (a backtracking pattern once overflowed the stack here).
TEST(MSBuildProperties, ConfigurationNamesOfConditions) {
    const std::string longName = "Debug|" + std::string(30000, 'x');
    // Four of these give a name: the first, second, third and last. Spaces around the texts and
    // the case of the property names do not matter, but the test must be "==", name both
    // properties and have text on both sides of the "|".
    const std::string conditions[] = {
        "  '$(Configuration)|$(Platform)'  ==  'Debug|AnyCPU' ",
        "'$(CONFIGURATION)|$(PLATFORM)'=='Release|x86'",
        "'$(Configuration)|$(Platform)' == '" + longName + "'",
        "'$(Configuration)|$(Platform)' == 'Debug'",   // no "|" in the value
        "'$(Configuration)|$(Platform)' == '|x86'",    // nothing before the "|"
        "'$(Configuration)|$(Platform)' == 'Debug|'",  // nothing after it
        "'$(Configuration)' == 'Debug|x86'",
        "'$(Configuration)|$(Platform)' != 'Debug|x64'",
        "'$(Configuration)|$(Platform)' == '" + std::string(30000, '|'),  // no closing quote
        std::string(30000, ' ') + "'$(Configuration)|$(Platform)' == 'Spaced|x64'",
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project>\r\n";
    // The condition goes into a double-quoted attribute unescaped, so an added case must not
    // contain a double quote, "&" or "<".
    for (const std::string& condition : conditions)
        xml += "  <PropertyGroup Condition=\"" + condition + "\">\r\n  </PropertyGroup>\r\n";
    xml += "</Project>\r\n";
    testing::ScratchDir dir;
    testing::Spit(dir / "Long.vbproj", xml);
    MSBuildProperties properties;
    // The configuration passed is already the first one in the file, so the expected list is in
    // file order.
    ASSERT_TRUE(properties.Initialize(FromUtf8(dir / "Long.vbproj"), u"Debug|AnyCPU"));
    EXPECT_EQ(Configs(properties), (std::vector<std::u16string>{u"Debug|AnyCPU", u"Release|x86",
                                                                FromUtf8(longName), u"Spaced|x64"}));
}

TEST(MSBuildProperties, MissingFileLeavesOnlyTheBuiltInProperties) {
    MSBuildProperties properties;
    EXPECT_FALSE(properties.Initialize(FromUtf8("/nonexistent/App.vbproj"), u"Release|AnyCPU"));
    EXPECT_EQ(properties.Value(u"MSBuildProjectExtension"), u"vbproj");
    // Even without a file, the given "Release|AnyCPU" is split at the "|" into these two
    // properties.
    EXPECT_EQ(properties.Value(u"Configuration"), u"Release");
    EXPECT_EQ(properties.Value(u"Platform"), u"AnyCPU");
    EXPECT_EQ(properties.Value(u"MSBuildProjectDefaultTargets"), u"");
    // The given configuration is not listed by itself when no project was read.
    EXPECT_TRUE(Configs(properties).empty());
    EXPECT_FALSE(properties.XMLDocument());
}

TEST(MSBuildProperties, Expansion) {
    MSBuildProperties properties;
    properties.SetValue(u"A", u"$(B)");
    properties.SetValue(u"B", u"b");
    // Expansion is a single pass: $(a) finds A and inserts its text "$(B)", which is not expanded
    // again, while $(b) gives "b". The two adjacent literals below join to "x$(B)ybz".
    EXPECT_EQ(properties.Expand(u"x$(a)y$(b)z"),
              u"x$(B)yb"
              u"z");
    EXPECT_EQ(properties.Expand(u"$(Undefined)"), u"");
    EXPECT_EQ(properties.Expand(u"keep $( this"), u"keep $( this");
    EXPECT_TRUE(properties.ConditionHolds(u""));
    // An empty condition holds, but a text without a comparison does not, even if it expands to
    // something.
    EXPECT_FALSE(properties.ConditionHolds(u"'$(B)'"));
    EXPECT_TRUE(properties.ConditionHolds(u"  '$(B)'  ==  'b'  "));
    // Values are compared with case, so "b" and "B" differ.
    EXPECT_TRUE(properties.ConditionHolds(u"'$(B)' != 'B'"));
}

}  // namespace codrovan
