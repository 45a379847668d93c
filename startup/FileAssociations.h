#pragma once
// The program's file types (projects to analyse, naming standards and problem filters to
// install, super project files to open, metrics databases for the viewer), the routine that
// hands them to the file-association dialog, and the registration as freedesktop.org entries:
// a shared-mime-info package and one desktop entry per command, under $XDG_DATA_HOME. Commands
// are argument vectors; nothing goes through a shell.
#include <string>
#include <vector>

#include "startup/Init.h"

namespace codrovan {

struct FileTypeEntry {
    struct Verb {
        std::u16string name;
        // The program and its arguments; an argument holding "%1" takes the file's path there.
        std::vector<std::u16string> command;
        bool operator==(const Verb&) const = default;
    };
    std::u16string extension;  // without the dot
    std::u16string className;  // empty: an existing file type keeps its class
    Verb verb;                 // empty name: no command
    std::u16string iconFile;
    int iconNumber = -1;
    std::u16string noOpenText;
    std::u16string description;
    std::u16string defaultVerb;
    std::vector<Verb> additionalVerbs;
    bool operator==(const FileTypeEntry&) const = default;
};

// The file-association dialog: it is given the file types, lets the user choose, and registers
// the chosen ones; AutoAssociate registers again those chosen for automatic association.
class Associate {
  public:
    virtual ~Associate() = default;
    virtual void AddFiletype(const FileTypeEntry& entry) = 0;
    // Whether the dialog offers its "associate automatically" check box.
    virtual void AutoVerifyVisible(bool visible) = 0;
    virtual void AutoAssociate() = 0;
    virtual void ShowModal() = 0;
};

// Writes the freedesktop.org entries of file types.
class FreedesktopAssociations {
  public:
    // dataHome: the folder of $XDG_DATA_HOME (DefaultDataHome() for the user's).
    explicit FreedesktopAssociations(std::string dataHome) : dataHome_(std::move(dataHome)) {}
    static std::string DefaultDataHome();

    // Writes "mime/packages/codrovan.xml" and one "applications/codrovan-*.desktop" per command,
    // then asks the desktop's update tools to refresh their caches. False when a file could not
    // be written.
    bool Register(const std::vector<FileTypeEntry>& types);

    // Makes the program's own entries those of `types` alone (types of our own MIME package
    // only): writes them like Register, names each type's default command in
    // configHome/mimeapps.list, and deletes the desktop entries and defaults of our types that
    // an earlier call wrote and `types` no longer lists; the MIME package goes with the last type.
    // Entries of other programs, and of our documents of other programs, are left alone.
    bool Replace(const std::vector<FileTypeEntry>& types, const std::string& configHome);

    // The MIME type given to an extension.
    static std::string MimeType(const std::u16string& extension);
    // The Exec value of a desktop entry for a command: arguments quoted where needed, "%1"
    // turned into the file field code "%f".
    static std::string ExecLine(const std::vector<std::u16string>& command);
    // The command line a class registration holds for a command: the program in double quotes,
    // then each argument after a blank, with "%1" in double quotes.
    static std::u16string CommandLine(const std::vector<std::u16string>& command);
    // The desktop entry's file name of a command.
    static std::string DesktopFileName(const FileTypeEntry::Verb& verb);

  private:
    bool Write(const std::vector<FileTypeEntry>& types, std::vector<std::string>* written);

    std::string dataHome_;
};

namespace Init {

// The metrics viewer beside the program.
std::u16string ViewerPath(const Environment& environment);
// The program's file types with their commands; a command whose program is missing is empty.
std::vector<FileTypeEntry> FileTypes(const Environment& environment);
// Fills the dialog with the file types; Auto registers the automatic ones, else the dialog shows.
void RegisterAssociations(bool Auto, bool ShowAutoOption, Associate& dialog, const Environment& environment);
void AssociateFiles(bool Auto, bool B, Associate& dialog, const Environment& environment);
// The program's file types as the user's class registrations hold them: each with the commands
// whose registered command line is the one the type gives; types without any are left out.
std::vector<FileTypeEntry> RegisteredTypes(const Environment& environment);
// Tells the desktop what the user's class registrations now say: the registered types become
// the program's freedesktop entries (see FreedesktopAssociations::Replace).
bool ProjectRegistrations(const Environment& environment, FreedesktopAssociations& writer,
                          const std::string& configHome);

}  // namespace Init
}  // namespace codrovan
