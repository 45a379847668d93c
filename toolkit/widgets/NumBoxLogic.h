#pragma once
// The whole-number box without a widget: limits, the characters it lets through, the number its
// text holds, whether that text shows as valid, and what leaving the box writes back.
#include <cstdint>
#include <optional>
#include <string>

namespace codrovan {

class NumBoxLogic {
  public:
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    // Each write applies the range: a Max below Min becomes Min.
    void SetMin(int32_t min);
    void SetMax(int32_t max);
    // Both without applying the range (loading), then ApplyRange.
    void SetLimits(int32_t min, int32_t max);
    void ApplyRange();
    // The longest text the limits need: the longer of their decimal texts (Min -5, Max 100: 3).
    int MaxLength() const;

    // The number the text begins with: blanks skipped, an optional sign, digits with at most one
    // decimal point; 0 when no number begins the text.
    static double NumberOfText(std::u16string_view text);
    // That number to the nearest whole number, halves to even (clamped to 32 bits).
    static int32_t ValueOfText(std::u16string_view text);
    // True when the text holds only digits and "-" and its number lies within the limits; the
    // box shows the text in the window-text colour then, in red otherwise.
    bool IsValid(std::u16string_view text) const;
    // The character a typed character becomes: itself for Backspace, Tab, line feed, Enter,
    // Escape and digits, and for "-" while negative numbers are allowed; 0 (refused) otherwise.
    char16_t FilterKey(char16_t key) const;
    // The value to write when the box loses the focus: Min below the range, Max above it, none
    // inside it.
    std::optional<int32_t> OnLostFocus(std::u16string_view text) const;
    // The text written for a value.
    static std::u16string ValueText(int32_t value);

  private:
    int32_t min_ = 0;
    int32_t max_ = 0;
};

}  // namespace codrovan
