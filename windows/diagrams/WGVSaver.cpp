/*
 * Renders a diagram's DOT text through Graphviz and writes it in one of seven formats chosen by
 * number. Save checks the number and the renderer, then hands over to a path for each format:
 * bitmap, PNG and GIF start from rendered image bytes, EMF and WMF from a metafile, PostScript
 * from text whose header is rewritten, and DOT is written as it is. For the metafile formats,
 * DrawingToMetafile replays the renderer's list of drawing operations through DrawingReplay, which
 * keeps the current pen, fill and font between operations. RenderImage and RewritePostScriptHeader
 * report a failed rendering themselves, so their callers just return false.
 */
#include "windows/diagrams/WGVSaver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "devices/formats/SaveFileModule.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "platform/graphviz/GraphvizDrawing.h"
#include "platform/graphviz/GraphvizRenderer.h"
#include "toolkit/drawing/DeviceContext.h"
#include "toolkit/drawing/EMF.h"
#include "toolkit/drawing/EMF2WMF.h"
#include "toolkit/drawing/GIFText.h"
#include "toolkit/drawing/GdiObjects.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/PNGText.h"
#include "toolkit/drawing/PictureFile.h"
#include "toolkit/drawing/PngPicture.h"
#include "toolkit/drawing/StdPict.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/DateRFC1123.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/Text.h"
#include "vbruntime/VBBuiltins.h"
#include "windows/diagrams/WGVSupport_Config.h"

namespace codrovan {

namespace {

constexpr const char* kSource = "WGVSaver.Save";

// Graphviz leaves this margin (its default "pad") around the laid-out graph in every picture.
constexpr double kPadPoints = 4;
// The metafile is drawn in 0.01 mm: a point is 2540 / 72 of them.
constexpr int kMapMode = MapModes::HiMetric;
constexpr double kUnitsPerPoint = 2540.0 / 72.0;

// Swaps red and blue, because a GDI colour has red in its lowest byte: 0xFF8000 becomes 0x0080FF.
uint32_t ColorRef(uint32_t rgb) {
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// Replays the drawing's operations on a recording context, keeping the state xdot describes: pen and
// fill colour, line style and width, font.
class DrawingReplay {
  public:
    // The handles returned by the first two calls are the context's own pen and brush, kept for
    // the destructor. Starting on the null brush agrees with brushFilled_ being false, so Shape
    // makes no brush until a filled shape comes.
    DrawingReplay(DeviceContext& dc, double height) : dc_(dc), height_(height) {
        oldPen_ = dc_.SelectObject(DeviceContext::GetStockObject(StockObject::NullPen));
        oldBrush_ = dc_.SelectObject(DeviceContext::GetStockObject(StockObject::NullBrush));
        dc_.SetBkMode(1);  // transparent text background
        Begin();
    }
    // GDI objects should not be deleted while selected, so the context's own objects go back
    // first. oldFont_ is still 0 when no text was drawn, and then there is no font to put back.
    ~DrawingReplay() {
        dc_.SelectObject(oldPen_);
        dc_.SelectObject(oldBrush_);
        if (oldFont_ != 0) dc_.SelectObject(oldFont_);
        for (GdiHandle h : {pen_, brush_, font_})
            if (h != 0) dc_.DeleteObject(h);
    }
    DrawingReplay(const DrawingReplay&) = delete;
    DrawingReplay& operator=(const DrawingReplay&) = delete;

    // State operations only record values; the pen, brush and font are made when a shape or text
    // next needs them, so several changes in a row cost one object at most. An operation with too
    // few points for its kind draws nothing.
    void Play(const GraphvizDrawingOp& op) {
        using Kind = GraphvizDrawingOp::Kind;
        switch (op.Op) {
            case Kind::Begin:
                Begin();
                break;
            case Kind::PenColor:
                penColor_ = op.Color;
                penVisible_ = !op.Transparent;
                penDirty_ = true;
                break;
            case Kind::FillColor:
                fillColor_ = op.Color;
                fillVisible_ = !op.Transparent;
                break;
            case Kind::Style:
                SetStyle(op.Text);
                break;
            case Kind::Font:
                fontSize_ = op.Size;
                fontName_ = FromUtf8(op.Text);
                fontDirty_ = true;
                break;
            case Kind::Ellipse:
                // The first point is the centre and the second holds the two radii. Radii are
                // lengths, so they are scaled but not passed through Map, which would add the
                // margin and flip them.
                if (op.Points.size() == 2 && Shape(op.Filled)) {
                    const LPoint c = Map(op.Points[0]);
                    const double rx = op.Points[1].first * kUnitsPerPoint,
                                 ry = op.Points[1].second * kUnitsPerPoint;
                    dc_.Ellipse(c.x - rx, c.y + ry, c.x + rx, c.y - ry);
                }
                break;
            case Kind::Polygon:
                if (op.Points.size() >= 2 && Shape(op.Filled)) dc_.Polygon(MapAll(op.Points));
                break;
            case Kind::Bezier:
                // A chain of Bezier curves has one start point and three more for each curve, so
                // 4, 7 or 10 points are drawn and 5 or 6 are not.
                if (op.Points.size() >= 4 && (op.Points.size() - 1) % 3 == 0 && Shape(false)) {
                    dc_.PolyBezier(MapAll(op.Points));
                }
                break;
            case Kind::Polyline:
                if (op.Points.size() >= 2 && Shape(false)) dc_.Polyline(MapAll(op.Points));
                break;
            case Kind::Text:
                // Text does not go through Shape, so the invisible style has to be tested here as
                // well.
                if (!op.Points.empty() && !op.Text.empty() && !invisible_) Text(op);
                break;
        }
    }

  private:
    // Colours, line style, width and visibility go back to their defaults, so nothing leaks from
    // one object of the drawing to the next. The font is kept. The brush needs no mark, as Shape
    // compares its colour with the one in use.
    void Begin() {
        penColor_ = 0;
        fillColor_ = 0;
        penVisible_ = fillVisible_ = true;
        penStyle_ = PenStyle::Solid;
        lineWidth_ = 1;
        invisible_ = false;
        penDirty_ = true;
    }

    // Styles add up until the next Begin: "dashed" followed by "bold" gives a dashed line of width
    // 2. An unknown name changes none of these values. For "setlinewidth(2.5)" the 13 characters
    // up to the bracket are skipped and atof stops at the closing one, giving 2.5; a negative
    // width becomes 0.
    void SetStyle(const std::string& style) {
        if (style == "solid")
            penStyle_ = PenStyle::Solid;
        else if (style == "dashed")
            penStyle_ = 1;  // dashes
        else if (style == "dotted")
            penStyle_ = 2;  // dots
        else if (style == "bold")
            lineWidth_ = 2;
        else if (style == "invis" || style == "invisible")
            invisible_ = true;
        else if (style.rfind("setlinewidth(", 0) == 0)
            lineWidth_ = std::max(0.0, std::atof(style.c_str() + 13));
        penDirty_ = true;
    }

    // Graphviz counts y upwards from the bottom of the graph, while the metafile has its origin at
    // the top left with y negative below it. For a height of 100, the top left corner (0, 100)
    // maps to about (141, -141), which is the 4 point margin, and (0, 0) to about (141, -3669).
    LPoint Map(const std::pair<double, double>& p) const {
        return {(p.first + kPadPoints) * kUnitsPerPoint, -(height_ + kPadPoints - p.second) * kUnitsPerPoint};
    }
    std::vector<LPoint> MapAll(const std::vector<std::pair<double, double>>& points) const {
        std::vector<LPoint> out;
        out.reserve(points.size());
        for (const auto& p : points) out.push_back(Map(p));
        return out;
    }

    // Selects the pen and the brush of a shape; false when nothing of it would show.
    bool Shape(bool filled) {
        if (invisible_) return false;
        // The pen is made anew only after a change of colour, style or width. Its width is in
        // metafile units and at least 1: one point gives 35, and a line width of 0 still gives 1.
        if (penDirty_) {
            const GdiHandle pen =
                penVisible_
                    ? dc_.CreatePen(
                          LogPen{PenStyle::Geometric | PenStyle::EndCapFlat | PenStyle::JoinMiter | penStyle_,
                                 std::max<int32_t>(
                                     1, static_cast<int32_t>(std::lround(lineWidth_ * kUnitsPerPoint))),
                                 ColorRef(penColor_)})
                    : DeviceContext::GetStockObject(StockObject::NullPen);
            // The new pen is selected before the old one is deleted, so the context never holds a
            // deleted handle. A stock pen is recorded as 0 because it is not ours to delete.
            dc_.SelectObject(pen);
            if (pen_ != 0) dc_.DeleteObject(pen_);
            pen_ = penVisible_ ? pen : 0;
            penDirty_ = false;
        }
        // A new brush is needed only when filling starts or stops, or when the fill colour differs
        // from that of the brush in use. Ten filled shapes of one colour in a row share one brush,
        // but an outline between them switches to the null brush and back.
        const bool fill = filled && fillVisible_;
        if (fill != brushFilled_ || (fill && brushColor_ != fillColor_)) {
            const GdiHandle brush = fill ? dc_.CreateBrush(LogBrush{BrushStyle::Solid, ColorRef(fillColor_)})
                                         : DeviceContext::GetStockObject(StockObject::NullBrush);
            dc_.SelectObject(brush);
            if (brush_ != 0) dc_.DeleteObject(brush_);
            brush_ = fill ? brush : 0;
            brushFilled_ = fill;
            brushColor_ = fillColor_;
        }
        // An unfilled shape with a transparent pen leaves no mark, so the caller skips the drawing
        // call.
        return penVisible_ || fill;
    }

    void Text(const GraphvizDrawingOp& op) {
        if (fontDirty_) {
            // The size is scaled like all other lengths, so a 14 point font gets the height -494.
            // It is at least one unit high, since a height of 0 would let GDI choose a default
            // size.
            LogFont font;
            // A negative height is the character height, which is what a font size in points means.
            font.height =
                -std::max<int32_t>(1, static_cast<int32_t>(std::lround(fontSize_ * kUnitsPerPoint)));
            font.faceName = fontName_;
            font.charSet = 1;
            const GdiHandle handle = dc_.CreateFontIndirect(font);
            const GdiHandle previous = dc_.SelectObject(handle);
            // Only the first selection returns the context's own font; later ones return fonts
            // made here, which must not replace it.
            if (oldFont_ == 0) oldFont_ = previous;
            if (font_ != 0) dc_.DeleteObject(font_);
            font_ = handle;
            fontDirty_ = false;
        }
        // Text is drawn in the pen colour, not the fill colour, and in black while the pen is
        // transparent.
        dc_.SetTextColor(ColorRef(penVisible_ ? penColor_ : 0));
        // The point given for a text lies on its baseline, and the sign of Align says which part
        // of the text is there: negative the left end, zero the middle, positive the right end.
        dc_.SetTextAlign(TextAlign::Baseline | (op.Align < 0   ? TextAlign::Left
                                                : op.Align > 0 ? TextAlign::Right
                                                               : TextAlign::Center));
        const LPoint at = Map(op.Points[0]);
        dc_.ExtTextOut(at.x, at.y, 0, nullptr, FromUtf8(op.Text));
    }

    DeviceContext& dc_;
    double height_;
    GdiHandle oldPen_ = 0, oldBrush_ = 0, oldFont_ = 0;
    // Objects created and owned by this class; 0 while a stock object is selected in their place
    // or none was made yet.
    GdiHandle pen_ = 0, brush_ = 0, font_ = 0;
    uint32_t penColor_ = 0, fillColor_ = 0, brushColor_ = 0;
    bool penVisible_ = true, fillVisible_ = true, brushFilled_ = false;
    uint32_t penStyle_ = PenStyle::Solid;
    double lineWidth_ = 1;
    bool invisible_ = false;
    bool penDirty_ = true;
    double fontSize_ = 14;  // Graphviz's default font
    std::u16string fontName_ = u"Times-Roman";
    bool fontDirty_ = true;
};

// The bytes of the PostScript rendering as text: each byte one character of the system code page,
// so that the text file written from it holds the same bytes.
std::u16string PostScriptText(const std::vector<std::uint8_t>& bytes) {
    return CodePage::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            CodePage::kAnsi);
}

}  // namespace

// Metafile is used only for the EMF type and Data for the others; any type that is neither EMF nor
// PNG is decoded as GIF. The result is null for an EMF image without a metafile.
StdPicture DiagramImage::GetPicture() const {
    if (TypeCode == kEmf) return Metafile ? StdPict::EMFToPicture(Metafile) : nullptr;
    return TypeCode == kPng ? PngPicture::Decode(Data) : PngPicture::DecodeGif(Data);
}

// The frame is the graph plus the margin on both sides, in millimetres: a graph 72 points wide
// gives 80 points, about 28.2 mm. Map adds the same margin to each point, so the two have to
// change together. Returns null when the metafile cannot be created.
EnhMetafileHandle DrawingToMetafile(const GraphvizDrawing& drawing) {
    const double mmPerPoint = 25.4 / 72;
    Metafile metafile;
    if (!metafile.Create((drawing.Width + 2 * kPadPoints) * mmPerPoint,
                         (drawing.Height + 2 * kPadPoints) * mmPerPoint, false, u"", u"", kMapMode)) {
        return nullptr;
    }
    {
        // The inner block ends the replay before Ready is called, because its destructor still
        // selects and deletes objects on the recording context.
        DrawingReplay replay(*metafile.hDC(), drawing.Height);
        for (const GraphvizDrawingOp& op : drawing.Ops) replay.Play(op);
    }
    metafile.Ready();
    return metafile.TakeDrawing();
}

// Returns null on any failure. Only a failed rendering is reported here; a missing renderer, a
// metafile that cannot be made and an unknown type give null without a message.
std::unique_ptr<DiagramImage> WGVSaver::RenderImage(const std::u16string& Dot, int16_t TypeCode) {
    std::unique_ptr<GraphvizRenderer> renderer = GraphvizRenderer::Create();
    if (!renderer) return nullptr;
    const std::string text = ToUtf8(Dot);
    if (TypeCode == DiagramImage::kEmf) {
        GraphvizDrawing drawing;
        if (!RenderDrawing(*renderer, text, drawing)) {
            WGVSupport_Config::ReportRenderFailure(*renderer);
            return nullptr;
        }
        EnhMetafileHandle metafile = DrawingToMetafile(drawing);
        if (!metafile) return nullptr;
        return std::make_unique<DiagramImage>(std::move(metafile));
    }
    // Any type other than the three known ones is turned away before Graphviz is run.
    if (TypeCode != DiagramImage::kGif && TypeCode != DiagramImage::kPng) return nullptr;
    std::vector<std::uint8_t> data;
    if (!renderer->Render(text, TypeCode == DiagramImage::kPng ? "png" : "gif", data)) {
        WGVSupport_Config::ReportRenderFailure(*renderer);
        return nullptr;
    }
    return std::make_unique<DiagramImage>(TypeCode, std::move(data));
}

bool WGVSaver::SaveLabelled(const DiagramImage& image, const std::u16string& FileName, bool png,
                            const std::u16string& Description, const std::u16string& Title,
                            const std::u16string& AppTitleVersion) {
    try {
        // The labels go into the temporary file, so the target appears only complete.
        PictureFile::Writer writer(FileName, kSource);
        // The bytes have to be in the temporary file before the label classes open it by its path,
        // and Commit comes after they have closed it.
        if (!writer.Write(image.Data)) return false;
        const std::u16string temporary = writer.TemporaryPath();
        if (png) {
            PNGText label;
            // The labels are an extra: if the file cannot be opened for them, the picture is still
            // committed without them.
            if (label.OpenFile(temporary)) {
                label.AddText_Auto(u"Description", Description);
                label.AddText_Auto(u"Title", Title);
                label.AddText_Auto(u"Software", AppTitleVersion);
                // The time is read once, so the text and the time entry describe the same moment;
                // the text is formatted from local time, and the time entry is given UTC.
                const double now = ReportClock::NowSerial();
                label.AddText(u"Creation Time", DateRFC1123::FormatDateTime(now, false, false));
                label.AddTime(DateFunc::LocalToUTC(now));
                label.CloseFile();
            }
        } else {
            GIFText label;
            if (label.OpenFile(temporary)) {
                label.AddText(AppTitleVersion + u" - " + Description);
                label.CloseFile();
            }
        }
        return writer.Commit();
    } catch (const VBError&) {
        // The image's own save fails without a message of its own.
        return false;
    }
}

// The diagram is rendered as a GIF, decoded to a picture and saved from that, so the file holds at
// most the colours a GIF can carry.
bool WGVSaver::SaveBitmapFile(const std::u16string& Dot, const std::u16string& FileName) {
    std::unique_ptr<DiagramImage> image = RenderImage(Dot, DiagramImage::kGif);
    if (!image) return false;
    StdPicture picture = image->GetPicture();
    if (!picture) return false;
    return StdPict::SavePictureFile(picture, FileName);
}

// Goes through the enhanced metafile and converts it to a placeable WMF. A failed rendering has
// been reported by RenderImage already, so only a picture without a metafile and an error raised
// while saving are reported here.
bool WGVSaver::SaveWMFFile(const std::u16string& Dot, const std::u16string& FileName) {
    try {
        std::unique_ptr<DiagramImage> image = RenderImage(Dot, DiagramImage::kEmf);
        if (!image) return false;
        StdPicture picture = image->GetPicture();
        if (!picture || !picture->EnhMetafile()) {
            PictureFile::Warn(kNoWMFPicture);
            return false;
        }
        return EMF2WMF::SaveEMFHandletoPlaceableWMF(picture->EnhMetafile(), FileName, 1.5f, nullptr);
    } catch (const VBError& e) {
        PictureFile::Warn(u"Error saving file " + FileName + u":\r\n" + FromUtf8(e.Description()));
        return false;
    }
}

// Changes only the comment lines before "%%EndComments" and leaves what follows as Graphviz wrote
// it. No value means that rendering failed, while an empty text is a result of its own and is
// passed on.
std::optional<std::u16string> WGVSaver::RewritePostScriptHeader(const std::u16string& Dot,
                                                                const std::u16string& TitleText,
                                                                const std::u16string& AppTitleVersion) {
    std::unique_ptr<GraphvizRenderer> renderer = GraphvizRenderer::Create();
    if (!renderer) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (!renderer->Render(ToUtf8(Dot), "ps", bytes)) {
        WGVSupport_Config::ReportRenderFailure(*renderer);
        return std::nullopt;
    }
    const std::u16string text = PostScriptText(bytes);
    if (text.empty()) return text;
    static constexpr std::u16string_view kEnd = u"%%EndComments";
    const size_t end = text.find(kEnd);
    // Without the end marker the whole text is treated as header, and the result is returned below
    // without adding a marker.
    std::u16string header = end == std::u16string::npos ? text : text.substr(0, end);
    const std::u16string rest = end == std::u16string::npos ? u"" : text.substr(end + kEnd.size());
    std::u16string result;
    // Graphviz ends its lines with LF alone; a CR before one is dropped with it.
    while (!header.empty()) {
        // PopToken takes the first line off header, which is what brings this loop to its end.
        // Empty lines are not copied to the result.
        std::u16string piece = Text::PopToken(header, u"\n");
        if (!piece.empty() && piece.back() == u'\r') piece.pop_back();
        // The prefix is 11 characters long and the rest of the line is kept: "%%Creator: graphviz"
        // becomes "%%Creator: ", the program's title and version, " - " and "graphviz". A line
        // shorter than the prefix simply compares as different.
        if (piece.compare(0, 11, u"%%Creator: ") == 0) {
            piece = u"%%Creator: " + AppTitleVersion + u" - " + piece.substr(11);
        } else if (piece.compare(0, 9, u"%%Title: ") == 0) {
            // Graphviz writes no "%%For:" line naming a person, so only the title is replaced.
            const double now = ReportClock::NowSerial();
            // The date line is added just before the title line, so a header without a title gets
            // no date from here.
            result += u"%%CreationDate: " + VBBuiltins::FormatDate(now, u"Long Date") + u" " +
                      VBBuiltins::FormatDate(now, u"Short Time") + u"\n";
            piece = u"%%Title: " + TitleText;
        }
        if (!piece.empty()) result += piece + u"\n";
    }
    if (end == std::u16string::npos) return result;
    // The marker was cut out together with the split, so it is put back here; rest begins with
    // whatever followed it, including its line end.
    return result + std::u16string(kEnd) + rest;
}

// ImageFormat is 0 for a bitmap, 1 PNG, 2 GIF, 3 EMF, 4 WMF, 5 PostScript and 6 for the DOT text
// itself. Other numbers are refused first, so a wrong one never leads to the offer of the Graphviz
// setup.
bool WGVSaver::Save(const std::u16string& Dot, const std::u16string& Filename, int16_t ImageFormat,
                    const std::u16string& Description, const std::u16string& Title,
                    const std::u16string& AppTitleVersion) {
    if (ImageFormat < 0 || ImageFormat > 6) return false;
    // The DOT text needs no renderer; everything else makes sure one can be made (offering the
    // setup when it cannot) before any file is touched.
    if (ImageFormat != 6 && !WGVSupport_Config::GetDOT()) return false;
    switch (ImageFormat) {
        case 0:
            return SaveBitmapFile(Dot, Filename);
        case 1:
        case 2: {
            std::unique_ptr<DiagramImage> image =
                RenderImage(Dot, ImageFormat == 1 ? DiagramImage::kPng : DiagramImage::kGif);
            if (!image) return false;
            return SaveLabelled(*image, Filename, ImageFormat == 1, Description, Title, AppTitleVersion);
        }
        case 3: {
            std::unique_ptr<DiagramImage> image = RenderImage(Dot, DiagramImage::kEmf);
            if (!image) return false;
            StdPicture picture = image->GetPicture();
            if (!picture) return false;
            return EMF::SaveEMF(picture->EnhMetafile(), Filename, AppTitleVersion, Description, 1.0);
        }
        case 4:
            return SaveWMFFile(Dot, Filename);
        case 5: {
            const std::optional<std::u16string> text =
                RewritePostScriptHeader(Dot, Description, AppTitleVersion);
            if (!text) return false;
            return SaveFileModule::SaveTextFile(Filename, *text);
        }
        // Only 6 can arrive here, since the range was checked above and 0 to 5 have their own
        // cases.
        default:
            return SaveFileModule::SaveTextFile(Filename, Dot);
    }
}

}  // namespace codrovan
