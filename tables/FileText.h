#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace codrovan {

namespace file_text {
// The units of the bytes 0x80 to 0x9F in Windows-1252; the five bytes the code page leaves
// undefined stand for the control characters of their own number, so every byte has one unit.
inline constexpr char16_t kHighUnits[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr std::array<char16_t, 256> MakeUnits() {
    std::array<char16_t, 256> units{};
    for (int b = 0; b < 256; ++b)
        units[b] = b >= 0x80 && b < 0xA0 ? kHighUnits[b - 0x80] : static_cast<char16_t>(b);
    return units;
}
inline constexpr std::array<char16_t, 256> kUnits = MakeUnits();
}  // namespace file_text

// The loaded text of a file, which the analysis keeps from phase 1 to the last report. Nearly
// every VB source is Windows-1252 text, so a text whose every unit is a character of that code
// page is kept in one byte a unit (the code page's own bytes) instead of two; any other text is
// kept as it is. The readers see UTF-16 only: the view widens a compact text on first use and
// keeps the wide copy until Release, which the analysis calls once a file's phase is done with
// it. A view into the text must not be held past that Release.
class FileText {
  public:
    FileText() = default;
    // The text, kept compact when it can be; its wide form stays at hand until Release.
    FileText(std::u16string text);  // NOLINT(google-explicit-constructor): assigned as a string
    FileText& operator=(std::u16string text) { return *this = FileText(std::move(text)); }
    // The text whose compact form the bytes are (see Unit), kept so; widened on first use.
    static FileText OfCompact(std::string_view bytes);
    // The same, keeping the string itself instead of a copy of its bytes.
    static FileText OfCompact(std::string&& bytes);
    // The same, keeping the room the loader read the bytes into (its first `size` bytes).
    static FileText OfCompact(std::unique_ptr<char[]> bytes, size_t size);

    // A compact text's bytes are held in one of narrow_ and bytes_, the other empty.
    size_t size() const { return compact_ ? narrow_.size() + bytes_.size() : wide_.size(); }
    bool empty() const { return size() == 0; }
    // The text as UTF-16: widened on the first call after Release.
    std::u16string_view View() const {
        if (!compact_ || wide_.size() == size()) return wide_;
        if (widened_.empty()) Widen();
        return widened_.View();
    }
    operator std::u16string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
    std::u16string_view substr(size_t pos, size_t count = std::u16string_view::npos) const {
        return View().substr(pos, count);
    }
    // The text as UTF-16 for a reader that keeps no view of it past the next call: a text kept
    // wide, or whose wide copy is at hand, is viewed as it is; a compact one is widened into
    // scratch, whose room the caller keeps from one text to the next (it grows, never shrinks),
    // instead of into a wide copy of its own that is made and dropped for each file.
    std::u16string_view WideInto(std::u16string& scratch) const;
    // Lets the wide copy of a compact text go (a text kept wide stays as it is).
    void Release() const {
        if (!compact_) return;
        if (!wide_.empty()) std::u16string().swap(wide_);
        widened_ = {};
    }
    // The compact form: one byte a unit at the same places as the units of View (see Unit), or
    // null when the text is kept wide.
    const char* CompactData() const {
        if (!compact_) return nullptr;
        if (!bytes_.empty()) return bytes_.data();
        return narrow_.empty() ? "" : narrow_.data();
    }
    // The bytes held for the text, the wide copy included.
    size_t HeldBytes() const {
        // An empty string's room is inside it: only a string that holds the bytes counts.
        return narrow_.size() + (bytes_.empty() ? 0 : bytes_.capacity()) +
               (wide_.capacity() + widened_.size()) * sizeof(char16_t);
    }

    // The unit a byte of the compact form stands for.
    static char16_t Unit(unsigned char byte) { return file_text::kUnits[byte]; }
    // Whether the bytes of the compact form, as many as units has, stand for units.
    static bool SameUnits(const unsigned char* bytes, std::u16string_view units);

    friend bool operator==(const FileText& a, const FileText& b) { return a.View() == b.View(); }
    friend bool operator==(const FileText& a, std::u16string_view b) { return a.View() == b; }

  private:
    // Room for units that are written once, each before it is read: unlike a string sized to the
    // count, it is not filled with zeros first (the narrowing and the widening write every unit).
    template <typename T>
    class Units {
      public:
        Units() = default;
        explicit Units(size_t size)
            : data_(size > 0 ? std::make_unique_for_overwrite<T[]>(size) : nullptr), size_(size) {}
        Units(std::unique_ptr<T[]> data, size_t size) : data_(std::move(data)), size_(data_ ? size : 0) {}
        Units(const Units& other) : Units(other.size_) { std::copy_n(other.data_.get(), size_, data_.get()); }
        Units(Units&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
        Units& operator=(const Units& other) {
            if (this != &other) *this = Units(other);
            return *this;
        }
        Units& operator=(Units&& other) noexcept {
            data_ = std::move(other.data_);
            size_ = std::exchange(other.size_, 0);
            return *this;
        }
        T* data() const { return data_.get(); }
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        std::basic_string_view<T> View() const { return {data_.get(), size_}; }

      private:
        std::unique_ptr<T[]> data_;
        size_t size_ = 0;
    };

    void Widen() const;
    // The units of the compact bytes, written to wide (room for size() units).
    void WidenTo(char16_t* wide) const;

    Units<char> narrow_;
    // The compact bytes as the loader's string held them: taken over, not copied.
    std::string bytes_;
    // The text itself when it is kept wide, else the wide form a compact text came in (until
    // Release) or empty.
    mutable std::u16string wide_;
    // The wide copy of a compact text made after Release, or empty.
    mutable Units<char16_t> widened_;
    bool compact_ = false;
};

}  // namespace codrovan
