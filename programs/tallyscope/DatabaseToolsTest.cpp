// The viewer's database tools with the analyzer's real writer: the header editor on a database the
// probe saves of the shared Inventory fixture (read back by the independent reader mtxdump.py), and
// the XML export of a database written with chosen names, values and an empty class.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "tallyscope/MTX2XML.h"
#include "tallyscope/MTXEdit.h"
#include "tallyscope/MetricDefinitions.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::MtxClass;
using testing::Serial;

// Drives the header editor and the XML export on real database files and judges the results from
// the bytes on disk, from outside readers and from the prompts raised. The fixture owns a scratch
// folder, a settings store and scripted prompts; its editor gets those prompts and a callback that
// hands the header change to MetricSave. Answers are queued before the call that raises the
// prompt, and recorded prompts are checked after it. The header tests read the whole file first,
// so they can show which bytes changed and which did not.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DatabaseTools : public ::testing::Test {
  protected:
    // The database the probe saves of Inventory.
    std::string SaveInventory(const std::string& name) {
        const std::string database = dir_.Native(name);
        // A non-fatal check, because the fatal kind needs a function that returns void. After a
        // failed run the path is still returned, and the test goes on to fail where it reads the
        // file.
        EXPECT_EQ(testing::RunStatus({CODROVAN_PROBE, "--metrics", "--save-mtx", database,
                                      CODROVAN_SOURCE_ROOT "/testsupport/fixtures/Inventory/Inventory.vbg"}),
                  0);
        return database;
    }
    MTXEdit Editor() {
        MTXEdit::Services services;
        services.prompts = &prompts_;
        // The callback captures the fixture, so an editor must not outlive it. A new writer is
        // built per call, and its result goes back to the editor unchanged.
        services.editHeader = [this](const std::u16string& path, const std::u16string& title,
                                     const std::u16string& name, double date) {
            MetricSave::Services writerServices;
            writerServices.settings = &settings_;
            MetricSave writer(writerServices);
            return writer.EditHeader(path, title, name, date);
        };
        return MTXEdit(services);
    }
    void ExpectWarning(const std::u16string& text) {
        // One warning is expected per call. The refusal test calls this after several warnings and
        // later still counts a single prompt, so it relies on checked prompts being dropped from
        // the list.
        prompts_.ExpectPrompts(
            {Prompt::Message(u"", text, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    }

    testing::ScratchDir dir_;
    // Initialised from dir_, so it has to stay declared after it.
    SettingsStore settings_{dir_.Native("config/settings.ini")};
    ScriptedPrompts prompts_;
};

TEST_F(DatabaseTools, HeaderEditorRewritesTitleProjectAndDate) {
    const std::string database = SaveInventory("inv.mtx");
    const std::string before = ReadAll(database);
    // Fatal, because the substr calls below throw when their start lies past the end of the
    // string.
    ASSERT_GT(before.size(), 554u);
    // The header fields read here lie side by side: 518 to 527 the date in the saved label, 528 to
    // 537 the date in the edit field, 538 to 551 the analysis date and time as 14 digits.
    const std::string stamp = before.substr(538, 14);

    MTXEdit editor = Editor();
    ASSERT_TRUE(editor.Load(FromUtf8(database)));
    EXPECT_EQ(editor.Caption, u"Edit inv.mtx");
    EXPECT_TRUE(editor.SavedLabel.starts_with(u"File saved by Codrovan v")) << ToUtf8(editor.SavedLabel);
    EXPECT_TRUE(editor.SavedLabel.ends_with(u" on " + FromUtf8(before.substr(518, 10)) + u"."));
    EXPECT_EQ(editor.VersionLabel, u"MTX file version: 3.0");
    EXPECT_EQ(editor.FlagsLabel, u"Flags: Sorted, UTF8");
    EXPECT_TRUE(editor.FileDateLabel.starts_with(u"Last modified: "));
    EXPECT_EQ(editor.Date, FromUtf8(before.substr(528, 10)));
    EXPECT_EQ(editor.DateColor, MTXEdit::kWindowTextColor);

    // The date unchanged: the stamp keeps its time of day.
    editor.Title = u"Inventory edited \u00e9";
    editor.Dazavaz = u"Renamed.vbg";
    ASSERT_TRUE(editor.Save());
    EXPECT_TRUE(editor.Saved());
    EXPECT_FALSE(editor.IsOpen());
    const std::string edited = ReadAll(database);
    // From offset 554 on, the file must match byte for byte, length included: a longer title may
    // not shift the body.
    EXPECT_EQ(edited.substr(554), before.substr(554));
    // Title and project name are new while the 14-digit stamp is the one taken before the edit, so
    // saving an untouched date does not round it to midnight. The digest must also still hold
    // after the rewrite.
    EXPECT_EQ(testing::ReadBack(database,
                                "{\"title\": \"Inventory edited \u00e9\", \"dazavazName\": \"Renamed.vbg\", "
                                "\"digestOk\": true, \"analysisDateTime\": \"" +
                                    stamp + "\"}"),
              0);

    // A new date is stored at midnight.
    MTXEdit again = Editor();
    ASSERT_TRUE(again.Load(FromUtf8(database)));
    EXPECT_EQ(again.Title, u"Inventory edited \u00e9");
    // Goes through DateChanged, the handler that also sets the field's colour, as typing into the
    // field would.
    again.DateChanged(u"2023-02-03");
    ASSERT_TRUE(again.Save());
    // Compared with the bytes from before the first edit, so two edits in a row leave the body
    // alone.
    EXPECT_EQ(ReadAll(database).substr(554), before.substr(554));
    EXPECT_EQ(testing::ReadBack(database,
                                "{\"analysisDate\": \"2023-02-03\", \"analysisDateTime\": "
                                "\"20230203000000\", \"digestOk\": true}"),
              0);
}

TEST_F(DatabaseTools, HeaderEditorRefusesWhatItCannotStore) {
    const std::string database = SaveInventory("inv.mtx");
    const std::string before = ReadAll(database);
    MTXEdit editor = Editor();
    ASSERT_TRUE(editor.Load(FromUtf8(database)));
    // In turn: the day before the earliest date accepted, a day that February lacks, missing
    // leading zeros, a trailing character, and an empty field.
    for (const char16_t* wrong : {u"1979-12-31", u"2023-02-30", u"2023-2-3", u"2023-02-03x", u""}) {
        editor.DateChanged(wrong);
        EXPECT_EQ(editor.DateColor, MTXEdit::kInvalidDateColor) << ToUtf8(wrong);
        // Queued first, because Save raises the warning and needs its answer before it returns.
        prompts_.Answer(MsgBoxResult::vbOK);
        EXPECT_FALSE(editor.Save());
        EXPECT_EQ(editor.FocusField, MTXEdit::Field::Date);
        ExpectWarning(u"Date is not in required format.");
    }
    // The lower bound itself is accepted. With the date valid again, the next refusal can only
    // come from the title.
    editor.DateChanged(u"1980-01-01");
    EXPECT_EQ(editor.DateColor, MTXEdit::kWindowTextColor);
    EXPECT_EQ(MTXEdit::ParseDateField(u"1980-01-01"), Serial(1980, 1, 1));
    editor.Title.clear();
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(editor.FocusField, MTXEdit::Field::Title);
    ExpectWarning(u"Give a title.");
    // The title is filled again so that Save gets as far as the project name.
    editor.Title = u"T";
    editor.Dazavaz.clear();
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(editor.FocusField, MTXEdit::Field::Dazavaz);
    ExpectWarning(u"Give a project name.");
    EXPECT_TRUE(editor.IsOpen());
    // Seven refused saves, five for the date and one for either name, have left the file as it
    // was.
    EXPECT_EQ(ReadAll(database), before);

    // A damaged body: the full check refuses the database, though only the header would change.
    const std::string damaged = dir_.Native("damaged.mtx");
    // The temporary stream closes at the end of this statement, so the shortened file is complete
    // before Load opens it.
    std::ofstream(damaged, std::ios::binary) << before.substr(0, before.size() - 40);
    MTXEdit refused = Editor();
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(refused.Load(FromUtf8(damaged)));
    ASSERT_EQ(prompts_.Prompts().size(), 1u);
    EXPECT_TRUE(
        prompts_.Prompts()[0].text.starts_with(u"Cannot open file:\r\n" + FromUtf8(damaged) + u"\r\n"));
    // The prompt must be longer than its fixed beginning, so some reason follows the path. The
    // wording of that reason is left open.
    EXPECT_GT(prompts_.Prompts()[0].text.size(),
              (u"Cannot open file:\r\n" + FromUtf8(damaged) + u"\r\n").size());
    prompts_.ExpectPrompts({prompts_.Prompts()[0]});
}

TEST_F(DatabaseTools, HeaderEditorInAReadOnlyFolderStaysOpen) {
    testing::Unprivileged unprivileged;
    // Permission bits do not stop root from writing, so without dropped privileges the save would
    // succeed and the test would prove nothing.
    if (!unprivileged.Active()) GTEST_SKIP() << "root keeps its capabilities";
    dir_.MakeDir("locked");
    // Saved before the folder is locked, since no file can be created in it afterwards.
    const std::string database = SaveInventory("locked/inv.mtx");
    const std::string before = ReadAll(database);
    // The folder mode blocks creating or replacing files in it, the file mode blocks writing in
    // place. The folder gets its write permission back at the end, without which its contents
    // could not be deleted.
    ASSERT_EQ(::chmod(dir_.Native("locked").c_str(), 0555), 0);
    ASSERT_EQ(::chmod(database.c_str(), 0444), 0);
    MTXEdit editor = Editor();
    ASSERT_TRUE(editor.Load(FromUtf8(database)));
    editor.Title = u"Other";
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(editor.Save());
    ASSERT_EQ(prompts_.Prompts().size(), 1u);
    // 70 is Visual Basic's run-time error number for "Permission denied".
    EXPECT_TRUE(
        prompts_.Prompts()[0].text.starts_with(u"Error #70 editing file\r\n" + FromUtf8(database) + u":"))
        << prompts_.Prompts()[0].Describe();
    prompts_.ExpectPrompts({prompts_.Prompts()[0]});
    EXPECT_TRUE(editor.IsOpen());  // reopened, the dialog stays
    EXPECT_FALSE(editor.Saved());
    EXPECT_EQ(ReadAll(database), before);
    ::chmod(dir_.Native("locked").c_str(), 0755);
}

// A stored metric of the class whose display format is two decimals.
int32_t TwoDecimalMetric(int32_t metricClass) {
    MetricDefinitions definitions;
    // Metric ids are grouped by thousands, one block above the class number: class 2 covers 3000
    // to 3999.
    for (int32_t id = 1000 * (metricClass + 1); id < 1000 * (metricClass + 2); ++id) {
        const int32_t format = MetricDefinitions::GetMetricFormat(id);
        if (definitions.MetricSupported(id) && (format == 6 || format == 8) &&
            definitions.GetMetricName(id, 3).empty())
            return id;
    }
    // Zero lies outside the block of any class from 0 up, so the caller can take it as "none
    // found".
    return 0;
}

TEST_F(DatabaseTools, XmlOfChosenNamesValuesAndAnEmptyClass) {
    const int32_t fraction = TwoDecimalMetric(2);
    ASSERT_NE(fraction, 0);
    MetricSave::Services services;
    services.settings = &settings_;
    // A fixed clock keeps the saved file independent of the day the test runs.
    services.now = [] { return Serial(2024, 5, 7, 9, 30, 0); };
    services.generator = u"Codrovan v10.3.02";
    MetricSave writer(services);
    const std::string database = dir_.Native("chosen.mtx");
    ASSERT_TRUE(
        writer.SaveDatabase(FromUtf8(database), u"Chosen", u"Chosen.vbp", Serial(2024, 5, 6, 12, 0, 0)));
    // Values pair with names by position: in class 2 the first name gets 0.5 and the second -0.25.
    // Class 3 has a metric but no names, hence no values. The classes go in between SaveDatabase
    // and Close.
    testing::WriteClasses(writer, {MtxClass{0, {u"Chosen"}, {{1002, {10}}}},
                                   MtxClass{2, {u"a&\"b", u"smile \U0001F600"}, {{fraction, {0.5, -0.25}}}},
                                   MtxClass{3, {}, {{4001, {}}}}});
    ASSERT_TRUE(writer.Close());

    MTX2XML::Services exportServices;
    exportServices.read.settings = &settings_;
    exportServices.read.currentFolder = dir_.U16Path();
    exportServices.read.programFolder = dir_.U16("program");
    exportServices.prompts = &prompts_;
    MTX2XML exporter(exportServices);
    std::u16string xml;
    // The exporter chooses the file name and returns it in xml.
    ASSERT_TRUE(exporter.SaveMTX2XML(FromUtf8(database), xml, false));
    const std::string text = ReadAll(ToUtf8(xml));
    // The analysis was stored for noon, but the element shows the date alone. The angle brackets
    // are written as the decimal references 60 and 62.
    EXPECT_NE(text.find(" <system>Chosen &#60;2024-05-06&#62;</system>\r\n"), std::string::npos);
    EXPECT_NE(text.find(" <class cls='3' name='Procedure'>\r\n  <!-- Procedure metrics -->\r\n </class>\r\n"),
              std::string::npos);
    // U+1F600 takes two UTF-16 units but must come out as one reference, 128512. A reference per
    // surrogate would not be legal XML.
    EXPECT_NE(text.find("   <row>a&#38;&#34;b</row>\r\n   <row>smile &#128512;</row>\r\n"),
              std::string::npos);
    // The display attribute is padded to two decimals, while the element text keeps the short form
    // without a leading zero: 0.5 gives '0.50' and .5.
    EXPECT_NE(text.find("<value display='0.50'>.5</value>\r\n   <value display='-0.25'>-.25</value>\r\n"),
              std::string::npos)
        << text;
    // A real parser must turn the references back into the original names. The slice skips the
    // first row, which is the name in class 0.
    EXPECT_EQ(testing::RunStatus({"/usr/bin/python3", "-c",
                                  "import sys, xml.etree.ElementTree as E; "
                                  "r = E.parse(sys.argv[1]).getroot(); "
                                  "sys.exit(0 if [x.text for x in r.iter('row')][1:] == "
                                  "['a&\\\"b', 'smile \\U0001F600'] else 1)",
                                  ToUtf8(xml)}),
              0);
    EXPECT_EQ(testing::RunStatus({"xmllint", "--noout", ToUtf8(xml)}), 0);
}

}  // namespace
}  // namespace codrovan
