#pragma once
// The framework's assemblies of one analysis read for what its projects need (a project's own
// assemblies, without the framework's keys, are read whole): the names its files write choose the
// types of every such assembly (AsmoryContents::NeededTypes), all assemblies in
// the same rounds, so that a type that one assembly's declarations name in another is read too.
// What is left out is what no text of the analysis names nor any read declaration leads to.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/RegularFile.h"
#include "readers/binaries/Asmory.h"
#include "readers/binaries/AsmoryContents.h"

namespace codrovan {

class AssemblyNeeds {
  public:
    // Reads the assemblies' needed types at once; the names are the words of the source files.
    // An assembly that cannot be read is left out (and is read whole when asked for). With a
    // cache folder, the framework's tables are read from their cache files there (AsmoryCache),
    // made when missing or not passing their check; an empty folder reads every assembly's own.
    // Each source read is handed to `read` with its index among the sources, as it was read, so
    // that the analysis's own reading of the files need not read them again: copies of a text
    // too, after the words are gathered. Not called where no source was read (no framework
    // assembly among them). The sources are read on up to `workers` threads, this one among them.
    using SourceRead = std::function<void(size_t source, RegularFile::Bytes bytes)>;
    void Select(const std::vector<std::u16string>& assemblies, const std::vector<std::u16string>& sources,
                const std::string& cacheFolder, const SourceRead& read = {}, size_t workers = 1);
    // How many of the framework's assemblies the last Select read from cache files.
    size_t FromCache() const { return fromCache_; }
    bool Selected() const { return selected_; }
    // Whether the name is among those the selection started from or was led to (the source
    // files' words first), compared as they are: lower-cased in its ASCII letters. A name with a
    // letter beyond ASCII is always written, as its case folding may reach an ASCII word. Where
    // no framework assembly was among those selected, the words were not gathered: every name is.
    bool Written(std::u16string_view name) const;
    // The assembly of a selected file with what the selection read of it: a framework assembly's
    // needed types, a project's own assembly whole when the framework's were chosen from; nothing
    // for a file not read so (each is handed out once).
    std::unique_ptr<AsmoryAssembly> Take(std::u16string_view path);
    // The words the names start from beside the source files': the framework's names of the types
    // Visual Basic writes with keywords, and those a statement uses without naming them.
    static const std::vector<const char*>& ImplicitNames();

  private:
    bool selected_ = false;
    bool gathered_ = false;
    size_t fromCache_ = 0;
    AsmoryContents::NameSet names_;
    std::unordered_map<std::u16string, std::unique_ptr<AsmoryAssembly>> ready_;
};

}  // namespace codrovan
