// Storage of a naming standard: the settings sections below "Options\Namewarden\Standards\<name>"
// and ".std" files, both with the sections "General" (the format version), "Rec" (one value per
// record: kind;prefixes;suffixes;built-in) and "Misc" (the switches).
#include <cmath>
#include <optional>

#include "passes/naming/Namewarden.h"
#include "passes/naming/Standards.h"
#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Profile32INI.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kTitle = u"Namewarden";
constexpr int16_t kFormatVersion = 2;

// Pairs a storage key with a pointer to member, so that Serialize and Load run over one table and
// a switch cannot be written under one key and read under another.
struct LevelSwitch {
    const char16_t* key;
    CheckLevel NamingSwitches::*member;
};
struct FlagSwitch {
    const char16_t* key;
    bool NamingSwitches::*member;
};
// The switches in the order they are written.
constexpr LevelSwitch kLevels[] = {
    {u"CheckConsts", &NamingSwitches::CheckConsts},   {u"CheckVars", &NamingSwitches::CheckVars},
    {u"CheckParams", &NamingSwitches::CheckParams},   {u"CheckSubs", &NamingSwitches::CheckSubs},
    {u"CheckFuncs", &NamingSwitches::CheckFuncs},     {u"CheckProps", &NamingSwitches::CheckProps},
    {u"CheckCtrls", &NamingSwitches::CheckCtrls},     {u"CheckModules", &NamingSwitches::CheckModules},
    {u"CheckStructs", &NamingSwitches::CheckStructs},
};
constexpr FlagSwitch kFlags[] = {
    {u"MenuCumu", &NamingSwitches::MenuCumu},
    {u"ConstALLCAPS", &NamingSwitches::ConstALLCAPS},
    {u"ProperCase", &NamingSwitches::ProperCase},
    {u"CheckScope", &NamingSwitches::CheckScope},
    {u"CheckType", &NamingSwitches::CheckType},
    {u"ScopeBeforeType", &NamingSwitches::ScopeBeforeType},
    {u"IgnoreStructScope", &NamingSwitches::IgnoreStructScope},
    {u"IgnoreConstScope", &NamingSwitches::IgnoreConstScope},
    {u"IgnoreArrayType", &NamingSwitches::IgnoreArrayType},
};

// The three sections of a standard in the order they are written.
struct Sections {
    Profile32INI::KeyValues general, rec, misc;
};

Sections Serialize(const Standards& standard) {
    Sections out;
    out.general.emplace_back(u"Version", TextView::Number(kFormatVersion));
    for (int32_t nr = 1; nr <= standard.RecordCount(); ++nr) {
        const NamingRecord& record = standard.Record(nr);
        // Deletion is only a mark in memory; leaving the record out here is what removes it from
        // storage.
        if (record.Deleted) continue;
        // Affixes are separated by commas within a field, which leaves ";" free between fields. A
        // built-in type record with prefixes "i,int" and no suffixes gives "1;i,int;;-1".
        out.rec.emplace_back(record.Key, TextView::Number(static_cast<int32_t>(record.Kind)) + u";" +
                                             record.Prefixes + u";" + record.Suffixes + u";" +
                                             (record.BuiltIn ? u"-1" : u"0"));
    }
    for (const LevelSwitch& s : kLevels)
        out.misc.emplace_back(s.key, TextView::Number(static_cast<int16_t>(standard.Switches.*s.member)));
    for (const FlagSwitch& s : kFlags)
        out.misc.emplace_back(s.key, standard.Switches.*s.member ? u"True" : u"False");
    return out;
}

// Where a standard is read from: a ".std" file read once, or its settings sections.
class Source {
  public:
    // section_ can come out empty for the settings, so each reader tests for that before it builds
    // a path.
    Source(std::u16string_view name, bool fromFile)
        : fromFile_(fromFile),
          document_(fromFile ? Profile32INI::IniDocument::Load(name) : Profile32INI::IniDocument()),
          section_(fromFile ? std::u16string() : Namewarden::StandardSection(name)) {}

    // A read that fails gives the empty value and counts as a failure.
    int16_t Integer(std::u16string_view section, std::u16string_view key, int16_t defaultValue) {
        if (fromFile_) {
            try {
                return Profile32INI::IntegerFromValue(document_.Find(section, key), defaultValue);
            } catch (const VBError&) {
                // The result is 0, not the default: as a version it reads as incompatible, as a
                // level it is CheckLevel::Test. The flag makes Load return false in the end.
                failed = true;
                return 0;
            }
        }
        if (section_.empty()) return defaultValue;
        return PROFILE32::ReadSetting(Section(section), key, defaultValue);
    }
    bool Flag(std::u16string_view section, std::u16string_view key, bool defaultValue) {
        if (fromFile_) return Profile32INI::FlagFromValue(document_.Find(section, key), defaultValue);
        if (section_.empty()) return defaultValue;
        return PROFILE32::ReadSetting(Section(section), key, defaultValue);
    }
    // Record keys are not known beforehand, so the section is read whole. A failure gives an empty
    // list, for which Load falls back to the default records, while the failed flag still makes it
    // return false.
    Profile32INI::KeyValues All(std::u16string_view section) {
        if (fromFile_) return document_.Section(section);
        if (section_.empty()) return {};
        try {
            return SettingsStore::Instance().ReadSection(Section(section));
        } catch (const VBError&) {
            failed = true;
            return {};
        }
    }

    bool failed = false;

  private:
    std::u16string Section(std::u16string_view section) const {
        return section_ + u"\\" + std::u16string(section);
    }

    bool fromFile_;
    Profile32INI::IniDocument document_;
    std::u16string section_;
};

// The given text, else the user's answer to the input box; nullopt when neither gives one.
std::optional<std::u16string> GivenOrAsked(std::u16string_view given, std::u16string_view prompt,
                                           std::u16string_view title) {
    if (!given.empty()) return std::u16string(given);
    InputBoxRequest request;
    request.prompt = std::u16string(prompt);
    request.title = std::u16string(title);
    std::optional<std::u16string> answer = TheHost().Prompts().InputBox(request);
    if (!answer || answer->empty()) return std::nullopt;
    return answer;
}

}  // namespace

void Standards::Save(std::u16string_view name, bool toFile) const {
    const Sections sections = Serialize(*this);
    if (toFile) {
        // The old file goes to the Trash before the new one is written under the same path; when
        // that fails, the throw comes before any writing, so the old file stays.
        if (!Filename::RecycleFile(name))
            throw VBError(58, "Standards.Save", "Cannot delete existing file: " + ToUtf8(name));
        Profile32INI::IniDocument document;
        for (const auto& [section, values] :
             {std::pair{u"General", &sections.general}, {u"Rec", &sections.rec}, {u"Misc", &sections.misc}})
            for (const auto& [key, value] : *values) document.Set(section, key, value);
        document.Save(name);
        return;
    }
    const std::u16string base = Namewarden::StandardSection(name);
    // Without this test the sections would be written to paths such as "\General", outside any
    // standard.
    if (base.empty()) throw VBError(5, "Standards.Save", "A naming standard needs a name");
    // Each section is replaced in one step: the new values are written and stale ones (records
    // deleted since the last save) dropped together, so a failure leaves the old values.
    SettingsStore& store = SettingsStore::Instance();
    store.ReplaceSection(base + u"\\General", sections.general);
    store.ReplaceSection(base + u"\\Rec", sections.rec);
    store.ReplaceSection(base + u"\\Misc", sections.misc);
}

// Empties the standard, then reads version, records and switches in that order. A false result
// does not mean that nothing was loaded: the standard may hold the default records, or those that
// could be read.
bool Standards::Load(std::u16string_view name, bool fromFile, bool showWarnings) {
    Clear();
    Source source(name, fromFile);
    IncompatibleVersion = source.Integer(u"General", u"Version", 0) != kFormatVersion;
    // Only with warnings does another version stop the load, leaving no records and the default
    // switches. Without them reading goes on, and IncompatibleVersion stays set for SaveToRegistry
    // to ask about.
    if (IncompatibleVersion && showWarnings) {
        TheHost().Prompts().MsgBox(
            u"The naming standard is incompatible with this version of Codrovan.\r\n" + std::u16string(name),
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, std::u16string(kTitle));
        return false;
    }
    const Profile32INI::KeyValues records = source.All(u"Rec");
    // SetDefaults resets the switches as well, so it has to run before the stored switches are
    // read below.
    if (records.empty()) SetDefaults(StandardStyle::AllVersions);
    // A number too large for a Double ("1e999") makes its record damaged, as a kind outside a
    // Long does, and the others load.
    for (const auto& [key, stored] : records) {
        // A copy, because each PopToken takes its token off the front. From "1;i,int;;-1" the
        // calls take "1", "i,int" and an empty text, and "-1" is left as the built-in field.
        std::u16string value = stored;
        const std::optional<double> kind = VBBuiltins::ValOrNothing(Text::PopToken(value, u";"));
        std::u16string prefixes = Text::PopToken(value, u";");
        std::u16string suffixes = Text::PopToken(value, u";");
        const std::optional<double> builtIn = VBBuiltins::ValOrNothing(value);
        // In the default rounding mode halves go to the even number, as in VB's conversion to
        // Long: 2.5 gives 2 and 3.5 gives 4.
        const double rounded = kind ? std::nearbyint(*kind) : 0;
        // The range is tested before the cast, since converting a double that does not fit into
        // int32_t is undefined. As a negated test it also turns away a NaN.
        if (!kind || !builtIn || !(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
            source.failed = true;
            continue;
        }
        const int32_t nr =
            Add(key, prefixes, suffixes, static_cast<NamingRecordKind>(static_cast<int32_t>(rounded)));
        // Add returns 0 for a key that is already there; the earlier record then stays as it is,
        // and the repeat does not count as a failure.
        if (nr > 0) SetBuiltIn(nr, *builtIn != 0);
    }
    for (const LevelSwitch& s : kLevels) {
        int16_t level = source.Integer(u"Misc", s.key, static_cast<int16_t>(Switches.*s.member));
        // Module names are tested or ignored, never tested by scope.
        if (s.member == &NamingSwitches::CheckModules && level == 1) level = 2;
        Switches.*s.member = static_cast<CheckLevel>(level);
    }
    for (const FlagSwitch& s : kFlags) Switches.*s.member = source.Flag(u"Misc", s.key, Switches.*s.member);
    return !records.empty() && !source.failed;
}

// A name passed in replaces Name even if the load then fails; without one the present Name is
// used, and only when that is empty is the user asked.
bool Standards::LoadFromRegistry(std::u16string_view loadName, bool showWarnings) {
    if (!loadName.empty()) Name = std::u16string(loadName);
    std::optional<std::u16string> name = GivenOrAsked(Name, u"Load from", ProgramInfo::kTitle);
    if (!name) return false;
    Name = *name;
    // Load gets a view of Name and still reads it after calling Clear, so Clear must leave Name
    // alone.
    return Load(Name, false, showWarnings);
}

bool Standards::LoadFromFile(std::u16string_view file) {
    std::optional<std::u16string> path = GivenOrAsked(file, u"Load from", ProgramInfo::kTitle);
    return path && Load(*path, true, true);
}

void Standards::SaveToFile(std::u16string_view file) {
    if (std::optional<std::u16string> path = GivenOrAsked(file, u"Save as", ProgramInfo::kTitle))
        Save(*path, true);
}

bool Standards::SaveToRegistry(std::u16string_view saveName, bool ignoreIncompatibility) {
    bool askName = false;
    // Yes asks for a new name, No goes on and overwrites, Cancel returns before anything changes.
    if (IncompatibleVersion && !ignoreIncompatibility) {
        MsgBoxResult answer = TheHost().Prompts().MsgBox(
            u"You're going to overwrite an existing naming standard with settings that may be incompatible "
            u"with another version of Codrovan. Would you like to save with another name?",
            MsgBoxButtons::vbYesNoCancel, MsgBoxIcon::None, std::u16string(kTitle));
        if (answer == MsgBoxResult::vbCancel) return false;
        askName = answer == MsgBoxResult::vbYes;
    }
    if (!askName && !saveName.empty()) Name = std::u16string(saveName);
    if (askName || Name.empty()) {
        // The empty text makes GivenOrAsked open the box even when Name is set. If the user gives
        // nothing, Name keeps its old value.
        std::optional<std::u16string> answer = GivenOrAsked({}, u"Name standard as:", kTitle);
        if (!answer) return false;
        Name = *answer;
    }
    Save(Name, false);
    // Save comes first and throws on failure, so the name is entered here only once its sections
    // are written.
    SettingsStore::Instance().Write(u"Options\\Namewarden\\Standards", Name, Name);
    Namewarden::NoteStandardSaved(*this);
    // Cleared only now that Save has stored the current format version; a later save then does not
    // ask again.
    IncompatibleVersion = false;
    return true;
}

}  // namespace codrovan
