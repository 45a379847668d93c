#pragma once
// What the "Print setup" dialog computes, without a window: the margins in the locale's unit
// (inches on a U.S. locale, else millimetres), their correction against the current printer's
// paper, the default margins, storing them in twips, and the geometry of the page preview.
#include <array>
#include <cstdint>
#include <string>

#include "devices/formats/TwipsRect.h"

namespace codrovan {

class PrintSetupModel {
  public:
    // The rows of the margins, in the order of the dialog.
    enum Margin { Top = 0, Bottom = 1, Left = 2, Right = 3 };
    // Texts longer than this are not taken by the boxes.
    static constexpr int kMaxLength = 6;

    // The unit of the locale and the margins of a fresh PageSetup, checked.
    PrintSetupModel();

    bool Inches() const { return inches_; }
    // "inches" or "mm".
    std::u16string UnitText() const;
    double TwipsPerUnit() const;
    // "Print setup - " and the current printer's name.
    std::u16string Caption() const;

    const std::u16string& Text(int margin) const { return text_.at(margin); }
    void SetText(int margin, std::u16string text) { text_.at(margin) = std::move(text); }
    // A value that is not a number of 0 or more becomes "0"; one above a third of the paper's
    // height (top, bottom) or width (left, right) becomes that limit.
    void Check(int margin);
    void CheckAll();
    // The limit of a margin in the unit: a third of the paper, to the nearest whole number.
    int32_t Limit(int margin) const;
    // The default margins, checked; nothing is stored.
    void Reset();
    // Checks the four margins and stores them in twips.
    void Store();
    // Only digits and "." may be typed into the boxes.
    static bool AcceptsCharacter(char16_t c);

    // The preview in twips of the form: the shadow, the page, the printable area and the margins.
    struct Preview {
        TwipsRect Shadow;
        TwipsRect Page;
        TwipsRect Printable;
        TwipsRect Margins;
    };
    Preview Geometry() const;

  private:
    void Show(int margin, double twips);
    double Value(int margin) const;

    bool inches_ = false;
    std::array<std::u16string, 4> text_;
};

}  // namespace codrovan
