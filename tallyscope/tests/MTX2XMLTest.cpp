// The XML export of a database: its escaping and raw numbers, and what it asks and tells on the
// way (scripted prompts), on the committed sample database.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "tallyscope/MTX2XML.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

// The title that the prompts of the export share.
constexpr const char16_t* kTitle = u"Save metrics as XML";

TEST(MTX2XML, EscapesEveryCodePointOnce) {
    struct Case {
        std::u16string text;
        std::u16string escaped;
    };
    // A reference's own "&" is not escaped again. U+1F600 takes two UTF-16 units but gives one
    // reference, 128512. Characters that XML 1.0 does not allow, such as U+0001, U+FFFE or half a
    // surrogate pair, become 65533, the replacement character; tab, line ends and U+007F are
    // allowed and keep their own numbers.
    const Case cases[] = {
        {u"a&\"b", u"a&#38;&#34;b"},
        {u"a<b>'c'", u"a&#60;b&#62;&#39;c&#39;"},
        {u"\U0001F600", u"&#128512;"},
        {u"caf\u00e9\t\r\n", u"caf&#233;&#9;&#13;&#10;"},
        {std::u16string(u"\x01\x1f", 2) + u"\x7f", u"&#65533;&#65533;&#127;"},
        {std::u16string(1, char16_t(0xD800)) + u"x" + std::u16string(1, char16_t(0xFFFE)),
         u"&#65533;x&#65533;"},
        {u"Plain text 1.0", u"Plain text 1.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(MTX2XML::EscapeXmlText(c.text), c.escaped) << ToUtf8(c.text);
}

TEST(MTX2XML, RawValuesAsTheClassicConversionWritesThem) {
    // The zero before the decimal point is dropped, also after a minus sign.
    EXPECT_EQ(MTX2XML::RawValue(0.5), u".5");
    EXPECT_EQ(MTX2XML::RawValue(-0.25), u"-.25");
    EXPECT_EQ(MTX2XML::RawValue(12), u"12");
    // Negative zero loses its sign.
    EXPECT_EQ(MTX2XML::RawValue(-0.0), u"0");
    EXPECT_EQ(MTX2XML::RawValue(1e20), u"1E+20");
    // At most 15 significant digits are written, here fifteen threes.
    EXPECT_EQ(MTX2XML::RawValue(1.0 / 3), u".333333333333333");
}

class MTX2XMLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.MakeDir("db");
        // The tests work on a copy, since they change folder rights and check that the database
        // stays as it was.
        std::filesystem::copy_file(
            std::string(CODROVAN_SOURCE_ROOT) + "/passes/metrics/tests/fixtures/sample.mtx",
            scratch_.Native("db/a.mtx"));
        database_ = scratch_.U16("db/a.mtx");
    }
    // Builds a new exporter for each call. It is given pointers to the fixture's settings and
    // prompts, so it must not outlive the fixture.
    MTX2XML Exporter() {
        MTX2XML::Services services;
        services.read.settings = &settings_;
        services.read.currentFolder = scratch_.U16Path();
        services.read.programFolder = scratch_.U16("program");
        services.prompts = &prompts_;
        return MTX2XML(services);
    }
    std::string DatabaseBytes() const { return scratch_.Read("db/a.mtx"); }

    // Must stay ahead of settings_, whose initialiser takes its path from here.
    testing::ScratchDir scratch_;
    SettingsStore settings_{scratch_.Native("config/settings.ini")};
    ScriptedPrompts prompts_;
    std::u16string database_;
};

TEST_F(MTX2XMLTest, DerivedNameAndTheOverwriteQuestion) {
    std::u16string xml;
    // An empty name makes the export derive one from the database, db/a.mtx to db/a.xml, and
    // return it through the same argument.
    EXPECT_TRUE(Exporter().SaveMTX2XML(database_, xml, true));
    EXPECT_EQ(xml, scratch_.U16("db/a.xml"));
    // Kept for the comparison after the overwrite: exporting the same database again must give the
    // same bytes.
    const std::string written = scratch_.Read("db/a.xml");
    EXPECT_TRUE(
        written.starts_with("<?xml version=\"1.0\"?>\r\n<mtx>\r\n <!-- Tallyscope export file -->\r\n"));
    EXPECT_TRUE(written.ends_with(" </class>\r\n</mtx>\r\n"));
    EXPECT_NE(written.find("  <name>Tallyscope Viewer</name>\r\n  <version>v4.2.02</version>"),
              std::string::npos);

    // No: nothing is written. Without messages the file is overwritten without a question.
    scratch_.Write("db/a.xml", "old");
    prompts_.Answer(MsgBoxResult::vbNo);
    EXPECT_FALSE(Exporter().SaveMTX2XML(database_, xml, true));
    // The variable still holds the name returned by the first call, so the question names that
    // file.
    prompts_.ExpectPrompts({Prompt::Message(kTitle, u"File exists. Overwrite?\r\n" + xml,
                                            MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
    EXPECT_EQ(scratch_.Read("db/a.xml"), "old");
    EXPECT_TRUE(Exporter().SaveMTX2XML(database_, xml, false));
    EXPECT_EQ(scratch_.Read("db/a.xml"), written);
    // Nothing but the export is left in the folder.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch_.Native("db")))
        ++files;
    // The database and its XML; a leftover temporary file would make it three.
    EXPECT_EQ(files, 2);
}

TEST_F(MTX2XMLTest, FailuresAreShownAlsoInSilentMode) {
    std::u16string xml;
    // One answer for the missing file and two for the bad one, which is reported by the reader and
    // then by the export.
    for (int i = 0; i < 3; ++i) prompts_.Answer(MsgBoxResult::vbOK);
    const std::u16string missing = scratch_.U16("db/none.mtx");
    EXPECT_FALSE(Exporter().SaveMTX2XML(missing, xml, false));
    scratch_.Write("db/bad.mtx", "not a database");
    std::u16string badXml;
    EXPECT_FALSE(Exporter().SaveMTX2XML(scratch_.U16("db/bad.mtx"), badXml, false));
    // The first and last prompts are compared in full; the reader's own text in the middle is
    // merely counted.
    const std::vector<Prompt> seen = prompts_.Prompts();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.front(), Prompt::Message(kTitle, u"File not found:\r\n" + missing, MsgBoxIcon::vbCritical,
                                            MsgBoxButtons::vbOKOnly));
    // The reader tells what is wrong with the header; the export then cannot locate the database.
    EXPECT_EQ(seen.back(), Prompt::Message(kTitle, u"Cannot locate or open " + scratch_.U16("db/bad.mtx"),
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly));
    prompts_.ExpectPrompts(seen);
    // A database that cannot be read leaves no XML file behind.
    EXPECT_FALSE(std::filesystem::exists(scratch_.Native("db/bad.xml")));
}

TEST_F(MTX2XMLTest, TheDatabaseItselfIsRefusedAsTarget) {
    const std::string before = DatabaseBytes();
    // The same file under another spelling: comparing the two names as text would not notice that
    // the target is the source.
    std::u16string xml = scratch_.U16("db/../db/a.mtx");
    prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(Exporter().SaveMTX2XML(database_, xml, false));
    // The refusal takes the form of a failed creation and appears although messages are switched
    // off.
    prompts_.ExpectPrompts({Prompt::Message(
        kTitle, u"Failed to create file \r\n" + xml + u"\r\n\r\nError #70: Permission denied",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(DatabaseBytes(), before);
}

TEST_F(MTX2XMLTest, ReadOnlyFolderAsksForAnotherName) {
    // Folder rights do not hold back root, so the test needs a process without those powers and is
    // skipped if it cannot have one.
    testing::Unprivileged unprivileged;
    if (!unprivileged.Active()) GTEST_SKIP() << "root keeps its capabilities";
    const std::string before = DatabaseBytes();
    // The folder can still be searched and its files read, but no file can be created in it: the
    // database opens and just the export fails.
    ASSERT_EQ(::chmod(scratch_.Native("db").c_str(), 0555), 0);
    std::u16string xml;
    // The failure is confirmed, then the save dialog is cancelled with an empty name, which ends
    // the export with false.
    prompts_.Answer(MsgBoxResult::vbOK).AnswerFile(u"");
    EXPECT_FALSE(Exporter().SaveMTX2XML(database_, xml, true));
    const std::u16string derived = scratch_.U16("db/a.xml");
    prompts_.ExpectPrompts(
        {Prompt::Message(kTitle,
                         u"Failed to create file \r\n" + derived + u"\r\n\r\nError #70: Permission denied",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
         Prompt::Save(kTitle, u"XML file (*.xml)|*.xml")});
    EXPECT_EQ(DatabaseBytes(), before);
    // A name picked in the dialog is written and comes back.
    xml.clear();
    // With the name cleared the export derives db/a.xml again and fails as before. The picked file
    // lies outside the locked folder, so the second attempt succeeds.
    prompts_.Answer(MsgBoxResult::vbOK).AnswerFile(scratch_.U16("picked.xml"));
    EXPECT_TRUE(Exporter().SaveMTX2XML(database_, xml, true));
    prompts_.ExpectPrompts(
        {Prompt::Message(kTitle,
                         u"Failed to create file \r\n" + derived + u"\r\n\r\nError #70: Permission denied",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
         Prompt::Save(kTitle, u"XML file (*.xml)|*.xml")});
    // The caller gets the name that was written, not the derived one that failed.
    EXPECT_EQ(xml, scratch_.U16("picked.xml"));
    EXPECT_TRUE(std::filesystem::exists(scratch_.Native("picked.xml")));
    ::chmod(scratch_.Native("db").c_str(), 0755);
}

}  // namespace
}  // namespace codrovan
