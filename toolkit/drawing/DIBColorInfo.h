#pragma once
// The colour table of the section selected into a memory context: read, written, and tested for
// greys and for black-and-white. Colour values have red in the lowest byte; table entries have blue
// there. Without a palette section the answers are those of a missing table.
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/drawing/ColorCollection.h"
#include "toolkit/drawing/MemoryContext.h"

namespace codrovan::DIBColorInfo {

// Sets the first entries (up to 256) from the collection and the rest of the 256 handed over to
// black; null or an empty collection changes nothing.
void SetColorTable(MemoryContext& dc, const ColorCollection* colors);
// The table's entries (blue lowest) and their count; without a table 256 zeros and 0.
int32_t GetColorTable(MemoryContext& dc, std::vector<int32_t>& table);
// Every entry as a colour value in table order; nothing without a table.
std::optional<ColorCollection> GetColors(MemoryContext& dc);
// The distinct colours in the order they first appear, keyed by their decimal text.
std::optional<ColorCollection> GetUniqueColors(MemoryContext& dc);
bool IsGrayscaleTable(MemoryContext& dc);
bool IsBlackWhiteTable(MemoryContext& dc);

// A colour value (red lowest) as a table entry (blue lowest), and back.
RgbQuad ToEntry(int32_t color);
int32_t FromEntry(RgbQuad entry);

}  // namespace codrovan::DIBColorInfo
