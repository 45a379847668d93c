#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "tables/FileText.h"

namespace codrovan {

namespace file_text {
// Writes the units of count bytes of a compact text (see FileText::Unit) to wide.
void WidenBytes(const unsigned char* bytes, size_t count, char16_t* wide);
}  // namespace file_text

// The wide form of a file text for a reader that goes through it once from start to end (the
// phase-2 walk): a compact text larger than a part is widened a part at a time into room of a
// bounded size, so that walking a large file does not hold a wide copy of it beside the compact
// one (two bytes a unit more, as much as the rest of the walk's data per byte). A text kept wide,
// whose wide copy is at hand, or that one part would hold, is viewed whole: its wide copy, made as
// before, serves the other readers of the file's walk as well.
class FileTextWindow {
  public:
    // The units widened at a time.
    static constexpr size_t kUnits = size_t{1} << 20;

    explicit FileTextWindow(size_t units = kUnits) : units_(units > 0 ? units : 1) {}
    FileTextWindow(const FileTextWindow&) = delete;
    FileTextWindow& operator=(const FileTextWindow&) = delete;

    // Views text (which must outlive the window's use of it) from its start, whole unless inParts.
    void Open(const FileText& text, bool inParts);
    size_t size() const { return size_; }
    // The part held: units from Base() on, at least count of them from first (or up to the end)
    // when first is at or after the start of the part held last. Parts before first are let go.
    std::u16string_view Cover(size_t first, size_t count) {
        if (whole_.data() || ReachesEnd()) return Held();
        return CoverPart(first, count);
    }
    // The place in the text of the part's first unit.
    size_t Base() const { return base_; }
    // Whether the part held runs to the end of the text.
    bool ReachesEnd() const { return base_ + held_ == size_; }

    // Reads the line at pos (1 up, 0 when the text is used up) with read(at, part), a reading of
    // the line at place at of the part that moves at as it reads and reads nothing after the
    // line's last CR LF, as a line of a classic version is read: the line read from the part is
    // the line of the whole text unless it ran into the part's end, and it is then read again
    // from a part twice as long. pos moves as the reading of the whole text would move it.
    template <class Read>
    int32_t ReadLine(int32_t& pos, Read read) {
        if (whole_.data()) [[likely]]
            return read(pos, whole_);
        return ReadInParts(pos, read);
    }

  private:
    template <class Read>
    [[gnu::noinline]] int32_t ReadInParts(int32_t& pos, Read& read) {
        size_t ahead = units_ / 2 + 1;
        for (;;) {
            const std::u16string_view part = Cover(pos > 0 ? static_cast<size_t>(pos - 1) : 0, ahead);
            const auto base = static_cast<int32_t>(base_);
            int32_t at = pos > 0 ? pos - base : pos;
            const int32_t lines = read(at, part);
            if (at != 0 || pos <= 0 || ReachesEnd()) {
                pos = at != 0 ? at + base : 0;
                return lines;
            }
            ahead *= 2;
        }
    }

    std::u16string_view CoverPart(size_t first, size_t count);
    std::u16string_view Held() const {
        return whole_.data() ? whole_ : std::u16string_view(room_.get(), held_);
    }

    size_t units_;
    // The whole text when it is viewed as it is.
    std::u16string_view whole_;
    const unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
    std::unique_ptr<char16_t[]> room_;
    size_t roomSize_ = 0;
    size_t base_ = 0;
    size_t held_ = 0;
};

}  // namespace codrovan
