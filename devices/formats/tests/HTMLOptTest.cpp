// "HTML report options": the controller with scripted prompts, and the form offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "devices/formats/HTMLCSS.h"
#include "devices/formats/HTMLOptController.h"
#include "devices/formats/tests/RecordingScreen.h"
#include "devices/formats/tests/TempFolder.h"
#include "devices/formats/ui/HTMLOpt.h"
#include "platform/Clipboard.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

// Tests the report options on two levels: the controller alone, with its State edited directly,
// and the Qt form, with its widgets found by object name. Both save into the same stored section,
// so the results are read back with HTMLCSS::LoadSettings after Confirm or a click on OK. Message
// boxes and file dialogs are answered from a script: the answer is queued before the action that
// asks, and the prompts that appeared are compared afterwards. Warning builds the form that the
// refusals of Confirm share, so a test gives only the text.
Prompt Warning(std::u16string text) {
    return Prompt::Message(u"Codrovan", std::move(text), MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}

class HTMLOptTest : public ::testing::Test {
  protected:
    void SetUp() override { PROFILE32::DeleteSetting(HTMLCSS::kSection); }
    void TearDown() override { PROFILE32::DeleteSetting(HTMLCSS::kSection); }

    ScriptedPrompts prompts;
    TempFolder temp;
};

TEST_F(HTMLOptTest, AStoredSizeOutsideTheListShowsTheFirstAndIsSavedAsIt) {
    // 13 is a size that reports accept, but the form's list runs only from 8pt to 12pt.
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"FontSize", 13));
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"Style", 0));
    HTMLOptController c;
    c.Load();
    EXPECT_EQ(c.State().SizeIndex, 0);  // "8pt"
    EXPECT_EQ(c.State().StyleIndex, 0);
    EXPECT_EQ(c.State().FontNormal, u"Verdana,Arial,sans-serif");
    // Confirm uses focus to tell the caller which file box needs attention when it refuses: 1 for
    // embed, 2 for link.
    int32_t focus = -1;
    ASSERT_TRUE(c.Confirm(focus));
    const StyleSheetSettings saved = HTMLCSS::LoadSettings();
    // Confirming without any edit still changes the stored size, since what is saved is the entry
    // shown and not the 13 that was loaded.
    EXPECT_EQ(saved.FontSize, 8);
    EXPECT_EQ(saved.Style, 0);
    // Saving ends the font list with a ";". The template has its own after the placeholder, which
    // is why the sheet below shows two.
    EXPECT_EQ(saved.FontNormal, u"Verdana,Arial,sans-serif;");
    EXPECT_NE(saved.CSSText.find(u"font-family: Verdana,Arial,sans-serif;;"), std::u16string::npos);
    c.Load();
    // The list starts at 8pt in steps of one, so index 3 is 8 + 3 = 11.
    c.State().SizeIndex = 3;
    EXPECT_EQ(c.SettingsFromControls().FontSize, 11);
    // The list just loaded already ends with ";" from the save above, so one is added only where
    // it is absent.
    EXPECT_EQ(c.SettingsFromControls().FontNormal, u"Verdana,Arial,sans-serif;");  // not doubled
}

TEST_F(HTMLOptTest, CustomStyleSheetsMustBeGiven) {
    HTMLOptController c;
    c.Load();
    // Starts at 0 so that the 1 and 2 checked below can only have come from Confirm.
    int32_t focus = 0;
    c.State().CSSType = HTMLOptController::Embed;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(c.Confirm(focus));
    EXPECT_EQ(focus, 1);
    // A name alone isn't enough for embedding: the file has to exist, and the refusal has the same
    // text as for an empty name.
    c.State().EmbedFile = temp.File("missing.css");
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(c.Confirm(focus));
    // Covers both refusals so far. The next call lists the link warning alone, so each comparison
    // takes in only the prompts since the one before.
    prompts.ExpectPrompts({Warning(u"Specify an existing CSS file for embedding."),
                           Warning(u"Specify an existing CSS file for embedding.")});
    c.State().CSSType = HTMLOptController::Link;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(c.Confirm(focus));
    EXPECT_EQ(focus, 2);
    prompts.ExpectPrompts({Warning(u"Specify a file or URL for CSS link.")});
    // Type 0 is the default of the empty section. A refused Confirm stores nothing, not even the
    // settings that were valid.
    EXPECT_EQ(HTMLCSS::LoadSettings().CSSType, 0);  // nothing saved
    // Any link text is taken unchecked.
    c.State().LinkFile = u"styles/none.css";
    EXPECT_TRUE(c.Confirm(focus));
    EXPECT_EQ(HTMLCSS::LoadSettings().CSSType, 2);
    EXPECT_EQ(HTMLCSS::LoadSettings().LinkFilename, u"styles/none.css");
}

TEST_F(HTMLOptTest, BrowsingForStyleSheets) {
    temp.Write("css/site.css", "P {}");
    HTMLOptController c;
    c.Load();
    prompts.AnswerFile(temp.File("css/site.css"));
    // The argument is the CSS type that the file is for. Choosing a file also selects that type,
    // as the checks of CSSType show.
    ASSERT_TRUE(c.BrowseFile(2));
    EXPECT_EQ(c.State().LinkFile, u"file://" + temp.File("css/site.css"));
    EXPECT_EQ(c.State().CSSType, 2);
    prompts.AnswerFile(u"");  // cancelled: nothing changes
    // An empty file name is how a cancelled dialog answers. The result is false and the earlier
    // link stays.
    EXPECT_FALSE(c.BrowseFile(2));
    EXPECT_EQ(c.State().LinkFile, u"file://" + temp.File("css/site.css"));
    prompts.AnswerFile(temp.File("css/site.css"));
    ASSERT_TRUE(c.BrowseFile(1));
    EXPECT_EQ(c.State().EmbedFile, temp.File("css/site.css"));
    EXPECT_EQ(c.State().CSSType, 1);
    // The requests come in the order of the calls: the first link dialog, the cancelled one, then
    // the embed dialog. The second already finds the link set by the first.
    const auto& requests = prompts.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const auto& first = std::get<FileDialogRequest>(requests[0]);
    EXPECT_EQ(first.title, u"Choose CSS file");
    EXPECT_EQ(first.filter, u"Cascading Style Sheets (*.css)|*.css|All files|*.*");
    EXPECT_EQ(first.defaultExtension, u"css");
    EXPECT_TRUE(HasFlag(first.flags, FileDialogFlags::FileMustExist));
    EXPECT_TRUE(HasFlag(first.flags, FileDialogFlags::HideReadOnly));
    // The link button starts in the folder of a "file://" link, the embed button in its file's.
    EXPECT_EQ(std::get<FileDialogRequest>(requests[1]).initialFolder.find(temp.File("css")), 0u);
    // The embed file was still empty when this dialog opened, so no folder is suggested, although
    // the link had one by then.
    EXPECT_EQ(std::get<FileDialogRequest>(requests[2]).initialFolder, u"");
    int32_t focus = 0;
    // Passes without a warning because the last browse selected type 1 and its file exists.
    EXPECT_TRUE(c.Confirm(focus));
    EXPECT_EQ(HTMLCSS::LoadSettings().EmbedFilename, temp.File("css/site.css"));
}

TEST_F(HTMLOptTest, CopyingTheStyleSheet) {
    MemoryClipboard clipboard;
    // Puts the in-memory clipboard in place for this scope, so the system clipboard isn't touched.
    ScopedClipboard useClipboard(clipboard);
    HTMLOptController c;
    c.Load();
    // Only the State is changed. The copied sheet says Colorful although the stored style is still
    // Normal, so CopyClip builds from the controls.
    c.State().StyleIndex = 2;
    prompts.Answer(MsgBoxResult::vbOK);
    c.CopyClip();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"CSS settings copied Clipboard.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    const std::vector<ClipboardItem> items = clipboard.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mimeType, "text/plain;charset=utf-8");
    EXPECT_NE(items[0].data.find("Style: Colorful."), std::string::npos);
    // The doubled ";" shows that the copied text is built from the same completed font list that
    // saving uses.
    EXPECT_NE(items[0].data.find("font-family: Verdana,Arial,sans-serif;;"), std::string::npos);
    EXPECT_EQ(HTMLCSS::LoadSettings().Style, 1);  // nothing saved
}

TEST_F(HTMLOptTest, TheFormShowsAndSavesTheSettings) {
    // Qt needs its application object before the first widget is created.
    testing_qt::App();
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"CSSType", 2));
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"LinkFilename", u"report.css"));
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"FontSize", 10));
    // The form loads the settings while it is constructed, so they have to be stored before this
    // line.
    HTMLOpt form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("HTML report options"));
    auto* link = form.findChild<QRadioButton*>(QStringLiteral("optCSS(2)"));
    auto* embed = form.findChild<QRadioButton*>(QStringLiteral("optCSS(1)"));
    auto* linkBox = form.findChild<QLineEdit*>(QStringLiteral("CSSFilename(2)"));
    auto* embedBox = form.findChild<QLineEdit*>(QStringLiteral("CSSFilename(1)"));
    auto* size = form.findChild<QComboBox*>(QStringLiteral("fSize"));
    auto* style = form.findChild<QComboBox*>(QStringLiteral("Style"));
    // The pointers are used without further checks below, so a widget that isn't found has to end
    // the test here.
    ASSERT_TRUE(link && embed && linkBox && embedBox && size && style);
    EXPECT_TRUE(link->isChecked());
    EXPECT_EQ(linkBox->text(), QStringLiteral("report.css"));
    EXPECT_EQ(size->currentText(), QStringLiteral("10pt"));
    EXPECT_EQ(style->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(style->toolTip(), QStringLiteral("Color style"));
    struct Caption {
        const char* name;
        const char* text;
        const char* tip;
    };
    // The "&" marks the access key and is part of what text() returns, so it belongs in the
    // expected captions.
    const Caption captions[] = {
        {"optCSS(0)", "Built-in &options",
         "Reports will use the selected font and color settings (built-in CSS settings)."},
        {"optCSS(1)", "&Embed file", "Advanced: Copy an external custom .css file into HTML reports."},
        {"optCSS(2)", "&Link file",
         "Advanced: Link to an external custom .css file. All reports will share the same .css file, "
         "allowing "
         "centralized style control."},
        {"CopyClip", "&CSS to Clipboard",
         "Copy the built-in CSS code to the Clipboard for building an external custom .css file."},
        {"btnFile(1)", "...", ""},
        {"Cancel", "Cancel", ""},
    };
    for (const Caption& c : captions) {
        auto* button = form.findChild<QAbstractButton*>(QString::fromLatin1(c.name));
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tip));
    }
    EXPECT_EQ(linkBox->toolTip(),
              QStringLiteral("Relative path+filename or URL to a .css file. This is the HREF "
                             "parameter of the <LINK> tag."));
    EXPECT_EQ(embedBox->toolTip(),
              QStringLiteral("Select a CSS file whose contents are copied to each HTML report."));
    struct List {
        const char* name;
        const char* tip;
        QStringList items;
    };
    const char* quoted = " Font names containing a space must be enclosed in 'single quotation marks'.";
    const List lists[] = {
        {"FontNormal",
         "Comma-separated list of fonts in CSS syntax.",
         {"Verdana,Arial,sans-serif", "Arial,sans-serif", "Calibri,Verdana,sans-serif",
          "'Palatino Linotype',serif", "'Times New Roman',serif"}},
        {"FontFixed",
         "Comma-separated list of monospace fonts in CSS syntax.",
         {"'Courier New',monospace", "'Andale Mono',monospace", "Consolas,monospace",
          "'Lucida Console',monospace"}},
        {"fSize",
         "Font size in points. The size affects both the normal and the fixed font.",
         {"8pt", "9pt", "10pt", "11pt", "12pt"}},
        {"Style", "Color style", {"Monochrome", "Normal", "Colorful"}},
    };
    for (const List& l : lists) {
        auto* box = form.findChild<QComboBox*>(QString::fromLatin1(l.name));
        ASSERT_TRUE(box) << l.name;
        // True for FontNormal and FontFixed, whose tips end with the hint about quotes. The
        // comparison is case-sensitive, so "fSize" doesn't count.
        const bool fonts = l.name[0] == 'F';
        EXPECT_EQ(box->toolTip(), QString::fromUtf8(l.tip) + (fonts ? QString::fromUtf8(quoted) : QString()))
            << l.name;
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        // Compares order as well as content, because State and the stored style work with the
        // index of the entry.
        EXPECT_EQ(items, l.items) << l.name;
    }
    QStringList labels;
    for (const QLabel* l : form.findChildren<QLabel*>()) labels << l->text();
    for (const char* caption :
         {"Customize HTML and MHT report files with these settings. You may also write a custom CSS file.",
          "&Normal font:", "&Fixed font:", "Font &size:", "S&tyle:", "Custom CSS:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OK"))->isDefault());
    // Typing into the embed box does nothing.
    QTest::keyClicks(embedBox, QStringLiteral("typed"));
    EXPECT_EQ(embedBox->text(), QString());
    // Embed without a file: the warning, and the form stays open.
    form.show();
    // Checking one radio button clears the other, so the form now asks for an embed file while its
    // box is empty.
    embed->setChecked(true);
    prompts.Answer(MsgBoxResult::vbOK);
    form.findChild<QPushButton*>(QStringLiteral("OK"))->click();
    prompts.ExpectPrompts({Warning(u"Specify an existing CSS file for embedding.")});
    EXPECT_TRUE(form.isVisible());
    // 0 is also the value of QDialog::Rejected, so it's the visibility check before it that shows
    // the form wasn't closed.
    EXPECT_EQ(form.result(), 0);
    // The link box still holds "report.css" from the stored settings, so this OK goes through
    // without a prompt.
    link->setChecked(true);
    style->setCurrentIndex(0);
    form.findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const StyleSheetSettings saved = HTMLCSS::LoadSettings();
    EXPECT_EQ(saved.Style, 0);
    EXPECT_EQ(saved.CSSType, 2);
    // Size and fonts were not touched in the form, yet they are written again from the controls,
    // the font list now with its ";".
    EXPECT_EQ(saved.FontSize, 10);
    EXPECT_EQ(saved.FontFixed, u"'Courier New',monospace;");
}

}  // namespace
}  // namespace codrovan
