/*
 * Saves an enhanced metafile as a placeable one in two stages: the header is computed from the
 * frame, then the records are converted and both parts go to the file writer. One resolution must
 * serve all four frame edges, so it is lowered edge by edge before the box is calculated.
 * Overflows travel as VBError and end in BuildPlaceableHeader as a warning and a false result. The
 * header comes first, so a picture too large for the format is refused before the file is touched.
 */
#include "toolkit/drawing/EMF2WMF.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/PictureFile.h"
#include "toolkit/drawing/WmfRecorder.h"
#include "vbruntime/DLLError.h"

namespace codrovan::EMF2WMF {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Writes the low byte first, whatever the byte order of the machine, as the file format requires.
void Put16(PlaceableHeader& h, size_t at, uint16_t v) {
    h[at] = static_cast<uint8_t>(v);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Marked noreturn because callers rely on it to stop: BoxValue would otherwise go on to a cast
// that does not fit.
[[noreturn]] void Overflow() {
    throw VBError(6, "EMF2WMF", "Overflow");
}

// A 16-bit box value: nearest(units × value / 2540 × scale); outside 16 bits an overflow.
int16_t BoxValue(int16_t units, int32_t value, float scale) {
    // At 1440 units per inch and scale 1, a value of 2540 (one inch in 0.01 mm) gives 1440. The
    // negated range test below also rejects NaN, which a plain pair of out-of-range comparisons
    // would let through.
    double v = std::nearbyint(double(units) * value / 2540.0 * scale);
    if (!(v >= -32768 && v <= 32767)) Overflow();
    return static_cast<int16_t>(v);
}

std::u16string Shortest(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return FromUtf8(std::string(buffer, result.ptr));
}

std::u16string Number(int64_t value) {
    return FromUtf8(std::to_string(value));
}

}  // namespace

uint16_t PlaceableChecksum(const PlaceableHeader& header) {
    uint16_t sum = 0;
    // Joins two bytes into a little-endian word. The two key words alone give 0xCDD7 XOR 0x9AC6 =
    // 0x5711.
    for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(header[i] | header[i + 1] << 8);
    return sum;
}

// For value 100000 at scale 1, 1440 units give about 56693, too large, and 720 give about 28346,
// so 720 is returned. The loop ends at the latest when units reach 0. Only the upper limit is
// tested: a negative value keeps its units, and BoxValue checks the lower limit.
int16_t FitUnitsPerInch(int32_t value, int16_t units, float scale) {
    for (;;) {
        int64_t product = int64_t(value) * units;
        if (product > std::numeric_limits<int32_t>::max() || product < std::numeric_limits<int32_t>::min())
            Overflow();
        if (!(double(product) / 2540.0 * scale > 32767)) return units;
        units = static_cast<int16_t>(units / 2);
    }
}

bool BuildPlaceableHeader(const EmfRect32& frame, float ScaleX, float ScaleY, PlaceableHeader& header) {
    // Written as a negation so that NaN is replaced by 1.0 as well as zero and negative scales.
    if (!(ScaleX > 0)) ScaleX = 1.0f;
    if (!(ScaleY > 0)) ScaleY = 1.0f;
    int16_t units = 0;
    try {
        // Each call starts from the units the one before it left, so the final number suits all
        // four edges. Starting again from 1440 would lose an earlier reduction.
        units = FitUnitsPerInch(frame.top, 1440, ScaleY);
        units = FitUnitsPerInch(frame.left, units, ScaleX);
        units = FitUnitsPerInch(frame.right, units, ScaleX);
        units = FitUnitsPerInch(frame.bottom, units, ScaleY);
    } catch (const VBError& e) {
        PictureFile::Warn(u"Error #" + Number(e.Number()) + u" saving placeable metafile: " +
                          FromUtf8(e.Description()));
        return false;
    }
    if (units == 0) {
        PictureFile::Warn(u"Cannot save placeable metafile. Image is too large for the file format. (" +
                          Number(frame.left) + u"," + Number(frame.top) + u")-(" + Number(frame.right) +
                          u"," + Number(frame.bottom) + u")," + Shortest(ScaleX) + u"," + Shortest(ScaleY));
        return false;
    }
    // Clears the fields not written below, the handle at byte 4 and the reserved bytes 16 to 19,
    // which the checksum also covers. When the box fails later, the header is left partly filled
    // and must not be used.
    header.fill(0);
    Put16(header, 0, static_cast<uint16_t>(kPlaceableKey));
    Put16(header, 2, static_cast<uint16_t>(kPlaceableKey >> 16));
    try {
        int16_t left = BoxValue(units, frame.left, ScaleX);
        int16_t top = BoxValue(units, frame.top, ScaleY);
        int16_t right = BoxValue(units, frame.right, ScaleX);
        int16_t bottom = BoxValue(units, frame.bottom, ScaleY);
        // An empty or reversed box becomes one unit wide, and below one unit high. At 32767 there
        // is no room for the extra unit, so that counts as an overflow.
        if (right <= left) {
            if (left == 32767) Overflow();
            right = static_cast<int16_t>(left + 1);
        }
        if (bottom <= top) {
            if (top == 32767) Overflow();
            bottom = static_cast<int16_t>(top + 1);
        }
        Put16(header, 6, static_cast<uint16_t>(left));
        Put16(header, 8, static_cast<uint16_t>(top));
        Put16(header, 10, static_cast<uint16_t>(right));
        Put16(header, 12, static_cast<uint16_t>(bottom));
    } catch (const VBError& e) {
        PictureFile::Warn(u"Error #" + Number(e.Number()) + u" saving placeable metafile: " +
                          FromUtf8(e.Description()) + u"\r\nImage is too large. APMScale = " + Number(units));
        return false;
    }
    Put16(header, 14, static_cast<uint16_t>(std::max<int16_t>(units, 1)));
    // Has to come last, because the checksum covers the 20 bytes before it.
    Put16(header, 20, PlaceableChecksum(header));
    return true;
}

bool SavePlaceableWMF(const EnhMetafileHandle& hEMF, const std::u16string& FileName,
                      DeviceContext* hReferenceDC, const PlaceableHeader& header) {
    DeviceCaps reference = hReferenceDC ? hReferenceDC->Caps() : EmfRecorder::ReferenceScreen();
    std::vector<uint8_t> wmf;
    // A null metafile leaves wmf empty and so ends in the same warning as a conversion that yields
    // no bytes.
    if (hEMF) wmf = WmfRecorder::FromEnhMetafile(*hEMF, reference);
    if (wmf.empty()) {
        PictureFile::Warn(u"Call to GetWinMetaFileBits failed with error code " +
                          Number(DLLError::LastDllError()));
        return false;
    }
    // Mended: a failed write left a partial file where the old one was.
    try {
        return PictureFile::WriteReplacing(FileName, std::vector<uint8_t>(header.begin(), header.end()), wmf,
                                           "EMF2WMF.SavePlaceableWMF");
    } catch (const VBError& e) {
        PictureFile::Warn(u"Error #" + Number(e.Number()) + u" in EMF2WMF.SavePlaceableWMF:\r\n" +
                          FromUtf8(e.Description()));
        return false;
    }
}

bool SaveEMFHandletoPlaceableWMF_Scale(const EnhMetafileHandle& hEMF, const std::u16string& FileName,
                                       float ScaleX, float ScaleY, DeviceContext* hReferenceDC) {
    // Tested here because the frame is read from the header before SavePlaceableWMF makes its own
    // check.
    if (!hEMF) {
        PictureFile::Warn(
            u"Call to GetEnhMetaFileHeader failed in EMF2WMF.SaveEMFHandletoPlaceableWMF_Scale.");
        return false;
    }
    PlaceableHeader header{};
    // BuildPlaceableHeader has already shown its warning when it returns false, so none is added
    // here.
    if (!BuildPlaceableHeader(hEMF->Header().frame, ScaleX, ScaleY, header)) return false;
    return SavePlaceableWMF(hEMF, FileName, hReferenceDC, header);
}

bool SaveEMFHandletoPlaceableWMF(const EnhMetafileHandle& hEMF, const std::u16string& FileName, float Scale,
                                 DeviceContext* hReferenceDC) {
    return SaveEMFHandletoPlaceableWMF_Scale(hEMF, FileName, Scale, Scale, hReferenceDC);
}

}  // namespace codrovan::EMF2WMF
