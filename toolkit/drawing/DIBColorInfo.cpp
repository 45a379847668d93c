/*
 * Converts between colour values and colour-table entries, and reads, writes and tests the table
 * of the section in a memory context. The readers and the tests share Table, whose empty result
 * stands for a missing table, and each of them turns that into its own answer. GetColorTable hands
 * the entries out as they are, whereas GetColors and GetUniqueColors convert them with FromEntry.
 */
#include "toolkit/drawing/DIBColorInfo.h"

#include "vbruntime/Colors.h"

namespace codrovan::DIBColorInfo {

// Swaps the lowest and the third byte and drops the top one: 0x0000FF becomes 0xFF0000. The swap
// is its own inverse, which is why FromEntry can call it.
RgbQuad ToEntry(int32_t color) {
    uint32_t c = static_cast<uint32_t>(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int32_t FromEntry(RgbQuad entry) {
    return static_cast<int32_t>(ToEntry(static_cast<int32_t>(entry)));
}

namespace {
std::vector<RgbQuad> Table(MemoryContext& dc) {
    std::vector<RgbQuad> entries(256, 0);
    // The buffer has room for 256 entries and is then cut to the number actually read, so a
    // 16-colour table yields 16 entries and no black filler.
    uint32_t n = GetDIBColorTable(dc, 0, 256, entries);
    entries.resize(n);
    return entries;
}
}  // namespace

void SetColorTable(MemoryContext& dc, const ColorCollection* colors) {
    if (!colors || colors->Count() == 0) return;
    std::vector<RgbQuad> entries(256, 0);
    for (int32_t i = 0; i < colors->Count() && i < 256; ++i) {
        int red, green, blue;
        Colors::SplitRGB(colors->Item(i + 1), red, green, blue);
        entries[static_cast<size_t>(i)] = static_cast<RgbQuad>(blue | green << 8 | red << 16);
    }
    SetDIBColorTable(dc, 0, 256, entries);
}

int32_t GetColorTable(MemoryContext& dc, std::vector<int32_t>& table) {
    std::vector<RgbQuad> entries = Table(dc);
    if (entries.empty()) {
        table.assign(256, 0);
        return 0;
    }
    table.assign(entries.begin(), entries.end());
    return static_cast<int32_t>(entries.size());
}

std::optional<ColorCollection> GetColors(MemoryContext& dc) {
    std::vector<RgbQuad> entries = Table(dc);
    if (entries.empty()) return std::nullopt;
    ColorCollection colors;
    for (RgbQuad e : entries) colors.Add(FromEntry(e));
    return colors;
}

std::optional<ColorCollection> GetUniqueColors(MemoryContext& dc) {
    std::vector<RgbQuad> entries = Table(dc);
    if (entries.empty()) return std::nullopt;
    ColorCollection colors;
    for (RgbQuad e : entries) {
        int32_t value = FromEntry(e);
        // The result of Add is ignored on purpose, since false only means that the colour is
        // already listed.
        colors.Add(value, ColorKey(value));  // a duplicate key is skipped
    }
    return colors;
}

bool IsGrayscaleTable(MemoryContext& dc) {
    std::vector<RgbQuad> entries = Table(dc);
    if (entries.empty()) return false;
    for (RgbQuad e : entries) {
        if ((e & 0xFF) != ((e >> 8) & 0xFF) || (e & 0xFF) != ((e >> 16) & 0xFF)) return false;
    }
    return true;
}

bool IsBlackWhiteTable(MemoryContext& dc) {
    std::vector<RgbQuad> entries = Table(dc);
    // Both colours must occur: an all-white table fails, and so does a missing one, because
    // neither flag is ever set.
    bool white = false, black = false;
    for (RgbQuad e : entries) {
        if ((e & 0xFFFFFF) == 0xFFFFFF) {
            white = true;
        } else if ((e & 0xFFFFFF) == 0) {
            black = true;
        } else {
            return false;
        }
    }
    return white && black;
}

}  // namespace codrovan::DIBColorInfo
