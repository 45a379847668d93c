// The graph control's pictures: the whole graph with its header drawn into a metafile in 0.1 mm
// with y upwards, with the screen's layout measured again in the metafile's font, and that drawing
// put on the clipboard, printed, or saved as a placeable WMF, an EMF, a BMP or a GIF.
#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/PrintContext.h"
#include "toolkit/drawing/Rounding.h"
#include "toolkit/graph/LinkGraph.h"
#include "toolkit/graph/LinkGraphGeometry.h"
#include "toolkit/widgets/Meta2GIF.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

namespace {

// VB's CInt: the nearest whole number, kept within 16 bits.
int32_t Whole16(double v) {
    return std::clamp(NearestInt(v), -32768, 32767);
}

constexpr int32_t kWindowText = int32_t(0x80000008u);
// The measuring recording: big enough for any text the graph holds.
constexpr double kMeasuringMM = 100;
// 3 mm, when the control cannot tell the size of its drawing font.
constexpr double kFallbackFontHeight = 30;

// A drawing step that fails is left out and the picture goes on, as the control's error trap
// resumes with the next statement.
template <class F>
void Step(F f) {
    try {
        f();
    } catch (...) {
        InternalError::PassOverInHandler("LinkGraphPicture.Step");
    }
}

std::u16string Number(int16_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

void Warn(const std::u16string& text, const std::u16string& title = std::u16string(ProgramInfo::kTitle)) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, title);
}

}  // namespace

int32_t LinkGraph::ComputeMetaNodeWidth(Metafile& metafile) const {
    int32_t w = NearestInt(metafile.TextWidth(u"W"));
    for (const auto& entry : nodes_) {
        const float width = metafile.TextWidth(entry.item->Text());
        if (width > w) w = NearestInt(width);
    }
    return Whole16(double(w) + NearestInt(metafile.TextWidth(u"WW")));
}

int32_t LinkGraph::ComputeMetaColumnGap(Metafile& metafile) const {
    const int32_t b = NeighbourColumnCount();
    return Whole16(metafile.TextWidth(u"W") * (std::min(b, 30) / 5.0 + 2));
}

int32_t LinkGraph::ComputeMetaNodeBoxHeight(Metafile& metafile) const {
    int32_t m = 0;
    for (const auto& entry : nodes_) m = std::max(m, Whole16(metafile.TextHeight(entry.item->Text())));
    if (nodeHeight_ == 1) return NearestInt(1.2 * m);
    if (nodeHeight_ == 2) return 2 * m;
    return 0;
}

int32_t LinkGraph::ComputeMetaRowGap(int32_t nodeBoxHeight) const {
    return Whole16(0.2 * nodeBoxHeight);
}

bool LinkGraph::RenderToMetafile(Metafile& metafile, const std::u16string& Header, const std::u16string&,
                                 DeviceContext* referenceDC) {
    GraphPictureMeasures m;
    m.Monochrome = referenceDC && referenceDC->Caps().IsMonochrome();
    const Bounds bounds = XBounds();
    for (const auto& entry : nodes_) entry.item->SetMetaDisplayed(false);
    const auto columns = Columns(bounds);
    size_t maxCount = 0;
    for (const auto& column : columns) maxCount = std::max(maxCount, column.size());
    for (const LinkGraphNode* node : columns.front()) m.LeftMarks |= node->SuppressedComingLinks() != 0;
    for (const LinkGraphNode* node : columns.back()) m.RightMarks |= node->SuppressedLinks() != 0;
    picture_ = m;
    if (!center_) return false;

    Metafile measuring;
    if (!measuring.Create(kMeasuringMM, kMeasuringMM, m.Monochrome, {}, {}, 2, referenceDC)) return false;
    // The control's face and style, at the size its drawing font has on screen (points to tenths
    // of a millimetre).
    MetafileFont font;
    font.Name = font_.name;
    font.Italic = font_.italic;
    font.Underline = font_.underline;
    font.Strikethrough = font_.strikethrough;
    font.Weight = font_.bold ? 700 : 400;
    font.Size = surface_ && drawingFont_.size > 0 ? drawingFont_.size * 254.0 / 72.0 : kFallbackFontHeight;
    Step([&] {
        measuring.SetFont(font);
        measuring.ApplyFont(false);
    });
    Step([&] { m.HeaderHeight = NearestInt(1.2 * measuring.TextHeight(Header + u"\r\nx\r\nx")); });
    Step([&] { measuring.SetLineProperties(2, kWindowText, 0); });
    Step([&] { m.NodeWidth = ComputeMetaNodeWidth(measuring); });
    Step([&] { m.ColumnGap = ComputeMetaColumnGap(measuring); });
    Step([&] { m.NodeBoxHeight = ComputeMetaNodeBoxHeight(measuring); });
    Step([&] { m.RowGap = ComputeMetaRowGap(m.NodeBoxHeight); });
    Step([&] { m.MarkLength = NearestInt(measuring.TextWidth(u"00")); });

    const int64_t columnsSpan = int64_t(bounds.maxX) - bounds.minX;
    const int64_t width = int64_t(m.NodeWidth) + (int64_t(m.ColumnGap) + m.NodeWidth) * columnsSpan +
                          m.MarkLength + 2 * int64_t(m.MarkLength) * (int(m.LeftMarks) + int(m.RightMarks));
    const int64_t depth = int64_t(m.HeaderHeight) + int64_t(maxCount) * (int64_t(m.RowGap) + m.NodeBoxHeight);
    m.PictureWidth = SaturateInt(double(width));
    m.PictureDepth = SaturateInt(double(depth));
    picture_ = m;
    if (!metafile.Create(double(width / 10 + 1), double(depth / 10 + 1), m.Monochrome, {}, Header, 2,
                         referenceDC))
        return false;
    Step([&] {
        MetafileFont target = font;
        target.Name = measuring.Font().Name;
        target.Size = measuring.Font().Size;
        metafile.SetFont(target);
        metafile.ApplyFont(false);
    });
    Step([&] { metafile.SetLineProperties(2, kWindowText, 0); });

    // Column by column from the left, each column centred on the same line below the header.
    double x = NearestInt(m.MarkLength / 2.0 + (m.LeftMarks ? 2.0 * m.MarkLength : 0));
    const double pitch = double(m.RowGap) + m.NodeBoxHeight;
    for (const auto& column : columns) {
        double y = NearestInt((-double(m.PictureDepth) + m.HeaderHeight) / 2 - m.HeaderHeight - m.RowGap);
        y = NearestInt((double(column.size()) - 1) * pitch / 2 + y);
        for (LinkGraphNode* node : column) {
            Step([&] { SetMetaRect(*node, metafile, int32_t(x), int32_t(y), m.NodeWidth, m.NodeBoxHeight); });
            y = y - m.RowGap - m.NodeBoxHeight;
        }
        x = x + m.NodeWidth + m.ColumnGap;
    }
    for (const auto& entry : nodes_) {
        if (const LinkCollection* links = entry.item->GetLinks())
            for (const auto& link : *links) Step([&] { DrawMetaLink(metafile, *link.item); });
        if (entry.item->MetaDisplayed()) Step([&] { DrawMetaMarks(metafile, *entry.item, m.MarkLength); });
    }

    // The header in a font a fifth larger, line by line down to the first empty one.
    Step([&] {
        metafile.Font().Size = metafile.Font().Size * 1.2;
        metafile.ApplyFont(false);
    });
    double y = 0;
    std::u16string rest = Header;
    while (!rest.empty()) {
        const size_t end = rest.find(u"\r\n");
        const std::u16string line = rest.substr(0, end);
        rest = end == std::u16string::npos ? std::u16string() : rest.substr(end + 2);
        if (line.empty()) break;
        Step([&] {
            metafile.PrintText(line, float(m.PictureWidth / 2.0 - metafile.TextWidth(line) / 2.0), float(y));
            y = NearestInt(y - metafile.TextHeight(line));
        });
    }
    return true;
}

void LinkGraph::SetMetaRect(LinkGraphNode& node, Metafile& metafile, int32_t left, int32_t top, int32_t width,
                            int32_t height) {
    node.SetMetaRect(left, top, width, height);
    if (!node.Parent()) return;
    // Every box in its own colour: the picture marks neither the selection nor the centre.
    metafile.PrintTextBox(node.Text(), float(node.MetaLeft()), float(node.MetaTop()), float(node.MetaRight()),
                          float(node.MetaBottom()), node.BackColor(), true);
    node.SetMetaDisplayed(true);
}

void LinkGraph::DrawMetaLink(Metafile& metafile, const LinkGraphLink& link) {
    const int32_t color =
        link.ForeColor() == LinkGraphLink::kControlForeColor ? foreColor_ : link.ForeColor();
    const LinkGraphNode* from = link.FromNode().get();
    const LinkGraphNode* to = link.ToNode().get();
    // The boxes of this picture, not of the last screen paint: a graph never painted on screen
    // (paint held off, no window) still gets its links.
    if (!from || !to || !from->MetaDisplayed() || !to->MetaDisplayed()) return;
    int32_t x1, y1, x2, y2;
    if (to->x() == from->x()) {
        x1 = x2 = NearestInt((double(from->MetaLeft()) + from->MetaRight()) / 2);
        if (from->MetaTop() < to->MetaTop()) {
            y1 = from->MetaBottom();
            y2 = to->MetaTop();
        } else {
            y1 = from->MetaTop();
            y2 = to->MetaBottom();
        }
    } else {
        x1 = from->MetaRight();
        y1 = NearestInt((double(from->MetaTop()) + from->MetaBottom()) / 2);
        x2 = to->MetaLeft();
        y2 = NearestInt((double(to->MetaTop()) + to->MetaBottom()) / 2);
        if (link.Direction() != 0) {
            const float f = SlopeFactor(x1, y1, x2, y2);
            y2 = NearestInt(y2 - f * double(to->MetaBottom() - y2));
        }
    }
    DrawMetaLinkLine(metafile, x1, y1, x2, y2, color, link.Direction(), link.Width());
}

void LinkGraph::DrawMetaLinkLine(Metafile& metafile, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 int32_t color, int32_t direction, uint8_t width) {
    // A byte, as the width is: a very wide link keeps the widest pen rather than failing.
    const int32_t penWidth = width <= 1 ? width : std::min(3 * int32_t(width), 255);
    metafile.SetLineProperties(penWidth, color, 0);
    metafile.DrawLine(float(x1), float(y1), float(x2), float(y2), color);
    if (linkStyle_ == 1) {
        DrawMetaArrowHead(metafile, x1, y1, x2, y2, color);
        if (direction == 2) DrawMetaArrowHead(metafile, x2, y2, x1, y1, color);
    }
    metafile.SetLineProperties(1, 0, 0);
}

void LinkGraph::DrawMetaArrowHead(Metafile& metafile, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  int32_t color) {
    const int32_t dx = x2 - x1, dy = y2 - y1;
    // y grows upwards here, downwards on screen, where the angle is measured.
    const double angle = ArrowAngle(dx, -dy);
    int32_t length = Whole16(metafile.TextWidth(u"o"));
    const double lineLength = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (lineLength < length) length = NearestInt(lineLength);
    const double spread = 15 * std::numbers::pi / 180;
    for (double a : {angle + spread, angle - spread})
        metafile.DrawLine(float(x2), float(y2), float(x2 + length * std::cos(a)),
                          float(y2 - length * std::sin(a)), color);
}

void LinkGraph::DrawMetaMarks(Metafile& metafile, const LinkGraphNode& node, int32_t markLength) {
    const int32_t ymid = NearestInt((double(node.MetaTop()) + node.MetaBottom()) / 2);
    if (node.SuppressedComingLinks() > 0) {
        Step([&] {
            DrawMetaLinkLine(metafile, NearestInt(double(node.MetaLeft()) - markLength), ymid,
                             node.MetaLeft(), ymid, foreColor_, 1, 1);
        });
        Step([&] {
            const std::u16string n = Number(node.SuppressedComingLinks());
            metafile.PrintText(n, float((node.MetaLeft() - markLength) - metafile.TextWidth(n + u"  ")),
                               float(ymid + metafile.TextHeight(n) / 2));
        });
    }
    if (node.SuppressedLinks() > 0) {
        Step([&] {
            DrawMetaLinkLine(metafile, node.MetaRight(), ymid,
                             NearestInt(double(node.MetaRight()) + markLength), ymid, foreColor_, 1, 1);
        });
        Step([&] {
            const std::u16string n = Number(node.SuppressedLinks());
            metafile.PrintText(n, float(node.MetaRight() + markLength + metafile.TextWidth(u" ")),
                               float(ymid + metafile.TextHeight(n) / 2));
        });
    }
}

void LinkGraph::CopyToClipboard(const std::u16string& Header, const std::u16string& Footer) {
    Metafile metafile;
    if (RenderToMetafile(metafile, Header, Footer, nullptr)) {
        metafile.Ready();
        // The metafile reports its own failures.
        metafile.CopyToClipboard(nullptr, 0, 0);
    } else {
        Warn(u"Copy failed. Cannot paint metafile.");
    }
}

bool LinkGraph::PrintOutHDC(PrintContext* hDC, const std::u16string& Header, const std::u16string& Footer) {
    Metafile metafile;
    bool rendered = false;
    Step([&] { rendered = RenderToMetafile(metafile, Header, Footer, hDC ? &hDC->Context() : nullptr); });
    if (!rendered) {
        Warn(u"Cannot print. Failed to paint the graph on a metafile.");
        return false;
    }
    try {
        metafile.Ready();
        // A plain False: the metafile has shown why already.
        return metafile.PrintOut(hDC);
    } catch (const VBError& e) {
        Warn(u"Error " + FromUtf8(std::to_string(e.Number())) + u" occurred printing the graph: " +
                 FromUtf8(e.Description()),
             u"Cannot print");
    } catch (const std::exception&) {
        // Out of memory is the error 7 it is; a fault of the program is recorded as well.
        const InternalError::Caught caught = InternalError::TranslateAndLog("LinkGraph.PrintGraph");
        Warn(u"Error " + FromUtf8(std::to_string(caught.Number)) + u" occurred printing the graph: " +
                 FromUtf8(caught.Description),
             u"Cannot print");
    }
    return false;
}

bool LinkGraph::Save(const std::u16string& Filename, int32_t Filetype, const std::u16string& Header,
                     const std::u16string& Footer) {
    Metafile metafile;
    if (!RenderToMetafile(metafile, Header, Footer, nullptr)) return false;
    metafile.Ready();
    // The savers keep an existing file until the new one is complete and report their own errors.
    switch (Filetype) {
        case 1:
            return metafile.SavePlaceableWMF(Filename, 1, nullptr);
        case 2:
            return metafile.SaveEMF(Filename);
        case 3:
            return metafile.SaveBMP(Filename, 0, 0, 0, false);
        case 4:
            return metafile.SaveBMP(Filename, 0, 0, 0, true);
        case 5:
            return Meta2GIF::SaveGIF(metafile, Filename, 0, 0);
        default:
            return false;
    }
}

}  // namespace codrovan
