// The Options menu's dialogs opened from the main window: the hypertext options reach the code
// view. The application object comes from DazavazTest.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/SettingsStore.h"
#include "platform/UserDirs.h"
#include "platform/Utf.h"
#include "startup/ui/WindowAssociate.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "windows/codeview/ui/HypertextOptions.h"
#include "windows/main/DazavazMenus.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/FileAssociationsCommand.h"

namespace codrovan {
namespace {

TEST(OptionsWindowsWiringTest, HypertextOptionsSaveAppliesToTheProgram) {
    SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext);
    Dazavaz window;
    window.Load();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<HypertextOptions*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        dialog->Logic().Select(12);  // "Comment"
        dialog->Logic().Pick(8);
        dialog->SaveButton().click();
    });
    window.RunCommand(DazavazMenus::Command::HypertextOptions);
    EXPECT_TRUE(shown);
    EXPECT_EQ(OptionsModule::Options().Hypertext.Color(11), 0xFF);
    SettingsStore::Instance().DeleteSection(OptionsModule::kHypertext);
    OptionsModule::Options().Hypertext = OptionsModule::DefaultHypertextOptions();
}

// The menu item lists the program's types with the automatic check box; Cancel registers nothing.
TEST(OptionsWindowsWiringTest, FileAssociationsMenuShowsTheProgramsTypes) {
    Dazavaz window;
    window.Load();
    int listed = -1;
    bool autoVisible = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<AssociateWindow*>(QApplication::activeModalWidget());
        if (!dialog) return;
        listed = dialog->List().topLevelItemCount();
        autoVisible = !dialog->AutoVerify().isHidden();
        dialog->CancelButton().click();
    });
    window.RunCommand(DazavazMenus::Command::FileAssociations);
    EXPECT_GE(listed, 4);  // std, flt, sup, sud at least: the rest need a class of the machine
    EXPECT_TRUE(autoVisible);
    EXPECT_FALSE(std::filesystem::exists(UserDirs::ConfigHome() + "/mimeapps.list"));
}

std::string Output(const std::vector<std::string>& args) {
    std::string output = testing::RunProgram(args).output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A ticked type saved in the window becomes the desktop's default program of its MIME type;
// unticked and saved again, our entry and default are gone and another program's stay.
TEST(OptionsWindowsWiringTest, SavedAssociationsReachTheDesktopAndGoAgain) {
    namespace fs = std::filesystem;
    const fs::path data = UserDirs::DataHome(), config = UserDirs::ConfigHome();
    const fs::path program = data / "bin" / "dazavaz";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "x";
    fs::create_directories(data / "applications");
    std::ofstream(data / "applications" / "other.desktop")
        << "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\nMimeType=text/plain;\n";
    std::ofstream(config / "mimeapps.list") << "[Default Applications]\ntext/plain=other.desktop;\n";

    Init::Environment environment;
    environment.programPath = FromUtf8(program.string());
    environment.programFolder = FromUtf8(program.parent_path().string());
    const std::string mimeType = FreedesktopAssociations::MimeType(u"std");
    // xdg-mime, the desktop's own reader, splits the folders it is given at blanks (xdg-utils
    // 1.1.3): it reads ours through links in the private temporary folder, whose path holds none.
    const fs::path links = testing::TestTempPath("xdg");
    fs::create_directories(links);
    fs::create_symlink(data, links / "data");
    fs::create_symlink(config, links / "config");
    const std::vector<std::string> query{"env",
                                         "XDG_CURRENT_DESKTOP=",
                                         "XDG_DATA_HOME=" + (links / "data").string(),
                                         "XDG_CONFIG_HOME=" + (links / "config").string(),
                                         "xdg-mime",
                                         "query",
                                         "default",
                                         mimeType};
    auto saveWith = [&](bool ticked) {
        WindowAssociate dialog(
            nullptr, ProjectOnSave(environment, FreedesktopAssociations(data.string()), config.string()));
        for (const FileTypeEntry& type : Init::FileTypes(environment)) dialog.AddFiletype(type);
        QTreeWidget& list = dialog.Window().List();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0) == QStringLiteral(".std"))
                list.topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        dialog.Window().SaveButton().click();
    };

    saveWith(true);
    const std::string entry = Output(query);
    EXPECT_EQ(entry, "codrovan-dazavaz-install.desktop");
    const std::string desktop = ReadText(data / "applications" / entry);
    // The program's path in quotes where it holds a blank, as the desktop entry format asks.
    const std::string exec =
        program.string().find(' ') == std::string::npos ? program.string() : "\"" + program.string() + "\"";
    EXPECT_NE(desktop.find("\nExec=" + exec + " /IMPORT:%f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("MimeType=" + mimeType + ";"), std::string::npos);
    EXPECT_NE(ReadText(data / "mime" / "packages" / "codrovan.xml").find("*.std"), std::string::npos);

    saveWith(false);
    EXPECT_EQ(Output(query), "");
    EXPECT_FALSE(fs::exists(data / "applications" / entry));
    EXPECT_TRUE(fs::exists(data / "applications" / "other.desktop"));
    EXPECT_NE(ReadText(config / "mimeapps.list").find("text/plain=other.desktop;"), std::string::npos);
    EXPECT_EQ(ReadText(config / "mimeapps.list").find(mimeType), std::string::npos);
}

}  // namespace
}  // namespace codrovan
