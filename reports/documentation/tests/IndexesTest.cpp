// The index topics, the dictionary, the file list and the References lists, written through the
// real report facade to a recording device (an HTML page, so links are taken).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/input/ChooseFiles.h"
#include "platform/Utf.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/XRefTable.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Each test fills the in-memory tables through the builder, has a Tomesmith write one part of a
// document, and compares the text that Lines rebuilds from the recorded device calls. SetUp
// provides one project with two modules, a with a module name in the file table and b without,
// because the lists label the two differently. Procedures, identifiers and references are added by
// the tests that need them.
class IndexesTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::CHTML);
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                      FromUtf8(testing::TestTempPath("document.html")));
        proj = tables.Project(u"App", u"/src/App.vbp", {.withFileEntry = false});
        a = Module(u"/src/modA.bas", u"modA");
        b = Module(u"/src/modB.bas", u"");
        chooser.Populate(true);
    }
    int32_t Module(const std::u16string& path, const std::u16string& moduleName) {
        const int32_t file = tables.File(path, FileKind::Module, proj);
        // The file entry keeps the empty name, while the module entry below falls back to "modB".
        // The lists therefore have a module to show for b but label it by its file, "modB.bas".
        Files()[file].ModuleName = moduleName;
        const int32_t module = tables.Module(moduleName.empty() ? u"modB" : moduleName, file);
        tables.Declarations(module);
        return module;
    }
    // Runs write between the start and the end of a continued report and gives the printed lines:
    // a link as "[text]", a topic as "@name", pieces of one line joined.
    template <class Write>
    S Lines(Write write) {
        // The calls of StartReport stay in the record, unlike those of earlier reports, so a test
        // either looks at a section through Between or compares lines that start with the empty
        // one.
        calls.clear();
        StdOutModule::StartReport(2, true);
        write();
        StdOutModule::EndReport(true);
        S out;
        std::string line;
        for (const std::string& c : calls) {
            const size_t open = c.find('(');
            const std::string arg = open == std::string::npos ? "" : c.substr(open + 1, c.size() - open - 2);
            // A heading is recorded as level, bar, text, and the text is what follows the bar.
            // Without a bar, find gives npos, and npos + 1 wraps to 0, so the whole argument is
            // taken.
            if (c.starts_with("Heading(")) out.push_back("## " + arg.substr(arg.find('|') + 1));
            if (c.starts_with("InternalLink(")) line += "[" + arg.substr(arg.find('|') + 1) + "]";
            // The text of a part stands before the bar and its title after it, the reverse of the
            // heading and link calls. Parts and links gather in line until a PrintLine ends it;
            // pieces with no PrintLine after them are not returned.
            if (c.starts_with("PrintPart(")) line += arg.substr(0, arg.find('|'));
            if (c.starts_with("PrintLine(")) {
                out.push_back(line + arg);
                line.clear();
            }
        }
        while (!out.empty() && out.back().empty()) out.pop_back();  // the end of the report
        return out;
    }
    // Gives the lines strictly between the two markers. It is empty when from is not found and
    // runs to the end when to is not found. An empty to stops at the first blank line. The two
    // must differ, since the search for to starts at from itself.
    static S Between(const S& lines, const std::string& from, const std::string& to) {
        auto start = std::find(lines.begin(), lines.end(), from);
        auto end = std::find(start, lines.end(), to);
        return start == lines.end() ? S{} : S(start + 1, end);
    }

    testing::TableBuilder tables;
    ChooseFiles chooser;
    // Numbers given out by the table builder: proj is the project, a and b are module numbers and
    // not file numbers. The file of a module is reached through VBModules()[a].File.
    int32_t proj = 0, a = 0, b = 0;
};

TEST_F(IndexesTest, IndexesWithoutProceduresAndADictionaryOfNamesakes) {
    {
        // This document is written before any procedure exists, so its procedure index has a
        // heading and nothing below it. The inner scope ends it before the tables change.
        Tomesmith doc({.TakesLinks = true}, &chooser, true);
        const S lines = Lines([&] { doc.WriteIndexes(); });
        // The file without a module name gets its short name alone.
        EXPECT_EQ(Between(lines, "## File index", "## Module index"), (S{"[modA.bas] (modA)", "[modB.bas]"}));
        EXPECT_EQ(Between(lines, "## Procedure index", "## Dictionary"), S{});
    }
    testing::TableBuilder::Proc(a, u"Run", {.modifiers = u"B", .line = 3});
    testing::TableBuilder::Proc(b, u"Run", {.modifiers = u"B", .line = 5});
    tables.BuildLogModules();
    Tomesmith doc({.TakesLinks = true}, &chooser, true);
    const S lines = Lines([&] { doc.WriteIndexes(); });
    // Namesakes are not merged: Run appears once for each module that has it, after the two
    // modules, which gives four entries.
    EXPECT_EQ(Between(lines, "## Dictionary", ""),
              (S{"[modA] - modA", "[modB] - modB.bas", "[Run] - modA", "[Run] - modB.bas"}));
    EXPECT_EQ(Between(lines, "## Procedure index", "## Dictionary").size(), 2u);
    // A comment manual has no dictionary.
    Tomesmith manual({.TakesLinks = true, .DocumentKind = 2}, &chooser, true);
    const S manualLines = Lines([&] { manual.WriteIndexes(); });
    EXPECT_EQ(std::count(manualLines.begin(), manualLines.end(), "## Dictionary"), 0);
    EXPECT_EQ(std::count(manualLines.begin(), manualLines.end(), "## Procedure index"), 1);
}

TEST_F(IndexesTest, ReferencesListTheReferrersOrNone) {
    const int32_t run = testing::TableBuilder::Proc(a, u"Run", {.modifiers = u"B", .line = 3, .lastLine = 9});
    const int32_t used = tables.Ident(a, u"Counter");
    const int32_t unused = tables.Ident(a, u"Spare");
    tables.BuildLogModules();
    XRefRecord ref;
    ref.Kind = 1, ref.FileNr = VBModules()[a].File, ref.VBModuleNr = a, ref.ProcNr = run, ref.LineNr = 5;
    ref.TargetNr = used, ref.TargetKind = 1;
    XRefs().Append(ref);
    Tomesmith doc({.TakesLinks = true, .ShowLineNumbers = true}, &chooser, true);
    const S lines = Lines([&] {
        doc.WriteReferences(used, 1);
        doc.WriteReferences(unused, 1);
    });
    EXPECT_EQ(lines,
              (S{"", "## References", "Write: [Run], line [5], Module [modA]", "", "## References", "None"}));
    // The cross-reference table is shared by the whole program, and the record appended above
    // would otherwise remain in it after this test. The checks use EXPECT, so this line is reached
    // even when one of them fails.
    XRefs().Reset();
}

TEST_F(IndexesTest, FileListNamesTheModuleOnlyWhenItDiffers) {
    // The name now differs from the file's short name "modB.bas" in letter case alone, which does
    // not count as different, so no name in parentheses follows. modA lacks the extension and is
    // therefore still shown.
    Files()[VBModules()[b].File].ModuleName = u"MODB.BAS";
    Tomesmith doc({}, &chooser, true);
    EXPECT_EQ(Lines([&] { doc.WriteFileList(); }), (S{"[modA.bas] (modA)", "[modB.bas]"}));
}

}  // namespace
}  // namespace codrovan
