#pragma once
// For the window's tests that analyse a VB.NET project: while it lives no folder holds assemblies,
// as on a system without mono's reference assemblies, so every framework reference is not found
// and the window's note of them comes whatever the machine has installed.
#include <string>
#include <string_view>
#include <vector>

#include "readers/binaries/AssemblyStore.h"

namespace codrovan {

class NoAssemblyFolders {
  public:
    NoAssemblyFolders() : saved_(AssemblyStore::Instance().Folders()) {
        AssemblyStore::Instance().SetFolders({});
    }
    ~NoAssemblyFolders() { AssemblyStore::Instance().SetFolders(saved_); }
    NoAssemblyFolders(const NoAssemblyFolders&) = delete;
    NoAssemblyFolders& operator=(const NoAssemblyFolders&) = delete;

  private:
    std::vector<std::u16string> saved_;
};

// How the note of the references not found begins.
inline constexpr std::u16string_view kUnlocatedAssembliesNote = u"Referenced .NET assemblies not found: ";

}  // namespace codrovan
