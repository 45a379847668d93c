#pragma once
// What the file type association window decides without a window: one entry per file type its
// owner adds, compared with the class registrations when added; "&Save" registers the ticked types
// in the user's classes and removes the registrations of the types the user unticked; the silent
// registration registers the types the setting "AutoAssociate" names.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileClasses.h"

namespace codrovan {

class SettingsStore;

// The class registrations of the registry's classes root, written in the current user's classes.
class RegistryFileClasses final : public FileClasses {
  public:
    std::u16string ExtensionClass(std::u16string_view extension) override;
    std::u16string ClassDescription(std::u16string_view fileClass) override;
    std::u16string VerbCommand(std::u16string_view fileClass, std::u16string_view verb) override;
    std::u16string NoOpenText(std::u16string_view fileClass) override;
    std::u16string DefaultIcon(std::u16string_view fileClass) override;
    bool HasVerbs(std::u16string_view fileClass) override;
    bool SetClassDescription(std::u16string_view fileClass, std::u16string_view description) override;
    bool SetExtensionClass(std::u16string_view extension, std::u16string_view fileClass,
                           std::u16string_view description) override;
    bool SetVerbCommand(std::u16string_view fileClass, std::u16string_view verb,
                        std::u16string_view commandline) override;
    bool SetDefaultVerb(std::u16string_view fileClass, std::u16string_view verb) override;
    bool SetClassIcon(std::u16string_view fileClass, std::u16string_view iconFile, int number) override;
    bool SetNoOpen(std::u16string_view fileClass, std::u16string_view text) override;
    bool DeleteVerb(std::u16string_view fileClass, std::u16string_view verb) override;
    // Deleted in the user's classes only: the merged view may show another program's key.
    bool DeleteDefaultIcon(std::u16string_view fileClass) override;
    bool DeleteNoOpen(std::u16string_view fileClass) override;
    bool DeleteClassDescription(std::u16string_view fileClass) override;
};

class AssociateLogic {
  public:
    struct FiletypeEntry {
        std::u16string Ext;
        std::u16string RegisteredClass;
        bool TickedAtStart = false;
        bool VerbRegistered = false;
        std::vector<bool> AdditionalVerbRegistered;
        bool NoOpenRegistered = false;
        std::u16string ClassName;
        std::u16string Description;
        std::u16string NoOpen;
        std::u16string IconFilename;
        int16_t IconResourceNr = -1;
        std::u16string Verb;
        std::u16string Commandline;
        std::u16string DefaultVerb;
        std::vector<std::u16string> AdditionalVerbs;
        std::vector<std::u16string> AdditionalCommandlines;
        // The list item.
        std::u16string VerbColumn;
        std::u16string DescriptionColumn;
        bool Ticked = false;
    };

    // Over the registry's classes and the program's settings: reads the setting "AutoAssociate"
    // (section "General", default "*").
    AssociateLogic();
    // Over other classes and settings; autoDefault: the setting's value until a save wrote it.
    AssociateLogic(FileClasses& classes, SettingsStore& settings, std::u16string autoDefault);

    // An empty string: the item is not given. Nothing is added when neither the registry nor the
    // caller names a class.
    void AddFiletype(std::u16string_view ext, std::u16string_view className, std::u16string_view verb,
                     std::u16string_view commandline, std::u16string_view iconFilename,
                     int16_t iconResourceNr, std::u16string_view noOpen, std::u16string_view description,
                     std::u16string_view defaultVerb, std::u16string_view additionalVerb = {},
                     std::u16string_view additionalCommandline = {}, std::u16string_view additionalVerb2 = {},
                     std::u16string_view additionalCommandline2 = {});

    const std::vector<FiletypeEntry>& Entries() const { return entries_; }
    void SetTicked(size_t index, bool ticked) { entries_.at(index).Ticked = ticked; }
    void TickAll(bool ticked);
    // The texts (".ext") of the ticked items joined by ","; empty when none is ticked.
    std::u16string TickedItemTexts() const;
    // The check box "A&uto-associate at startup" is enabled only while an item is ticked.
    bool AutoVerifyEnabled() const { return !TickedItemTexts().empty(); }
    // Its state at load: ticked when the setting is not empty.
    bool AutoVerifyAtLoad() const { return !setting_.empty(); }

    bool RegisterFiletype(const FiletypeEntry& entry);
    bool UnregisterFiletype(const FiletypeEntry& entry);
    // "&Save": registers and unregisters, writes the setting, and returns whether anything changed
    // (the caller then tells the desktop that associations changed).
    bool Save(bool autoVerify);
    // Registers the entries the setting names; writes no setting and notifies nothing.
    void AutoAssociate();

  private:
    FileClasses& classes_;
    SettingsStore& settings_;
    std::u16string setting_;
    std::vector<FiletypeEntry> entries_;
};

}  // namespace codrovan
