/*
 * Gives a separately loaded scaling library C functions for reading, creating and deleting
 * bitmaps. Pointers from outside pass through AsHandle before a bitmap is read, and the address of
 * screenToken serves as the only accepted context. Creation and deletion keep liveSections in
 * step, while the switches in Faults make chosen calls fail.
 */
#include "toolkit/drawing/ZoomletHost.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "toolkit/drawing/Dib.h"

namespace codrovan::ZoomletHost {
namespace {

std::atomic<int64_t> liveSections{0};
// The screen's context: only its identity matters.
char screenToken;

// Folds a null pointer and a pointer to an empty handle into one null result, so callers need a
// single test before dereferencing twice.
const BitmapHandle* AsHandle(const void* object) {
    auto handle = static_cast<const BitmapHandle*>(object);
    return handle && *handle ? handle : nullptr;
}

}  // namespace

int64_t LiveSections() {
    return liveSections.load();
}

// One shared instance for the process: a switch stays on for later calls until it is set back.
HostFaults& Faults() {
    static HostFaults faults;
    return faults;
}

}  // namespace codrovan::ZoomletHost

using namespace codrovan;

extern "C" {

int32_t CodrovanGetObject(const void* object, int32_t size, void* record) {
    const BitmapHandle* handle = ZoomletHost::AsHandle(object);
    // The cast keeps the comparison signed, so a negative size is refused instead of turning into
    // a huge unsigned one.
    if (!handle || !record || size < static_cast<int32_t>(sizeof(BitmapAttributes))) return 0;
    BitmapAttributes attributes = (*handle)->Attributes();
    std::memcpy(record, &attributes, sizeof attributes);
    return static_cast<int32_t>(sizeof attributes);
}

void* CodrovanGetDC(void* window) {
    return window ? nullptr : &ZoomletHost::screenToken;
}

int32_t CodrovanReleaseDC(void*, void* dc) {
    return dc == &ZoomletHost::screenToken ? 1 : 0;
}

int32_t CodrovanGetDIBits(void* dc, const void* bitmap, uint32_t start, uint32_t lines, void* bits,
                          void* info, uint32_t usage) {
    const BitmapHandle* handle = ZoomletHost::AsHandle(bitmap);
    if (dc != &ZoomletHost::screenToken || !handle || !info || usage != 0) return 0;
    BitmapInfo block;
    // Only the header is copied in and, at the end, back out; a colour table after it is neither
    // read nor written.
    std::memcpy(&block.header, info, sizeof block.header);
    std::vector<uint8_t> data;
    int32_t copied = GetDIBits(**handle, start, lines, bits ? &data : nullptr, block);
    if (copied <= 0) return 0;
    if (bits) {
        // The caller's buffer holds the lines it asked for in the header's format, no more.
        const int64_t room =
            DibStride(block.header.biWidth, block.header.biBitCount) * static_cast<int64_t>(lines);
        std::memcpy(bits, data.data(), static_cast<size_t>(std::min<int64_t>(room, std::ssize(data))));
    }
    std::memcpy(info, &block.header, sizeof block.header);
    return copied;
}

void* CodrovanCreateDIBSection(void* dc, const void* info, uint32_t usage, void** bits, void* section,
                               uint32_t offset) {
    // Cleared before the first check, so each return of null also leaves a null pixel pointer.
    if (bits) *bits = nullptr;
    if (dc != &ZoomletHost::screenToken || !info || usage != 0 || section || offset != 0) return nullptr;
    if (ZoomletHost::Faults().createFails) return nullptr;
    BitmapInfo block;
    std::memcpy(&block.header, info, sizeof block.header);
    BitmapHandle made = DibSection::Create(block);
    if (!made) return nullptr;
    auto handle = new (std::nothrow) BitmapHandle(std::move(made));
    if (!handle) return nullptr;
    // Counted only after the last step that can fail, so a failed call leaves the total unchanged.
    ++ZoomletHost::liveSections;
    if (bits) *bits = (*handle)->Bits();
    return handle;
}

int32_t CodrovanGdiFlush(void) {
    if (ZoomletHost::Faults().flushThrows) throw std::bad_alloc();
    return 1;
}

int32_t CodrovanDeleteObject(void* object) {
    if (!object) return 0;
    // The cast restores the type the handle was allocated with, which delete needs to run its
    // destructor.
    delete static_cast<BitmapHandle*>(object);
    --ZoomletHost::liveSections;
    return 1;
}

}  // extern "C"
