// The main window opens a picture file of the analysis in the picture viewer windows that the
// program's host gives (the root makes them once the main window exists); with none given, no
// window opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <string>

#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "testsupport/TestHost.h"
#include "windows/diagrams/ui/PictureViewer.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {
namespace {

TEST(PictureViewerWiring, TheMainWindowOpensAPictureFileInTheHostsViewer) {
    FreshAnalysis analysis;
    Dazavaz window;
    window.Load();
    const int32_t logo = FileModule::AddFile(
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory/Stock/Logo.bmp"),
        FileKind::None);

    // Without viewers the double click shows nothing (and asks nothing).
    window.OpenFileItem(logo);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    PictureViewerWindows viewers;
    TestHost::Use<PictureViewerOpener> use(TestHost::Instance().pictureViewers_, viewers);
    QString caption;
    QTimer::singleShot(0, [&caption] {
        if (auto* viewer = qobject_cast<PictureViewer*>(QApplication::activeModalWidget())) {
            caption = viewer->windowTitle();
            viewer->close();
        }
    });
    window.OpenFileItem(logo);
    EXPECT_EQ(caption, QStringLiteral("Logo.bmp"));
}

}  // namespace
}  // namespace codrovan
