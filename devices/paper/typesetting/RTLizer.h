#pragma once
// Right-to-left text in visual order for output that places characters one after the other: text
// in a font of a right-to-left language (Hebrew, Arabic) is reordered from logical to display
// order, Arabic text shaped first. The reordering is fribidi's (embedding levels and line
// reordering only: no shaping, no mirroring); a build without fribidi leaves logical order, as
// the failure of the reordering service does.
#include <memory>
#include <string>
#include <string_view>

#include "devices/formats/FontData.h"
#include "devices/paper/typesetting/Arabic.h"

namespace codrovan {

class RTLizer {
  public:
    RTLizer();
    ~RTLizer();
    // True when right-to-left output can be made for the font: always on this system.
    bool Available(const FontObject& font) const;
    std::u16string LogicalToVisual(std::u16string_view text, const FontObject& font);
    std::u16string LogicalToVisual_FontData(std::u16string_view text, const FontData* font);
    // True when the font can be made and its language is written right to left.
    bool Required(const FontObject& font) const;

    // Whether this build reorders at all (tests of the visual order skip without it).
    static bool CanReorder();
    // The visual order of a logical-order line; False when it cannot be had.
    static bool Reorder(std::u16string& text);

  private:
    std::unique_ptr<Arabic> arabic_;
};

}  // namespace codrovan
