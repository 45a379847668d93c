#pragma once
// The auto-fix copy of a VB.NET project file (.vbproj). The old file is read with the project
// file reader, which hands over each file item with its element; an item whose file the run puts
// somewhere else gets the new relative path in its path attribute, and the document is written
// under the new name. A project whose items all keep their relative places is copied byte for
// byte.
#include <cstdint>
#include <memory>
#include <string>

#include "readers/projects/LibraryServices.h"
#include "readers/projects/ProjFileReader.h"

namespace codrovan {

// What the auto-fix run tells about the output of the analysed files.
class AutoFixOutputNames {
  public:
    virtual ~AutoFixOutputNames() = default;
    // Auto-fix writes or copies the file.
    virtual bool IsAutoFixOutputFile(int32_t fileNr) const = 0;
    // The file's output path; empty when it has none.
    virtual std::u16string GetAutoFixFilename(int32_t fileNr) const = 0;
};

class VBProjRewriter final : public ProjFileReaderEvents {
  public:
    explicit VBProjRewriter(const AutoFixOutputNames& names) : names_(names) {}

    // Reads the old project file and changes the item paths on the way; false when the reader
    // could not read it (it has told the user why).
    bool Process(const std::u16string& oldVBProjName, const std::u16string& newVBProjName);
    // Writes the new project file (the same path as given to Process); true on success.
    bool Save(const std::u16string& newFilename);

    // The reader's events (the rewriter is the reader's owner).
    void OnAddFile(const std::u16string&, FileKind, const std::u16string&, const std::u16string&,
                   const std::u16string&, bool, const std::u16string&, const std::u16string&) override {}
    void OnFileEx(const std::u16string& filename, const xmlNodePtr& fileNode,
                  const std::shared_ptr<XMLDocument>& xmlDoc) override;

  private:
    void SetItemPath(const std::u16string& value, const xmlNodePtr& element);

    const AutoFixOutputNames& names_;
    std::u16string oldVBProjName_, newVBProjName_, oldFolder_, newFolder_;
    DefaultLibraryServices libraries_;
    std::unique_ptr<ProjFileReader> reader_;
    std::shared_ptr<XMLDocument> document_;
};

}  // namespace codrovan
