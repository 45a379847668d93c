#pragma once
// The calls of the one bitmap handle layer that the bitmap scaling library makes, exported with C
// linkage by a program that loads it (codrovan_export_zoomlet_host in toolkit/drawing/CMakeLists.txt).
// The library links none of our code: it is resolved against these symbols when it is loaded, so
// a program without them cannot load it and the loader refuses it (error 48 to picture scaling).
// A bitmap handle is a `BitmapHandle*` made with `new`; the screen context is a fixed token, since
// device-independent pixels need no device.
#include <cstdint>

extern "C" {
// The bitmap record of a handle (type, width, height, stride, planes, bits per pixel, pixel
// pointer: the layout of BitmapAttributes); the bytes written, or 0 when the record is too small or
// the handle empty.
int32_t CodrovanGetObject(const void* object, int32_t size, void* record);
// The screen's context (window 0 only) and its release.
void* CodrovanGetDC(void* window);
int32_t CodrovanReleaseDC(void* window, void* dc);
// Lines of a bitmap in the format of a 40-byte header (`info`), into `bits` when it is not null;
// the lines copied, or 0.
int32_t CodrovanGetDIBits(void* dc, const void* bitmap, uint32_t start, uint32_t lines, void* bits,
                          void* info, uint32_t usage);
// A new section of the header's size and depth, pixels zero, its pixel pointer in `*bits`; null
// (and `*bits` null) when it cannot be made. File mappings are not offered: `section` must be null.
void* CodrovanCreateDIBSection(void* dc, const void* info, uint32_t usage, void** bits, void* section,
                               uint32_t offset);
int32_t CodrovanGdiFlush(void);
// Deletes a handle made by CodrovanCreateDIBSection (or any `new BitmapHandle`); 0 for null.
int32_t CodrovanDeleteObject(void* object);
}

namespace codrovan::ZoomletHost {

// Sections made by CodrovanCreateDIBSection less those deleted by CodrovanDeleteObject: a failed
// scaling call must leave it as it was.
int64_t LiveSections();

// Failures tests provoke in the calls above; all off by default.
struct HostFaults {
    // CodrovanGdiFlush throws std::bad_alloc, as an allocation that fails in the middle of the work.
    bool flushThrows = false;
    // CodrovanCreateDIBSection answers null.
    bool createFails = false;
};
HostFaults& Faults();

}  // namespace codrovan::ZoomletHost
