#include "toolkit/logic/AssociateLogic.h"

#include <filesystem>

#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Registry.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

constexpr RootKey HKCR = RootKey::HKEY_CLASSES_ROOT;
constexpr RootKey HKCU = RootKey::HKEY_CURRENT_USER;

std::u16string Command(const std::u16string& fileClass, const std::u16string& verb) {
    return Registry::GetKeyDefaultValue(fileClass + u"\\shell\\" + verb + u"\\command", HKCR);
}

bool FileExists(const std::u16string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(ToUtf8(path), error);
}

bool DeleteVerb(const std::u16string& fileClass, const std::u16string& verb) {
    return Registry::DeleteKeyTree(HKCU, u"Software\\Classes\\" + fileClass + u"\\shell\\" + verb);
}

}  // namespace

AssociateLogic::AssociateLogic() : setting_(PROFILE32::ReadSetting(u"General", u"AutoAssociate", u"*")) {}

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
    entry.RegisteredClass = Registry::GetKeyDefaultValue(u"." + entry.Ext, HKCR);
    entry.ClassName = !entry.RegisteredClass.empty() ? entry.RegisteredClass : std::u16string(className);
    // Types the caller gives no class for are offered only when something registered them.
    if (entry.ClassName.empty()) return;
    if (!verb.empty() && !commandline.empty()) {
        entry.Verb = verb;
        entry.Commandline = commandline;
    }
    if (!iconFilename.empty() && iconResourceNr >= 0) {
        entry.IconFilename = iconFilename;
        entry.IconResourceNr = iconResourceNr;
    }
    entry.NoOpen = noOpen;
    entry.Description = description;
    entry.DefaultVerb = defaultVerb;
    for (const auto& [v, c] : {std::pair{additionalVerb, additionalCommandline},
                               std::pair{additionalVerb2, additionalCommandline2}})
        if (!v.empty() && !c.empty()) {
            entry.AdditionalVerbs.emplace_back(v);
            entry.AdditionalCommandlines.emplace_back(c);
        }
    entry.VerbColumn = entry.Verb.empty() ? u"-" : entry.Verb;
    for (const std::u16string& more : entry.AdditionalVerbs)
        if (!entry.Verb.empty()) entry.VerbColumn += u", " + more;
    entry.DescriptionColumn =
        !entry.Description.empty() ? entry.Description : Registry::GetKeyDefaultValue(entry.ClassName, HKCR);
    if (!entry.Commandline.empty()) {
        entry.VerbRegistered = Command(entry.ClassName, entry.Verb) == entry.Commandline;
        entry.Ticked = entry.VerbRegistered;
    } else {
        entry.Ticked = !entry.RegisteredClass.empty();
    }
    if (!entry.NoOpen.empty()) {
        // The exact text: another program's class without it is not ours.
        if (Registry::GetStringValue(entry.ClassName, u"NoOpen", HKCR) != entry.NoOpen)
            entry.Ticked = false;
        else
            entry.NoOpenRegistered = true;
    }
    entry.TickedAtStart = entry.Ticked;
    for (size_t i = 0; i < entry.AdditionalVerbs.size(); ++i)
        entry.AdditionalVerbRegistered.push_back(Command(entry.ClassName, entry.AdditionalVerbs[i]) ==
                                                 entry.AdditionalCommandlines[i]);
    entries_.push_back(std::move(entry));
}

void AssociateLogic::TickAll(bool ticked) {
    for (FiletypeEntry& entry : entries_) entry.Ticked = ticked;
}

std::u16string AssociateLogic::TickedItemTexts() const {
    std::u16string texts;
    for (const FiletypeEntry& entry : entries_)
        if (entry.Ticked) texts += (texts.empty() ? u"." : u",.") + entry.Ext;
    return texts;
}

bool AssociateLogic::RegisterFiletype(const FiletypeEntry& entry) {
    bool result = false;
    std::u16string fileClass;
    if (!entry.RegisteredClass.empty()) {
        fileClass = entry.RegisteredClass;
        if (!entry.Description.empty() && Registry::GetKeyDefaultValue(fileClass, HKCR).empty())
            result = Registry::SetUserClassValue(fileClass, entry.Description) || result;
    } else {
        if (!Registry::SetUserExtensionClass(u"." + entry.Ext, entry.ClassName, entry.Description))
            return false;
        fileClass = entry.ClassName;
        result = true;
    }
    if (!entry.Verb.empty())
        result = Registry::SetUserClassValue(fileClass + u"\\shell\\" + entry.Verb + u"\\command",
                                             entry.Commandline) ||
                 result;
    for (size_t i = 0; i < entry.AdditionalVerbs.size(); ++i)
        result =
            Registry::SetUserClassValue(fileClass + u"\\shell\\" + entry.AdditionalVerbs[i] + u"\\command",
                                        entry.AdditionalCommandlines[i]) ||
            result;
    if (!entry.DefaultVerb.empty())
        result = Registry::SetUserClassValue(fileClass + u"\\shell", entry.DefaultVerb) || result;
    if (entry.IconResourceNr >= 0 && FileExists(entry.IconFilename))
        result = Registry::SetUserClassIcon(fileClass, entry.IconFilename, entry.IconResourceNr) || result;
    if (!entry.NoOpen.empty()) result = Registry::SetUserClassNoOpen(fileClass, entry.NoOpen) || result;
    return result;
}

bool AssociateLogic::UnregisterFiletype(const FiletypeEntry& entry) {
    if (entry.RegisteredClass.empty()) return false;
    const std::u16string& fileClass = entry.RegisteredClass;
    bool result = false;
    if (entry.VerbRegistered) result = DeleteVerb(fileClass, entry.Verb) || result;
    for (size_t i = 0; i < entry.AdditionalVerbs.size(); ++i)
        if (entry.AdditionalVerbRegistered[i])
            result = DeleteVerb(fileClass, entry.AdditionalVerbs[i]) || result;
    if (!entry.IconFilename.empty() && entry.IconResourceNr >= 0) {
        const std::u16string icon = Registry::GetKeyDefaultValue(fileClass + u"\\DefaultIcon", HKCR);
        const std::u16string prefix = entry.IconFilename + u",";
        // Deleted in the user's classes only: the merged view may show another program's key.
        if (icon.size() >= prefix.size() &&
            TextView::EqualsNoCase(std::u16string_view(icon).substr(0, prefix.size()), prefix))
            result = Registry::DeleteKeyTree(HKCR, fileClass + u"\\DefaultIcon") || result;
    }
    if (entry.NoOpenRegistered)
        result = Registry::DeleteValue(HKCU, u"Software\\Classes\\" + fileClass, u"NoOpen") || result;
    if (Registry::EnumSubKeys(HKCR, fileClass + u"\\shell").empty())
        result = Registry::DeleteValue(HKCU, u"Software\\Classes\\" + fileClass, u"") || result;
    return result;
}

bool AssociateLogic::Save(bool autoVerify) {
    bool changed = false;
    for (const FiletypeEntry& entry : entries_) {
        if (entry.Ticked)
            changed = RegisterFiletype(entry) || changed;
        else if (entry.TickedAtStart)
            changed = UnregisterFiletype(entry) || changed;
    }
    PROFILE32::StoreSetting(u"General", u"AutoAssociate", autoVerify ? TickedItemTexts() : std::u16string());
    return changed;
}

void AssociateLogic::AutoAssociate() {
    if (setting_.empty()) return;
    std::vector<std::u16string_view> parts;
    for (size_t start = 0;;) {
        const size_t comma = setting_.find(u',', start);
        parts.push_back(std::u16string_view(setting_).substr(start, comma - start));
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
    for (const FiletypeEntry& entry : entries_) {
        bool chosen = setting_ == u"*";
        // Parts are not trimmed: " .std" names no type.
        for (std::u16string_view part : parts)
            chosen = chosen || TextView::EqualsNoCase(part, u"." + entry.Ext);
        if (chosen) RegisterFiletype(entry);
    }
}

}  // namespace codrovan
