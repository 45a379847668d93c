#include "imaging/MemoryContext.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace codrovan {

namespace {

BitmapHandle PlaceholderBitmap() {
    BitmapInfo info;
    info.header.biWidth = 1;
    info.header.biHeight = 1;
    info.header.biBitCount = 1;
    info.colors = {0, 0xFFFFFF};
    return DibSection::Create(info);
}

}  // namespace

MemoryContext::MemoryContext() : RasterContext(DeviceCaps::Screen(1, 1)) {
    bitmap_ = PlaceholderBitmap();
    if (bitmap_) bitmap_->SetSelectedIn(this);
    Attach();
}

MemoryContext::~MemoryContext() {
    Retarget(nullptr, {});
    if (bitmap_ && bitmap_->SelectedIn() == this) bitmap_->SetSelectedIn(nullptr);
}

BitmapHandle MemoryContext::SelectBitmap(BitmapHandle bitmap) {
    if (!bitmap) {
        errno = EINVAL;
        return nullptr;
    }
    if (bitmap->SelectedIn() && bitmap->SelectedIn() != this) {
        errno = EBUSY;
        return nullptr;
    }
    Retarget(nullptr, {});
    BitmapHandle previous = bitmap_;
    if (previous) previous->SetSelectedIn(nullptr);
    bitmap_ = std::move(bitmap);
    bitmap_->SetSelectedIn(this);
    Attach();
    return previous;
}

void MemoryContext::Attach() {
    if (!bitmap_) return;
    DibSection& s = *bitmap_;
    // Device pixels run from the top; memory lines of a bottom-up section from the bottom.
    QTransform flip = s.TopDown() ? QTransform() : QTransform(1, 0, 0, -1, 0, s.Height());
    palette_ = s.BitsPerPixel() <= 8;
    if (palette_) {
        surface_ = QImage(s.Width(), s.Height(), QImage::Format_RGB32);
        stale_ = true;
        BeforePaint();
    } else {
        QImage::Format format = s.BitsPerPixel() == 16   ? QImage::Format_RGB555
                                : s.BitsPerPixel() == 24 ? QImage::Format_BGR888
                                                         : QImage::Format_RGB32;
        surface_ = QImage(s.Bits(), s.Width(), s.Height(), s.Stride(), format);
    }
    Retarget(&surface_, flip);
}

void MemoryContext::BeforePaint() {
    if (!palette_ || !bitmap_) return;
    const DibSection& s = *bitmap_;
    if (!stale_ && snapshot_.size() == s.ImageSize() && std::memcmp(snapshot_.data(), s.Bits(), s.ImageSize()) == 0) {
        return;
    }
    bool painting = Active();
    if (painting) Painter().end();
    for (int32_t line = 0; line < s.Height(); ++line) {
        QRgb* out = reinterpret_cast<QRgb*>(surface_.scanLine(line));
        for (int32_t x = 0; x < s.Width(); ++x) out[x] = 0xFF000000u | s.PixelRgb(x, line);
    }
    if (painting) Retarget(&surface_, s.TopDown() ? QTransform() : QTransform(1, 0, 0, -1, 0, s.Height()));
    snapshot_.assign(s.Bits(), s.Bits() + s.ImageSize());
    stale_ = false;
}

void MemoryContext::AfterPaint() {
    if (!palette_ || !bitmap_) return;
    DibSection& s = *bitmap_;
    // Pixels that still show their entry's colour keep their index (a table may hold a colour more
    // than once); drawn ones take the nearest entry.
    std::unordered_map<uint32_t, uint32_t> nearest;
    for (int32_t line = 0; line < s.Height(); ++line) {
        const QRgb* in = reinterpret_cast<const QRgb*>(surface_.constScanLine(line));
        for (int32_t x = 0; x < s.Width(); ++x) {
            uint32_t rgb = in[x] & 0xFFFFFF;
            if (s.PixelRgb(x, line) == rgb) continue;
            auto it = nearest.find(rgb);
            if (it == nearest.end()) it = nearest.emplace(rgb, s.NearestIndex(rgb)).first;
            s.SetRaw(x, line, it->second);
        }
    }
    snapshot_.assign(s.Bits(), s.Bits() + s.ImageSize());
}

namespace {

QRectF DeviceRect(const DeviceContext& dc, double x, double y, double w, double h) {
    LPoint a = dc.GetMapping().ToDevice({x, y});
    LPoint b = dc.GetMapping().ToDevice({x + w, y + h});
    return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
}

}  // namespace

bool StretchBlt(DeviceContext& dest, int32_t x, int32_t y, int32_t width, int32_t height, MemoryContext& source,
                int32_t xSrc, int32_t ySrc, int32_t widthSrc, int32_t heightSrc, uint32_t rop) {
    auto* raster = dynamic_cast<RasterContext*>(&dest);
    if (!raster || !source.Bitmap() || (rop != kSrcCopy && rop != kNotSrcCopy)) {
        errno = EINVAL;
        return false;
    }
    QImage image = RasterContext::ImageOf(*source.Bitmap());
    if (rop == kNotSrcCopy) image.invertPixels();
    QRectF from = DeviceRect(source, xSrc, ySrc, widthSrc, heightSrc);
    raster->BlitImage(DeviceRect(dest, x, y, width, height), image, from);
    return true;
}

bool BitBlt(DeviceContext& dest, int32_t x, int32_t y, int32_t width, int32_t height, MemoryContext& source,
            int32_t xSrc, int32_t ySrc, uint32_t rop) {
    return StretchBlt(dest, x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

bool FillRect(DeviceContext& dc, const LRect& rect, GdiHandle brush) {
    GdiObject record;
    if (!dc.GetObject(brush, record) || !std::holds_alternative<LogBrush>(record)) return false;
    GdiHandle oldBrush = dc.SelectObject(brush);
    GdiHandle oldPen = dc.SelectObject(DeviceContext::GetStockObject(StockObject::NullPen));
    // Without an outline the platform's rectangle leaves out the right and bottom edges; the fill
    // covers the whole rectangle given.
    dc.Polygon({{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}});
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return true;
}

uint32_t GetDIBColorTable(MemoryContext& dc, uint32_t start, uint32_t count, std::vector<RgbQuad>& entries) {
    if (!dc.Bitmap() || dc.Bitmap()->ColorTable().empty()) return 0;
    const std::vector<RgbQuad>& table = dc.Bitmap()->ColorTable();
    if (start >= table.size()) return 0;
    uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(table.size()) - start);
    if (entries.size() < n) entries.resize(n);
    std::copy(table.begin() + start, table.begin() + start + n, entries.begin());
    return n;
}

uint32_t SetDIBColorTable(MemoryContext& dc, uint32_t start, uint32_t count, const std::vector<RgbQuad>& entries) {
    if (!dc.Bitmap() || dc.Bitmap()->ColorTable().empty()) return 0;
    std::vector<RgbQuad>& table = dc.Bitmap()->ColorTable();
    if (start >= table.size()) return 0;
    uint32_t n = std::min<uint32_t>({count, static_cast<uint32_t>(table.size()) - start,
                                     static_cast<uint32_t>(entries.size())});
    for (uint32_t i = 0; i < n; ++i) table[start + i] = entries[i] & 0xFFFFFF;
    dc.Invalidate();
    return n;
}

}  // namespace codrovan
