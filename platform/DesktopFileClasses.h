#pragma once
// The file classes of the freedesktop.org desktop, where a program's association dialog adds its
// commands to document types that other programs own (the exporter's "Analyze VBA" on Office
// documents). An extension's class is the MIME type the shared MIME database gives it (the user's
// database first, then the system's); a verb of a class is the program's desktop entry
// "codrovan-<program>-<verb>.desktop" in the user's applications folder when that entry lists the
// type. The entry keeps the command line the dialog compares beside its Exec line. Nothing is
// written outside the user's data folder, and no type's default program is changed: that choice
// stays the user's, in the desktop's own settings.
#include <string>
#include <vector>

#include "platform/FileClasses.h"

namespace codrovan {

class DesktopFileClasses final : public FileClasses {
  public:
    // dataHome: $XDG_DATA_HOME; dataDirs: $XDG_DATA_DIRS; program: the name the entries carry.
    DesktopFileClasses(std::string dataHome, std::vector<std::string> dataDirs, std::string program);
    // The current user's and system's folders.
    static std::vector<std::string> DefaultDataDirs();

    // The arguments of a command line: blanks separate them, double quotes group and are dropped.
    static std::vector<std::u16string> SplitCommandLine(std::u16string_view commandline);
    // The Exec value of a desktop entry for arguments: each quoted where needed, "%1" turned into
    // the file field code "%f".
    static std::string ExecLine(const std::vector<std::u16string>& arguments);
    // A value of a desktop entry: backslashes, line breaks and tabs escaped.
    static std::string EscapeValue(std::string_view text);
    // The entry's file of a verb.
    std::string EntryPath(std::u16string_view verb) const;
    // The name of a program's desktop entry for a verb, "codrovan-PROGRAM-VERB.desktop"; every
    // writer of our entries names them so, which is how they are told from other programs'.
    static std::string EntryFileName(std::u16string_view program, std::u16string_view verb);
    // A part of such a name: lower-case letters and digits, "-" for anything else.
    static std::string NamePart(std::u16string_view text);
    // Tells the desktop that entries changed (it rebuilds its cache of them); without the tool it
    // finds them on its next scan.
    void Refresh() const;

    std::u16string ExtensionClass(std::u16string_view extension) override;
    // The MIME type's comment in the database.
    std::u16string ClassDescription(std::u16string_view fileClass) override;
    std::u16string VerbCommand(std::u16string_view fileClass, std::u16string_view verb) override;
    // The desktop has no "NoOpen" text and the type's icon belongs to the MIME database.
    std::u16string NoOpenText(std::u16string_view) override { return {}; }
    std::u16string DefaultIcon(std::u16string_view) override { return {}; }
    // Whether an entry of the program still lists the type.
    bool HasVerbs(std::u16string_view fileClass) override;

    // The type's name, description and icon are the MIME database's; the program defines no
    // types and chooses no default program here: these write nothing and answer False.
    bool SetClassDescription(std::u16string_view, std::u16string_view) override { return false; }
    bool SetExtensionClass(std::u16string_view, std::u16string_view, std::u16string_view) override {
        return false;
    }
    bool SetDefaultVerb(std::u16string_view, std::u16string_view) override { return false; }
    bool SetClassIcon(std::u16string_view, std::u16string_view, int) override { return false; }
    bool SetNoOpen(std::u16string_view, std::u16string_view) override { return false; }
    bool DeleteDefaultIcon(std::u16string_view) override { return false; }
    bool DeleteNoOpen(std::u16string_view) override { return false; }
    bool DeleteClassDescription(std::u16string_view) override { return false; }

    // Adds the type to the verb's entry, which runs the command line.
    bool SetVerbCommand(std::u16string_view fileClass, std::u16string_view verb,
                        std::u16string_view commandline) override;
    // Takes the type out of the verb's entry; the entry goes with its last type.
    bool DeleteVerb(std::u16string_view fileClass, std::u16string_view verb) override;

  private:
    struct Entry {
        std::string commandline;  // UTF-8
        std::vector<std::string> types;
    };
    bool ReadEntry(const std::string& path, Entry& entry) const;
    bool WriteEntry(const std::string& path, std::u16string_view verb, const Entry& entry) const;

    std::string dataHome_;
    std::vector<std::string> dataDirs_;
    std::string program_;
};

}  // namespace codrovan
