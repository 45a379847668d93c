#pragma once
// Writes a document back after attributes were changed: only the opening markup of changed nodes
// is rebuilt; everything else is written exactly as read. The file is UTF-16 little-endian with a
// byte-order mark, and its declaration says so.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "readers/projects/XMLDocument.h"

namespace codrovan {

struct XMLReplacement {
    long StartPos = 0;
    long EndPos = 0;
    std::u16string NewText;
};

class XMLWriter {
  public:
    // True when the file was written.
    bool WriteFile(std::u16string_view xmlFilename, XMLDocument& xmlDocument);

  private:
    void AddReplacement(long start, long end, std::u16string text);
    void CollectChanges(const xmlNodePtr& node);
    void ApplyReplacements();

    std::u16string text_;
    std::vector<XMLReplacement> replacements_;
};

}  // namespace codrovan
