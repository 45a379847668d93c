#pragma once
// The HTML Help project of an HTML site: the project file (base name + ".hhp") and, when the
// pages carry titles, the index (base name + ".hhk", sitemap format), written into the site
// folder when the report ends so that the user can compile the site into one help file. The
// page list and the index grow in HugeStrings: a site of thousands of topics stays cheap.
#include <cstdint>
#include <string>
#include <string_view>

#include "vbruntime/HugeString.h"

namespace codrovan {

class CHTMLHelp {
  public:
    CHTMLHelp();

    // A page, relative to the site folder; index entries added later point to it.
    void AddFile(std::u16string_view Filename);
    // One index entry per non-empty ";"-separated keyword (the title itself without keywords).
    void AddTitle(std::u16string_view Title, std::u16string_view Keywords);
    // Writes the project and, with entries, the index. Raises nothing: a failure is a warning.
    void Save(std::u16string_view Title, std::u16string_view DirName, std::u16string_view Basename);

    bool HasIndexEntries() const { return index_.Length() > indexStartLength_; }

  private:
    HugeString fileList_;
    HugeString index_;
    int64_t indexStartLength_ = 0;
    std::u16string currentFile_;
    bool haveFile_ = false;
};

}  // namespace codrovan
