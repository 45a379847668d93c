/*
 * Holds the out-of-line parts of the tables: the packed text type, shared empty values, the index
 * of procedures by file and the reset of the file table. A CompactText is either no block at all,
 * meaning empty, or one block with a header, which joins the length and the kWide flag, followed
 * by units of one or two bytes. Copying, reading and comparing all derive their sizes from that
 * header.
 */
#include "tables/Tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/TablesGeneration.h"

namespace codrovan {

void RaiseSubscriptOutOfRange(const char* table) {
    throw VBError(9, "Tables." + std::string(table), "Subscript out of range");
}

// One shared object lets callers receive a reference even where no text is stored.
const std::u16string& RareText::Empty() {
    static const std::u16string kEmpty;
    return kEmpty;
}

CompactText::CompactText(const CompactText& other) {
    if (!other.block_) return;
    const uint32_t header = other.Header();
    const size_t bytes = sizeof header + (header & ~kWide) * ((header & kWide) ? sizeof(char16_t) : 1);
    block_ = std::make_unique_for_overwrite<unsigned char[]>(bytes);
    std::memcpy(block_.get(), other.block_.get(), bytes);
}

uint32_t CompactText::Header() const {
    // memcpy reads the number out of a plain byte array without alignment or aliasing trouble; the
    // caller makes sure that a block exists.
    uint32_t header = 0;
    std::memcpy(&header, block_.get(), sizeof header);
    return header;
}

void CompactText::Assign(std::u16string_view text) {
    block_.reset();
    if (text.empty()) return;
    // A text too long for the length's bits is kept to what they hold (no declaration nears it).
    if (text.size() >= kWide) text = text.substr(0, kWide - 1);
    // One OR over every unit rather than a stop at the first wide one: the loop without an exit
    // is vectorised, and these texts are almost never wide, so the early stop never paid.
    char16_t high = 0;
    for (const char16_t unit : text) high |= unit;
    // Units up to 0xFF fit one byte: "é" (0xE9) stays narrow, while a single "€" (0x20AC) makes
    // the whole text wide.
    const bool wide = high > 0xFF;
    const auto length = static_cast<uint32_t>(text.size());
    const uint32_t header = length | (wide ? kWide : 0u);
    block_ = std::make_unique_for_overwrite<unsigned char[]>(sizeof header +
                                                             length * (wide ? sizeof(char16_t) : 1));
    std::memcpy(block_.get(), &header, sizeof header);
    unsigned char* units = block_.get() + sizeof header;
    if (wide)
        std::memcpy(units, text.data(), length * sizeof(char16_t));
    else
        for (const char16_t unit : text) *units++ = static_cast<unsigned char>(unit);
}

std::u16string CompactText::str() const {
    if (!block_) return {};
    const uint32_t header = Header();
    const size_t length = header & ~kWide;
    const unsigned char* units = block_.get() + sizeof header;
    std::u16string text(length, u'\0');
    if (header & kWide)
        std::memcpy(text.data(), units, length * sizeof(char16_t));
    else
        std::copy(units, units + length, text.begin());
    return text;
}

bool operator==(const CompactText& a, const CompactText& b) {
    if (!a.block_ || !b.block_) return !a.block_ && !b.block_;
    const uint32_t header = a.Header();
    // Equal texts always get the same width, since Assign derives it from the content, so
    // differing headers prove differing texts.
    if (header != b.Header()) return false;
    const size_t bytes =
        (header & ~CompactText::kWide) * ((header & CompactText::kWide) ? sizeof(char16_t) : 1);
    return std::memcmp(a.block_.get() + sizeof header, b.block_.get() + sizeof header, bytes) == 0;
}

const ProcRareFields& ProcRareBox::Empty() {
    static const ProcRareFields kEmpty;
    return kEmpty;
}

const std::vector<int32_t>& ProcTable::ProcsOfFile(int32_t fileNr) const {
    // The index is built on demand and rebuilt whole when the row count has changed. A rebuild
    // clears the map, so a returned list must not be held across added rows.
    if (indexedCount_ != Count()) {
        procsOfFile_.clear();
        for (int32_t nr = 1; nr <= Count(); ++nr) procsOfFile_[(*this)[nr].FileNr].push_back(nr);
        indexedCount_ = Count();
    }
    static const std::vector<int32_t> kNone;
    const auto found = procsOfFile_.find(fileNr);
    return found == procsOfFile_.end() ? kNone : found->second;
}

namespace {
uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}
}  // namespace

uint64_t TablesGeneration() {
    return Generation();
}

void FileTable::Reset() {
    Table<FileRecord>::Reset();
    PathIndex.clear();
    FileNameIndex.clear();
    ModuleNameIndex.clear();
    DependencyPairs.Clear();
    ContentBytes = 0;
    // The path and name lookups above go together with the rows they describe; the raised count
    // tells holders of an earlier TablesGeneration value that the tables were reset.
    ++Generation();
}

AnalysisTables& AnalysisTables::MakeCurrent() {
    return AnalysisContext::Current();
}

}  // namespace codrovan
