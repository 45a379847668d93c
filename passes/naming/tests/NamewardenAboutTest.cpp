/*
 * Builds the about box from the texts and picture that Namewarden supplies, compares what its
 * labels hold with the expected values, then grabs the box as an image and checks one pixel of the
 * picture. The Qt application it needs is made by Ensure and given up when the test environment is
 * torn down.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <memory>

#include "passes/naming/Namewarden.h"
#include "passes/naming/ui/NamewardenAbout.h"
#include "toolkit/dialogs/ui/AboutAddIn.h"

namespace codrovan {
namespace {

// The test program's one application object, made on first use and ended with the test program.
class NamingQt final : public ::testing::Environment {
  public:
    void TearDown() override { own.reset(); }
    static void Ensure() {
        if (QApplication::instance()) return;
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // are static rather than locals that would end with this call.
        static int argc = 1;
        static char name[] = "naming_tests";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    static inline std::unique_ptr<QApplication> own;
};
// The test framework takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const namingQt = ::testing::AddGlobalTestEnvironment(new NamingQt);

TEST(NamewardenAbout, TheBoxShowsTheFeaturesTitleTextAndPicture) {
    // A QPixmap needs a running application, so this comes before the picture is asked for.
    NamingQt::Ensure();
    const QPixmap picture = Namewarden::AddInPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    AboutAddIn box(
        QString::fromUtf16(Namewarden::kAboutTitle.data(), Namewarden::kAboutTitle.size()),
        QString::fromUtf16(Namewarden::kAboutDescription.data(), Namewarden::kAboutDescription.size()),
        picture, nullptr);
    EXPECT_EQ(box.windowTitle(), "About Namewarden");
    EXPECT_EQ(box.TitleLabel()->text(), "Namewarden");
    EXPECT_EQ(
        box.DescriptionLabel()->text(),
        "Namewarden controls that all names in a project adhere to your naming standards. It works with the "
        "problem detection feature in Codrovan. You can enable it from Problem Options.");
    EXPECT_EQ(box.PictureLabel()->pixmap().size(), QSize(32, 32));
    // What a user sees: the picture's blue letters on white sit in the box's top left corner.
    box.adjustSize();
    const QImage shown = box.grab().toImage();
    const QPoint corner = box.PictureLabel()->geometry().topLeft();
    // The offset counts from the label's own corner, so margins around the picture do not shift
    // the pixel tested.
    EXPECT_EQ(shown.pixelColor(corner + QPoint(6, 8)), QColor(0x1F, 0x3F, 0x7F));
}

}  // namespace
}  // namespace codrovan
