#pragma once
// A small RTF document builder: the document header, a colour table, font-table entries, colour
// and size words, escaped text, and the information and page-size groups. The report document
// exports itself through it, and so does the code view's copy in RTF.
//
// The text is built as UTF-16 and meant to be stored in the system ANSI code page, which the
// header names. Every character the code page cannot hold is written as "\u" with its best-fit
// byte as the fallback, so the text converts to the code page without loss (ToAnsi).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vbruntime/CString.h"

namespace codrovan {

class RTF {
  public:
    // Colour and font tables hold this many entries; further ones are not added.
    static constexpr int16_t kMaxTableEntries = 100;

    RTF();

    void AppendText(std::u16string_view Text);
    void AppendRTF(std::u16string_view RTF);
    // "\fs" and the whole part of twice the size.
    static std::u16string FontSizeCommand(float FontSizePt);
    // "\cf" and the colour's entry number; empty when the colour is not in the table.
    std::u16string GetColor(int32_t Color) const;
    // The colour's entry number (system colours resolved to RGB); 0 when absent.
    int16_t GetColorNr(int32_t Color) const;
    // Adds a colour and returns its table entry; empty for black, for a colour already present
    // and for a full table.
    std::u16string AddToColorTbl(int32_t Color, bool StoreToRTFCode);
    // A font-table entry body: family word, code page and name. Charset is not used.
    static std::u16string FontCommand(std::u16string_view Fontname, int32_t Charset);
    // "roman", "swiss", "modern", "script", "decor" or "nil", from the measured font's family.
    static std::u16string FontFamilyName(std::u16string_view Fontname);
    static std::u16string EscapeRTF(std::u16string_view Text);
    // The generator and information groups; the creation time comes from the report clock.
    void SetInfo(std::u16string_view Title, std::u16string_view Subject);
    // The locale's paper in twips (A4 for an A3 locale) and margins of 2 cm.
    void SetPageSize();
    const CString& GetRTFCode() const { return code_; }

    // The best-fit value of a character in a code page (0: the system ANSI page): an ASCII
    // character for fullwidth forms, the base letter for letters with diacritics, else "?".
    static uint16_t BestFit(int CodePage, char16_t c);
    // Sets (or with nothing, removes) a best-fit entry of a code page; for tests of pages whose
    // table is empty, such as the double-byte ones.
    static void SetBestFit(int CodePage, char16_t c, std::optional<uint16_t> Value);
    // RTF text as bytes of the system ANSI code page.
    static std::string ToAnsi(std::u16string_view RTF);

  private:
    CString code_;
    std::vector<int32_t> colors_;
};

}  // namespace codrovan
