/*
 * Turns command lines into an exporter state and a main form model, and checks both. Most tests go
 * through Parse, which splits and reads one line of text; one calls ParseArguments with a vector
 * that is already split. Whether a bare word such as "excel" means an application or a relative
 * file depends on the classes root, a shared instance that one test fills and must clear again.
 * The remaining tests cover the usage text, the splitting into tokens and the wording of error
 * messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ClassesRoot.h"
#include "platform/Utf.h"
#include "plugvale/CommandLine.h"
#include "plugvale/OfficeHosts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using ExporterCommandLine::Outcome;

// Keeps the outcome together with the two objects the parser fills, so a test can look at them
// after the call.
struct Parsed {
    Outcome outcome;
    ExporterState state;
    MainFormModel form;
};

// Every application counts as not installed unless the classes root registers it.
Parsed Parse(const std::u16string& commandLine, const std::u16string& folder = u"/work/current") {
    Parsed parsed{Outcome::Continue, {}, {}};
    // Must come before the parsing: the parser asks the form which applications are available when
    // it meets a bare word or finds no input.
    parsed.form.KeepInstalled(&OfficeHosts::IsHostInstalled);
    parsed.outcome = ExporterCommandLine::ParseCommandLine(commandLine, folder, parsed.state, parsed.form);
    return parsed;
}

TEST(ExporterCommandLine, ReadsInputOutputFolderAndActions) {
    const std::u16string tmp = FromUtf8(testing::TestTempFolder());
    const Parsed file = Parse(u"\"" + tmp + u"/My Files/Book1.xls\" \"" + tmp + u"/out dir\" /A");
    EXPECT_EQ(file.form.VBASource(), MainFormModel::Source::ReadOfficeFile);
    EXPECT_EQ(file.form.Filename(), tmp + u"/My Files/Book1.xls");
    EXPECT_EQ(file.form.OutputDirTag(), tmp + u"/out dir");
    EXPECT_EQ(file.form.OutputDirText(), tmp + u"/out dir");
    EXPECT_EQ(file.form.OutputDirColour(), MainFormModel::kWindowText);
    EXPECT_EQ(file.state.Action, CommandAction::ExportAndAnalyze);

    // One command line and what it must give. In "/a /e" the later action wins, giving ExportOnly.
    // "/M" without a name still selects the macro action, with an empty file name. Switches work
    // in either case, "/quit" and "/Export" work like "/Q" and "/E", and unknown ones are skipped
    // without changing the outcome.
    struct Case {
        std::u16string line;
        CommandAction action;
        std::u16string macro;
        bool quit;
    };
    for (const Case& c : std::vector<Case>{
             {u"/a /e", CommandAction::ExportOnly, u"", false},
             {u"/m:\"x y.cvm\"", CommandAction::ExportAndRunMacro, u"x y.cvm", false},
             {u"/M", CommandAction::ExportAndRunMacro, u"", false},
             {u"/Q", CommandAction::None, u"", true},
             {u"/quit /Export", CommandAction::ExportOnly, u"", true},
             {u"/X /unknown:3", CommandAction::None, u"", false},
         }) {
        const Parsed parsed = Parse(c.line);
        EXPECT_EQ(parsed.outcome, Outcome::Continue) << ToUtf8(c.line);
        EXPECT_EQ(parsed.state.Action, c.action) << ToUtf8(c.line);
        EXPECT_EQ(parsed.state.MacroFile, c.macro) << ToUtf8(c.line);
        EXPECT_EQ(parsed.state.QuitWhenDone, c.quit) << ToUtf8(c.line);
        // No input given and no Office installed to connect to: a document is read.
        EXPECT_EQ(parsed.form.VBASource(), MainFormModel::Source::ReadOfficeFile) << ToUtf8(c.line);
    }
    EXPECT_EQ(Parse(u"").form.VBASource(), MainFormModel::Source::ReadOfficeFile);
    EXPECT_TRUE(Parse(u"").form.ConnectTo().empty());
    EXPECT_FALSE(Parse(u"").form.CanConnect());

    // A relative document is resolved against the current folder; so is an application name
    // when that application is not installed.
    EXPECT_EQ(Parse(u"Book1.xls").form.Filename(), u"/work/current/Book1.xls");
    // With Excel not installed the word is an ordinary relative name and is joined to the current
    // folder, just like Book1.xls above.
    const Parsed excel = Parse(u"excel");
    EXPECT_EQ(excel.form.VBASource(), MainFormModel::Source::ReadOfficeFile);
    EXPECT_EQ(excel.form.Filename(), u"/work/current/excel");
}

// Absolute paths start with a slash just as switches do, so the parser has to tell the temporary
// folder from "/q". The elements are already split, so the blanks in the document path and in
// "/m:x y.cvm" need no quotation marks.
TEST(ExporterCommandLine, AnArgumentVectorTakesAbsolutePathsAsInputs) {
    const std::u16string tmp = FromUtf8(testing::TestTempFolder());
    ExporterState state;
    MainFormModel form;
    // A fixed answer replaces the lookup in the classes root, so this test does not depend on what
    // is registered there.
    form.KeepInstalled([](std::u16string_view) { return false; });
    ASSERT_EQ(ExporterCommandLine::ParseArguments({tmp + u"/My Files/Book1.xls", tmp, u"/m:x y.cvm", u"/q"},
                                                  u"/work", state, form),
              Outcome::Continue);
    EXPECT_EQ(form.Filename(), tmp + u"/My Files/Book1.xls");
    EXPECT_EQ(form.OutputDirTag(), tmp);
    EXPECT_EQ(state.MacroFile, u"x y.cvm");
    EXPECT_TRUE(state.QuitWhenDone);
}

// Installation is found by following the registry text: Excel.Application.16 gives the version 16
// and a CLSID, whose LocalServer32 names the server, with a blank in its path and a switch after
// it. A file is created at that path first. Word has no such key and gives version 0.
TEST(ExporterCommandLine, AnInstalledApplicationIsConnectedTo) {
    const std::string server = testing::TestTempPath("Office Root/EXCEL.EXE");
    std::filesystem::create_directories(std::filesystem::path(server).parent_path());
    std::ofstream(server) << "stand-in";
    ClassesRoot::Instance().LoadRegText(
        u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\Excel.Application.16\\CLSID]\r\n"
        u"@=\"{00024500-0000-0000-C000-000000000046}\"\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\CLSID\\{00024500-0000-0000-C000-000000000046}\\LocalServer32]\r\n@=\"" +
        FromUtf8(server) + u" /automation\"\r\n");
    EXPECT_EQ(OfficeHosts::FindInstalledVersion(u"Excel"), 16);
    EXPECT_EQ(OfficeHosts::FindInstalledVersion(u"Word"), 0);
    const Parsed excel = Parse(u"excel /E /Q");
    // With no input on the line, an installed application makes the form connect to it; the same
    // line without one reads a document.
    EXPECT_EQ(Parse(u"/E").form.VBASource(), MainFormModel::Source::ConnectToRunning);
    // The classes root is shared by the process, so a registration left here would break the tests
    // that expect no application. Both parses have to be finished by now; the checks below use
    // their stored results.
    ClassesRoot::Instance().Clear();
    EXPECT_EQ(excel.form.ConnectTo(), std::vector<std::u16string>{u"Excel"});
    EXPECT_EQ(excel.form.VBASource(), MainFormModel::Source::ConnectToRunning);
    EXPECT_EQ(excel.form.CurrentApplication(), u"Excel");
    EXPECT_TRUE(excel.form.Filename().empty());
    EXPECT_EQ(excel.state.Action, CommandAction::ExportOnly);
}

// The question mark wins over the other arguments wherever it stands. The /Q in the second line
// has no effect, so QuitWhenDone stays false.
TEST(ExporterCommandLine, QuestionMarkAnywhereShowsTheUsageLines) {
    for (const char16_t* line : {u"/?", u"/A Book1.xls /? /Q"}) {
        const Parsed parsed = Parse(line);
        EXPECT_EQ(parsed.outcome, Outcome::ShowUsage);
        EXPECT_FALSE(parsed.state.QuitWhenDone);
    }
    std::u16string text;
    // The second column is joined with a tab only when `tabbed` is set, so plain lines and blank
    // ones end without a stray tab. Application names are passed in mixed case and come out in
    // capitals.
    for (const auto& usage :
         ExporterCommandLine::UsageLines({u"Access", u"Excel", u"PowerPoint", u"Visio", u"Word"}))
        text += usage.first + (usage.tabbed ? u"\t" + usage.second : u"") + u"\n";
    EXPECT_EQ(text,
              u"plugvale [input [outdir]] [/A|/E|/M:\"macro.cvm\"] [/Q]\n"
              u"/A\tExport and analyze\n"
              u"/E\tExport only\n"
              u"/M:\"macro.cvm\"\tExport and run macro.cvm\n"
              u"/Q\tQuit after /A, /E or /M\n"
              u"\n"
              u"Input is one of:\n"
              u"Input filename in double quotation marks, or\n"
              u"ACCESS EXCEL POWERPOINT VISIO WORD\n"
              u"\n"
              u"Outdir:\n"
              u"Output directory in double quotation marks\n");
    EXPECT_EQ(ExporterCommandLine::UsageTitle(), u"Plugvale command line options");
    // Where no Office application is installed, none is offered as an input.
    text.clear();
    for (const auto& usage : ExporterCommandLine::UsageLines({}))
        text += usage.first + (usage.tabbed ? u"\t" + usage.second : u"") + u"\n";
    // Without applications the heading changes from "Input is one of:" to "Input:", and the "or"
    // after the file name goes with the list it led to.
    EXPECT_NE(text.find(u"\nInput:\nInput filename in double quotation marks\n\nOutdir:"),
              std::u16string::npos)
        << ToUtf8(text);
    EXPECT_EQ(text.find(u"EXCEL"), std::u16string::npos);
}

// Tokens keep their quotation marks, which lets later steps see that a part was quoted. Leading
// and repeated blanks produce no empty tokens, and a quotation mark that is never closed takes the
// rest of the line.
TEST(ExporterCommandLine, TokensKeepQuotedBlanks) {
    EXPECT_EQ(ExporterCommandLine::Tokens(u"  a \"b c\"  /m:\"x y\" \"open end"),
              (std::vector<std::u16string>{u"a", u"\"b c\"", u"/m:\"x y\"", u"\"open end"}));
}

// Numbers up to 8191 are written in decimal and those from 8192 in hexadecimal. Negative numbers
// are shown as their unsigned 32-bit pattern: -2147188160 plus 4294967296 is 2147779136, which is
// 80048240 in hexadecimal.
TEST(ExporterMessages, ErrorNumbersAndTheMainFormError) {
    EXPECT_EQ(Exporter::ErrorNumberText(429), u"#429");
    EXPECT_EQ(Exporter::ErrorNumberText(8191), u"#8191");
    EXPECT_EQ(Exporter::ErrorNumberText(8192), u"&h2000");
    EXPECT_EQ(Exporter::ErrorNumberText(-2147188160), u"&h80048240");
    EXPECT_EQ(Exporter::ShowingMainFormError(7, u"Out of memory"),
              u"Error #7 showing main form: Out of memory");
    EXPECT_EQ(Exporter::MainWindowCaption(), u"Plugvale v3.0");
}

}  // namespace
}  // namespace codrovan
