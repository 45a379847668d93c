#include "plugvale/ui/AssociationsDialog.h"

#include "plugvale/Associations.h"
#include "plugvale/CommandLine.h"
#include "startup/ui/WindowAssociate.h"
#include "toolkit/logic/AssociateLogic.h"

namespace codrovan::ExporterAssociations {

void Setup(bool Automatic, QWidget* owner, const std::u16string& programFile, SettingsStore& settings,
           DesktopFileClasses& classes) {
    // An empty default in place of "*" (every type): registering without the user's word would
    // change what the desktop offers on every Office document at the first start.
    WindowAssociate dialog(owner, AssociateLogic(classes, settings, u""), Exporter::kProgramTitle,
                           [&classes] { classes.Refresh(); });
    SetupAssociations(Automatic, dialog, programFile);
}

}  // namespace codrovan::ExporterAssociations
