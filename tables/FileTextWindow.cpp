#include "tables/FileTextWindow.h"

#include <algorithm>
#include <memory>

namespace codrovan {

void FileTextWindow::Open(const FileText& text, bool inParts) {
    size_ = text.size();
    base_ = held_ = 0;
    bytes_ = reinterpret_cast<const unsigned char*>(text.CompactData());
    // A wide copy at hand (two bytes a unit beside the compact one) costs nothing more to view.
    const bool wideAtHand = text.HeldBytes() >= 3 * size_;
    whole_ = !inParts || !bytes_ || wideAtHand || size_ <= units_ ? text.View() : std::u16string_view();
    if (whole_.data()) {
        held_ = size_;
        bytes_ = nullptr;
    } else if (size_ == 0) {
        whole_ = u"";
    }
}

std::u16string_view FileTextWindow::CoverPart(size_t first, size_t count) {
    first = std::max(std::min(first, size_), base_);
    const size_t want = std::min(count, size_ - first);
    if (first + want <= base_ + held_) return Held();
    // Room for the part asked for, and at least units_ from first on.
    const size_t units = std::min(std::max(want, units_), size_ - first);
    // The units already widened from first on move to the front.
    const size_t kept = base_ + held_ > first ? base_ + held_ - first : 0;
    if (units > roomSize_) {
        auto room = std::make_unique_for_overwrite<char16_t[]>(units);
        if (kept > 0) std::copy_n(room_.get() + (first - base_), kept, room.get());
        room_ = std::move(room);
        roomSize_ = units;
    } else if (kept > 0 && first > base_) {
        std::copy(room_.get() + (first - base_), room_.get() + (first - base_) + kept, room_.get());
    }
    base_ = first;
    held_ = kept;
    file_text::WidenBytes(bytes_ + base_ + held_, units - held_, room_.get() + held_);
    held_ = units;
    return Held();
}

}  // namespace codrovan
