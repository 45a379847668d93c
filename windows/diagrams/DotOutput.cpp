#include "windows/diagrams/DotOutput.h"

#include <cmath>

#include "devices/formats/PrinterMod.h"
#include "platform/LocaleNumbers.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::DotOutput {

namespace {

void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    if (text.find(what) == std::u16string::npos) return;
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    size_t start = 0;
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, start)) {
        out.append(text, start, at - start);
        out.append(with);
        start = at + what.size();
    }
    out.append(text, start);
    text = std::move(out);
}

void AppendDecimal(std::u16string& out, std::uint32_t value) {
    const std::string digits = std::to_string(value);
    out.append(digits.begin(), digits.end());
}

// Inches less one inch of margins, to two decimals with halves to even, as Str writes them.
std::u16string InchesText(double millimetres) {
    const double inches = std::nearbyint((millimetres / 25.4 - 1) * 100) / 100;
    return VBBuiltins::Str(inches);
}

}  // namespace

void EscapeDotLabel(std::u16string& Text, bool LeftAligned) {
    if (LeftAligned && Text.find(u'\n') != std::u16string::npos) Text += u'\n';
    // Every character that the quoted label or the record-shape syntax reads as markup gets a
    // backslash; the backslash itself first, so the added ones stay single.
    ReplaceAll(Text, u"\\", u"\\\\");
    ReplaceAll(Text, u"|", u"\\|");
    ReplaceAll(Text, u"{", u"\\{");
    ReplaceAll(Text, u"}", u"\\}");
    ReplaceAll(Text, u"\"", u"\\\"");
    ReplaceAll(Text, u">", u"\\>");
    ReplaceAll(Text, u"<", u"\\<");
    std::u16string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (c == u'\r') continue;
        if (c == u'&') {
            // Every ampersand as a reference, not only one before "#": the renderer also reads
            // named entities, and a name holding "&lt;" must show as written.
            out += u"&#38;";
        } else if (c == u'\n') {
            out += LeftAligned ? u"\\l" : u"\\n";
        } else if (c == u'\t' || (c >= 32 && c <= 126)) {
            out += c;
        } else {
            std::uint32_t codePoint = c;
            // A surrogate pair is one character: one reference for its code point, since the
            // renderer shows a reference to each half as garbage. A lone half keeps its value.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
                Text[i + 1] <= 0xDFFF) {
                codePoint = 0x10000 + ((c - 0xD800u) << 10) + (Text[i + 1] - 0xDC00u);
                ++i;
            }
            out += u"&#";
            AppendDecimal(out, codePoint);
            out += u';';
        }
    }
    Text = std::move(out);
}

std::u16string EscapeClusterLabel(std::u16string_view Text) {
    std::u16string copy(Text);
    EscapeDotLabel(copy, false);
    return copy;
}

std::u16string DotNodeAttributes(std::int32_t Style) {
    std::u16string_view color = u"black";
    std::u16string_view fill;
    std::u16string_view shape;
    switch (Style) {
        case 1:
        case 11:
            color = u"gray";
            break;
        case 2:
            color = u"red";
            fill = u"rosybrown1";
            break;
        case 4:
            color = u"forestgreen";
            fill = u"honeydew";
            break;
        case 5:
            color = u"blue3";
            fill = u"grey90";
            break;
        case 6:
            color = u"blue";
            fill = u"lavender";
            shape = u"ellipse";
            break;
        case 7:
        case 12:
            color = u"brown";
            fill = u"lavenderblush";
            break;
        case 9:
            color = u"orange";
            shape = u"hexagon";
            break;
        case 10:
            color = u"orange";
            break;
        case 13:
            color = u"blue";
            fill = u"lavender";
            break;
        case 14:
            color = u"brown";
            fill = u"lavenderblush";
            shape = u"ellipse";
            break;
        default:
            break;
    }
    std::u16string text = u",color=";
    text += color;
    if (!fill.empty()) {
        text += u",fillcolor=";
        text += fill;
    }
    if (!shape.empty()) {
        text += u",shape=";
        text += shape;
    }
    return text;
}

PageSizeMM DiagramPageSizeMM(const PrinterContext* dc) {
    if (dc != nullptr) {
        float width = 0;
        float height = 0;
        PrinterMod::GetPrintableSizeMM(dc, width, height);
        return {width, height};
    }
    const PrinterMod::Size paper = PrinterMod::PaperSizeMM(LocaleNumbers::Paper().PaperSize);
    return {paper.Width, paper.Height};
}

std::u16string SizeLine(PageSizeMM page) {
    std::u16string line = u"  size=\"";
    line += InchesText(page.Width);
    line += u',';
    line += InchesText(page.Height);
    line += u"\";compress=auto;";
    return line;
}

}  // namespace codrovan::DotOutput
