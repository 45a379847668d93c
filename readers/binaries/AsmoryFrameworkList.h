#pragma once
// The assemblies that make up each .NET Framework version, as built-in lists (resources 100 to
// 105, authored in readers/binaries/data): the full display name of a framework assembly known by its
// simple name, for the framework version a project targets.
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class AsmoryFrameworkList {
  public:
    struct Entry {
        std::u16string Name, Version, PublicKeyToken, Culture;
    };

    // "Name,version=V,publickeytoken=T,culture=C" of the first entry named AssemblyName (case
    // ignored); empty when none matches or no list was loaded.
    std::u16string GetFullName(std::u16string_view assemblyName) const;
    // Loads the lists of a framework version and identifier ("v3.5" and "": lists 102 and 103).
    void Initialize(std::u16string_view frameworkVersion, std::u16string_view frameworkIdentifier);

    // The entries of the loaded lists, 1-based in the order loaded (entry 0 unused); a line that
    // does not hold four fields leaves its slot empty.
    const std::vector<Entry>& Entries() const { return entries_; }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()) - 1; }
    bool Loaded() const { return loaded_; }

    // The built-in text of a list (CR LF lines, a header in brackets first); empty for numbers
    // other than 100 to 105.
    static std::string_view Resource(int number);

  private:
    void Load(int number);
    std::vector<Entry> entries_ = std::vector<Entry>(1);
    bool loaded_ = false;
};

}  // namespace codrovan
