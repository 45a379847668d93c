// The windows' icons of the three programs: every resource a window names is compiled in, in the
// small, big and desktop sizes, and a window, its top owner and the program's other windows get
// them as the flag says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMainWindow>

#include "platform/InternalFault.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/IconLib.h"

namespace codrovan {
namespace {

using IconLib::Program;

QImage Picture(const QIcon& icon, int size = 32) {
    return icon.pixmap(size).toImage();
}

TEST(ProgramIcons, EveryWindowsResourceIsThereInThreeSizes) {
    testing_qt::App();
    struct Case {
        Program program;
        int resource;
    };
    const Case cases[] = {{Program::Analyzer, 101},
                          {Program::Analyzer, 102},
                          {Program::Analyzer, 104},
                          {Program::Tallyscope, 2},
                          {Program::Plugvale, 101}};
    std::vector<QImage> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        const QIcon icon = IconLib::ProgramIcon(c.program, c.resource);
        const QList<QSize> sizes = icon.availableSizes();
        EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        // Drawn, not blank: some pixels opaque, the corners of most drawings clear.
        const QImage big = Picture(icon);
        int opaque = 0;
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x) opaque += qAlpha(big.pixel(x, y)) == 255;
        EXPECT_GT(opaque, 100);
        // Each window's icon is its own.
        for (const QImage& other : seen) EXPECT_NE(big, other);
        seen.push_back(big);
    }
}

TEST(ProgramIcons, AResourceTheProgramDoesNotCarryIsAnInternalError) {
    testing_qt::App();
    for (const auto& [program, resource] :
         {std::pair{Program::Analyzer, 2}, std::pair{Program::Tallyscope, 101},
          std::pair{Program::Plugvale, 104}}) {
        try {
            IconLib::ProgramIcon(program, resource);
            ADD_FAILURE() << resource;
        } catch (const InternalFault& error) {
            EXPECT_FALSE(error.Source().empty());
        }
    }
    QMainWindow window;
    EXPECT_THROW(IconLib::SetFormIcons(window, Program::Analyzer, 103, false), InternalFault);
}

TEST(ProgramIcons, TheFlagAlsoGivesTheTopOwnerTheIcons) {
    testing_qt::App();
    QMainWindow main;
    QDialog owner(&main);
    QDialog dialog(&owner);
    IconLib::SetFormIcons(dialog, Program::Analyzer, 104, false);
    EXPECT_EQ(Picture(dialog.windowIcon()), Picture(IconLib::ProgramIcon(Program::Analyzer, 104)));
    EXPECT_TRUE(main.windowIcon().isNull());
    IconLib::SetFormIcons(dialog, Program::Analyzer, 102, true);
    EXPECT_EQ(Picture(dialog.windowIcon()), Picture(IconLib::ProgramIcon(Program::Analyzer, 102)));
    EXPECT_EQ(Picture(main.windowIcon()), Picture(IconLib::ProgramIcon(Program::Analyzer, 102)));
    // A window without an owner is its own top owner.
    QMainWindow alone;
    IconLib::SetFormIcons(alone, Program::Plugvale, 101, true);
    EXPECT_EQ(Picture(alone.windowIcon(), 16), Picture(IconLib::ProgramIcon(Program::Plugvale, 101), 16));
}

TEST(ProgramIcons, TheProgramsIconIsEveryOtherWindowsIcon) {
    testing_qt::App();
    const QIcon before = QApplication::windowIcon();
    IconLib::SetProgramIcon(Program::Tallyscope, 2);
    QDialog dialog;
    EXPECT_EQ(Picture(dialog.windowIcon()), Picture(IconLib::ProgramIcon(Program::Tallyscope, 2)));
    QApplication::setWindowIcon(before);
}

}  // namespace
}  // namespace codrovan
