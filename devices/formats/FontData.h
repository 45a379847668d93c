#pragma once
// A font made on a measuring context, with the measurements the paper and PDF devices, the code
// views and the font dialogs take from it: character set, family, first and last character,
// weight, cell height, ascent and descent, average width, pitch and TrueType tests, the width and
// height of a text, whether right-to-left text must be reordered, and the TrueType face the
// system would use instead. Faces come from fontconfig (Liberation stands in for Arial, Courier
// New and Times New Roman) and are measured with FreeType; a face stays loaded once used and its
// advances are cached, as the paper device measures word by word.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/printing/PrinterContext.h"

namespace codrovan {

struct FontFace;

// A font as FontData makes it: the values it was made from and the face they matched.
struct MeasuredFont {
    std::u16string Name;
    double Size = 0;  // em height in the context's units
    int16_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int16_t RequestedCharSet = 0;
    int16_t CharSet = 0;  // the requested set when the face covers its language, else 0
    FontFace* Face = nullptr;
};

// Where fonts are selected and measured: the 96 dpi screen or a printer's resolution. It remembers
// the font selected last; none is its stock font, which measures nothing. Selected fonts are
// shared: a FontData that ends out of turn leaves the font it replaced alive for the one that
// selects it back.
class MeasuringContext {
  public:
    explicit MeasuringContext(int32_t dpi = 96) : dpi_(dpi) {}
    // A context at the printer's resolution.
    explicit MeasuringContext(const PrinterContext& printer) : dpi_(printer.Caps().LogPixelsY) {}
    int32_t Dpi() const { return dpi_; }
    const MeasuredFont* Selected() const { return selected_.get(); }
    // Selects a font and returns the one selected before.
    std::shared_ptr<const MeasuredFont> Select(std::shared_ptr<const MeasuredFont> font) {
        std::swap(selected_, font);
        return font;
    }

  private:
    int32_t dpi_;
    std::shared_ptr<const MeasuredFont> selected_;
};

// The values of a font object that SetFont copies.
struct FontObject {
    std::u16string Name;
    double Size = 0;
    int16_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int16_t Charset = 0;
};

// The outline metrics of a font as the PDF writer describes it, in the font's units (at a size of
// 1000 a unit is a thousandth of the em); positions above the baseline are positive.
struct OutlineMetrics {
    int32_t Ascent = 0;
    int32_t Descent = 0;  // negative below the baseline
    int32_t LineGap = 0;
    int32_t BoxLeft = 0, BoxBottom = 0, BoxRight = 0, BoxTop = 0;
    int32_t ItalicAngle = 0;  // tenths of a degree, negative for a face leaning right
    int32_t Weight = 400;
    int32_t AverageWidth = 0;
    int32_t MaxWidth = 0;
    int32_t PanoseSerifStyle = 0;
    int32_t StrikeoutSize = 0, StrikeoutPosition = 0;
    int32_t UnderscoreSize = 0, UnderscorePosition = 0;
};

class FontData {
  public:
    FontData();
    // Selects the previous font back into the context and ends the own context.
    ~FontData();
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;

    int16_t CharSet() const;
    // The family bits: 16 serif, 32 sans serif, 48 fixed pitch.
    int32_t Family() const;
    int32_t FirstChar() const;
    const std::u16string& Name() const { return name_; }
    bool RequiresReorder() const;
    // The reordering bit (2) for right-to-left character sets.
    int32_t LanguageInfo() const;
    int32_t LastChar() const;
    int32_t GetAverageWidth() const;
    bool IsTrueType() const;
    bool IsVectorFont() const;
    bool IsFixed() const;
    // The width of the widest line (lines end at CR LF).
    int32_t TextWidth(std::u16string_view Text) const;
    // (CR LF pairs + 1) times the height of one line.
    int32_t TextHeight(std::u16string_view Text) const;
    int32_t Weight() const;
    bool SetFont2(std::u16string_view Name, double Size, bool Bold = false, bool Italic = false,
                  bool Underline = false, bool Strikethrough = false, int32_t CharSet = 0);
    bool SetFont(const FontObject* NewFont);
    int32_t Height() const;
    int32_t Ascent() const;
    int32_t Descent() const;
    // The outline metrics of the selected font; False when it is no outline font.
    bool GetOutlineMetrics(OutlineMetrics& metrics) const;
    // The bytes of a table of the selected font's file ("name", "OS/2"); False when the face has
    // no such table or it cannot be read whole.
    bool GetFontTable(std::string_view tag, std::string& bytes) const;
    // The family of the TrueType face fontconfig picks for the values; empty when none.
    std::u16string GetTrueType() const;

    MeasuringContext* ReferenceDC() const { return reference_; }
    // A context of the caller's; it is never deleted here.
    void SetReferenceDC(MeasuringContext* context) { reference_ = context; }

  private:
    bool MakeFont(std::u16string_view name, double size, int16_t weight, bool italic, bool underline,
                  bool strikeOut, int32_t charSet);
    void ReleaseFont();
    // The font selected in the reference context; null when there is none to measure.
    const MeasuredFont* Measured() const;

    std::u16string name_;
    double size_ = 0;
    int16_t weight_ = 400;
    bool italic_ = false;
    bool underline_ = false;
    bool strikeOut_ = false;
    int16_t charSet_ = 0;
    std::shared_ptr<MeasuredFont> font_;
    std::shared_ptr<const MeasuredFont> previous_;
    MeasuringContext* reference_ = nullptr;
    std::unique_ptr<MeasuringContext> own_;
};

}  // namespace codrovan
