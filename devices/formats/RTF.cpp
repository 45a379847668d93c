/*
 * Builds an RTF document by appending to one growing text, so the order of calls is the order in
 * the file. The constructor opens the outermost group and no method here closes it; the caller
 * appends the final brace. Colours are numbered by their place in a list kept beside the text,
 * which has to match the table written into the document. Escaping works through static tables
 * shared by all instances, and the finished text becomes bytes only in ToAnsi.
 */
#include "devices/formats/RTF.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "devices/formats/FontData.h"
#include "devices/formats/PrinterMod.h"
#include "platform/CodePage.h"
#include "platform/LineEnd.h"
#include "vbruntime/Ascii7.h"
#include "vbruntime/Colors.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan {
namespace {

std::u16string Num(int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

std::u16string Hex2(unsigned v) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    return {kDigits[(v >> 4) & 15], kDigits[v & 15]};
}

int AnsiCodePage(int codePage) {
    // Resolved to the real number, so an entry set for the system page and one set for the same
    // page by number share a key.
    return codePage == CodePage::kAnsi ? CodePage::SystemAnsiCodePage() : codePage;
}

// Entries set for single code pages (tests set double-byte ones).
std::map<std::pair<int, char16_t>, uint16_t>& ExtraBestFit() {
    static std::map<std::pair<int, char16_t>, uint16_t> table;
    return table;
}

// Whether the character survives a trip through the system ANSI code page. Asked once per
// character and code page: reports repeat the same few non-ASCII characters on many lines.
bool RoundTrips(char16_t c) {
    static int cachedPage = -1;
    static std::map<char16_t, bool> cache;
    const int page = CodePage::SystemAnsiCodePage();
    // The answers hold for one code page only, so a change of page empties the cache.
    if (page != cachedPage) {
        cache.clear();
        cachedPage = page;
    }
    const auto found = cache.find(c);
    if (found != cache.end()) return found->second;
    const std::u16string_view one(&c, 1);
    bool lossless = false;
    const std::string bytes = CodePage::Encode(one, CodePage::kAnsi, &lossless);
    // The way back is compared as well, so a character replaced by a similar one on encoding does
    // not count as kept.
    const bool same = lossless && CodePage::Decode(bytes, CodePage::kAnsi) == one;
    cache.emplace(c, same);
    return same;
}

}  // namespace

RTF::RTF() {
    // "\deff1" makes font 1 the default, so the caller's font table needs an entry with that
    // number.
    code_.Append(u"{\\rtf1\\ansi\\ansicpg" + Num(CodePage::SystemAnsiCodePage()) + u"\\deff1\\deflang1033" +
                 kCrLf);
}

void RTF::AppendText(std::u16string_view Text) {
    code_.Append(EscapeRTF(Text));
}

void RTF::AppendRTF(std::u16string_view RTF) {
    code_.Append(RTF);
}

std::u16string RTF::FontSizeCommand(float FontSizePt) {
    // RTF counts font sizes in half points: 9.75 points give 19.5 and so "\fs19".
    return u"\\fs" + Num(static_cast<int64_t>(std::trunc(2.0 * static_cast<double>(FontSizePt))));
}

int16_t RTF::GetColorNr(int32_t Color) const {
    const int32_t rgb = Colors::SysColorToRGB(Color);
    const auto it = std::find(colors_.begin(), colors_.end(), rgb);
    // Numbers start at 1, since entry 0 of the colour table is the automatic colour; 0 can
    // therefore also mean absent.
    return it == colors_.end() ? 0 : static_cast<int16_t>(it - colors_.begin() + 1);
}

std::u16string RTF::GetColor(int32_t Color) const {
    const int16_t nr = GetColorNr(Color);
    return nr == 0 ? u"" : u"\\cf" + Num(nr);
}

std::u16string RTF::AddToColorTbl(int32_t Color, bool StoreToRTFCode) {
    const int32_t rgb = Colors::SysColorToRGB(Color);
    // Black is never added: black text uses the automatic colour. A full table takes nothing
    // more; the lines of a further colour use the automatic colour.
    if (rgb == 0 || GetColorNr(rgb) != 0 || colors_.size() >= static_cast<size_t>(kMaxTableEntries))
        return u"";
    // The position in this list is the number GetColor hands out, so a caller who places the
    // returned entries must keep the order in which they were added.
    colors_.push_back(rgb);
    // Red is the lowest byte: 0x00336699 gives red 153, green 102, blue 51.
    const std::u16string entry = u"\\red" + Num(rgb & 0xFF) + u"\\green" + Num((rgb >> 8) & 0xFF) +
                                 u"\\blue" + Num((rgb >> 16) & 0xFF) + u";";
    if (StoreToRTFCode) code_.Append(entry);
    return entry;
}

std::u16string RTF::FontFamilyName(std::u16string_view Fontname) {
    FontData font;
    if (!font.SetFont2(Fontname, 10)) return u"nil";
    switch (font.Family()) {
        case 16:
            return u"roman";
        case 32:
            return u"swiss";
        case 48:
            return u"modern";
        case 64:
            return u"script";
        case 80:
            return u"decor";
        default:
            return u"nil";
    }
}

std::u16string RTF::FontCommand(std::u16string_view Fontname, int32_t Charset) {
    // Only the body of the entry: the font's number and the enclosing braces are left to the
    // caller.
    return u"\\f" + FontFamilyName(Fontname) + u"\\cpg" + Num(CodePage::SystemAnsiCodePage()) + u" " +
           std::u16string(Fontname) + u";";
}

uint16_t RTF::BestFit(int CodePage, char16_t c) {
    const auto& extra = ExtraBestFit();
    const auto it = extra.find({AnsiCodePage(CodePage), c});
    // Set entries come first and so override the rules below. Among those, U+FF21 less 0xFEE0 is
    // 0x41, the letter "A".
    if (it != extra.end()) return it->second;
    // Fullwidth ASCII forms (U+FF01 to U+FF5E) to ASCII.
    if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<uint16_t>(c - 0xFEE0);
    if (const std::optional<char16_t> base = Ascii7::BaseLetter(c)) return *base;
    return u'?';
}

void RTF::SetBestFit(int CodePage, char16_t c, std::optional<uint16_t> Value) {
    auto& extra = ExtraBestFit();
    if (Value)
        extra[{AnsiCodePage(CodePage), c}] = *Value;
    else
        extra.erase({AnsiCodePage(CodePage), c});
}

std::u16string RTF::EscapeRTF(std::u16string_view Text) {
    std::u16string out;
    out.reserve(Text.size() + Text.size() / 8);
    int announced = 1;
    for (const char16_t c : Text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c < 0x20) {
            // Control characters become hexadecimal escapes, so a tab is "\'09" and a line feed
            // "\'0A" rather than a raw line break, which RTF readers ignore.
            out += u"\\'" + Hex2(c);
        } else if (c < 0x7F || RoundTrips(c)) {
            // Kept as a character here; ToAnsi later turns it into its code page bytes.
            out += c;
        } else {
            // The reader takes "\u" and the code unit; readers that cannot skip the fallback,
            // which is the best-fit byte written at once, so the text stays within the code page.
            const uint16_t v = BestFit(CodePage::kAnsi, c);
            std::u16string fallback;
            int n = 1;
            if (v == u'\\' || v == u'{' || v == u'}') {
                fallback = {u'\\', static_cast<char16_t>(v)};
            } else if (v >= 32 && v <= 126) {
                fallback = {u' ', static_cast<char16_t>(v)};
            } else if (v <= 255) {
                fallback = u"\\'" + Hex2(v);
            } else {
                fallback = u"\\'" + Hex2(v >> 8) + u"\\'" + Hex2(v & 0xFF);
                n = 2;
            }
            if (n != announced) {
                out += u"\\uc" + Num(n);
                announced = n;
            }
            out += u"\\u" + Num(static_cast<int16_t>(c)) + fallback;
        }
    }
    // Back to the default, because the next call assumes 1 again.
    if (announced != 1) out += u"\\uc1";
    return out;
}

void RTF::SetInfo(std::u16string_view Title, std::u16string_view Subject) {
    const std::u16string name(ProgramInfo::kTitleWithVersion);
    code_.Append(u"{\\*\\generator " + EscapeRTF(Ascii7::ToAscii7(name)) + u"}" + kCrLf + kCrLf);
    code_.Append(u"{\\info ");
    code_.Append(u"{\\doccomm " + EscapeRTF(u"Saved by " + name) + u"}");
    if (!Title.empty()) code_.Append(u"{\\title " + EscapeRTF(Title) + u"}");
    if (!Subject.empty()) code_.Append(u"{\\subject " + EscapeRTF(Subject) + u"}");
    // Read once, so that all parts of the creation time belong to the same moment.
    const DateTimeParts now = ReportClock::Now();
    code_.Append(u"{\\creatim \\yr" + Num(now.Year) + u"\\mo" + Num(now.Month) + u"\\dy" + Num(now.Day) +
                 u"\\hr" + Num(now.Hour) + u"\\min" + Num(now.Minute) + u"\\sec" + Num(now.Second) + u"}");
    code_.Append(u"}" + kCrLf);
}

void RTF::SetPageSize() {
    const PrinterMod::Size paper = PrinterMod::GetPaperSize(ScaleConvert::kTwips, true);
    // 2 cm is 1133.86 twips.
    const std::u16string margin =
        Num(std::lround(ScaleConvert::ConvertScaleX(20, ScaleConvert::kMillimeters, ScaleConvert::kTwips)));
    // The page words take whole twips: A4 comes to 11906 by 16838, with margins of 1134.
    code_.Append(u"\\paperw" + Num(static_cast<int64_t>(std::nearbyint(paper.Width))) + u"\\paperh" +
                 Num(static_cast<int64_t>(std::nearbyint(paper.Height))) + u"\\margl" + margin + u"\\margr" +
                 margin + u"\\margt" + margin + u"\\margb" + margin + kCrLf);
}

std::string RTF::ToAnsi(std::u16string_view RTF) {
    // Text from EscapeRTF fits the code page already; raw text given to AppendRTF has to fit by
    // itself, as a loss is not reported here.
    return CodePage::Encode(RTF, CodePage::kAnsi);
}

}  // namespace codrovan
