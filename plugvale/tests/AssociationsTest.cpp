// The exporter's file types, and its association window over the desktop's entries: offscreen,
// on a crafted MIME database and data folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/DesktopFileClasses.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "plugvale/Associations.h"
#include "plugvale/ui/AssociationsDialog.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/AssociateWindow.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Keeps what SetupAssociations passes to the dialog interface instead of opening a window. Types
// are stored in call order, so front() and back() also check the order in which they are offered,
// from doc to vsx.
class RecordingAssociate final : public Associate {
  public:
    void AddFiletype(const FileTypeEntry& entry) override { types.push_back(entry); }
    void AutoVerifyVisible(bool visible) override { autoVisible = visible; }
    void AutoAssociate() override { ++autoRuns; }
    void ShowModal() override { ++shown; }
    std::vector<FileTypeEntry> types;
    bool autoVisible = false;
    int autoRuns = 0, shown = 0;
};

// The first argument picks the path: true verifies the associations without a window, false opens
// it. One dialog receives both calls, so the counts of types and automatic runs are checked before
// the second call can add to them.
TEST(ExporterAssociations, OffersTheOfficeTypesWithTheAnalyzeCommand) {
    RecordingAssociate dialog;
    ExporterAssociations::SetupAssociations(true, dialog, u"/opt/plugvale");
    ASSERT_EQ(dialog.types.size(), 31u);
    EXPECT_EQ(dialog.types.front().extension, u"doc");
    EXPECT_EQ(dialog.types.back().extension, u"vsx");
    for (const FileTypeEntry& type : dialog.types) {
        EXPECT_EQ(type.verb.name, u"Analyze VBA");
        // The command is a vector with %1 as its own element, so a program path with blanks needs
        // no quoting at this stage. The window tests below find the same command as an Exec line,
        // with the path quoted and %1 turned into %f.
        EXPECT_EQ(type.verb.command, (std::vector<std::u16string>{u"/opt/plugvale", u"%1", u"/A"}));
        EXPECT_TRUE(type.className.empty());
    }
    EXPECT_TRUE(dialog.autoVisible);
    EXPECT_EQ(dialog.autoRuns, 1);
    ExporterAssociations::SetupAssociations(false, dialog, u"/opt/plugvale");
    // The counter covers both calls, so a value of 1 also shows that the start with true did not
    // open the window.
    EXPECT_EQ(dialog.shown, 1);
}

class ExporterAssociationsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        // The settings file has the same name in each test of this fixture. Without this a choice
        // saved by one test would be registered by the next one's Start.
        settings_.DeleteValue(u"General", u"AutoAssociate");
        fs::remove_all(root_);
        fs::create_directories(root_ / "system" / "mime");
        // Word's and Excel's types; xls, xlt and xla share one, Access's and Visio's are unknown.
        std::ofstream(root_ / "system" / "mime" / "globs2") << "# generated\n"
                                                               "50:application/msword:*.doc\n"
                                                               "50:application/vnd.ms-excel:*.xls\n"
                                                               "50:application/vnd.ms-excel:*.xlt\n"
                                                               "50:application/vnd.ms-excel:*.xla\n"
                                                               "50:text/plain:*.txt\n";
        // Only Word's type gets a description file. The first listed item is .doc, and its
        // description column is read from here.
        fs::create_directories(root_ / "system" / "mime" / "application");
        std::ofstream(root_ / "system" / "mime" / "application" / "msword.xml")
            << "<mime-type type=\"application/msword\">\n  <comment>Word document</comment>\n</mime-type>\n";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Shows the window as the menu command does, lets `act` work on it, and returns its state.
    struct Seen {
        // The verb and description come from the first list item alone and stay empty when the
        // list has no items.
        QString title;
        std::vector<std::pair<QString, bool>> items;  // text, ticked
        QString verb, description;
        bool autoVisible = false, autoTicked = false;
    };
    // Setup(false) blocks while the modal window is open, so the work is queued first and runs
    // inside the window's own event loop. `act` must close the window, by Save or Cancel, or Setup
    // does not return. The state is read before `act` runs, so the result describes the window as
    // it opened, not what `act` changed.
    Seen Show(const std::function<void(AssociateWindow&)>& act) {
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<AssociateWindow*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, which returns void as the macro requires;
            // `act` is then not run.
            ASSERT_NE(window, nullptr);
            seen.title = window->windowTitle();
            QTreeWidget& list = window->List();
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                seen.items.emplace_back(list.topLevelItem(i)->text(0),
                                        list.topLevelItem(i)->checkState(0) == Qt::Checked);
            if (list.topLevelItemCount() > 0) {
                seen.verb = list.topLevelItem(0)->text(1);
                seen.description = list.topLevelItem(0)->text(2);
            }
            seen.autoVisible = !window->AutoVerify().isHidden();
            seen.autoTicked = window->AutoVerify().isChecked();
            act(*window);
        });
        // Built anew for each window and each start, so whatever carries over between them has to
        // come from the files and the settings.
        DesktopFileClasses classes = Classes();
        ExporterAssociations::Setup(false, nullptr, kProgram, settings_, classes);
        return seen;
    }
    // The silent path of a program start. No timer is queued here to close a window, so one that
    // opened would block the test.
    void Start() {
        DesktopFileClasses classes = Classes();
        ExporterAssociations::Setup(true, nullptr, kProgram, settings_, classes);
    }
    // Entries are written below "home", while the crafted MIME database lies in "system". Both are
    // under root_, which keeps the test away from the real desktop's entries.
    DesktopFileClasses Classes() const {
        return DesktopFileClasses((root_ / "home").string(),
                                  {(root_ / "home").string(), (root_ / "system").string()}, "plugvale");
    }
    std::string EntryPath() const {
        return (root_ / "home" / "applications" / "codrovan-plugvale-analyze-vba.desktop").string();
    }
    // A missing entry reads as empty text, and MimeTypes() then returns an empty string too.
    std::string Entry() const {
        std::ifstream in(EntryPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string MimeTypes() const {
        const std::string entry = Entry();
        // The leading line break ties the match to the start of a line. It and "MimeType=" make up
        // the 10 characters skipped below: with a match at 20 and the next line break at 50, the
        // value starts at 30 and is 20 long.
        const size_t start = entry.find("\nMimeType=");
        return start == std::string::npos
                   ? ""
                   : entry.substr(start + 10, entry.find('\n', start + 1) - start - 10);
    }

    // The blank in the path is deliberate: it makes the quoting in the Exec line visible.
    const std::u16string kProgram = u"/opt/office tools/plugvale";
    const fs::path root_ = testing::TestTempPath("exporter associations");
    SettingsStore settings_{testing::TestTempPath("exporter settings.ini")};
    RecordingLauncher launcher_;
};

// Of the 31 types offered, only those whose extension has a MIME type in globs2 are listed. The
// .txt pattern is known there but is not an Office type, so it stays out.
TEST_F(ExporterAssociationsWindow, ListsTheKnownOfficeTypesAndWritesNothingBeforeTheUserSaves) {
    // The start registers again what the user chose; nobody chose yet.
    Start();
    EXPECT_FALSE(fs::exists(root_ / "home" / "applications"));
    const Seen seen = Show([](AssociateWindow& window) { window.CancelButton().click(); });
    EXPECT_EQ(seen.title, QStringLiteral("Associate Plugvale with these file types"));
    using Items = std::vector<std::pair<QString, bool>>;
    EXPECT_EQ(seen.items, (Items{{".doc", false}, {".xls", false}, {".xlt", false}, {".xla", false}}));
    EXPECT_EQ(seen.verb, QStringLiteral("Analyze VBA"));
    EXPECT_EQ(seen.description, QStringLiteral("Word document"));
    EXPECT_TRUE(seen.autoVisible);
    EXPECT_FALSE(seen.autoTicked);
    EXPECT_FALSE(fs::exists(root_ / "home" / "applications"));
    // After Cancel the value is absent, which differs from the empty string stored when a user
    // saves with nothing ticked.
    EXPECT_FALSE(settings_.Read(u"General", u"AutoAssociate").has_value());
    EXPECT_TRUE(launcher_.Calls().empty());
}

// One sequence in which each step works on the entry and the setting left by the step before, so
// the order of the blocks matters.
TEST_F(ExporterAssociationsWindow, SaveWritesTheEntryAndTheChoiceTheStartRegistersAgain) {
    Show([](AssociateWindow& window) {
        window.AllButton().click();
        window.AutoVerify().setChecked(true);
        window.SaveButton().click();
    });
    EXPECT_NE(Entry().find("\nExec=\"/opt/office tools/plugvale\" %f /A\n"), std::string::npos) << Entry();
    // The standard types, each once, and no type of our own.
    EXPECT_EQ(MimeTypes(), "application/msword;application/vnd.ms-excel;");
    EXPECT_FALSE(fs::exists(root_ / "home" / "mime"));
    // The setting keeps extensions while the entry keeps MIME types: four ticked items give four
    // extensions here but only two types above, as three of them share Excel's.
    EXPECT_EQ(settings_.Read(u"General", u"AutoAssociate"), u".doc,.xls,.xlt,.xla");
    ASSERT_EQ(launcher_.Calls().size(), 1u);
    EXPECT_EQ(
        launcher_.Calls()[0].argv,
        (std::vector<std::string>{"update-desktop-database", (root_ / "home" / "applications").string()}));

    // Shown again: every item ticked; untick Word.
    const Seen again = Show([](AssociateWindow& window) {
        window.List().topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        window.SaveButton().click();
    });
    EXPECT_TRUE(again.autoTicked);
    for (const auto& [text, ticked] : again.items) EXPECT_TRUE(ticked) << text.toStdString();
    // Unticking .doc removes Word's type, while Excel's stays because .xls, .xlt and .xla still
    // need it.
    EXPECT_EQ(MimeTypes(), "application/vnd.ms-excel;");
    EXPECT_EQ(settings_.Read(u"General", u"AutoAssociate"), u".xls,.xlt,.xla");

    // The entry lost (the user removed it): the next start writes the chosen types again, silently.
    fs::remove(EntryPath());
    Start();
    EXPECT_EQ(MimeTypes(), "application/vnd.ms-excel;");
    // The count runs over the whole test: the second save and this start together added one launch
    // to the first.
    EXPECT_EQ(launcher_.Calls().size(), 2u);

    // Everything unticked: the entry goes, and the start registers nothing.
    Show([](AssociateWindow& window) {
        window.NoneButton().click();
        window.SaveButton().click();
    });
    EXPECT_FALSE(fs::exists(EntryPath()));
    // The value is stored as empty, not deleted; an absent value would not compare equal to an
    // empty string.
    EXPECT_EQ(settings_.Read(u"General", u"AutoAssociate"), u"");
    Start();
    EXPECT_FALSE(fs::exists(EntryPath()));
}

}  // namespace
}  // namespace codrovan
