/*
 * Collects the coloured text pieces of a view in one array, prints them through the canvas and
 * finds the one under the mouse. Links must be added in rising row order, since the mouse search
 * stops at the first row past its target. Printing records each link's horizontal extent, which
 * that search then compares with the mouse position. The row flags are separate from the links and
 * ignore writes until they have been sized.
 */
#include "phase2/resolution/HypertextFX.h"

#include <algorithm>
#include <cmath>

#include "platform/VBError.h"

namespace codrovan {

namespace {

// Each channel one part link colour and two parts light grey.
uint32_t PaleColor(uint32_t color) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // The result stays within a byte: channel 0 gives 408 / 3 = 136 and channel 255 gives 663
        // / 3 = 221.
        const double channel = ((color >> shift) & 0xFF) + 2.0 * ((HypertextFX::kPaleGrey >> shift) & 0xFF);
        result |= static_cast<uint32_t>(std::nearbyint(channel / 3)) << shift;
    }
    return result;
}

}  // namespace

void HypertextFX::AddHyperlink2(std::u16string_view text, int32_t x, int32_t y, LinkType linkType,
                                int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                                bool strikeOut) {
    // Most hypertexts are a library's short listing: the room starts small and doubles up to
    // kGrowth links, then grows by kGrowth.
    if (Hyperlinks >= Capacity())
        links_.resize(links_.empty() ? kFirstRoom : std::min(links_.size() * 2, links_.size() + kGrowth));
    // Every field is assigned below, so nothing from an earlier use of the slot survives. Growing
    // the array moves the records, so references from Link or LinkText don't outlast an add.
    HyperlinkRecord& link = links_[static_cast<size_t>(Hyperlinks)];
    const auto type = static_cast<int32_t>(linkType);
    link.Color =
        type >= 0 && type < HypertextLinkFormat::kColorCount ? format_.Colors[static_cast<size_t>(type)] : 0;
    link.Text.assign(text);
    link.Length = static_cast<int16_t>(text.size());
    link.Row = y;
    link.Col = x;
    link.Type = linkType;
    link.RefType = refType;
    link.RefNr = refNr;
    link.DestType = destType;
    link.DestNr = destNr;
    // Colour, underline and strike-out are fixed here; later changes to the options don't reach
    // links already added.
    link.Underline = destType != 0 && format_.UnderlinedLinks;
    link.StrikeOut = strikeOut && format_.StrikeOutDead;
    link.StartX = link.EndX = 0;
    ++Hyperlinks;
}

void HypertextFX::ShrinkToFit() {
    links_.resize(static_cast<size_t>(std::max(Hyperlinks, 0)));
    links_.shrink_to_fit();
}

const HyperlinkRecord& HypertextFX::Link(int32_t hyperlinkNr) const {
    // The bound is the link count, not the array size, because slots beyond the count are only
    // spare room.
    if (hyperlinkNr < 0 || hyperlinkNr >= Hyperlinks)
        throw VBError(9, "HypertextFX.Link", "Subscript out of range");
    return links_[static_cast<size_t>(hyperlinkNr)];
}

void HypertextFX::GetLinkRefData(int32_t hyperlinkNr, int32_t& refType, int32_t& refNr) const {
    const HyperlinkRecord& link = Link(hyperlinkNr);
    refType = link.RefType;
    refNr = link.RefNr;
}

void HypertextFX::GetLinkDestData(int32_t hyperlinkNr, int32_t& destType, int32_t& destNr) const {
    const HyperlinkRecord& link = Link(hyperlinkNr);
    destType = link.DestType;
    destNr = link.DestNr;
}

void HypertextFX::GetLinkFormatData(int32_t hyperlinkNr, LinkType& linkType, uint32_t& color, bool& underline,
                                    bool& strikeOut) const {
    const HyperlinkRecord& link = Link(hyperlinkNr);
    linkType = link.Type;
    color = link.Color;
    underline = link.Underline;
    strikeOut = link.StrikeOut;
}

// Both pointers are borrowed and may be null: without a canvas nothing is drawn or hit, and
// without a scroll bar the first row shown counts as 0.
void HypertextFX::Init(HypertextCanvas* text, const HypertextScroll* vScroll) {
    text_ = text;
    vScroll_ = vScroll;
}

int32_t HypertextFX::OnHyperLink(double x, double y) const {
    if (!text_) return -1;
    text_->SetItalic(false);
    // Integer division rounds both operands first. A font too small to give a row height of at
    // least one unit would divide by zero: no row is under the mouse then.
    const double height = std::nearbyint(text_->TextHeight(u"W"));
    // The negated test also rejects NaN.
    if (!(height >= 1)) return -1;
    const int64_t row = static_cast<int64_t>(std::nearbyint(y) / height);
    // Link rows count from 1. With height 16, y = 40 and scroll value 10, row is 2 and target is
    // 13.
    const int64_t target = row + (vScroll_ ? vScroll_->Value() : 0) + 1;
    for (int32_t n = 0; n < Hyperlinks; ++n) {
        const HyperlinkRecord& link = links_[static_cast<size_t>(n)];
        // Links are added in row order.
        if (link.Row > target) break;
        // Both ends are inclusive, so where two links touch, the lower number wins. Text without a
        // reference is passed over.
        if (link.Row == target && link.StartX <= x && x <= link.EndX && link.RefType != 0) return n;
    }
    return -1;
}

int32_t HypertextFX::PrintHyperlink(int32_t hyperlinkNr) {
    const HyperlinkRecord& constLink = Link(hyperlinkNr);
    // Link has already checked the number; this second, writable reference is needed to store the
    // extent.
    HyperlinkRecord& link = links_[static_cast<size_t>(hyperlinkNr)];
    if (text_) {
        if (text_->ForeColor() != link.Color) text_->SetForeColor(link.Color);
        if (link.Underline) text_->SetUnderline(true);
        if (link.StrikeOut) {
            text_->SetStrikeThrough(true);
            text_->SetForeColor(PaleColor(link.Color));
        }
        link.StartX = text_->CurrentX();
        text_->PrintUnicode(link.Text);
        // Taken before the second print of a struck-out link, which starts again at StartX.
        link.EndX = text_->CurrentX();
        if (link.StrikeOut) {
            // The text again over the pale strike line, in its own colour.
            text_->SetStrikeThrough(false);
            text_->SetForeColor(link.Color);
            text_->SetCurrentX(link.StartX);
            text_->PrintUnicode(link.Text);
        }
        text_->SetUnderline(false);
    }
    // The last column is inclusive: Col 5 and Length 3 give 7, and empty text gives Col - 1.
    return constLink.Col + constLink.Length - 1;
}

void HypertextFX::InitSize(int32_t lines) {
    if (lines < 0) return;
    // Replaces all earlier flags; a negative count leaves them untouched.
    rows_.assign(static_cast<size_t>(lines) + 2, RowFlags());
    rowsSized_ = true;
}

// The member pointer picks the flag, so one range check serves all three. Rows out of range are
// silently ignored here and read as false in GetFlag.
void HypertextFX::SetFlag(int32_t lineNr, bool RowFlags::*flag) {
    if (!rowsSized_ || lineNr < 0 || static_cast<size_t>(lineNr) >= rows_.size()) return;
    rows_[static_cast<size_t>(lineNr)].*flag = true;
}

bool HypertextFX::GetFlag(int32_t lineNr, bool RowFlags::*flag) const {
    if (!rowsSized_ || lineNr < 0 || static_cast<size_t>(lineNr) >= rows_.size()) return false;
    return rows_[static_cast<size_t>(lineNr)].*flag;
}

}  // namespace codrovan
