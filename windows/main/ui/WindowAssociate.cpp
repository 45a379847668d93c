/*
 * Adapts the association window to the Associate interface the start-up routine works with. The
 * routine hands over its file types one by one, AddFiletype flattens each into the window's
 * argument list, and the window calls back when registrations have changed so that they reach the
 * desktop.
 */
#include "windows/main/ui/WindowAssociate.h"

#include "platform/UserDirs.h"

namespace codrovan {

WindowAssociate::WindowAssociate(QWidget* owner, Init::Environment environment,
                                 FreedesktopAssociations writer, std::string configHome)
    : window_(owner),
      environment_(std::move(environment)),
      writer_(std::move(writer)),
      configHome_(std::move(configHome)) {
    // The callback captures this and reads the members, so the object must stay at its address
    // while the window can still call it.
    window_.AssociationsChanged = [this] { Init::ProjectRegistrations(environment_, writer_, configHome_); };
}

void WindowAssociate::AddFiletype(const FileTypeEntry& entry) {
    auto line = [](const FileTypeEntry::Verb& verb) {
        // A command whose program is missing registers nothing.
        return verb.command.empty() || verb.command[0].empty()
                   ? std::u16string()
                   : FreedesktopAssociations::CommandLine(verb.command);
    };
    // Stands in for absent additional verbs. With one additional verb, second is real and third is
    // empty; from the third additional verb on, they are not passed to the window.
    const FileTypeEntry::Verb none;
    const FileTypeEntry::Verb& second = entry.additionalVerbs.size() > 0 ? entry.additionalVerbs[0] : none;
    const FileTypeEntry::Verb& third = entry.additionalVerbs.size() > 1 ? entry.additionalVerbs[1] : none;
    window_.AddFiletype(entry.extension, entry.className, entry.verb.name, line(entry.verb), entry.iconFile,
                        static_cast<int16_t>(entry.iconNumber), entry.noOpenText, entry.description,
                        entry.defaultVerb, second.name, line(second), third.name, line(third));
}

void ShowFileAssociations(QWidget* owner) {
    Init::Environment environment = Init::Environment::Current();
    // The dialog keeps its own copy of the environment for the callback, while AssociateFiles
    // works with the local one.
    WindowAssociate dialog(owner, environment,
                           FreedesktopAssociations(FreedesktopAssociations::DefaultDataHome()),
                           UserDirs::ConfigHome());
    Init::AssociateFiles(false, false, dialog, environment);
}

}  // namespace codrovan
