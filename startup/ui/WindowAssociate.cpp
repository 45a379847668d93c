/*
 * Adapts start-up file types to the association window, which takes a fixed three verbs per type:
 * AddFiletype flattens each entry into that shape, and both constructors hook the save callback on
 * the window they have built.
 */
#include "startup/ui/WindowAssociate.h"

namespace codrovan {

WindowAssociate::WindowAssociate(QWidget* owner, std::function<void()> changed) : window_(owner) {
    window_.AssociationsChanged = std::move(changed);
}

WindowAssociate::WindowAssociate(QWidget* owner, AssociateLogic logic, std::u16string_view programTitle,
                                 std::function<void()> changed)
    : window_(owner, std::move(logic), programTitle) {
    window_.AssociationsChanged = std::move(changed);
}

// The first two additional verbs fill the second and third places and later ones are dropped; a
// place without a verb gets an empty name and command.
void WindowAssociate::AddFiletype(const FileTypeEntry& entry) {
    auto line = [](const FileTypeEntry::Verb& verb) {
        // A command whose program is missing registers nothing.
        return verb.command.empty() || verb.command[0].empty()
                   ? std::u16string()
                   : FreedesktopAssociations::CommandLine(verb.command);
    };
    // Named rather than temporary because second and third may refer to it until the call below
    // ends.
    const FileTypeEntry::Verb none;
    const FileTypeEntry::Verb& second = entry.additionalVerbs.size() > 0 ? entry.additionalVerbs[0] : none;
    const FileTypeEntry::Verb& third = entry.additionalVerbs.size() > 1 ? entry.additionalVerbs[1] : none;
    window_.AddFiletype(entry.extension, entry.className, entry.verb.name, line(entry.verb), entry.iconFile,
                        static_cast<int16_t>(entry.iconNumber), entry.noOpenText, entry.description,
                        entry.defaultVerb, second.name, line(second), third.name, line(third));
}

}  // namespace codrovan
