#pragma once
// A printer context: what the page printers draw on and what the printer services measure. It
// names its printer and settings and carries the device-capabilities record of the page they
// give; the platform's printer system derives from it to hold its own printer behind it.
#include <cstdint>
#include <string>

#include "platform/DeviceCaps.h"
#include "toolkit/drawing/GdiObjects.h"

namespace codrovan {

// One installed printer as the system lists it.
struct PrinterInfo {
    std::u16string Device;  // the printer (queue) name
    std::u16string Driver;  // make and model
    std::u16string Port;    // where it is
    bool operator==(const PrinterInfo&) const = default;
};

// The settings of a printer that the program reads or changes, with the numbers the analysed
// systems use: orientation 1 portrait, 2 landscape; paper ids of the Windows paper table (9 A4,
// 1 Letter); colour 1 monochrome, 2 colour.
struct PrinterMode {
    int16_t Orientation = 1;
    int16_t PaperSize = 9;
    int16_t Color = 2;
    bool operator==(const PrinterMode&) const = default;
};

namespace PrinterOrientation {
inline constexpr int16_t Portrait = 1;
inline constexpr int16_t Landscape = 2;
}  // namespace PrinterOrientation

namespace PrinterColor {
inline constexpr int16_t Monochrome = 1;
inline constexpr int16_t Color = 2;
}  // namespace PrinterColor

// Printer drivers hand out paper names in buffers of 64 characters; a longer name is cut there.
inline constexpr size_t kPaperNameLength = 64;

struct PaperName {
    int16_t Id = 0;
    std::u16string Name;
    bool operator==(const PaperName&) const = default;
};

class PrinterContext {
  public:
    PrinterContext(PrinterInfo printer, PrinterMode mode, DeviceCaps caps)
        : printer_(std::move(printer)), mode_(mode), caps_(caps) {}
    virtual ~PrinterContext() = default;
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;

    const PrinterInfo& Printer() const { return printer_; }
    // The settings as the printer took them.
    const PrinterMode& Mode() const { return mode_; }
    const DeviceCaps& Caps() const { return caps_; }
    int32_t GetDeviceCaps(int32_t index) const { return caps_.Get(index); }

    StretchMode GetStretchMode() const { return stretch_; }
    void SetStretchMode(StretchMode mode) { stretch_ = mode; }

  private:
    PrinterInfo printer_;
    PrinterMode mode_;
    DeviceCaps caps_;
    StretchMode stretch_ = StretchMode::Halftone;
};

}  // namespace codrovan
