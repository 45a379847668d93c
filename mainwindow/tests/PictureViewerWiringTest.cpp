// The program's services install the picture viewer windows that earlier folders open pictures
// through, and take them away again when they end.
#include <gtest/gtest.h>

#include "diagrams/enterprise/ui/PictureViewer.h"
#include "mainwindow/ui/ProgramServices.h"
#include "platform/SettingsStore.h"
#include "platform/VBError.h"

namespace codrovan {
namespace {

TEST(PictureViewerWiring, ProgramServicesInstallTheViewerWindows) {
    EXPECT_THROW(PictureViewerOpener::Current(), VBError);
    {
        ProgramServices services(SettingsStore::Instance());
        EXPECT_NE(dynamic_cast<PictureViewerWindows*>(&PictureViewerOpener::Current()), nullptr);
    }
    EXPECT_THROW(PictureViewerOpener::Current(), VBError);
}

}  // namespace
}  // namespace codrovan
