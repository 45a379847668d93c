// The PDF writer's fonts by face name (standard and TrueType font resources, code blocks and the
// font objects) and its text output.
#include <algorithm>
#include <cmath>

#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/typesetting/RTLizer.h"
#include "devices/paper/typesetting/SymbolConversion.h"
#include "devices/paper/typesetting/TTInfo.h"
#include "platform/Utf.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

// Chooses fonts, measures text and writes it, and finally writes the font objects the text needs.
// A font resource stands for one base font and one block of 256 characters, is numbered from 1,
// and is made on demand by FindFontResource. TextOutEx splits text into lines and runs of
// dingbats, TextOutBlocks splits these by block, and WriteTextRun writes each run and moves the
// current position. Along the way the runs mark resources and codes as used. WriteFontObjects
// relies on these marks, so it has to come after the last text.
void Line(std::string& buffer, std::string_view text) {
    buffer.append(text);
    buffer.append("\r\n");
}

// The characters outside Latin-1 that code page 1252 shows.
bool InWinAnsiHigh(char16_t c) {
    // These characters have codes above 255 but still belong to block 0, as code page 1252 gives
    // each of them a byte.
    static const char16_t kChars[] = {0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6,
                                      0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                                      0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};
    return std::find(std::begin(kChars), std::end(kChars), c) != std::end(kChars);
}

// Descriptor numbers are whole: the integer part rounded down.
std::string Whole(double v) {
    return std::to_string(static_cast<int64_t>(std::floor(v)));
}

// In PANOSE, serif styles 2 to 10 are the kinds with serifs; 0 and 1 say nothing, and sans serif
// kinds start at 11.
bool IsSerifStyle(int32_t v) {
    return v >= 2 && v <= 10;
}

}  // namespace

// ---- Code blocks and font resources ----

int32_t PDFWriter::CodeBlock(char16_t c) const {
    // Block 0 is what code page 1252 can show, written with WinAnsiEncoding. Other characters go
    // by their high byte, so 0x0416 is in block 4. A character without a glyph name falls back to
    // block 0, since an encoding could not name it.
    if (c <= 255 || InWinAnsiHigh(c)) return 0;
    if (!HasGlyphName(c)) return 0;
    return c >> 8;
}

// Table numbers start at 1, and 0 stands for no table, which gives 600 for every character. A
// table without single widths has one width for all.
int32_t PDFWriter::WidthOf(int32_t table, char16_t code) const {
    if (table <= 0 || table >= static_cast<int32_t>(widthTables_.size())) return 600;
    const PDFWidthTable& t = widthTables_[table];
    return t.Widths.empty() ? t.DefaultWidth : t.Widths[code];
}

// Returns 0 only for an unknown base font. If the font exists but not for this block, a new
// resource is added, so a mere lookup can grow fontResources_ and make references into it invalid.
int32_t PDFWriter::FindFontResource(std::string_view baseFont, int32_t block) {
    int32_t last = 0;
    for (int32_t i = 1; i <= FontResourceCount(); ++i) {
        const PDFFontResource& r = fontResources_[i - 1];
        if (r.BaseFont != baseFont) continue;
        if (r.Block == block) return i;
        last = i;
    }
    return last == 0 ? 0 : CloneFontResource(last, block);
}

int32_t PDFWriter::CloneFontResource(int32_t source, int32_t block) {
    // A copy, not a reference, because push_back below may move the list's elements.
    PDFFontResource copy = fontResources_[source - 1];
    copy.Block = block;
    // The copy starts unused, so that it collects its own codes and is written only when text is
    // shown with it.
    copy.UsedCodes.fill(false);
    copy.Used = false;
    copy.ObjectNumber = 0;
    fontResources_.push_back(std::move(copy));
    int32_t n = FontResourceCount();
    std::unique_ptr<FontData> f = MetricsFontData(n);
    // The last argument is false because the width table is shared with the source: measuring the
    // WinAnsi widths would reset the whole table, including other blocks measured before.
    fontResources_[n - 1].Descriptor = BuildFontDescriptor(n, *f, fontResources_[n - 1].BaseFont, false);
    // The block's widths measured on the face replace what the shared table held: Cyrillic in
    // Helvetica is measured with Arial's widths.
    MeasureWidths(fontResources_[n - 1].WidthTable, *f, BlockBase(block), BlockBase(block) + 255);
    return n;
}

// Compares just bold (2) and italic (1). Underline and strikeout are drawn as lines and need no
// font of their own.
int32_t PDFWriter::FindFontByFace(std::u16string_view face, int32_t style) const {
    for (int32_t i = 1; i <= FontResourceCount(); ++i) {
        const PDFFontResource& r = fontResources_[i - 1];
        if (r.FaceName == face && r.Bold == ((style & 2) != 0) && r.Italic == ((style & 1) != 0)) return i;
    }
    return 0;
}

// Prefers the PostScript name from the font file. Failing that, the face name without spaces is
// used, so "My Face" in bold becomes "MyFace,Bold".
std::string PDFWriter::TrueTypeBaseFont(std::u16string_view face, int32_t style) const {
    bool bold = (style & 2) != 0, italic = (style & 1) != 0;
    FontObject object;
    object.Name = face;
    object.Size = 10;
    object.Weight = bold ? 700 : 400;
    object.Italic = italic;
    FontData font;
    TTInfo info;
    if (font.SetFont(&object) && info.Init(font) && !info.PostscriptName().empty()) {
        std::string name = ToUtf8(info.PostscriptName());
        // A requested style the face file lacks is named by a suffix, as viewers synthesise it.
        if (bold && italic) {
            // Only what the file lacks goes into the suffix: a bold file asked for bold italic
            // gets ",Italic".
            if (!info.Bold() && !info.Italic()) return name + ",BoldItalic";
            if (!info.Bold()) return name + ",Bold";
            if (!info.Italic()) return name + ",Italic";
            return name;
        }
        if (bold && !info.Bold()) return name + ",Bold";
        if (italic && !info.Italic()) return name + ",Italic";
        return name;
    }
    std::string name;
    for (char c : ToUtf8(face))
        if (c != ' ') name += c;
    if (bold && italic) return name + ",BoldItalic";
    if (bold) return name + ",Bold";
    if (italic) return name + ",Italic";
    return name;
}

void PDFWriter::AddTrueTypeResource(std::u16string_view faceName, std::string_view baseFont, bool bold,
                                    bool italic) {
    PDFFontResource r;
    r.FaceName = faceName;
    r.BaseFont = baseFont;
    r.Bold = bold;
    r.Italic = italic;
    PDFWidthTable table;
    table.Name = baseFont;
    // One entry for every 16-bit code, so that WidthOf can index the table with any character
    // without a range check.
    table.Widths.assign(65536, table.DefaultWidth);
    widthTables_.push_back(std::move(table));
    r.WidthTable = WidthTableCount();
    // The resource has to be in the list before its descriptor is built, because
    // BuildFontDescriptor looks it up by number.
    fontResources_.push_back(std::move(r));
    int32_t n = FontResourceCount();
    std::unique_ptr<FontData> f = MetricsFontData(n);
    fontResources_[n - 1].Descriptor = BuildFontDescriptor(n, *f, baseFont, true);
    SetLineMetrics(fontResources_[n - 1], *f);
}

// Returns the dictionary without object lines; WriteTrueTypeFont adds these and the number. With
// withWidths set it also fills the resource's width table as a side effect.
std::string PDFWriter::BuildFontDescriptor(int32_t resource, const FontData& f, std::string_view baseFont,
                                           bool withWidths) {
    std::string t;
    Line(t, "<</Type /FontDescriptor");
    OutlineMetrics m;
    if (f.GetOutlineMetrics(m)) {
        Line(t, "/Ascent " + Whole(m.Ascent));
        Line(t, "/CapHeight " + Whole(m.Ascent));
        Line(t, "/Descent " + Whole(m.Descent));
        // Flags add up as PDF defines them: 1 fixed pitch, 2 serif, 4 symbolic, 8 script, 32
        // nonsymbolic, 64 italic. Character set 2 is the symbol set, and one of 4 and 32 is always
        // set. An upright, fixed serif face with an ordinary character set gets 1 + 32 + 2 = 35.
        int32_t flags = f.IsFixed() ? 1 : 0;
        flags += f.CharSet() == 2 ? 4 : 32;
        if (fontResources_[resource - 1].Italic) flags += 64;
        bool serif = false;
        // Windows font families: 16 is Roman, 32 Swiss, 64 script. The first two settle the serif
        // question; for the rest the PANOSE value decides.
        switch (f.Family()) {
            case 16:
                serif = true;
                break;
            case 32:
                serif = false;
                break;
            case 64:
                serif = IsSerifStyle(m.PanoseSerifStyle);
                flags += 8;
                break;
            default:
                serif = IsSerifStyle(m.PanoseSerifStyle);
                break;
        }
        if (serif) flags += 2;
        Line(t, "/Flags " + std::to_string(flags));
        Line(t, "/FontBBox[" + Whole(m.BoxLeft) + " " + Whole(m.BoxBottom) + " " + Whole(m.BoxRight) + " " +
                    Whole(m.BoxTop) + "]");
        Line(t, "/FontName /" + EscapeName(std::u16string(baseFont.begin(), baseFont.end())));
        // The angle is held in tenths of a degree: -120 is written as -12.
        Line(t, "/ItalicAngle " + Whole(m.ItalicAngle / 10.0));
        // The stem width is estimated from the weight: 400 gives 87 and 700 gives 165.
        Line(t, "/StemV " + Whole(50 + std::pow(m.Weight / 65.0, 2)));
        Line(t, "/AvgWidth " + Whole(m.AverageWidth));
        Line(t, "/MaxWidth " + Whole(m.MaxWidth));
        Line(t, "/Leading " + Whole(m.LineGap + m.Ascent - m.Descent));
        if (withWidths) MeasureWinAnsiWidths(resource, f, m.AverageWidth);
    }
    t += ">>";
    return t;
}

// Resets the whole table to the average width and then measures the characters of code page 1252.
// Widths of other blocks in the same table would be lost, so it belongs to new resources only.
void PDFWriter::MeasureWinAnsiWidths(int32_t resource, const FontData& f, int32_t average) {
    if (f.LastChar() < f.FirstChar()) return;
    int32_t table = fontResources_[resource - 1].WidthTable;
    if (table <= 0 || table >= static_cast<int32_t>(widthTables_.size())) return;
    PDFWidthTable& t = widthTables_[table];
    t.DefaultWidth = static_cast<uint16_t>(std::clamp(average, 0, 65535));
    t.Widths.assign(65536, t.DefaultWidth);
    // Must cover the same characters above 255 as InWinAnsiHigh. One missing here would keep the
    // average width and shift the text after it.
    static const std::pair<int32_t, int32_t> kRanges[] = {
        {32, 126},    {160, 255},   {8211, 8212}, {8224, 8226}, {8230, 8230}, {8240, 8240}, {8249, 8249},
        {8216, 8218}, {8220, 8222}, {8250, 8250}, {8482, 8482}, {8364, 8364}, {338, 339},   {352, 353},
        {376, 376},   {381, 382},   {402, 402},   {710, 710},   {732, 732}};
    for (const auto& [from, to] : kRanges) MeasureWidths(table, f, from, to);
}

void PDFWriter::MeasureWidths(int32_t table, const FontData& f, int32_t from, int32_t to) {
    if (table <= 0 || table >= static_cast<int32_t>(widthTables_.size())) return;
    PDFWidthTable& t = widthTables_[table];
    // A table with one width for all is spelled out first, so codes outside the measured range
    // keep that width.
    if (t.Widths.empty()) t.Widths.assign(65536, t.DefaultWidth);
    // The counter is wider than a character, so a range ending at 65535 still ends.
    for (int32_t code = from; code <= to; ++code) {
        std::u16string one(1, static_cast<char16_t>(code));
        t.Widths[static_cast<uint16_t>(code)] = static_cast<uint16_t>(std::clamp(f.TextWidth(one), 0, 65535));
        ++measurements_;
    }
}

// Block 0 uses the standard encoding as it is. Any other block lists, as Differences, the glyph
// names of those codes that text has used, so the result is complete only after the last text.
std::string PDFWriter::EncodingEntry(int32_t resource) const {
    const PDFFontResource& r = fontResources_[resource - 1];
    if (r.Block == 0) return "/WinAnsiEncoding";
    std::string t = "<</Type/Encoding /BaseEncoding/WinAnsiEncoding /Differences [";
    bool inRun = false;
    for (int32_t low = 0; low < 256; ++low) {
        auto c = static_cast<char16_t>(BlockBase(r.Block) + low);
        bool listed = CodeBlock(c) == r.Block && r.UsedCodes[low];
        if (listed) {
            // A number starts each run of neighbouring codes and the names after it count on from
            // there. Used codes 16, 17 and 20 give one entry "16" with two names and one entry
            // "20" with one.
            if (!inRun) t += "\r\n" + std::to_string(low) + " ";
            t += "/" + GetGlyphName(c);
        }
        inRun = listed;
    }
    t += "\r\n] >>";
    return t;
}

void PDFWriter::WriteFontObjects() {
    for (int32_t i = 1; i <= FontResourceCount(); ++i) {
        const PDFFontResource& r = fontResources_[i - 1];
        if (!r.Used) continue;
        // Standard fonts in block 0 need no widths or descriptor, as viewers know them. The same
        // font in another block is written like a TrueType font, with its own encoding and widths.
        if (!r.IsStandard || r.Block != 0) {
            WriteTrueTypeFont(i);
        } else {
            // These two have their own built-in encoding, which WinAnsiEncoding must not replace.
            bool own = r.BaseFont == "Symbol" || r.BaseFont == "ZapfDingbats";
            WriteFontDictionary(i, "Type1", own ? "" : "/WinAnsiEncoding", 0, "");
        }
    }
}

// Writes the descriptor as an object of its own first, so that its number is known when the font
// dictionary refers to it.
void PDFWriter::WriteTrueTypeFont(int32_t resource) {
    std::unique_ptr<FontData> f = MetricsFontData(resource);
    std::string subtype;
    if (f->IsTrueType()) {
        subtype = "TrueType";
    } else if (f->IsVectorFont()) {
        subtype = "Type1";
    } else {
        return;
    }
    const PDFFontResource& r = fontResources_[resource - 1];
    std::string encoding = EncodingEntry(resource);
    int64_t descriptorObject = 0;
    if (!r.Descriptor.empty()) {
        descriptorObject = ++objectCount_;
        std::string t;
        Line(t, std::to_string(descriptorObject) + " 0 obj");
        Line(t, r.Descriptor);
        Line(t, "endobj");
        WriteObjectLines(t);
    }
    std::string widths;
    int32_t first = 0, last = 0;
    std::vector<int32_t> values;
    if (r.Block == 0) {
        first = 32;
        last = 255;
        for (int32_t b = first; b <= last; ++b) {
            uint8_t byte = static_cast<uint8_t>(b);
            std::u16string c = WideChar::BytesToString(1252, std::span<const uint8_t>(&byte, 1));
            // Widths are stored by Unicode character, so each byte is first decoded: byte 128 is
            // the euro sign and takes the width at 0x20AC.
            values.push_back(WidthOf(r.WidthTable, c.empty() ? char16_t(b) : c[0]));
        }
    } else {
        // Widths run from the lowest to the highest used code without gaps, because PDF finds a
        // width by its distance from FirstChar. If 0x0410 and 0x0416 were used, FirstChar is 16,
        // LastChar 22, and seven widths follow.
        int32_t lowest = -1, highest = -1;
        for (int32_t low = 0; low < 256; ++low) {
            if (!r.UsedCodes[low]) continue;
            if (lowest < 0) lowest = low;
            highest = low;
        }
        first = std::max(lowest, 0);
        last = std::max(highest, 0);
        if (lowest >= 0) {
            for (int32_t low = first; low <= last; ++low)
                values.push_back(WidthOf(r.WidthTable, static_cast<char16_t>(BlockBase(r.Block) + low)));
        }
    }
    widths = "/FirstChar " + std::to_string(first) + " /LastChar " + std::to_string(last) + "\r\n/Widths [";
    for (size_t i = 0; i < values.size(); ++i) widths += (i ? " " : "") + std::to_string(values[i]);
    widths += "]";
    WriteFontDictionary(resource, subtype, encoding, descriptorObject, widths);
}

// An empty encoding, empty widths or a descriptor number of 0 leave out their entry, which is how
// the standard fonts get their short form.
void PDFWriter::WriteFontDictionary(int32_t resource, std::string_view subtype, std::string_view encoding,
                                    int64_t descriptorObject, std::string_view widths) {
    PDFFontResource& r = fontResources_[resource - 1];
    r.ObjectNumber = ++objectCount_;
    std::string t;
    Line(t, std::to_string(r.ObjectNumber) + " 0 obj");
    Line(t, "<</Type/Font/Subtype/" + std::string(subtype));
    // The same name that WriteTextRun writes before Tf; both come from the resource number.
    Line(t, "/Name" + ResourceName("F", resource));
    Line(t, "/BaseFont/" + EscapeName(std::u16string(r.BaseFont.begin(), r.BaseFont.end())));
    if (!encoding.empty()) Line(t, "/Encoding" + std::string(encoding));
    if (!widths.empty()) Line(t, widths);
    if (descriptorObject != 0) Line(t, "/FontDescriptor " + std::to_string(descriptorObject) + " 0 R");
    Line(t, ">>");
    Line(t, "endobj");
    WriteObjectLines(t);
}

// ---- Font selection ----

void PDFWriter::SetCurrentFont(std::string_view baseFont, double fontSize, int32_t style, int32_t fontKind) {
    fontKind_ = fontKind;
    baseFontName_ = baseFont;
    // A size of 0 or less becomes 10. Others are rounded to four decimals, so 9.123456 becomes
    // 9.1235.
    fontSize_ = fontSize <= 0 ? 10 : std::nearbyint(fontSize * 10000) / 10000;
    SetStyleFlags(style);
}

// Maps a face name to a standard font or to a TrueType resource, adding the resource if it is new.
// Standard faces end in SetBuiltinFont and skip the rest.
void PDFWriter::SetFontEx(std::u16string_view fontName, double fontSize, int32_t style, int32_t charSet) {
    if (fontName == faceName_ && style == fontStyle_) {
        if (!measureFont_ || charSet != measureFont_->CharSet() || fontSize != fontSize_) {
            fontSize_ = fontSize <= 0 ? 10 : std::nearbyint(fontSize * 10000) / 10000;
            // With face and style unchanged just the measuring font is renewed. It is made at ten
            // times the size for finer whole-number metrics, hence the division by 10 after it.
            measureFont_ = NewFontData(fontName, style, fontSize_ * 10, charSet);
            textHeightBase_ = measureFont_->Height() / 10.0;
        }
        return;
    }
    std::u16string name(fontName);
    std::string baseFont;
    // Runs at most twice: first with the requested name, then with the name of the TrueType face
    // that takes its place. The second pass may find that this is a standard face or one already
    // added.
    for (bool secondPass = false;; secondPass = true) {
        if (name == u"Arial" || name == u"Helvetica") return SetBuiltinFont(0, fontSize, style);
        if (name == u"Times" || name == u"Times New Roman") return SetBuiltinFont(2, fontSize, style);
        if (name == u"Courier" || name == u"Courier New") return SetBuiltinFont(1, fontSize, style);
        // Bold and italic are removed, while underline and strikeout stay.
        if (name == u"Symbol") return SetBuiltinFont(3, fontSize, style & ~3);
        if (name == u"Zapf Dingbats" || name == u"ZapfDingbats")
            return SetBuiltinFont(4, fontSize, style & ~3);
        if (charSet == 1) {
            // The default character set stands for "any face will do": a standard family of the
            // face's kind.
            std::unique_ptr<FontData> probe = NewFontData(name, style, fontSize, 1);
            // Fixed pitch leads to Courier, the Swiss family (32) to Arial, and everything else to
            // Times.
            int32_t family = probe->IsFixed() ? 1 : probe->Family() == 32 ? 0 : 2;
            return SetBuiltinFont(family, fontSize, style);
        }
        int32_t existing = FindFontByFace(name, style);
        if (existing > 0) {
            baseFont = fontResources_[existing - 1].BaseFont;
            break;
        }
        if (!secondPass && !NewFontData(name, style, fontSize, charSet)->IsTrueType()) {
            // A symbol set without a TrueType face becomes the default set, so the second pass
            // ends at a standard family at the latest.
            if (charSet == 2) charSet = 1;
            std::unique_ptr<FontData> face = NewFontData(name, style, fontSize, charSet);
            name = face->GetTrueType();
            continue;
        }
        baseFont = TrueTypeBaseFont(name, style);
        AddTrueTypeResource(name, baseFont, (style & 2) != 0, (style & 1) != 0);
        break;
    }
    // The name that was finally used, which may differ from the requested one; GetFont reports
    // this one.
    faceName_ = name;
    SetCurrentFont(baseFont, fontSize, style, 0);
    // Comes after SetCurrentFont, which sets the rounded fontSize_ used here.
    measureFont_ = NewFontData(name, style, fontSize_ * 10, charSet);
    textHeightBase_ = measureFont_->Height() / 10.0;
}

void PDFWriter::SetFontStd(const FontObject& stdFont) {
    // Style bits are 1 italic, 2 bold, 4 underline and 8 strikeout, so bold, italic and underlined
    // gives 7. Weights from 600 count as bold.
    int32_t style = (stdFont.Italic ? 1 : 0) + (stdFont.Weight >= 600 ? 2 : 0);
    if (stdFont.StrikeOut) style += 8;
    if (stdFont.Underline) style += 4;
    SetFontEx(stdFont.Name, stdFont.Size, style, stdFont.Charset);
}

// Builds the reverse of SetFontStd from the current state. The weight comes back as 400 or 700
// only, so a font set with 600 returns as 700.
FontObject PDFWriter::GetFont() const {
    FontObject font;
    font.Name = faceName_;
    font.Size = fontSize_;
    font.Weight = bold_ ? 700 : 400;
    font.Italic = italic_;
    font.Underline = underline_;
    font.StrikeOut = strikeOut_;
    font.Charset = measureFont_ ? measureFont_->CharSet() : 0;
    return font;
}

// ---- Symbol and dingbat codes ----

int32_t PDFWriter::SymbolCode(char16_t c) {
    static const std::pair<char16_t, uint8_t> kPairs[] = {
        {0x0391, 65},  {0x0392, 66},  {0x0393, 71},  {0x0394, 68},  {0x0395, 69},  {0x0396, 90},
        {0x0397, 72},  {0x0398, 81},  {0x0399, 73},  {0x039A, 75},  {0x039B, 76},  {0x039C, 77},
        {0x039D, 78},  {0x039E, 88},  {0x039F, 79},  {0x03A0, 80},  {0x03A1, 82},  {0x03A3, 83},
        {0x03A4, 84},  {0x03A5, 85},  {0x03A6, 70},  {0x03A7, 67},  {0x03A8, 89},  {0x03A9, 87},
        {0x03B1, 97},  {0x03B2, 98},  {0x03B3, 103}, {0x03B4, 100}, {0x03B5, 101}, {0x03B6, 122},
        {0x03B7, 104}, {0x03B8, 113}, {0x03B9, 105}, {0x03BA, 107}, {0x03BB, 108}, {0x03BC, 109},
        {0x03BD, 110}, {0x03BE, 120}, {0x03BF, 111}, {0x03C0, 112}, {0x03C1, 114}, {0x03C2, 86},
        {0x03C3, 115}, {0x03C4, 116}, {0x03C5, 117}, {0x03C6, 102}, {0x03C7, 99},  {0x03C8, 121},
        {0x03C9, 119}, {0x03D1, 74},  {0x03D2, 161}, {0x03D5, 106}, {0x03D6, 118}, {0x2022, 183},
        {0x2026, 188}, {0x2032, 162}, {0x2033, 178}, {0x203E, 96},  {0x2044, 164}, {0x2111, 193},
        {0x2118, 195}, {0x211C, 194}, {0x2126, 87},  {0x2135, 192}, {0x2190, 172}, {0x2191, 173},
        {0x2192, 174}, {0x2193, 175}, {0x2194, 171}, {0x21B5, 191}, {0x21D0, 220}, {0x21D1, 221},
        {0x21D2, 222}, {0x21D3, 223}, {0x21D4, 219}, {0x2200, 34},  {0x2202, 182}, {0x2203, 36},
        {0x2205, 198}, {0x2206, 68},  {0x2207, 209}, {0x2208, 206}, {0x2209, 207}, {0x220B, 39},
        {0x220F, 213}, {0x2211, 229}, {0x2215, 164}, {0x221A, 214}, {0x221D, 181}, {0x221E, 165},
        {0x2220, 208}, {0x2227, 217}, {0x2228, 218}, {0x2229, 199}, {0x222A, 200}, {0x222B, 242},
        {0x2234, 92},  {0x2245, 64},  {0x2248, 187}, {0x2260, 185}, {0x2261, 186}, {0x2264, 163},
        {0x2265, 179}, {0x2282, 204}, {0x2283, 201}, {0x2284, 203}, {0x2286, 205}, {0x2287, 202},
        {0x2295, 197}, {0x2297, 196}, {0x22A5, 94},  {0x22C5, 215}, {0x2308, 233}, {0x2309, 249},
        {0x230A, 235}, {0x230B, 251}, {0x2320, 243}, {0x2321, 245}, {0x2329, 225}, {0x232A, 241},
        {0x25CA, 224}, {0x2660, 170}, {0x2663, 167}, {0x2665, 169}, {0x2666, 168}};
    auto found = std::lower_bound(std::begin(kPairs), std::end(kPairs), c,
                                  [](const auto& pair, char16_t v) { return pair.first < v; });
    return found != std::end(kPairs) && found->first == c ? found->second : 0;
}

// The font's codes are listed as code to character and turned round once, on the first call, into
// a table indexed by character. 0 means that the font lacks the character. TextOutEx also uses
// this to find the runs that need the dingbats font.
int32_t PDFWriter::DingbatsCode(char16_t c) {
    constexpr char16_t kFirst = 0x2192, kLast = 0x27BE;
    static const std::vector<uint8_t> kCodes = [] {
        std::vector<uint8_t> codes(kLast - kFirst + 1, 0);
        auto put = [&](int code, int unicode) { codes[unicode - kFirst] = static_cast<uint8_t>(code); };
        for (int code = 33; code <= 126; ++code) {
            // Most codes follow the Unicode dingbats block in order, so code 33 is 0x2701. The
            // cases below are characters that Unicode keeps in other blocks.
            int u = 0x2700 + (code - 32);
            switch (code) {
                case 37:
                    u = 0x260E;
                    break;
                case 42:
                    u = 0x261B;
                    break;
                case 43:
                    u = 0x261E;
                    break;
                case 72:
                    u = 0x2605;
                    break;
                case 108:
                    u = 0x25CF;
                    break;
                case 110:
                    u = 0x25A0;
                    break;
                case 115:
                    u = 0x25B2;
                    break;
                case 116:
                    u = 0x25BC;
                    break;
                case 117:
                    u = 0x25C6;
                    break;
                case 119:
                    u = 0x25D7;
                    break;
                default:
                    break;
            }
            put(code, u);
        }
        for (int code = 128; code <= 141; ++code) put(code, 0x2768 + (code - 128));
        for (int code = 161; code <= 254; ++code) {
            // Code 240 has no character in this font; without the skip, 0x27B0 would wrongly count
            // as available.
            if (code == 240) continue;
            // Code 161 gives 0x2761 and code 254 gives 0x27BE, which is kLast. The exceptions
            // below go down to 0x2192, which is kFirst, so every index fits the table.
            int u = 0x26C0 + code;
            if (code == 168) u = 0x2663;
            if (code == 169) u = 0x2666;
            if (code == 170) u = 0x2665;
            if (code == 171) u = 0x2660;
            if (code >= 172 && code <= 181) u = 0x2460 + (code - 172);
            if (code == 213) u = 0x2192;
            if (code == 214) u = 0x2194;
            if (code == 215) u = 0x2195;
            put(code, u);
        }
        return codes;
    }();
    if (c < kFirst || c > kLast) return 0;
    return kCodes[c - kFirst];
}

// ---- Text output ----

void PDFWriter::TextOut(std::u16string_view text, double x, double y) {
    WriteTextRun(text, x, y, 0);
}

void PDFWriter::TextOutRotated(double x, double y, std::u16string_view text, int32_t degrees) {
    SetRotation(degrees);
    TextOut(text, x, y);
    // WriteTextRun clears the angle only when it shows something. Clearing it here keeps a blank
    // text from passing its rotation on to the next one.
    textRotation_ = 0;
}

// Writes text of one or more lines in the current font, changing to the dingbats font for
// characters that need it and back again. Each line starts at the same x, and the current position
// ends after the last line written.
void PDFWriter::TextOutEx(std::u16string_view text, double x, double y) {
    if (text.find(u"\r\n") != std::u16string_view::npos) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find(u"\r\n", start);
            if (end == std::u16string_view::npos) end = text.size();
            std::u16string_view line = text.substr(start, end - start);
            // An empty line takes no room.
            if (!line.empty()) {
                TextOutEx(line, x, y);
                // WriteTextRun has moved currentY_ down by one text height, which is where the
                // next line starts.
                y = currentY_;
            }
            start = end + 2;
        }
        return;
    }
    // Symbol and dingbats text goes out as it is, with no conversion, reordering or splitting.
    if (fontKind_ == 3 || fontKind_ == 4) return TextOut(text, x, y);
    std::u16string prepared(text);
    SymbolConversion::ConvertControlChars(prepared);
    if (!reorderer_) reorderer_ = std::make_unique<RTLizer>();
    // Reordering for right-to-left scripts comes before the splitting, since the runs are placed
    // one after another from left to right.
    prepared = reorderer_->LogicalToVisual_FontData(prepared, measureFont_.get());
    // The view now points into prepared, which has to live until the last run is written.
    text = prepared;
    // The current font, made current again after a run of dingbats.
    std::u16string savedFace = faceName_;
    std::string savedBase = baseFontName_;
    int32_t savedKind = fontKind_, savedStyle = fontStyle_;
    double savedSize = fontSize_, savedHeight = textHeightBase_;
    std::unique_ptr<FontData> savedMeasure;
    // Used after every run of dingbats. The measuring font is owned by one pointer only, so it is
    // moved out before each change and moved back here.
    auto restore = [&] {
        faceName_ = savedFace;
        baseFontName_ = savedBase;
        fontKind_ = savedKind;
        fontSize_ = savedSize;
        SetStyleFlags(savedStyle);
        measureFont_ = std::move(savedMeasure);
        textHeightBase_ = savedHeight;
    };
    int kind = 0;
    size_t runStart = 0;
    // Goes one step past the end, so that the last run is written by the same code as the others.
    for (size_t i = 0; i <= text.size(); ++i) {
        int next = i < text.size() && DingbatsCode(text[i]) != 0 ? 2 : 0;
        if (i < text.size() && next == kind) continue;
        if (i > runStart) {
            TextOutBlocks(text.substr(runStart, i - runStart), x, y);
            x = currentX_;
        }
        runStart = i;
        if (i == text.size()) break;
        kind = next;
        if (kind == 2) {
            savedMeasure = std::move(measureFont_);
            // Style 0 means that dingbats get neither underline nor strikeout.
            SetBuiltinFont(4, fontSize_, 0);
        } else {
            restore();
        }
    }
    // Text that ends in dingbats leaves the loop with their font still set.
    if (kind == 2) restore();
}

// One PDF font here reaches at most 256 codes, so a Latin letter followed by 0x0416 becomes two
// runs, in blocks 0 and 4, if the latter has a glyph name. Each run starts where the one before
// ended.
void PDFWriter::TextOutBlocks(std::u16string_view text, double x, double y) {
    if (fontKind_ == 3 || fontKind_ == 4) return TextOut(text, x, y);
    int32_t block = 0;
    size_t runStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        int32_t next = i < text.size() ? CodeBlock(text[i]) : -1;
        if (i < text.size() && next == block) continue;
        if (i > runStart) {
            WriteTextRun(text.substr(runStart, i - runStart), x, y, block);
            x = currentX_;
        }
        runStart = i;
        block = next;
    }
}

// PDF fills text with the same colour as shapes, so both share lastFillOp_. The operator is
// written only when the colour differs from the last one.
void PDFWriter::SelectTextColor() {
    if (textColorOp_ == lastFillOp_) return;
    Line(drawBuffer_, textColorOp_);
    lastFillOp_ = textColorOp_;
}

// Shows one run that needs a single font resource and advances the current position. Spaces alone
// write nothing unless they are underlined or struck out, but they still move the position.
void PDFWriter::WriteTextRun(std::u16string_view text, double x, double y, int32_t block) {
    const double k = scaleFactor_;
    bool blank = text.find_first_not_of(u' ') == std::u16string_view::npos;
    if (!text.empty() && (!blank || underline_ || strikeOut_)) {
        int32_t r = FindFontResource(baseFontName_, block);
        if (r > 0) fontResources_[r - 1].Used = true;
        // Font and colour are written before the q below. Inside it, Q would undo them while
        // lastFontResource_ and lastFillOp_ still claimed they were set.
        if (r != lastFontResource_ || fontSize_ != lastFontSize_) {
            Line(drawBuffer_, ResourceName("F", r) + " " + FormatNumber(fontSize_, 1) + " Tf");
            lastFontResource_ = r;
            lastFontSize_ = fontSize_;
        }
        SelectTextColor();
        bool scaled = horizontalScale_ != 100;
        // Tz lasts beyond its text object, so q and Q confine the horizontal scale to this run.
        if (scaled) Line(drawBuffer_, "q");
        // Lines are drawn before the leading spaces are cut off, so they also run under and
        // through those.
        if (underline_) UnderlineRun(text, x * k, y * k);
        if (strikeOut_) StrikeOutRun(text, x * k, y * k);
        size_t leading = text.find_first_not_of(u' ');
        if (leading == std::u16string_view::npos) leading = text.size();
        if (leading > 0) {
            // Leading spaces become a shift of the starting point instead of shown characters.
            x += TextWidth(std::u16string(leading, u' ')) / k;
            text.remove_prefix(leading);
        }
        if (!text.empty()) {
            // Trailing spaces are not shown, but they stay in text so that the width at the end
            // counts them.
            std::u16string_view shown = text.substr(0, text.find_last_not_of(u' ') + 1);
            // Also marks the codes as used in resource r, which its encoding and widths are later
            // built from.
            std::string bytes = EncodeRun(shown, fontKind_, block, r);
            if (textRotation_ != 0) {
                Line(drawBuffer_, "BT");
                WriteTextMatrix(x, y);
                // A rotation holds for one run only.
                textRotation_ = 0;
            } else {
                Line(drawBuffer_,
                     "BT " + FormatNumber((leftMargin_ + x) * k, 1) + " " + FormatNumber(PdfY(y), 1) + " Td");
            }
            if (scaled) Line(drawBuffer_, FormatNumber(horizontalScale_, 1) + " Tz");
            // The buffers go out first, so that the string follows its own BT, font and position
            // in the stream.
            stream_->WriteBytes(objectBuffer_);
            stream_->WriteBytes(drawBuffer_);
            objectBuffer_.clear();
            drawBuffer_.clear();
            stream_->WriteBytes("(");
            stream_->WriteBytes(bytes);
            stream_->WriteBytes(") Tj ET\r\n");
        }
        if (scaled) Line(drawBuffer_, "Q");
    }
    // Widths are in points and the position in user units: at x 10 and scale 2, a run 30 points
    // wide ends at 25.
    currentX_ = x + TextWidth(text) / k;
    currentY_ = y + TextHeight() / k;
}

// A positive textRotation_ turns the text clockwise: 90 gives the matrix 0 -1 1 0, with text
// running down the page.
void PDFWriter::WriteTextMatrix(double x, double y) {
    double a = textRotation_ * 0.017453292519943278;
    double c = std::cos(a), s = std::sin(a);
    Line(drawBuffer_, FormatNumber(c, 5) + " " + FormatNumber(-s, 5) + " " + FormatNumber(s, 5) + " " +
                          FormatNumber(c, 5) + " " + FormatNumber(x * scaleFactor_, 1) + " " +
                          FormatNumber(PdfY(y), 1) + " Tm");
}

// Turns characters into the bytes the chosen font expects and escapes them for a PDF string.
// Escaping comes last because the encoding itself can produce bytes that need it.
std::string PDFWriter::EncodeRun(std::u16string_view text, int32_t kind, int32_t block, int32_t resource) {
    std::string bytes;
    if (text.empty()) return bytes;
    bytes.reserve(text.size());
    if (kind == 3 || kind == 4) {
        for (char16_t c : text) {
            int32_t code = kind == 3 ? SymbolCode(c) : DingbatsCode(c);
            // A character the font lacks is sent as its own byte if it is below 256; otherwise
            // Symbol shows a question mark and dingbats a space.
            if (code == 0) code = c < 256 ? c : (kind == 3 ? '?' : ' ');
            bytes.push_back(static_cast<char>(code));
        }
    } else if (block == 0) {
        std::vector<uint8_t> encoded = WideChar::StringToBytes(1252, text);
        bytes.assign(encoded.begin(), encoded.end());
    } else {
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            // The low byte is the code inside the block: 0x0416 is sent as 22, and marking 22
            // makes EncodingEntry list its glyph name.
            if (resource > 0) fontResources_[resource - 1].UsedCodes[c & 0xFF] = true;
        }
    }
    return EscapeContentString(std::move(bytes));
}

// Returns points, not user units. Text with several lines gives the width of the widest. An empty
// font name or a size of 0 means the current one.
double PDFWriter::TextWidth(std::u16string_view text, std::string_view fontName, double fontSize) {
    std::string name(fontName.empty() ? std::string_view(baseFontName_) : fontName);
    if (fontSize == 0) fontSize = fontSize_;
    int64_t units = 0;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(u"\r\n", start);
        units = std::max(
            units,
            TextWidthUnits(text.substr(start, end == std::u16string_view::npos ? end : end - start), name));
        if (end == std::u16string_view::npos) break;
        start = end + 2;
    }
    // Units are thousandths of the font size: 2500 units at size 10 and a scale of 100 are 25
    // points.
    return horizontalScale_ / 100 * fontSize * static_cast<double>(units) / 1000;
}

// Measuring can add a font resource for a new block, so it is not const. Such a resource stays
// unused and is not written unless text is shown with it.
int64_t PDFWriter::TextWidthUnits(std::u16string_view text, std::string_view name) {
    int kind = name == "ZapfDingbats" ? 4 : name == "Symbol" ? 3 : 0;
    int64_t units = 0;
    // No character has block -1, so the first one always looks up its table. After that a lookup
    // happens only when the block changes.
    int32_t block = -1, table = 0;
    for (char16_t c : text) {
        char16_t code = c;
        // The two symbol fonts store their widths by the font's own codes, not by Unicode.
        if (kind == 3) code = static_cast<char16_t>(SymbolCode(c));
        if (kind == 4) code = static_cast<char16_t>(DingbatsCode(c));
        int32_t b = CodeBlock(code);
        if (b != block) {
            block = b;
            int32_t r = FindFontResource(name, b);
            table = r > 0 ? fontResources_[r - 1].WidthTable : 0;
        }
        units += WidthOf(table, code);
    }
    return units;
}

// x and y come in points. The font's line position and thickness are thousandths of the size. A
// font without a thickness gets a twentieth of the size, which is 0.5 points at size 10.
void PDFWriter::UnderlineRun(std::u16string_view text, double x, double y) {
    int32_t r = FindFontResource(baseFontName_, 0);
    double p = r > 0 ? fontResources_[r - 1].UnderscorePosition / 1000.0 : 0;
    double t = r > 0 ? fontSize_ * std::abs(fontResources_[r - 1].UnderscoreSize) / 1000.0 : 0;
    if (t == 0) t = fontSize_ / 20;
    if (p == 0) p = 0.1;
    DrawStrikeOut(text, x, y, p, t);
}

void PDFWriter::StrikeOutRun(std::u16string_view text, double x, double y) {
    int32_t r = FindFontResource(baseFontName_, 0);
    double p = r > 0 ? fontResources_[r - 1].StrikeoutPosition / 1000.0 : 0;
    double t = r > 0 ? fontSize_ * std::abs(fontResources_[r - 1].StrikeoutSize) / 1000.0 : 0;
    // Without a position from the font, the line goes through half the ascent. The measuring font
    // is ten times as large, so an ascent of 90 at size 10 gives 90 / 10 / 2 / 10 = 0.45 of the
    // size.
    if (p == 0 && measureFont_) p = measureFont_->Ascent() / 10.0 / 2 / fontSize_;
    if (t == 0) t = fontSize_ / 20;
    DrawStrikeOut(text, x, y, p, t);
}

// Draws the line for both underline and strikeout. It borrows the writer's line colour, style and
// width for this and puts the fields back at the end, so later figures keep their own settings.
void PDFWriter::DrawStrikeOut(std::u16string_view text, double x, double y, double position,
                              double thickness) {
    const double k = scaleFactor_;
    double length = TextWidth(text);
    std::string savedColor = lineColorOp_, savedStyleOp = lineStyleOp_;
    int32_t savedStyle = lineStyle_;
    double savedWidth = lineWidth_;
    // The line takes the text's colour: the fill operator turned into the stroke operator.
    lineColorOp_ = textColorOp_;
    // Tested before the single g, because an rg operator ends in g as well and would become "rG".
    if (lineColorOp_.ends_with("rg")) {
        lineColorOp_.replace(lineColorOp_.size() - 2, 2, "RG");
    } else if (lineColorOp_.ends_with("g")) {
        lineColorOp_.back() = 'G';
    }
    lineStyle_ = 0;
    lineStyleOp_ = LineStyleOperators(0);
    // The thickness is in points, while lineWidth_ is kept in user units.
    lineWidth_ = thickness / k;
    SelectLineStyle();
    SelectLineColor();
    SelectLineWidth();
    double x1 = x + leftMargin_ * k;
    // y is measured from the top in points and PDF counts from the bottom. A positive position
    // moves the line up.
    double y1 = PageHeight() - y + position * fontSize_;
    Line(drawBuffer_, FormatNumber(x1, 1) + " " + FormatNumber(y1, 1) + " m");
    Line(drawBuffer_, FormatNumber(x1 + length, 1) + " " + FormatNumber(y1, 1) + " l");
    Line(drawBuffer_, "S");
    lineWidth_ = savedWidth;
    lineStyle_ = savedStyle;
    lineStyleOp_ = savedStyleOp;
    lineColorOp_ = savedColor;
}

// Writes the watermark in bold at 50 points, in light pink and turned by 45. The font and the text
// colour stay set afterwards, so text that follows must choose its own.
void PDFWriter::DrawWatermark() {
    if (!hasWatermark_) return;
    SetBuiltinFont(0, 50, 2);
    SetTextColor(std::array<int, 3>{255, 192, 203});
    // Has to follow the font selection, as the width is measured in the current font.
    double w = TextWidth(watermark_);
    // Points, turned into user units so that the text is placed alike in every unit.
    double y = (0.8509035245341184 * w + PageHeight()) / 2.15;
    double x = (PageWidth() - 0.5253219888177297 * w) / 2.75;
    TextOutRotated(x / scaleFactor_, y / scaleFactor_, watermark_, 45);
}

}  // namespace codrovan
