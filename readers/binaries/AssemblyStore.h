#pragma once
// Where assemblies referenced by name are found: the stand-in for the global assembly cache.
// Folders are searched in order; a folder with a "gac" subfolder is searched in the layout of
// mono's cache, gac/<Name>/<version>_<culture>_<token>/<Name>.dll (culture empty for neutral),
// and every folder is also searched for <Name>.dll itself (mono keeps mscorlib.dll there).
// Names compare without regard to case. The folders come from the environment variable
// CODROVAN_ASSEMBLY_FOLDERS (separated by ":"; set and empty: no store), else Debian's mono
// folders when they exist.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class AssemblyStore {
  public:
    struct Candidate {
        std::u16string Path;
        // A file of the cache layout is the assembly its folder names; any other file found by
        // name must show the identity asked for.
        bool NamedByFolder = false;
        std::u16string Version;  // the version its cache folder names; empty outside the cache
    };

    // The public key tokens of the framework's own assemblies. A reference to one of them at a
    // lower version is served by the installed version, as the runtime does (unification).
    static constexpr std::array<const char16_t*, 4> kFrameworkTokens = {
        u"31bf3856ad364e35", u"89845dcd8080cc91", u"b03f5f7f11d50a3a", u"b77a5c561934e089"};
    static bool IsFrameworkToken(std::u16string_view token);
    // True when version a ("4.0.0.0") is higher than b; parts that are no numbers count as 0.
    static bool IsNewer(std::u16string_view a, std::u16string_view b);

    static AssemblyStore& Instance();
    static std::vector<std::u16string> DefaultFolders();

    void SetFolders(std::vector<std::u16string> folders) { folders_ = std::move(folders); }
    const std::vector<std::u16string>& Folders() const { return folders_; }

    // The files that may hold the assembly, newest version first within a cache; empty version,
    // culture or token match any.
    std::vector<Candidate> Candidates(std::u16string_view name, std::u16string_view version,
                                      std::u16string_view culture, std::u16string_view publicKeyToken) const;

  private:
    AssemblyStore() : folders_(DefaultFolders()) {}
    std::vector<std::u16string> folders_;
};

}  // namespace codrovan
