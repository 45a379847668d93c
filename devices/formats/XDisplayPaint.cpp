// The report document on the report window's canvas, and the table of contents of print-outs.
#include <algorithm>
#include <cmath>
#include <string>

#include "devices/formats/ReportCanvas.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"

namespace codrovan {

namespace {

// The canvas font as the painting loop last selected it; selecting again only when something
// changed keeps a repaint cheap.
struct CanvasFont {
    std::u16string name;
    float size = 0;
    int32_t charset = 0;
    bool bold = false;
    bool italic = false;
    // Starts true so that the first Apply selects the font even though no field has changed yet.
    bool dirty = true;

    void Apply(ReportCanvas& canvas) {
        if (!dirty) return;
        canvas.SelectFont(name, size, bold, italic, charset);
        dirty = false;
    }
};

}  // namespace

int32_t XDisplay::PaintGDI(ReportCanvas& Canvas, int32_t FirstLine, int32_t HScroll) {
    int32_t visited = 0;
    // A repaint must never stop the window: a failed paint leaves the canvas partly drawn.
    try {
        Canvas.Clear();
        CanvasFont font{fonts_[0].name, baseSize_, fonts_[0].charset};
        font.Apply(Canvas);
        const double bottom = Canvas.Height();
        // With a base size of 10 and HScroll 3, text starts at 8 - 30 = -22, so its beginning lies
        // left of the canvas.
        const double x = 8.0 - static_cast<double>(baseSize_) * HScroll;
        double y = 0;
        for (int32_t n = std::max(1, FirstLine); y <= bottom && n <= LineCount(); ++n) {
            const Line& line = lines_[static_cast<size_t>(n - 1)];
            const ReportLine& f = line.format;
            ++visited;
            // A size of 0 or an empty font name keeps what an earlier drawn line set, or the base
            // font at the start of the paint.
            if (f.FontSize > 0 && f.FontSize != font.size) {
                font.size = f.FontSize;
                font.dirty = true;
            }
            if (!f.FontName.empty()) {
                if (f.FontName != font.name) {
                    font.name = f.FontName;
                    font.dirty = true;
                }
                if (f.Charset != font.charset) {
                    font.charset = f.Charset;
                    font.dirty = true;
                }
            }
            if (f.Color != Canvas.TextColor()) Canvas.SetTextColor(f.Color);
            if (f.Rule) {
                font.Apply(Canvas);
                const double h = Canvas.TextHeight(u"W");
                Canvas.DrawLine(0, y + 0.7 * h, Canvas.Width(), y + 0.7 * h, Canvas.TextColor());
                y += h;
            } else if (!line.text.empty()) {
                // Compares ScreenBold, not Bold, because ComputeScreenBold has already ruled out
                // bold that would change the text width. Rules and blank lines skip this check,
                // since they need the font only for its height.
                if (font.italic != f.Italic || font.bold != f.ScreenBold) {
                    font.italic = f.Italic;
                    font.bold = f.ScreenBold;
                    font.dirty = true;
                }
                font.Apply(Canvas);
                Canvas.DrawText(x, y, line.text);
                y += Canvas.TextHeight(line.text);
            } else {
                font.Apply(Canvas);
                y += Canvas.TextHeight(u"W");
            }
        }
    } catch (...) {
        // Every step of painting ignores errors; a fault of the program is recorded all the same.
        InternalError::PassOverInHandler("XDisplay.PaintGDI");
    }
    return visited;
}

// Leaves three lines of overlap between pages: a canvas of 9000 twips with lines of 240 holds 37
// whole lines and scrolls by 34. Under four lines it still moves by 1.
int16_t XDisplay::VScrollLargeChange(ReportCanvas& Canvas) {
    Canvas.SelectFont(fonts_[0].name, baseSize_, false, false, fonts_[0].charset);
    const double h = std::nearbyint(Canvas.TextHeight(u"W") * ReportCanvas::kTwipsPerPixel);
    // The height is rounded before this test, so the integer division below cannot divide by zero.
    if (h <= 0) return 1;
    const int64_t n =
        static_cast<int64_t>(Canvas.Height()) * ReportCanvas::kTwipsPerPixel / static_cast<int64_t>(h);
    return n >= 4 ? static_cast<int16_t>(std::min<int64_t>(n - 3, 32767)) : int16_t{1};
}

// Font name and size carry over from line to line as in PaintGDI, so the pass has to start at the
// first line.
void XDisplay::ComputeScreenBold(TextSurface& Canvas) {
    std::u16string font = fonts_[0].name;
    float size = baseSize_;
    for (Line& line : lines_) {
        ReportLine& f = line.format;
        if (!f.FontName.empty()) font = f.FontName;
        if (f.FontSize != 0) size = f.FontSize;
        f.ScreenBold = f.Bold && BoldKeepsWidth(&Canvas, font, size, f.Italic, f.Charset);
    }
}

void XDisplay::AppendTOC(int32_t Pages) {
    // Recorded before the early returns, so RemoveTOC works even when no table was added. A second
    // call before RemoveTOC would overwrite this mark.
    linesBeforeTOC_ = lines_.size();
    tocAppended_ = true;
    if (tocMinPages_ == 0 || Pages < tocMinPages_) return;
    std::vector<size_t> headings;
    // Starts at index 1, so the document's first line is never listed. Page numbers must already
    // be set, as headings with page 0 are skipped.
    for (size_t i = 1; i < lines_.size(); ++i) {
        const ReportLine& f = lines_[i].format;
        if (f.PageNumber != 0 && (f.HeadingLevel == 1 || f.HeadingLevel == 2)) headings.push_back(i);
    }
    if (headings.size() < 3) return;
    const ReportTextsRecord& texts = StdOutModule::ReportTexts();
    AddLine(u"");
    SetHeadingStyle(2);
    AddLine(texts.TableOfContents);
    SetHeadingStyle(0);
    bold_ = true;
    // The 61 spaces match the 60 title characters plus one space of each entry, placing the
    // caption above the page numbers.
    AddLine(std::u16string(61, u' ') + texts.Page);
    bold_ = false;
    // Indices stay valid while AddLine grows the vector; pointers to the lines might not.
    for (size_t i : headings) {
        std::u16string entry = lines_[i].text.substr(0, 60);
        // Pads short titles: one of 12 characters gets 48 spaces, while longer ones were cut to 60
        // above.
        entry.resize(60, u' ');
        entry += u' ';
        entry += U16(std::to_string(lines_[i].format.PageNumber));
        AddLine(entry);
    }
}

void XDisplay::RemoveTOC() {
    if (!tocAppended_) return;
    // Only ever shrinks, because resizing to a larger count would append blank lines.
    if (lines_.size() > linesBeforeTOC_) lines_.resize(linesBeforeTOC_);
    tocAppended_ = false;
}

}  // namespace codrovan
