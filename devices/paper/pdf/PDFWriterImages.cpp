// Images of the PDF writer: JPEG file images shown through the viewer's own DCT decoding, raw
// grey samples and one-bit stencil masks, written once each as image objects.
#include <cmath>
#include <cstdio>

#include "PDFWriter.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/VBError.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

// Keeps images in images_, places them by number and writes each one as a PDF object. A JPEG goes
// through ReadJPEGHeader first and can be refused, while grey samples and masks are stored as
// given. The number handed back is the 1-based position in images_. AddImageRef and
// WriteImageObject both build the resource name from it, so entries must keep their places once
// numbered.
void Line(std::string& buffer, std::string_view text) {
    buffer.append(text);
    buffer.append("\r\n");
}

std::u16string Ascii16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

void Warn(std::string_view text) {
    TheHost().Prompts().MsgBox(Ascii16(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(ProgramInfo::kTitle));
}

VBError SubscriptOutOfRange(const char* source) {
    return VBError(9, source, "Subscript out of range");
}

// Bytes of the data by 1-based position; a position past the data is the caller's error 9, so a
// damaged file never makes the reader look beyond what it holds.
struct JPEGBytes {
    std::string_view data;
    // The cast to uint8_t matters where char is signed: FF would otherwise read as -1, and both
    // the fill-byte test and Word would go wrong.
    int Byte(int64_t position) const {
        if (position < 1 || position > static_cast<int64_t>(data.size())) {
            throw SubscriptOutOfRange("PDFWriter.ReadJPEGHeader");
        }
        return static_cast<uint8_t>(data[position - 1]);
    }
    // JPEG stores words high byte first: 01 2C gives 1 * 256 + 44 = 300.
    int64_t Word(int64_t position) const { return Byte(position) * 256 + Byte(position + 1); }
    std::string Marker(int64_t position) const {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%02X%02X", Byte(position), Byte(position + 1));
        return buffer;
    }
};

}  // namespace

// Hops from segment to segment and returns false after a warning when the data is refused. Data
// that ends inside a segment header raises error 9 instead. The image may be partly filled on
// refusal, so the caller must discard it.
bool PDFWriter::ReadJPEGHeader(std::string_view data, PDFImage& image) {
    const auto n = static_cast<int64_t>(data.size());
    if (n < 100) {
        Warn("Cannot add image to PDF. Not in JPEG format.");
        return false;
    }
    JPEGBytes bytes{data};
    std::string first = bytes.Marker(1);
    if (first != "FFD8") {
        Warn("Cannot add image to PDF. Invalid JPEG marker. Expecting FFD8, found " + first);
        return false;
    }
    int components = 0;
    int64_t p = 3;
    while (p < n - 1) {
        std::string m = bytes.Marker(p);
        int64_t length = bytes.Word(p + 2);
        if (m == "FFFF") {
            while (bytes.Byte(p + 1) == 255) ++p;
            length = bytes.Word(p + 2);
        } else if (m == "FFE0") {
            // Counted from the marker at p: two marker bytes, two length bytes, five of the JFIF
            // identifier and two of the version put the density unit at p + 11.
            int unit = bytes.Byte(p + 11);
            if (unit > 2) {
                Warn("Cannot add image to PDF file. Invalid image resolution: " + std::to_string(unit) +
                     ". Valid resolution is: 0, 1, 2.");
                return false;
            }
            static const char* const kUnits[] = {"Dots", "Dots/inch (DPI)", "Dots/cm"};
            // The unit indexes kUnits directly, so the range check above has to come first.
            image.DensityUnit = kUnits[unit];
        } else if (m == "FFC0" || m == "FFC1" || m == "FFC2" || m == "FFC3" || m == "FFC5" || m == "FFC6" ||
                   m == "FFC7") {
            // The frame header holds the height before the width. FFC4 is not among the markers
            // above because it carries Huffman tables, not a frame.
            image.Height = static_cast<int32_t>(bytes.Word(p + 5));
            image.Width = static_cast<int32_t>(bytes.Word(p + 7));
            components = bytes.Byte(p + 9);
            image.ColorSpace = components == 1   ? "DeviceGray"
                               : components == 3 ? "DeviceRGB"
                               : components == 4 ? "DeviceCMYK"
                                                 : "";
        } else if (m == "FFDA") {
            // Compressed scan data follows this segment and has no length words to hop by.
            break;
        }
        // The length counts its own two bytes but not the marker: a segment at 3 with length 16 is
        // followed by one at 21.
        p += length + 2;
    }
    // Without a frame the viewer supports (arithmetic coding has its own markers) the size stays
    // 0, and PDF has no colour space for other component counts: such data is refused here
    // instead of failing when the image is placed or written.
    if (image.Width <= 0 || image.Height <= 0) {
        Warn(
            "Cannot add image to PDF. Unsupported JPEG format: no baseline, extended or progressive frame "
            "found.");
        return false;
    }
    if (image.ColorSpace.empty()) {
        Warn("Cannot add image to PDF. Invalid number of color components: " + std::to_string(components) +
             ". Valid numbers are: 1, 3, 4.");
        return false;
    }
    if (image.BitsPerComponent <= 0) image.BitsPerComponent = 8;
    image.Filter = "DCTDecode";
    // The whole file is kept, headers included, because DCTDecode expects a complete JPEG stream.
    image.Data = std::string(data);
    return true;
}

// Returns 0 for a refused JPEG; images_ grows only after the header was accepted.
int32_t PDFWriter::PrepareImage(std::string_view jpegData, bool interpolate) {
    PDFImage image;
    if (!ReadJPEGHeader(jpegData, image)) return 0;
    image.Interpolate = interpolate;
    images_.push_back(std::move(image));
    return ImageCount();
}

// Samples must already be packed as PDF wants them, each row starting on a byte: 9 pixels at 4
// bits take 5 bytes.
int32_t PDFWriter::PrepareGrayscaleBitmap(std::string_view data, int32_t widthPx, int32_t heightPx,
                                          int32_t bpp, bool interpolate) {
    PDFImage image;
    image.Data = std::string(data);
    image.Width = widthPx;
    image.Height = heightPx;
    image.BitsPerComponent = bpp;
    image.ColorSpace = "DeviceGray";
    image.Interpolate = interpolate;
    images_.push_back(std::move(image));
    return ImageCount();
}

int32_t PDFWriter::PrepareMaskBitmap(std::string_view data, int32_t widthPx, int32_t heightPx,
                                     bool interpolate) {
    PDFImage image;
    image.Data = std::string(data);
    image.Width = widthPx;
    image.Height = heightPx;
    image.BitsPerComponent = 1;
    image.ImageMask = true;
    image.Interpolate = interpolate;
    images_.push_back(std::move(image));
    return ImageCount();
}

// A zero width or height is derived from the other side: a 200 x 100 pixel image with w = 50 and h
// = 0 gets h = 25. With both zero, the pixel size is divided by the scale factor.
void PDFWriter::AddImageRef(int32_t imageNr, double x, double y, double w, double h,
                            std::u16string_view urlLink) {
    if (imageNr < 1 || imageNr > ImageCount()) throw SubscriptOutOfRange("PDFWriter.AddImageRef");
    const PDFImage& image = images_[imageNr - 1];
    const double k = scaleFactor_;
    if (w == 0 && h == 0) {
        w = image.Width / k;
        h = image.Height / k;
    }
    // Floating-point division by zero would raise nothing by itself and would put an infinity or
    // NaN into the page.
    if ((w == 0 && image.Height == 0) || (h == 0 && image.Width == 0)) {
        throw VBError(11, "PDFWriter.AddImageRef", "Division by zero");
    }
    if (w == 0) w = image.Width * h / image.Height;
    if (h == 0) h = image.Height * w / image.Width;
    // A stencil mask has no colours of its own and is painted in the current fill colour.
    if (image.ImageMask) SelectDrawColor();
    Line(drawBuffer_, "q");
    // An image fills the unit square, so the matrix scales it to w by h with its bottom left
    // corner at x, y. The q and Q pair keeps that matrix from affecting later drawing.
    Line(drawBuffer_, FormatNumber(w * k, 1) + " 0 0 " + FormatNumber(h * k, 1) + " " +
                          FormatNumber(x * k, 1) + " " + FormatNumber(PdfY(y), 1) + " cm " +
                          ResourceName("I", imageNr) + " Do Q");
    // Must be set before AddAreaLink, since Link takes the size of the clickable area from these
    // fields.
    lastImageWidth_ = w;
    lastImageHeight_ = h;
    AddAreaLink(urlLink, "IMAGE", x, y);
    currentX_ = x + w;
    currentY_ = y + h;
}

void PDFWriter::WriteImageObject(int32_t n) {
    const PDFImage& image = images_[n - 1];
    ++objectCount_;
    RecordObjectOffset();
    std::string t;
    Line(t, std::to_string(objectCount_) + " 0 obj");
    Line(t, "");
    Line(t, "<</Type/XObject/Subtype/Image");
    Line(t, "/Name" + ResourceName("I", n));
    if (!image.Filter.empty()) Line(t, "/Filter [/" + image.Filter + "]");
    Line(t, "/Width " + std::to_string(image.Width));
    Line(t, "/Height " + std::to_string(image.Height));
    Line(t, "/BitsPerComponent " + std::to_string(image.BitsPerComponent));
    // PDF does not allow a colour space on an image mask, so just one of the two entries is
    // written.
    Line(t, image.ImageMask ? std::string("/ImageMask true") : "/ColorSpace/" + image.ColorSpace);
    Line(t, image.Interpolate ? "/Interpolate true" : "/Interpolate false");
    // Counts the image bytes alone; the line break before endstream is not part of the length.
    Line(t, "/Length " + std::to_string(image.Data.size()) + ">>");
    Line(t, "stream");
    stream_->WriteBytes(t);
    stream_->WriteBytes(image.Data);
    stream_->WriteBytes("\r\nendstream\r\nendobj\r\n\r\n");
}

}  // namespace codrovan
