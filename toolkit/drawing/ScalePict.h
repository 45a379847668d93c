#pragma once
// Picture scaling: a bitmap or metafile picture to a new bitmap picture of another size (very
// large metafile targets stay metafiles). The destination depth is the deepest that fits into the
// free physical memory; the stretch mode follows the Windows version, the depth and the picture's
// tones; metafiles are rendered, not stretched; out-of-memory failures retry at a lower depth or
// with a cheaper stretch mode. Before Windows 2000 the scaling library is asked first for an
// area-averaged result. The module state is one set for the whole program.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/drawing/ColorCollection.h"
#include "toolkit/drawing/MemoryContext.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan::ScalePict {

// Scales by a factor: the zoomed view and the print preview.
StdPicture ScaleByFactor(const StdPicture& picture, float factor, DeviceContext* referenceDC,
                         int stretchModeChoice, int colorMode);
// Scales to a size in pixels: the about box and the picture control.
StdPicture ScalePicture(const StdPicture& picture, int32_t width, int32_t height, DeviceContext* referenceDC,
                        int stretchModeChoice, int colorMode);

// The module state, starting False or 0.
struct ModuleState {
    // Set for the rest of the run when the scaling library cannot be found, loaded or called.
    bool libraryUnusable = false;
    // 0: choose automatically; set by the out-of-memory retry, cleared by every GDI scaling run.
    uint8_t stretchModeOverride = 0;
    bool stretchFailed = false;
    int stretchError = 0;
    int lastDepth = 0;
    int lastAttempt = 0;
    bool twoColorDestination = false;
};
ModuleState& State();

// The steps of one scaling attempt, for the operations below and the tests.
StdPicture StretchPicture(const StdPicture& picture, int32_t width, int32_t height,
                          DeviceContext* referenceDC, int stretchModeChoice, int colorMode);
// A fresh destination section of the first depth that fits, from the colour mode's attempt on;
// null when none can be made.
BitmapHandle AllocateBitmap(MemoryContext* sourceDC, int32_t width, int32_t height, int colorMode);
// The source table's colours, 31 greys, then tints of the colours towards white; Nothing without a
// source table.
std::optional<ColorCollection> BuildPalette(MemoryContext& sourceDC);
void SetStretchMode(DeviceContext& destinationDC, MemoryContext& sourceDC, const StdPicture& picture,
                    int stretchModeChoice);
// 1 mostly white, 2 mostly black, 3 otherwise, from 100 random samples.
int DetectTone(MemoryContext& sourceDC, int32_t width, int32_t height);
// The stretch mode for a two-colour destination, from 200 random samples.
StretchMode DetectMonoStretchMode(MemoryContext& sourceDC, int32_t width, int32_t height);
void PlayMetafile(DeviceContext& destinationDC, const StdPicture& picture, int32_t width, int32_t height);
StdPicture ScaleMetafile(const StdPicture& picture, float factor);
StdPicture CallScaleBitmap(const BitmapHandle& bitmap, int32_t width, int32_t height);
ColorCollection BlackWhiteColors();
bool IsWindows2000OrLater();

// The scaling library beside the program: its full path.
std::string LibraryPath();

// Test hooks. The folder the library is loaded from (nullopt: the program's folder); the times its
// loading was tried; the random generator's seed; and a hook called in every attempt before the
// drawing with the destination's size and depth and, for bitmaps, the stretch mode in force. Its
// answer, when not 0, makes a bitmap's stretch fail with that system error (metafiles are played,
// not stretched: there it is ignored).
struct StretchCall {
    int32_t width = 0;
    int32_t height = 0;
    int depth = 0;
    StretchMode mode{};
};
void SetLibraryFolder(std::optional<std::string> folder);
int LibraryOpenCount();
void SeedRandom(uint32_t seed);
void SetStretchHook(std::function<int(const StretchCall&)> hook);
// Forgets the module state and the loaded library (the tests' fresh run).
void Reset();

}  // namespace codrovan::ScalePict
