/*
 * Opens the file association window for the current environment and gives it a callback that
 * carries saved registrations over to the desktop. The callback owns copies of all it needs, so it
 * does not depend on the caller's variables.
 */
#include "windows/main/ui/FileAssociationsCommand.h"

#include "platform/UserDirs.h"
#include "startup/ui/WindowAssociate.h"

namespace codrovan {

std::function<void()> ProjectOnSave(Init::Environment environment, FreedesktopAssociations writer,
                                    std::string configHome) {
    // The lambda is mutable so that its captured copies can be passed on as non-const objects.
    return [environment = std::move(environment), writer = std::move(writer),
            configHome = std::move(configHome)]() mutable {
        Init::ProjectRegistrations(environment, writer, configHome);
    };
}

void ShowFileAssociations(QWidget* owner) {
    Init::Environment environment = Init::Environment::Current();
    WindowAssociate dialog(
        owner, ProjectOnSave(environment, FreedesktopAssociations(FreedesktopAssociations::DefaultDataHome()),
                             UserDirs::ConfigHome()));
    Init::AssociateFiles(false, false, dialog, environment);
}

}  // namespace codrovan
