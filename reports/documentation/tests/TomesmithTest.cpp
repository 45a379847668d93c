// The engine's names and selection tests on small tables made here.
#include <gtest/gtest.h>

#include <string>

#include "driver/AnalysisSetup.h"
#include "phase1/input/ChooseFiles.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/tests/TableBuilder.h"

namespace codrovan {
namespace {

using testing::ModuleSpec;
using testing::TableBuilder;

// Three files: a classic form, a VB.NET file with a module and a nested class, a class module.
class TomesmithTest : public ::testing::Test {
  protected:
    // The rows come first, then BuildLogModules, then Populate, so that the chooser lists finished
    // tables. The hook is set before Populate, because it decides which files the list leaves out.
    void SetUp() override {
        // The namespace levels ask the namespace registry of an assembled analysis.
        InstallAnalysisServices();
        proj = tb.Project(u"App", u"/src/App.vbp", {.withFileEntry = false});
        form = tb.File(u"/src/Form1.frm", FileKind::Form, proj);
        formModule = tb.Module(u"Form1", form);
        tb.Declarations(formModule);
        less = tb.Proc(formModule, u"Command1_Click", {.modifiers = u"P"});
        net = tb.File(u"/src/Helpers.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
        helpers =
            tb.Module(u"Helpers", net, {.kind = ModuleKind::Module, .declaredScope = ScopeLevel::Public});
        inner =
            tb.Module(u"Inner", net,
                      {.kind = ModuleKind::Class, .parent = helpers, .declaredScope = ScopeLevel::Public});
        // Both operator names hold signs that Windows does not allow in a file name, so a topic
        // name needs a word in place of the sign.
        notEqual = tb.Proc(helpers, u"<>", {.modifiers = u"B"});
        intDiv = tb.Proc(helpers, u"\\", {.modifiers = u"B"});
        cls = tb.File(u"/src/Class1.cls", FileKind::Class, proj);
        clsModule = tb.Module(u"Class1", cls);
        tb.Declarations(clsModule);
        tb.BuildLogModules();
        chooser.OnAddFile = [](int32_t nr, bool& cancel) { cancel = !Tomesmith::FileReportable(nr); };
        chooser.Populate(true);
    }

    // Takes the chooser as it stands at the call, so a test changes rows and selections first and
    // calls this afterwards. The scope option narrows the choice even when whole is true.
    Tomesmith Make(TomesmithOptions options = {}, bool whole = true) {
        return Tomesmith(options, &chooser, whole);
    }

    TableBuilder tb;
    ChooseFiles chooser;
    int32_t proj = 0, form = 0, formModule = 0, less = 0, net = 0, helpers = 0, inner = 0, notEqual = 0,
            intDiv = 0, cls = 0, clsModule = 0;
};

TEST_F(TomesmithTest, TopicNamesOfEveryKind) {
    const Tomesmith doc = Make();
    const auto n = [](int32_t nr) { return std::to_string(nr); };
    // The kind tells which table nr belongs to: 0 a file, 4 a module, 1 a procedure. Kind 9 and
    // the number 9999, which has no row, give an empty name.
    const struct {
        int32_t nr, kind;
        std::string name;
    } cases[] = {
        {form, 0, "F" + n(form) + "-Form1.frm"},
        {formModule, 4, "F" + n(form) + "-Form1.frm"},  // a classic module shares its file's topic
        {helpers, 4, "M" + n(helpers) + "-Helpers"},
        {notEqual, 1, "P" + n(notEqual) + "-NotEqual"},
        {intDiv, 1, "P" + n(intDiv) + "-IntDiv"},
        {less, 1, "P" + n(less) + "-Command1_Click"},
        {form, 9, ""},
        {9999, 1, ""},
    };
    for (const auto& c : cases) {
        const std::u16string name = doc.TopicName(c.nr, c.kind);
        EXPECT_EQ(std::string(name.begin(), name.end()), c.name) << c.nr << "/" << c.kind;
    }
    EXPECT_EQ(Tomesmith::LineAnchorName(12, 345), u"F12L345");
}

// helpers and notEqual lose their topics through their file, net; nothing is set on them directly.
// The form keeps its name, so the rest of the document is untouched.
TEST_F(TomesmithTest, UndocumentedItemsHaveNoTopic) {
    chooser.Selected(net, false);
    const Tomesmith partial = Make({}, false);
    EXPECT_EQ(partial.TopicName(helpers, 4), u"");
    EXPECT_EQ(partial.TopicName(notEqual, 1), u"");
    EXPECT_NE(partial.TopicName(form, 0), u"");
    // The cache was taken at the start: a later change of the chooser does not count.
    chooser.Selected(net, true);
    EXPECT_FALSE(partial.IsFileSelected(net));
}

TEST_F(TomesmithTest, LongNamesKeepTheirUniquePrefixWithinTheFileSystemLimit) {
    Procs()[less].Name = std::u16string(300, u'\u00e4');  // two bytes each in UTF-8
    const std::u16string name = Make().TopicName(less, 1);
    const std::string number = std::to_string(less);
    const std::u16string prefix = u"P" + std::u16string(number.begin(), number.end()) + u"-";
    // A fatal check, since the sums below subtract the prefix size from the name size, and a
    // shorter name would wrap around in unsigned arithmetic.
    ASSERT_EQ(name.substr(0, prefix.size()), prefix);
    // Counts one byte for each prefix character, two for each remaining letter and 5 more. The two
    // bounds together say that the name is cut as late as possible: one more letter of two bytes
    // would pass the limit.
    EXPECT_LE(prefix.size() + (name.size() - prefix.size()) * 2 + 5, Tomesmith::kMaxPageNameBytes);
    EXPECT_GT(prefix.size() + (name.size() - prefix.size()) * 2 + 5, Tomesmith::kMaxPageNameBytes - 2);
}

TEST_F(TomesmithTest, MemberScopeTwoKeepsExposedFilesAndPublicMembers) {
    // Only net is marked as exposed, so it alone passes at file level. intDiv sits in that file
    // and still drops out through its own Friend scope.
    Files()[net].Exposed = true;
    Procs()[intDiv].Scope = ScopeLevel::Friend;
    const Tomesmith doc = Make({.MemberScope = 2});
    EXPECT_FALSE(doc.IsFileSelected(form));
    EXPECT_TRUE(doc.IsFileSelected(net));
    EXPECT_TRUE(doc.IsProcSelected(notEqual));
    EXPECT_FALSE(doc.IsProcSelected(intDiv));
    EXPECT_EQ(doc.CountFilesToDocument(), 1);
    // Friend passes at 1 but not at 2, while Protected and ProtectedFriend still pass at 2. At 3
    // even Public fails.
    const struct {
        int32_t memberScope;
        ScopeLevel scope;
        bool selected;
    } scopes[] = {{0, ScopeLevel::Private, true},   {1, ScopeLevel::Private, false},
                  {1, ScopeLevel::Friend, true},    {2, ScopeLevel::Friend, false},
                  {2, ScopeLevel::Protected, true}, {2, ScopeLevel::ProtectedFriend, true},
                  {3, ScopeLevel::Public, false}};
    for (const auto& s : scopes)
        EXPECT_EQ(Make({.MemberScope = s.memberScope}).ScopeSelected(s.scope), s.selected)
            << s.memberScope << "/" << static_cast<int>(s.scope);
}

TEST_F(TomesmithTest, NoFileLeftGivesAProgressMaximumOfOne) {
    const Tomesmith doc = Make({.MemberScope = 2});
    // No file is exposed, yet the count is 1: it has a floor of one and so cannot tell an empty
    // document from one with a single file. IsFileSelected can.
    EXPECT_EQ(doc.CountFilesToDocument(), 1);
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) EXPECT_FALSE(doc.IsFileSelected(nr));
}

TEST_F(TomesmithTest, NestedClassOfAnUnselectedOuterClassIsUnselected) {
    // The scope changes on the LogModules row that helpers points to, while inner stays Public, so
    // inner can only drop out through its parent.
    LogModules()[VBModules()[helpers].LogModule].Scope = ScopeLevel::Private;
    const Tomesmith doc = Make({.MemberScope = 1});
    EXPECT_FALSE(doc.IsModuleSelected(helpers));
    EXPECT_FALSE(doc.IsModuleSelected(inner));
    EXPECT_TRUE(Make().IsModuleSelected(inner));
}

TEST_F(TomesmithTest, DottedNamespacePartsShareOneLevel) {
    const int32_t file = tb.File(u"/src/Spaces.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const ModuleSpec space{.kind = ModuleKind::Namespace, .declaredScope = ScopeLevel::Public};
    const int32_t a = tb.Module(u"A", file, space);
    ModuleSpec child = space;
    child.parent = a;
    const int32_t b = tb.Module(u"B", file, child);
    child.parent = b;
    const int32_t c = tb.Module(u"C", file, child);
    for (int32_t nr : {a, b, c}) VBModules()[nr].NameChainFirst = a, VBModules()[nr].NameChainLast = c;
    child.parent = c;
    const int32_t d = tb.Module(u"D", file, child);  // Namespace D inside Namespace A.B.C
    VBModules()[d].NameChainFirst = VBModules()[d].NameChainLast = d;
    const Tomesmith doc = Make();
    // A, B and C are parent and child by row, but a shared name chain counts once: all three are
    // at 0, and D, with three namespaces above it, is at 1 and not 3.
    EXPECT_EQ(doc.ModuleNestingLevel(a), 0);
    EXPECT_EQ(doc.ModuleNestingLevel(b), 0);
    EXPECT_EQ(doc.ModuleNestingLevel(c), 0);
    EXPECT_EQ(doc.ModuleNestingLevel(d), 1);
    EXPECT_EQ(doc.ModuleNestingLevel(inner), 1);
}

TEST_F(TomesmithTest, TitlesAndKeywords) {
    const struct {
        TomesmithOptions options;
        bool partial, shortForm;
        std::u16string_view title;
    } cases[] = {
        {{.Site = true}, true, true, u"Project web site"},
        {{.MHT = true}, true, true, u"Project web site"},
        {{}, true, false, u"Partial Project Source"},
        {{.DocumentKind = 2}, true, false, u"Partial Comment Manual"},
        {{.DocumentKind = 3}, false, false, u"Comment Manual"},
        {{.TakesLinks = true}, false, false, u"Project Source"},
    };
    for (const auto& c : cases) EXPECT_EQ(Make(c.options).DocumentTitle(c.partial, c.shortForm), c.title);
    // rfind with position 0 can match only at the start, so this tests how the long title begins
    // and leaves the rest open.
    EXPECT_EQ(Make({.Site = true}).DocumentTitle(true, false).rfind(u"Project web site: ", 0), 0u);
    const Tomesmith doc = Make();
    // The plain file name follows after a semicolon only if the chooser shows the file under
    // another name, so that one keyword is not listed twice.
    EXPECT_EQ(doc.FileTopicKeywords(form),
              chooser.Filename(form) == u"Form1.frm" ? u"Form1.frm" : chooser.Filename(form) + u";Form1.frm");
    EXPECT_FALSE(Make({.DocumentKind = 0}).HasDictionary());
    // Options() returns the kind in use, not the one passed in: 0 has turned into 1.
    EXPECT_EQ(Make({.DocumentKind = 0}).Options().DocumentKind, 1);  // no links: plain source
    EXPECT_TRUE(Make({.Site = true}).HasDictionary());
    EXPECT_FALSE(Make({.Site = true, .DocumentKind = 2}).HasDictionary());
    EXPECT_FALSE(Make({.Site = true, .DocumentKind = 2}).PagePerItem());
}

}  // namespace
}  // namespace codrovan
