/*
 * Turns logical-order text into display order for fonts that need it. Both LogicalToVisual forms
 * meet in LogicalToVisual_FontData, which shapes the text if the character set asks for it and
 * then calls Reorder. When the font cannot be set, needs no reordering or the reordering fails,
 * the caller still gets usable text in logical order.
 */
#include "devices/paper/typesetting/RTLizer.h"

#include <vector>

#ifdef CODROVAN_HAVE_FRIBIDI
#include <fribidi.h>
#endif

namespace codrovan {

RTLizer::RTLizer() = default;
RTLizer::~RTLizer() = default;

bool RTLizer::Available(const FontObject&) const {
    return true;
}

std::u16string RTLizer::LogicalToVisual(std::u16string_view text, const FontObject& font) {
    if (text.empty()) return {};
    FontData data;
    if (!data.SetFont(&font)) return std::u16string(text);
    return LogicalToVisual_FontData(text, &data);
}

bool RTLizer::Required(const FontObject& font) const {
    FontData data;
    return data.SetFont(&font) && data.RequiresReorder();
}

std::u16string RTLizer::LogicalToVisual_FontData(std::u16string_view text, const FontData* font) {
    if (text.empty()) return {};
    if (!font || !font->RequiresReorder()) return std::u16string(text);
    std::u16string shaped(text);
    // Shaping comes before reordering because Convert looks at the neighbours in logical order.
    // The shaper is built on first use and kept, as its table has 65536 entries.
    if (font->CharSet() == 178) {
        if (!arabic_) arabic_ = std::make_unique<Arabic>();
        shaped = arabic_->Convert(text);
    }
    // Reorder works on a copy, so that the shaped text is there to return if it fails.
    std::u16string visual = shaped;
    return Reorder(visual) ? visual : shaped;
}

bool RTLizer::CanReorder() {
#ifdef CODROVAN_HAVE_FRIBIDI
    return true;
#else
    return false;
#endif
}

bool RTLizer::Reorder(std::u16string& text) {
#ifdef CODROVAN_HAVE_FRIBIDI
    if (text.empty()) return true;
    // Code points: a surrogate pair is one character to the algorithm.
    std::vector<FriBidiChar> chars;
    chars.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // D83D DE00 becomes 10000 + (3D << 10) + 200 = 1F600, in hexadecimal. A surrogate without
        // its partner goes through as a single character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        chars.push_back(c);
    }
    const auto length = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // The neutral value lets fribidi take the direction from the text; the call writes the
    // resolved direction back, and the line reordering below uses it.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0)
        return false;
    // Reorders chars in place. The caller's text is assigned only after both fribidi calls have
    // succeeded, so a failure leaves it unchanged.
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT & ~FRIBIDI_FLAG_SHAPE_MIRRORING, types.data(), length, 0,
                             direction, levels.data(), chars.data(), nullptr) == 0)
        return false;
    std::u16string out;
    out.reserve(text.size());
    for (FriBidiChar c : chars) {
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    text = std::move(out);
    return true;
#else
    (void)text;
    return false;
#endif
}

}  // namespace codrovan
