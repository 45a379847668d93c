// HTML sites and MHT web archives through the facade, and the HTML Help project of a site; every
// folder and archive is read back by devices/formats/tests/multifile-check.py (html5lib, html.parser, the
// email package, PIL and chromium).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/formats/CHTMLHelp.h"
#include "devices/formats/HTMLCSS.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "devices/formats/tests/HtmlReader.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunReader;

// Writes whole documents through the StdOutModule facade, as a site folder or an MHT archive, and
// reads the files back directly or through a Python script whose printed summary is compared. The
// output is chosen first and stays chosen for later reports. StartReport opens the start page,
// pairs of EndTopic and TopicStart move on to further pages, and EndReport closes the last one.
// Only EndReport(true) ends the document, and that is when a site gets its Report.hhp and an
// archive its style sheet part. CHTMLHelp, which collects the files and index entries, is also
// tested alone.
const std::string kWindowTail = ",,,,,0x21420,,0x386e,[0,0,640,480],,,,1,2,,0\r\n";

// Builds the whole expected Report.hhp around the three parts that vary. Each name in files brings
// its line break in front, as in "\r\nStart.html\r\nDim.html", so the project ends without one
// after the last name.
std::string Project(const std::string& indexLines, const std::string& window, const std::string& files) {
    return "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=Report.chm\r\nDefault Window=surf\r\n"
           "Default topic=index.html\r\nDisplay compile progress=Yes\r\nFull-text search=Yes\r\n"
           "Language=0x409 English (United States)\r\nTitle=\r\n" +
           indexLines + "\r\n[WINDOWS]\r\n" + window + kWindowTail + "\r\n\r\n[FILES]" + files;
}

class SiteTest : public ReportTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the settings are deleted while
        // it is in place.
        ReportTest::SetUp();
        PROFILE32::DeleteSetting(HTMLCSS::kSection);
    }
    void TearDown() override {
        PROFILE32::DeleteSetting(HTMLCSS::kSection);
        ReportTest::TearDown();
    }
    // A document of a start page and the topics (name, title, keywords), each with a line.
    static void Topics(const std::vector<std::array<std::u16string, 3>>& topics, bool endDocument = true) {
        // With endDocument false the document stays open after the last topic, and a later report
        // adds to it.
        StdOutModule::StartReport(2, true);
        StdOutModule::Title(u"Project manual", u"");
        StdOutModule::PrintLine(u"Start page");
        for (const auto& [name, title, keywords] : topics) {
            // Each page has to be ended before the next is started: the first pass ends the start
            // page, later ones the topic before.
            StdOutModule::EndTopic();
            StdOutModule::TopicStart(name, title, keywords, 1);
            StdOutModule::MainHeading(title);
            StdOutModule::PrintLine(u"About " + title);
        }
        StdOutModule::EndReport(endDocument);
    }

    TempFolder temp;
};

TEST_F(SiteTest, ASiteOfThreeTopicsWithItsHelpProject) {
    const std::string cwd = std::filesystem::current_path().string();
    StdOutModule::SetHTMLSiteDirectory(temp.File("site"));
    ASSERT_TRUE(StdOutModule::IsHTMLSite());
    // "Dim;ReDim;;" gives two index entries, since empty keywords are skipped. A topic without
    // keywords is indexed under its title.
    Topics({{{u"Dim", u"Dim statement", u"Dim;ReDim;;"},
             {u"Amp", u"Fish & Chips", u""},
             {u"Plain", u"Plain topic", u""}}});
    EXPECT_EQ(std::filesystem::current_path().string(), cwd);  // never changed
    // The project lists pages in the order they were written, while the script's summary below is
    // sorted by name. The index file appears twice, in its own line and in the window definition,
    // because there are entries.
    EXPECT_EQ(temp.Read("site/Report.hhp"),
              Project("Index file=Report.hhk\r\n", "surf=,,\"Report.hhk\",\"index.html\",\"index.html\"",
                      "\r\nStart.html\r\nDim.html\r\nAmp.html\r\nPlain.html"));
    const std::string read = RunReader("multifile-check.py", {"site", temp.Native("site")});
    EXPECT_EQ(read,
              "files: Amp.html Dim.html Plain.html Report.hhk Report.hhp Start.html codrovan.gif report.css\n"
              "page Amp.html errors=0 css=yes home=yes\n"
              "page Dim.html errors=0 css=yes home=yes\n"
              "page Plain.html errors=0 css=yes home=yes\n"
              "entry Dim|Dim statement|Dim.html\n"
              "entry ReDim|Dim statement|Dim.html\n"
              "entry Fish & Chips|Fish & Chips|Amp.html\n"
              "entry Plain topic|Plain topic|Plain.html\n"
              "page Start.html errors=0 css=yes home=no\n"
              "gif: GIF 48x48\n");
    // The script prints the decoded name, so the escaping of "&" has to be checked in the raw
    // file.
    EXPECT_THAT(temp.Read("site/Report.hhk"), HasSubstr("value=\"Fish &amp; Chips\""));
    EXPECT_THAT(temp.Read("site/Dim.html"),
                HasSubstr("<LINK REL=\"index\" HREF=\"index.html\" TITLE=\"Home\"/>"));
    // After the end the current file is the site's entry page, not the topic written last.
    EXPECT_EQ(StdOutModule::CurrentReportFile(), temp.File("site/index.html"));
}

TEST_F(SiteTest, ASiteWithoutTitlesAndAnExtraPageInAnsi) {
    StdOutModule::SetHTMLSiteDirectory(temp.File("plain"));
    StdOutModule::StartReport(2, true);
    StdOutModule::PrintLine(u"Start page");
    EXPECT_TRUE(StdOutModule::SaveExtraPage(u"index.html", u"<P>\u03A9 and \u00E9</P>"));
    StdOutModule::EndReport(true);
    // Without a title or keyword there are no index entries, so the index line is absent, its
    // place in the window definition is empty and no Report.hhk is written. The extra page isn't
    // listed either.
    EXPECT_EQ(temp.Read("plain/Report.hhp"),
              Project("", "surf=,,,\"index.html\",\"index.html\"", "\r\nStart.html"));
    EXPECT_FALSE(std::filesystem::exists(temp.Native("plain/Report.hhk")));
    EXPECT_EQ(temp.Read("plain/index.html"), "<P>&#937; and \xE9</P>");
    // Another output takes no extra page.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML, temp.File("one.html"));
    EXPECT_FALSE(StdOutModule::SaveExtraPage(u"x.html", u"<P/>"));
    EXPECT_FALSE(StdOutModule::SaveResourceGIF(999, temp.File("none.gif")));
}

TEST_F(SiteTest, TitlesAfterTheLastPagePointToItAndNothingBeforeTheFirst) {
    CHTMLHelp help;
    // A title belongs to the file added last. No file has been added yet, so there is nothing to
    // point to and the title is dropped.
    help.AddTitle(u"Lost", u"");
    EXPECT_FALSE(help.HasIndexEntries());
    help.AddFile(u"a.html");
    help.AddFile(u"b.html");
    // Goes to b.html, the later of the two files. The empty keyword between "k1" and "k2" gives no
    // entry.
    help.AddTitle(u"Late", u"k1;;k2");
    help.Save(u"", temp.U16Path(), u"Help");
    const std::string index = temp.Read("Help.hhk");
    // An entry with a keyword has two Name parameters, the keyword first and the topic's title
    // second. The script's "Dim|Dim statement|Dim.html" shows the same order.
    EXPECT_THAT(
        index,
        HasSubstr("<LI><OBJECT type=\"text/sitemap\">\r\n <param name=\"Name\" value=\"k1\">\r\n"
                  " <param name=\"Name\" value=\"Late\">\r\n <param name=\"Local\" value=\"b.html\">\r\n"
                  " <param name=\"FrameName\" value=\"main\">\r\n</OBJECT>\r\n\r\n"));
    EXPECT_THAT(index, HasSubstr("value=\"k2\""));
    EXPECT_THAT(index, Not(HasSubstr("Lost")));
    EXPECT_THAT(index, HasSubstr("</UL></BODY></HTML>\r\n"));
    EXPECT_EQ(index.rfind("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<HTML><HEAD>\r\n", 0), 0u);
}

TEST_F(SiteTest, AnUnwritableProjectFileWarnsAndTheReportGoesOn) {
    StdOutModule::SetHTMLSiteDirectory(temp.File("site"));
    // A folder of that name makes opening the file for writing fail, whatever rights the test runs
    // with.
    temp.MakeDir("site/Report.hhp");  // a folder where the project file should go
    prompts.Answer(MsgBoxResult::vbOK);
    Topics({{{u"One", u"One", u""}}});
    // ASSERT, because the first prompt is read by index on the next line.
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              u"Error #75 Is a directory\r\nTrying to save file " + temp.File("site/Report.hhp"));
    prompts.ExpectPrompts(prompts.Prompts());
    // Pages are written as the report runs, so they are complete before the project is saved. The
    // topic does have an index entry, but no index file is written once the project has failed.
    EXPECT_TRUE(std::filesystem::exists(temp.Native("site/One.html")));
    EXPECT_FALSE(std::filesystem::exists(temp.Native("site/Report.hhk")));
}

TEST_F(SiteTest, PickingTheSiteFolderAndFoldersThatCannotBeUsed) {
    // A cancelled picker keeps the output.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML, temp.File("a.html"));
    // An empty folder name is how a cancelled picker answers.
    prompts.AnswerFolder(u"");
    Viewer::SelectReportDevice(ReportDevice::File, ReportFileType::HTMLSite, u"");
    prompts.ExpectPrompts({Prompt::Folder(u"Select empty directory")});
    EXPECT_EQ(StdOutModule::GetFileType(), ReportFileType::HTML);
    // A chosen folder becomes the site.
    temp.MakeDir("chosen");
    prompts.AnswerFolder(temp.File("chosen"));
    Viewer::SelectReportDevice(ReportDevice::File, ReportFileType::HTMLSite, u"");
    prompts.ExpectPrompts({Prompt::Folder(u"Select empty directory")});
    EXPECT_TRUE(StdOutModule::IsHTMLSite());
    // The directory is kept with a "/" at the end, whether or not the chosen folder had one.
    EXPECT_EQ(StdOutModule::GetSiteDirectory(), temp.File("chosen/"));
    // The style sheet is written as soon as the folder is chosen, before any report starts.
    EXPECT_TRUE(std::filesystem::exists(temp.Native("chosen/report.css")));
    // A folder that cannot be made keeps the earlier site.
    temp.Write("file", "x");
    prompts.Answer(MsgBoxResult::vbOK);
    StdOutModule::SetHTMLSiteDirectory(temp.File("file"));
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan", u"Cannot create directory:\r\n" + temp.File("file") + u"\r\nThe name is in use.",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The failed change leaves the whole earlier site in force, so the next report would still go
    // to "chosen/".
    EXPECT_EQ(StdOutModule::GetSiteDirectory(), temp.File("chosen/"));
}

TEST_F(SiteTest, AnArchiveOfTwoTopics) {
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::MHT, temp.File("doc.mht"));
    Topics({{{u"First", u"First topic", u""}, {u"Second", u"Second topic", u""}}});
    const std::string read = RunReader("multifile-check.py", {"mht", temp.Native("doc.mht"), "--dom"});
    // The expected text is one block, so it also fixes the order of the parts: the picture, the
    // start page as report.html, the topics, and the style sheet last. The subject comes from
    // Title.
    EXPECT_THAT(read, HasSubstr("subject: Project manual\n"
                                "part image/gif file://mht/codrovan.gif gif=48x48\n"
                                "part text/html file://mht/report.html bom=yes errors=0\n"
                                "part text/html file://mht/First.html bom=yes errors=0\n"
                                "part text/html file://mht/Second.html bom=yes errors=0\n"
                                "part text/css file://mht/report.css\n"));
    // chromium shows the first part of the archive.
    EXPECT_THAT(read, HasSubstr("dom: Project manual"));
    const std::string bytes = temp.Read("doc.mht");
    EXPECT_EQ(bytes.find("Date: "), bytes.rfind("Date: "));  // one header
    // 49 is the length of this closing line: 45 characters with CR LF on both sides. The "--" at
    // its end is what marks a MIME boundary as the last one.
    EXPECT_EQ(bytes.substr(bytes.size() - 49), "\r\n------=_NextPart_000_0000_C0D70FA1.5E0B4D21--\r\n");
}

TEST_F(SiteTest, AnArchivePartNothingWasWrittenIntoIsLeftOut) {
    // A project web site as an archive: its frameset first, then its topics; the part the
    // document's start opened gets nothing and is no page of the archive.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::MHT, temp.File("site.mht"));
    StdOutModule::StartReport(2, true);
    // An archive takes extra pages just as a site does; a single HTML file refuses them.
    ASSERT_TRUE(StdOutModule::SaveExtraPage(u"index.html", u"<HTML><BODY>Frames</BODY></HTML>"));
    StdOutModule::EndTopic();
    StdOutModule::TopicStart(u"Start", u"Start", u"", 0);
    StdOutModule::PrintLine(u"Contents");
    StdOutModule::EndTopic();
    // Nothing is printed into this topic and yet it becomes a part, so starting a topic is enough.
    // Only the part opened by StartReport is left out when it stays empty.
    StdOutModule::TopicStart(u"Home", u"Project home", u"", 0);
    StdOutModule::EndReport(true);
    const std::string read = RunReader("multifile-check.py", {"mht", temp.Native("site.mht")});
    EXPECT_THAT(read, HasSubstr("part text/html file://mht/index.html"));
    EXPECT_THAT(read, HasSubstr("part text/html file://mht/Start.html bom=yes errors=0\n"
                                "part text/html file://mht/Home.html bom=yes errors=0\n"));
    EXPECT_THAT(read, Not(HasSubstr("report.html")));
    // A report of its own is its archive's report.html.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::MHT, temp.File("one.mht"));
    // The same kind of opening part is kept this time, because a line is printed into it.
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"One line");
    StdOutModule::EndReport(true);
    EXPECT_THAT(RunReader("multifile-check.py", {"mht", temp.Native("one.mht")}),
                HasSubstr("part text/html file://mht/report.html bom=yes errors=0\n"));
    EXPECT_THAT(temp.Read("one.mht"), HasSubstr("One line"));
}

TEST_F(SiteTest, AnArchiveWithALinkedStyleSheetHasNoStyleSheetPart) {
    // With type 2 the pages refer to a style sheet outside the archive, so there is none to pack.
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"CSSType", 2));
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::MHT, temp.File("doc.mht"));
    Topics({{{u"First", u"First topic", u""}}});
    const std::string read = RunReader("multifile-check.py", {"mht", temp.Native("doc.mht")});
    EXPECT_THAT(read, HasSubstr("part text/html file://mht/First.html"));
    EXPECT_THAT(read, Not(HasSubstr("report.css")));
}

TEST_F(SiteTest, ADocumentStaysOpenUntilItEnds) {
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::MHT, temp.File("doc.mht"));
    Topics({{{u"First", u"First topic", u""}}}, false);
    // The archive is still open: a second report only starts a part named after the document.
    StdOutModule::BeginDocument(u"Second");
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"More");
    StdOutModule::EndReport(true);
    // The style sheet comes once, after the parts of both reports, so it was held back until the
    // document really ended.
    const std::string read = RunReader("multifile-check.py", {"mht", temp.Native("doc.mht")});
    EXPECT_THAT(read, HasSubstr("part text/html file://mht/First.html bom=yes errors=0\n"
                                "part text/html file://mht/Second.html bom=yes errors=0\n"
                                "part text/css file://mht/report.css\n"));
    // The same for a site: the project is written once, at the end.
    StdOutModule::SetHTMLSiteDirectory(temp.File("site"));
    Topics({{{u"One", u"One", u""}}}, false);
    // Ending a report without ending the document must not write the project, as its file list
    // would lack the pages still to come.
    EXPECT_FALSE(std::filesystem::exists(temp.Native("site/Report.hhp")));
    StdOutModule::BeginDocument(u"Two");
    StdOutModule::StartReport(0);
    StdOutModule::EndReport(true);
    // Two.html is listed although nothing was printed into it.
    EXPECT_THAT(temp.Read("site/Report.hhp"), HasSubstr("[FILES]\r\nStart.html\r\nOne.html\r\nTwo.html"));
}

TEST_F(SiteTest, AnArchiveThatCannotStartGoesToTheScreen) {
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::MHT, temp.File("missing/doc.mht"));
    // The answer is queued only now, because choosing the output doesn't open the file yet;
    // StartReport does.
    prompts.Answer(MsgBoxResult::vbOK);
    StdOutModule::StartReport(0);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"Cannot create file for output:\r\n" + temp.File("missing/doc.mht") +
                             u"\r\n\r\nRedirecting to display.",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The report has moved to the display, so there is a screen document, and the calls that
    // follow need no special handling.
    EXPECT_NE(Document(), nullptr);
    StdOutModule::EndReport(true);
}

}  // namespace
}  // namespace codrovan
