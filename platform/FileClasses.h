#pragma once
// The file classes a file type association dialog reads and writes: which class an extension
// has, the command each verb of a class runs, and the class's description, icon and "NoOpen"
// text. Reads see every registration (the machine's and the user's); writes change the current
// user's own only. A write or deletion the store cannot make answers False, which the dialog
// takes as "nothing changed", as it takes a failed registry write.
#include <string>
#include <string_view>

namespace codrovan {

class FileClasses {
  public:
    virtual ~FileClasses() = default;

    // The class registered for the extension (without the dot); empty when none.
    virtual std::u16string ExtensionClass(std::u16string_view extension) = 0;
    // The class's own description; empty when it has none.
    virtual std::u16string ClassDescription(std::u16string_view fileClass) = 0;
    // The command line registered for a verb of the class; empty when none.
    virtual std::u16string VerbCommand(std::u16string_view fileClass, std::u16string_view verb) = 0;
    virtual std::u16string NoOpenText(std::u16string_view fileClass) = 0;
    // The class's icon location ("file,number"); empty when none.
    virtual std::u16string DefaultIcon(std::u16string_view fileClass) = 0;
    // Whether any verb is left under the class.
    virtual bool HasVerbs(std::u16string_view fileClass) = 0;

    virtual bool SetClassDescription(std::u16string_view fileClass, std::u16string_view description) = 0;
    // The extension names the class, then (only when that succeeded) the class gets the
    // description; True when both succeeded.
    virtual bool SetExtensionClass(std::u16string_view extension, std::u16string_view fileClass,
                                   std::u16string_view description) = 0;
    virtual bool SetVerbCommand(std::u16string_view fileClass, std::u16string_view verb,
                                std::u16string_view commandline) = 0;
    virtual bool SetDefaultVerb(std::u16string_view fileClass, std::u16string_view verb) = 0;
    virtual bool SetClassIcon(std::u16string_view fileClass, std::u16string_view iconFile, int number) = 0;
    virtual bool SetNoOpen(std::u16string_view fileClass, std::u16string_view text) = 0;
    // Each True when there was something of the user's to delete and it went.
    virtual bool DeleteVerb(std::u16string_view fileClass, std::u16string_view verb) = 0;
    virtual bool DeleteDefaultIcon(std::u16string_view fileClass) = 0;
    virtual bool DeleteNoOpen(std::u16string_view fileClass) = 0;
    virtual bool DeleteClassDescription(std::u16string_view fileClass) = 0;
};

}  // namespace codrovan
