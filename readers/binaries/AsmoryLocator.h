#pragma once
// Finds the file of an assembly that a VB.NET project references: by its hint path, its full
// display name, the framework lists of the project's framework version, or by guessing the
// versions and key tokens of the framework's own assemblies.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "readers/binaries/Asmory.h"
#include "readers/binaries/AsmoryFrameworkList.h"
#include "tables/Tables.h"

namespace codrovan {

class AsmoryLocator {
  public:
    void Initialize(VBVersionCode vbVersion, std::u16string_view frameworkVersion,
                    std::u16string_view frameworkIdentifier);
    // The path of the referenced assembly's file, or empty. RefersAssemblyName is a simple name
    // or a full display name; HintPath is absolute or empty.
    std::u16string Locate(std::u16string_view refersAssemblyName, std::u16string_view hintPath,
                          std::u16string_view targetFramework);

    // What the last Locate found through unification, "System 2.0.0.0 by 4.0.0.0 (path)"; empty
    // when it found the version asked for, or nothing.
    const std::u16string& LastUnification() const { return lastUnification_; }

    const AsmoryFrameworkList& FrameworkList() const { return list_; }
    // The versions the guess tries for a name without version (first one first).
    std::vector<std::u16string> GuessedVersions(std::u16string_view name,
                                                std::u16string_view targetFramework) const;

  private:
    struct FileStamp {
        int64_t size = -1;
        int64_t time = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Found {
        std::u16string location, unification;
        std::vector<std::u16string> folders;  // the store's folders when it was found
        FileStamp stamp;
    };
    static FileStamp Stamp(std::u16string_view path);
    std::unique_ptr<AsmoryAssembly> Guess(std::u16string_view name, std::u16string_view targetFramework);

    VBVersionCode vbVersion_ = VBVersionCode::None;
    std::u16string frameworkVersion_;
    std::u16string frameworkIdentifier_;
    AsmoryFrameworkList list_;
    std::unique_ptr<AsmoryReader> reader_;
    std::u16string lastUnification_;
    // The files found, by reference text, hint path and target framework.
    std::unordered_map<std::u16string, Found> found_;
};

}  // namespace codrovan
