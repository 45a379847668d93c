/*
 * Compares file types with their class registrations and registers or unregisters them on request.
 * AddFiletype reads the current registrations once and stores the findings in an entry; ticks then
 * change only that entry. Save registers ticked entries and unregisters those whose tick was
 * removed, while AutoAssociate registers by the stored setting and ignores ticks. Both depend on
 * the findings made when the entry was added, above all RegisteredClass and the flags that tell
 * which verbs carry the caller's own command. RegistryFileClasses is the registry side of this,
 * reading through the merged HKEY_CLASSES_ROOT view.
 */
#include "toolkit/logic/AssociateLogic.h"

#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Registry.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

constexpr RootKey HKCR = RootKey::HKEY_CLASSES_ROOT;
constexpr RootKey HKCU = RootKey::HKEY_CURRENT_USER;

// Inserts no separator, so the part below must bring its own leading backslash, as VerbKey's
// result does.
std::u16string Key(std::u16string_view fileClass, std::u16string_view below = {}) {
    return std::u16string(fileClass) + std::u16string(below);
}

// Full path under HKEY_CURRENT_USER, for deletions that must reach the user's part and not the
// merged view: class "Doc" with VerbKey("open") gives "Software\Classes\Doc\shell\open".
std::u16string UserKey(std::u16string_view fileClass, std::u16string_view below = {}) {
    return u"Software\\Classes\\" + Key(fileClass, below);
}

std::u16string VerbKey(std::u16string_view verb) {
    return u"\\shell\\" + std::u16string(verb);
}

// The error_code overload makes a failed lookup count as no file instead of throwing. A directory
// does not count either.
bool FileExists(const std::u16string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(ToUtf8(path), error);
}

}  // namespace

// Extensions are passed without the dot, which is added here: "txt" reads the key ".txt".
std::u16string RegistryFileClasses::ExtensionClass(std::u16string_view extension) {
    return Registry::GetKeyDefaultValue(u"." + std::u16string(extension), HKCR);
}
std::u16string RegistryFileClasses::ClassDescription(std::u16string_view fileClass) {
    return Registry::GetKeyDefaultValue(fileClass, HKCR);
}
// Windows keeps a verb's command line as the default value of the "command" key below the verb.
std::u16string RegistryFileClasses::VerbCommand(std::u16string_view fileClass, std::u16string_view verb) {
    return Registry::GetKeyDefaultValue(Key(fileClass, VerbKey(verb) + u"\\command"), HKCR);
}
std::u16string RegistryFileClasses::NoOpenText(std::u16string_view fileClass) {
    return Registry::GetStringValue(fileClass, u"NoOpen", HKCR);
}
std::u16string RegistryFileClasses::DefaultIcon(std::u16string_view fileClass) {
    return Registry::GetKeyDefaultValue(Key(fileClass, u"\\DefaultIcon"), HKCR);
}
// Counts verbs from the machine's registrations as well as the user's, since the merged view shows
// both.
bool RegistryFileClasses::HasVerbs(std::u16string_view fileClass) {
    return !Registry::EnumSubKeys(HKCR, Key(fileClass, u"\\shell")).empty();
}
bool RegistryFileClasses::SetClassDescription(std::u16string_view fileClass,
                                              std::u16string_view description) {
    return Registry::SetUserClassValue(fileClass, description);
}
bool RegistryFileClasses::SetExtensionClass(std::u16string_view extension, std::u16string_view fileClass,
                                            std::u16string_view description) {
    return Registry::SetUserExtensionClass(u"." + std::u16string(extension), fileClass, description);
}
bool RegistryFileClasses::SetVerbCommand(std::u16string_view fileClass, std::u16string_view verb,
                                         std::u16string_view commandline) {
    return Registry::SetUserClassValue(Key(fileClass, VerbKey(verb) + u"\\command"), commandline);
}
// The default verb is the default value of the "shell" key itself, beside the verbs' subkeys.
bool RegistryFileClasses::SetDefaultVerb(std::u16string_view fileClass, std::u16string_view verb) {
    return Registry::SetUserClassValue(Key(fileClass, u"\\shell"), verb);
}
bool RegistryFileClasses::SetClassIcon(std::u16string_view fileClass, std::u16string_view iconFile,
                                       int number) {
    return Registry::SetUserClassIcon(fileClass, iconFile, number);
}
bool RegistryFileClasses::SetNoOpen(std::u16string_view fileClass, std::u16string_view text) {
    return Registry::SetUserClassNoOpen(fileClass, text);
}
// Removes the verb's key with its command from the user's classes; a machine-wide verb of the same
// name remains and shows through again.
bool RegistryFileClasses::DeleteVerb(std::u16string_view fileClass, std::u16string_view verb) {
    return Registry::DeleteKeyTree(HKCU, UserKey(fileClass, VerbKey(verb)));
}
bool RegistryFileClasses::DeleteDefaultIcon(std::u16string_view fileClass) {
    return Registry::DeleteKeyTree(HKCR, Key(fileClass, u"\\DefaultIcon"));
}
bool RegistryFileClasses::DeleteNoOpen(std::u16string_view fileClass) {
    return Registry::DeleteValue(HKCU, UserKey(fileClass), u"NoOpen");
}
// Removes a single value, so the class key and its subkeys stay.
bool RegistryFileClasses::DeleteClassDescription(std::u16string_view fileClass) {
    return Registry::DeleteValue(HKCU, UserKey(fileClass), u"");
}

// The registry adapter is a function-local static: created on first use, shared by later objects
// and alive long enough for the reference kept in classes_. With "*" as default, AutoAssociate
// registers every entry as long as no setting is stored.
AssociateLogic::AssociateLogic()
    : AssociateLogic(
          []() -> FileClasses& {
              static RegistryFileClasses registry;
              return registry;
          }(),
          SettingsStore::Instance(), u"*") {}

// Both references are kept, so their objects must outlive this one. The setting is read once, and
// AutoVerifyAtLoad and AutoAssociate work from that copy.
AssociateLogic::AssociateLogic(FileClasses& classes, SettingsStore& settings, std::u16string autoDefault)
    : classes_(classes),
      settings_(settings),
      setting_(PROFILE32::ReadSetting(settings, u"General", u"AutoAssociate", autoDefault)) {}

// Builds the entry in dependent steps: the class first, since the registry lookups need it, then
// the caller's items, the list columns, and last the comparison that decides the tick.
void AssociateLogic::AddFiletype(std::u16string_view ext, std::u16string_view className,
                                 std::u16string_view verb, std::u16string_view commandline,
                                 std::u16string_view iconFilename, int16_t iconResourceNr,
                                 std::u16string_view noOpen, std::u16string_view description,
                                 std::u16string_view defaultVerb, std::u16string_view additionalVerb,
                                 std::u16string_view additionalCommandline,
                                 std::u16string_view additionalVerb2,
                                 std::u16string_view additionalCommandline2) {
    FiletypeEntry entry;
    entry.Ext = ext;
    entry.RegisteredClass = classes_.ExtensionClass(entry.Ext);
    // A class already registered for the extension wins over the caller's, so verbs are added to
    // the existing class and the extension is not moved to another.
    entry.ClassName = !entry.RegisteredClass.empty() ? entry.RegisteredClass : std::u16string(className);
    // Types the caller gives no class for are offered only when something registered them.
    if (entry.ClassName.empty()) return;
    // A verb counts only together with its command line. Half a pair is dropped, so a nonempty
    // Verb implies a nonempty Commandline later on.
    if (!verb.empty() && !commandline.empty()) {
        entry.Verb = verb;
        entry.Commandline = commandline;
    }
    // Resource number 0 is valid; -1 stays as the mark for no icon.
    if (!iconFilename.empty() && iconResourceNr >= 0) {
        entry.IconFilename = iconFilename;
        entry.IconResourceNr = iconResourceNr;
    }
    entry.NoOpen = noOpen;
    entry.Description = description;
    entry.DefaultVerb = defaultVerb;
    // Adding both halves together keeps the two vectors parallel, which the index loops in
    // registering and unregistering rely on.
    for (const auto& [v, c] : {std::pair{additionalVerb, additionalCommandline},
                               std::pair{additionalVerb2, additionalCommandline2}})
        if (!v.empty() && !c.empty()) {
            entry.AdditionalVerbs.emplace_back(v);
            entry.AdditionalCommandlines.emplace_back(c);
        }
    entry.VerbColumn = entry.Verb.empty() ? u"-" : entry.Verb;
    // Additional verbs show only beside a main verb: "open" with "print" reads "open, print",
    // while no main verb leaves "-".
    for (const std::u16string& more : entry.AdditionalVerbs)
        if (!entry.Verb.empty()) entry.VerbColumn += u", " + more;
    entry.DescriptionColumn =
        !entry.Description.empty() ? entry.Description : classes_.ClassDescription(entry.ClassName);
    if (!entry.Commandline.empty()) {
        // The command line must match exactly, case included. Another program's command under the
        // same verb leaves the type unticked, and unregistering will not delete it.
        entry.VerbRegistered = classes_.VerbCommand(entry.ClassName, entry.Verb) == entry.Commandline;
        entry.Ticked = entry.VerbRegistered;
    } else {
        // With no command to compare, any class registered for the extension counts as associated.
        entry.Ticked = !entry.RegisteredClass.empty();
    }
    if (!entry.NoOpen.empty()) {
        // The exact text: another program's class without it is not ours.
        if (classes_.NoOpenText(entry.ClassName) != entry.NoOpen)
            entry.Ticked = false;
        else
            entry.NoOpenRegistered = true;
    }
    // Taken after the NoOpen check, which can still remove the tick. Save compares against this to
    // find types the user unticked.
    entry.TickedAtStart = entry.Ticked;
    // One flag per additional verb, in the same order. They do not affect the tick but decide
    // which verbs UnregisterFiletype may delete.
    for (size_t i = 0; i < entry.AdditionalVerbs.size(); ++i)
        entry.AdditionalVerbRegistered.push_back(
            classes_.VerbCommand(entry.ClassName, entry.AdditionalVerbs[i]) ==
            entry.AdditionalCommandlines[i]);
    entries_.push_back(std::move(entry));
}

void AssociateLogic::TickAll(bool ticked) {
    for (FiletypeEntry& entry : entries_) entry.Ticked = ticked;
}

// Produces the form that AutoAssociate splits again, in entry order: ticked "std" and "abc" give
// ".std,.abc".
std::u16string AssociateLogic::TickedItemTexts() const {
    std::u16string texts;
    for (const FiletypeEntry& entry : entries_)
        if (entry.Ticked) texts += (texts.empty() ? u"." : u",.") + entry.Ext;
    return texts;
}

// Returns true if at least one write succeeded. Each call stands left of the || so that it runs
// even when an earlier one has already succeeded; swapping the operands would skip it.
bool AssociateLogic::RegisterFiletype(const FiletypeEntry& entry) {
    bool result = false;
    std::u16string fileClass;
    if (!entry.RegisteredClass.empty()) {
        fileClass = entry.RegisteredClass;
        // Fills in a missing description only; one that the class already has is kept.
        if (!entry.Description.empty() && classes_.ClassDescription(fileClass).empty())
            result = classes_.SetClassDescription(fileClass, entry.Description) || result;
    } else {
        // If the extension cannot be tied to the class, nothing more is written, as verbs on that
        // class would not be reached from the extension.
        if (!classes_.SetExtensionClass(entry.Ext, entry.ClassName, entry.Description)) return false;
        fileClass = entry.ClassName;
        result = true;
    }
    if (!entry.Verb.empty())
        result = classes_.SetVerbCommand(fileClass, entry.Verb, entry.Commandline) || result;
    for (size_t i = 0; i < entry.AdditionalVerbs.size(); ++i)
        result =
            classes_.SetVerbCommand(fileClass, entry.AdditionalVerbs[i], entry.AdditionalCommandlines[i]) ||
            result;
    if (!entry.DefaultVerb.empty()) result = classes_.SetDefaultVerb(fileClass, entry.DefaultVerb) || result;
    // The icon is written only while its file exists, so the class never gets a path that leads
    // nowhere at that moment.
    if (entry.IconResourceNr >= 0 && FileExists(entry.IconFilename))
        result = classes_.SetClassIcon(fileClass, entry.IconFilename, entry.IconResourceNr) || result;
    if (!entry.NoOpen.empty()) result = classes_.SetNoOpen(fileClass, entry.NoOpen) || result;
    return result;
}

// Removes only what AddFiletype recognized as the caller's own, and does nothing for a type that
// had no registered class then.
bool AssociateLogic::UnregisterFiletype(const FiletypeEntry& entry) {
    if (entry.RegisteredClass.empty()) return false;
    const std::u16string& fileClass = entry.RegisteredClass;
    bool result = false;
    if (entry.VerbRegistered) result = classes_.DeleteVerb(fileClass, entry.Verb) || result;
    for (size_t i = 0; i < entry.AdditionalVerbs.size(); ++i)
        if (entry.AdditionalVerbRegistered[i])
            result = classes_.DeleteVerb(fileClass, entry.AdditionalVerbs[i]) || result;
    if (!entry.IconFilename.empty() && entry.IconResourceNr >= 0) {
        const std::u16string icon = classes_.DefaultIcon(fileClass);
        // The comma ends the file name, so "a.dll," matches "A.DLL,3" whatever the number, but not
        // "a.dllx,3".
        const std::u16string prefix = entry.IconFilename + u",";
        if (icon.size() >= prefix.size() &&
            TextView::EqualsNoCase(std::u16string_view(icon).substr(0, prefix.size()), prefix))
            result = classes_.DeleteDefaultIcon(fileClass) || result;
    }
    if (entry.NoOpenRegistered) result = classes_.DeleteNoOpen(fileClass) || result;
    // Has to follow the verb deletions: the description goes only when no verb is left, so a class
    // still used by another program keeps it.
    if (!classes_.HasVerbs(fileClass)) result = classes_.DeleteClassDescription(fileClass) || result;
    return result;
}

// Ticked types are registered again even if they were ticked from the start, which restores parts
// missing since. Types unticked both then and now are left alone.
bool AssociateLogic::Save(bool autoVerify) {
    bool changed = false;
    for (const FiletypeEntry& entry : entries_) {
        if (entry.Ticked)
            changed = RegisterFiletype(entry) || changed;
        else if (entry.TickedAtStart)
            changed = UnregisterFiletype(entry) || changed;
    }
    // Written even when no registration changed. Without autoVerify the text is empty, which
    // AutoAssociate and AutoVerifyAtLoad take as off.
    PROFILE32::StoreSetting(settings_, u"General", u"AutoAssociate",
                            autoVerify ? TickedItemTexts() : std::u16string());
    return changed;
}

void AssociateLogic::AutoAssociate() {
    if (setting_.empty()) return;
    // The parts are views into setting_, which must stay unchanged while they are in use.
    std::vector<std::u16string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = setting_.find(u',', start);
        // For ".std,.abc" the first round takes 4 characters from 0, and the second starts at 5
        // and finds no comma; substr then cuts the oversized length down to the rest, ".abc".
        parts.push_back(std::u16string_view(setting_).substr(start, comma - start));
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
    for (const FiletypeEntry& entry : entries_) {
        // The star works only as the entire setting; as one part of a list it matches no
        // extension.
        bool chosen = setting_ == u"*";
        // Parts are not trimmed: " .std" names no type.
        for (std::u16string_view part : parts)
            chosen = chosen || TextView::EqualsNoCase(part, u"." + entry.Ext);
        if (chosen) RegisterFiletype(entry);
    }
}

}  // namespace codrovan
