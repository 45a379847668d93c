#include "toolkit/drawing/MemoryContext.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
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

// The colours of one memory line of a palette section as 0x00RRGGBB. The copies to and from the
// painting surface run over every pixel of pictures of tens of millions of pixels (a saved
// diagram), so an 8-bit line is read with one table lookup a pixel instead of a general pixel read.
class PaletteLines {
  public:
    explicit PaletteLines(const DibSection& s) : s_(s) {
        const std::vector<RgbQuad>& table = s.ColorTable();
        for (size_t i = 0; i < colours_.size(); ++i) colours_[i] = i < table.size() ? table[i] & 0xFFFFFF : 0;
    }
    void Read(int32_t line, std::vector<uint32_t>& out) const {
        out.resize(static_cast<size_t>(s_.Width()));
        if (s_.BitsPerPixel() == 8) {
            const uint8_t* in = s_.Bits() + static_cast<size_t>(line) * static_cast<size_t>(s_.Stride());
            for (size_t x = 0; x < out.size(); ++x) out[x] = colours_[in[x]];
            return;
        }
        for (int32_t x = 0; x < s_.Width(); ++x) out[static_cast<size_t>(x)] = s_.PixelRgb(x, line);
    }

  private:
    const DibSection& s_;
    std::array<uint32_t, 256> colours_{};
};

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
    if (!stale_ && snapshot_.size() == s.ImageSize() &&
        std::memcmp(snapshot_.data(), s.Bits(), s.ImageSize()) == 0) {
        return;
    }
    bool painting = Active();
    if (painting) Painter().end();
    const PaletteLines lines(s);
    std::vector<uint32_t> colours;
    for (int32_t line = 0; line < s.Height(); ++line) {
        QRgb* out = reinterpret_cast<QRgb*>(surface_.scanLine(line));
        lines.Read(line, colours);
        for (int32_t x = 0; x < s.Width(); ++x) out[x] = 0xFF000000u | colours[static_cast<size_t>(x)];
    }
    if (painting) Retarget(&surface_, s.TopDown() ? QTransform() : QTransform(1, 0, 0, -1, 0, s.Height()));
    snapshot_.assign(s.Bits(), s.Bits() + s.ImageSize());
    stale_ = false;
}

void MemoryContext::AfterPaint() {
    if (!palette_ || !bitmap_) return;
    MapBack(0, bitmap_->Height());
}

void MemoryContext::AfterPaintRows(int32_t top, int32_t bottom) {
    if (!palette_ || !bitmap_) return;
    const DibSection& s = *bitmap_;
    top = std::clamp(top, 0, s.Height());
    bottom = std::clamp(bottom, top, s.Height());
    // The lines outside the rows still match the section, as BeforePaint left both: a block
    // transfer in bands takes back each band's lines, not the whole picture a band.
    if (top == bottom) return;
    const int32_t a = s.MemoryLine(top), b = s.MemoryLine(bottom - 1);
    MapBack(std::min(a, b), std::max(a, b) + 1);
}

void MemoryContext::MapBack(int32_t firstLine, int32_t endLine) {
    DibSection& s = *bitmap_;
    // Pixels that still show their entry's colour keep their index (a table may hold a colour more
    // than once); drawn ones take the nearest entry.
    std::unordered_map<uint32_t, uint32_t> nearest;
    const PaletteLines lines(s);
    std::vector<uint32_t> colours;
    for (int32_t line = firstLine; line < endLine; ++line) {
        const QRgb* in = reinterpret_cast<const QRgb*>(surface_.constScanLine(line));
        lines.Read(line, colours);
        for (int32_t x = 0; x < s.Width(); ++x) {
            uint32_t rgb = in[x] & 0xFFFFFF;
            if (colours[static_cast<size_t>(x)] == rgb) continue;
            auto it = nearest.find(rgb);
            if (it == nearest.end()) it = nearest.emplace(rgb, s.NearestIndex(rgb)).first;
            s.SetRaw(x, line, it->second);
        }
    }
    mappedPixels_ += static_cast<uint64_t>(endLine - firstLine) * static_cast<uint64_t>(s.Width());
    if (snapshot_.size() != s.ImageSize() || (firstLine == 0 && endLine == s.Height())) {
        snapshot_.assign(s.Bits(), s.Bits() + s.ImageSize());
        return;
    }
    const size_t stride = static_cast<size_t>(s.Stride());
    std::memcpy(snapshot_.data() + static_cast<size_t>(firstLine) * stride,
                s.Bits() + static_cast<size_t>(firstLine) * stride,
                static_cast<size_t>(endLine - firstLine) * stride);
}

namespace {

QRectF DeviceRect(const DeviceContext& dc, double x, double y, double w, double h) {
    LPoint a = dc.GetMapping().ToDevice({x, y});
    LPoint b = dc.GetMapping().ToDevice({x + w, y + h});
    return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
}

// One axis of a stretch: which source pixels make each destination pixel and with what weight.
struct Tap {
    int32_t source;
    double weight;
};

int32_t ClampIndex(int64_t i, int32_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(i, 0, size - 1));
}

// The taps of destination pixel i of `count`, over the source part [start, start + length) of an
// axis of `size` pixels. Nearest: the pixel under the destination pixel's centre. Span: every
// pixel the destination pixel covers (on enlargement the nearest alone). Area: the covered pixels
// weighted by the part of them covered.
enum class TapKind { Nearest, Span, Area };

std::vector<std::vector<Tap>> AxisTaps(double start, double length, int32_t count, int32_t size,
                                       TapKind kind) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(count));
    const double scale = length / count;
    // Positions within this distance of a pixel edge count as on it (the scale is a fraction).
    constexpr double kEdge = 1e-9;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<Tap>& t = taps[static_cast<size_t>(i)];
        const double a = start + i * scale;
        const double b = a + scale;
        if (kind == TapKind::Nearest || (kind == TapKind::Span && scale <= 1)) {
            t.push_back({ClampIndex(static_cast<int64_t>(std::floor(start + (i + 0.5) * scale)), size), 1.0});
            continue;
        }
        const int64_t first = static_cast<int64_t>(std::floor(a + kEdge));
        const int64_t last = std::max(first, static_cast<int64_t>(std::ceil(b - kEdge)) - 1);
        for (int64_t p = first; p <= last; ++p) {
            const double covered = std::min(b, double(p + 1)) - std::max(a, double(p));
            if (kind == TapKind::Area && covered <= kEdge) continue;
            t.push_back({ClampIndex(p, size), kind == TapKind::Area ? covered / scale : 1.0});
        }
        if (t.empty()) t.push_back({ClampIndex(first, size), 1.0});
    }
    return taps;
}

// One picture row of the section (counted from the top) as 0x00RRGGBB values.
void ReadRow(const DibSection& s, int32_t row, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(s.Width()));
    const int32_t line = s.MemoryLine(row);
    if (s.BitsPerPixel() == 24 || s.BitsPerPixel() == 32) {
        const uint8_t* p = s.Bits() + static_cast<size_t>(line) * s.Stride();
        const size_t step = s.BitsPerPixel() / 8;
        for (int32_t x = 0; x < s.Width(); ++x, p += step)
            out[static_cast<size_t>(x)] = p[0] | p[1] << 8 | p[2] << 16;
        return;
    }
    if (s.BitsPerPixel() == 8) {
        // One table lookup a pixel rather than a general pixel read: a saved diagram stretches
        // pictures of tens of millions of pixels.
        const uint8_t* p = s.Bits() + static_cast<size_t>(line) * s.Stride();
        const std::vector<RgbQuad>& table = s.ColorTable();
        for (int32_t x = 0; x < s.Width(); ++x)
            out[static_cast<size_t>(x)] = p[x] < table.size() ? table[p[x]] & 0xFFFFFF : 0;
        return;
    }
    for (int32_t x = 0; x < s.Width(); ++x) out[static_cast<size_t>(x)] = s.PixelRgb(x, line);
}

// The source part stretched to width x height pixels by the stretch mode, made a band of
// destination rows at a time. Each source row is read and reduced across once and kept while the
// rows being made still use it, so memory stays a few rows whatever the sizes.
class Stretcher {
  public:
    Stretcher(const DibSection& s, const QRectF& from, int32_t width, int32_t height, StretchMode mode)
        : s_(s),
          width_(static_cast<size_t>(width)),
          area_(mode == StretchMode::Halftone),
          orMerge_(mode == StretchMode::WhiteOnBlack),
          start_(orMerge_ ? 0u : 0xFFFFFFu) {
        const TapKind kind = area_                               ? TapKind::Area
                             : mode == StretchMode::ColorOnColor ? TapKind::Nearest
                                                                 : TapKind::Span;
        columns_ = AxisTaps(from.left(), from.width(), width, s.Width(), kind);
        rows_ = AxisTaps(from.top(), from.height(), height, s.Height(), kind);
    }

    // Destination rows first to last - 1; a null image when memory cannot be had.
    QImage Band(int32_t first, int32_t last) {
        QImage image(static_cast<int>(width_), last - first, QImage::Format_RGB32);
        if (image.isNull()) return image;
        std::vector<float> sums(area_ ? width_ * 3 : 0);
        std::vector<uint32_t> merged(area_ ? 0 : width_);
        for (int32_t j = first; j < last; ++j) {
            const std::vector<Tap>& taps = rows_[static_cast<size_t>(j)];
            // Rows above the first one used here are not used again: the taps only move down.
            while (!reduced_.empty() && reduced_.front().first < taps.front().source)
                reduced_.erase(reduced_.begin());
            QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(j - first));
            if (area_) {
                std::fill(sums.begin(), sums.end(), 0.0f);
                for (const Tap& t : taps) {
                    const std::vector<float>& row = ReducedArea(t.source);
                    const float weight = static_cast<float>(t.weight);
                    for (size_t k = 0; k < sums.size(); ++k) sums[k] += weight * row[k];
                }
                for (size_t i = 0; i < width_; ++i) {
                    auto channel = [&](size_t k) {
                        return static_cast<uint32_t>(
                            std::clamp(std::nearbyint(sums[i * 3 + k]), 0.0f, 255.0f));
                    };
                    out[i] = 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
                }
            } else {
                // Bitwise: AND keeps the darkest bits, OR the lightest; one tap is the pixel itself.
                std::fill(merged.begin(), merged.end(), start_);
                for (const Tap& t : taps) {
                    const std::vector<uint32_t>& row = ReducedBits(t.source);
                    for (size_t i = 0; i < width_; ++i)
                        merged[i] = orMerge_ ? merged[i] | row[i] : merged[i] & row[i];
                }
                for (size_t i = 0; i < width_; ++i) out[i] = 0xFF000000u | merged[i];
            }
        }
        return image;
    }

  private:
    struct Reduced {
        std::vector<float> area;
        std::vector<uint32_t> bits;
    };

    Reduced& Row(int32_t sourceRow) {
        for (auto& [row, reduced] : reduced_) {
            if (row == sourceRow) return reduced;
        }
        ReadRow(s_, sourceRow, sourceRow_);
        Reduced reduced;
        if (area_) {
            reduced.area.resize(width_ * 3);
            for (size_t i = 0; i < width_; ++i) {
                float red = 0, green = 0, blue = 0;
                for (const Tap& t : columns_[i]) {
                    const uint32_t c = sourceRow_[static_cast<size_t>(t.source)];
                    const float weight = static_cast<float>(t.weight);
                    red += weight * ((c >> 16) & 0xFF);
                    green += weight * ((c >> 8) & 0xFF);
                    blue += weight * (c & 0xFF);
                }
                reduced.area[i * 3] = red;
                reduced.area[i * 3 + 1] = green;
                reduced.area[i * 3 + 2] = blue;
            }
        } else {
            reduced.bits.resize(width_);
            for (size_t i = 0; i < width_; ++i) {
                uint32_t v = start_;
                for (const Tap& t : columns_[i]) {
                    const uint32_t c = sourceRow_[static_cast<size_t>(t.source)];
                    v = orMerge_ ? v | c : v & c;
                }
                reduced.bits[i] = v;
            }
        }
        reduced_.emplace_back(sourceRow, std::move(reduced));
        return reduced_.back().second;
    }
    const std::vector<float>& ReducedArea(int32_t sourceRow) { return Row(sourceRow).area; }
    const std::vector<uint32_t>& ReducedBits(int32_t sourceRow) { return Row(sourceRow).bits; }

    const DibSection& s_;
    size_t width_;
    bool area_;
    bool orMerge_;
    uint32_t start_;
    std::vector<std::vector<Tap>> columns_;
    std::vector<std::vector<Tap>> rows_;
    std::vector<uint32_t> sourceRow_;
    // The reduced source rows in use, in source order.
    std::deque<std::pair<int32_t, Reduced>> reduced_;
};

}  // namespace

bool StretchBlt(DeviceContext& dest, int32_t x, int32_t y, int32_t width, int32_t height,
                MemoryContext& source, int32_t xSrc, int32_t ySrc, int32_t widthSrc, int32_t heightSrc,
                uint32_t rop) {
    auto* raster = dynamic_cast<RasterContext*>(&dest);
    if (!raster || !source.Bitmap() || (rop != kSrcCopy && rop != kNotSrcCopy)) {
        errno = EINVAL;
        return false;
    }
    const QRectF target = DeviceRect(dest, x, y, width, height);
    const QRectF from = DeviceRect(source, xSrc, ySrc, widthSrc, heightSrc);
    const double targetWidth = std::nearbyint(target.width());
    const double targetHeight = std::nearbyint(target.height());
    const DibSection& section = *source.Bitmap();
    if (targetWidth < 1 || targetHeight < 1 || from.width() <= 0 || from.height() <= 0 ||
        section.Width() < 1 || section.Height() < 1) {
        return true;
    }
    if (targetWidth > INT32_MAX / 4 || targetHeight > INT32_MAX) {
        errno = ENOMEM;
        return false;
    }
    const auto w = static_cast<int32_t>(targetWidth);
    const auto h = static_cast<int32_t>(targetHeight);
    // In bands of rows, so that the stretched copy never needs the memory of the whole target; a
    // few bands only, as every band brings a palette destination up to date as a whole.
    const int32_t band = std::max<int32_t>({1, (1 << 20) / w, (h + 15) / 16});
    Stretcher stretcher(section, from, w, h, dest.GetStretchBltMode());
    for (int32_t first = 0; first < h; first += band) {
        const int32_t last = std::min(h, first + band);
        QImage image = stretcher.Band(first, last);
        if (image.isNull()) {
            errno = ENOMEM;
            return false;
        }
        if (rop == kNotSrcCopy) image.invertPixels();
        const double top = target.top() + target.height() * first / h;
        const double bottom = target.top() + target.height() * last / h;
        raster->BlitImage(QRectF(target.left(), top, target.width(), bottom - top), image,
                          QRectF(0, 0, image.width(), image.height()));
    }
    return true;
}

uint32_t GetPixel(MemoryContext& dc, int32_t x, int32_t y) {
    if (!dc.Bitmap()) return kClrInvalid;
    const DibSection& s = *dc.Bitmap();
    const LPoint p = dc.GetMapping().ToDevice({double(x), double(y)});
    const double px = std::floor(p.x), py = std::floor(p.y);
    if (px < 0 || py < 0 || px >= s.Width() || py >= s.Height()) return kClrInvalid;
    const uint32_t rgb = s.PixelRgb(static_cast<int32_t>(px), s.MemoryLine(static_cast<int32_t>(py)));
    // Colour values have red in the lowest byte.
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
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
    dc.Polygon(
        {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}});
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

uint32_t SetDIBColorTable(MemoryContext& dc, uint32_t start, uint32_t count,
                          const std::vector<RgbQuad>& entries) {
    if (!dc.Bitmap() || dc.Bitmap()->ColorTable().empty()) return 0;
    std::vector<RgbQuad>& table = dc.Bitmap()->ColorTable();
    if (start >= table.size()) return 0;
    uint32_t n = std::min<uint32_t>(
        {count, static_cast<uint32_t>(table.size()) - start, static_cast<uint32_t>(entries.size())});
    for (uint32_t i = 0; i < n; ++i) table[start + i] = entries[i] & 0xFFFFFF;
    dc.Invalidate();
    return n;
}

}  // namespace codrovan
