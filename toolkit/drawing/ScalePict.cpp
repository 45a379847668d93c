/*
 * Scales pictures to a new pixel size by stretching them into a freshly made bitmap, or by playing
 * a metafile into one. ScaleByFactor turns a factor into sizes and hands over to ScalePicture,
 * which tries an external scaling library on older system versions and otherwise loops over
 * StretchPicture, lowering the colour depth after each failure for lack of memory. The steps talk
 * through the shared ModuleState: AllocateBitmap records the depth and attempt it reached,
 * SetStretchMode reads that depth, and StretchPicture leaves the error that steers the next retry.
 * Allocation must therefore come before the choice of stretch mode.
 */
#include "toolkit/drawing/ScalePict.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <random>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/ProgramPath.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/EMF.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/drawing/StdPictInfo.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "toolkit/drawing/Zoomlet.h"
#include "toolkit/logic/Memory.h"
#include "vbruntime/Colors.h"
#include "vbruntime/EXE_IDE.h"
#include "vbruntime/WinVersion.h"

namespace codrovan::ScalePict {

namespace {

// The platform's code for "not enough memory", which the retries look for.
constexpr int kErrorNotEnoughMemory = 8;
// Indexed by attempt number, which is also what colorMode means throughout: colorMode 2 says to
// start no deeper than 8 bits. AllocateBitmap and the retries in ScalePicture rely on the depths
// falling from left to right.
constexpr int kAttemptDepth[] = {24, 16, 8, 4, 1};
constexpr int32_t kWhite = 0xFFFFFF;
// Stands in for black in the two-colour table while the stretch runs; StretchPicture then swaps
// the table for real black and white.
constexpr int32_t kStretchGrey = 0x707070;

// The binding to the scaling library, kept for the whole run. A null function means not bound yet,
// or to be bound again.
struct Library {
    // Without a value, the program's own folder is used.
    std::optional<std::string> folder;
    void* handle = nullptr;
    ScaleBitmapFunction function = nullptr;
    // Counts attempts to bind, failed ones included; calls answered from the stored function do
    // not add to it.
    int opens = 0;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

// The stretch hook sees each stretch before it happens. For a picture that is not a metafile, a
// nonzero result is taken as the error code and the real stretch is skipped.
struct Hooks {
    std::function<int(const StretchCall&)> stretch;
    // A two-pass scaling is under way: its passes do not split again.
    bool inTwoPasses = false;
};

Hooks& TheHooks() {
    static Hooks hooks;
    return hooks;
}

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Uniform in [0, 1), with 24 bits as a single-precision random number has.
double Random() {
    // The shift leaves 24 of the 32 bits, so the largest result is 16777215/16777216, which a
    // double holds exactly and which stays below 1.
    return static_cast<double>(Generator()() >> 8) * (1.0 / 16777216.0);
}

// Dereferences the picture, so callers must rule out null first.
bool IsMetafile(const StdPicture& picture) {
    return picture->Type() == PictureType::Metafile || picture->Type() == PictureType::EnhMetafile;
}

// The library's entry point, bound at the first call; 0 with the error number and text set when it
// cannot be had. It is loaded by its full path from the program's folder, never by a bare name
// from the current folder: a library planted elsewhere must not load, and changing the process's
// folder for the call would break every relative path in use meanwhile.
ScaleBitmapFunction Bind(int& error, std::u16string& description) {
    Library& library = TheLibrary();
    if (library.function) return library.function;
    ++library.opens;
    const std::string path = LibraryPath();
    struct stat info {};
    // A missing file and a path that is not a regular file, such as a folder, give the same error
    // 53.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = 53;
        description = u"File not found: " + std::u16string(Zoomlet::kDisplayName);
        return nullptr;
    }
    // RTLD_NOW resolves all symbols here, so an incomplete library fails at loading and not in the
    // middle of a later call; RTLD_LOCAL keeps its symbols from being used to resolve those of
    // other libraries.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = 48;
        description = u"Error in loading DLL";
        return nullptr;
    }
    auto function = reinterpret_cast<ScaleBitmapFunction>(::dlsym(handle, Zoomlet::kEntryPoint));
    if (!function) {
        ::dlclose(handle);
        error = 453;
        description = u"Can't find DLL entry point ScaleBitmap in " + std::u16string(Zoomlet::kDisplayName);
        return nullptr;
    }
    // The library stays loaded for the rest of the run: bitmaps it made may outlive any call.
    library.handle = handle;
    // Stored only on full success, so after a failure the next call to Bind starts over. It is
    // CallScaleBitmap that stops further tries, through libraryUnusable.
    library.function = function;
    return function;
}

}  // namespace

ModuleState& State() {
    static ModuleState state;
    return state;
}

bool IsWindows2000OrLater() {
    return WinVersion::GetWindowsVersion() >= 6;
}

// The order matters: white is entry 0 and black entry 1, matching the white and grey entries
// AllocateBitmap gives a two-colour bitmap. Swapping them would invert the finished picture.
ColorCollection BlackWhiteColors() {
    ColorCollection colors;
    colors.Add(kWhite);
    colors.Add(0);
    return colors;
}

std::string LibraryPath() {
    const Library& library = TheLibrary();
    std::string folder = library.folder ? *library.folder : ProgramPath::Folder();
    // Testing for empty first keeps back() from being called on an empty string, which is
    // undefined. A folder "/opt/app" becomes "/opt/app/" before the file name is added.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + Zoomlet::kFileName;
}

StdPicture ScaleByFactor(const StdPicture& picture, float factor, DeviceContext* referenceDC,
                         int stretchModeChoice, int colorMode) {
    if (!picture) return nullptr;
    int32_t w = 0, h = 0;
    StdPict::GetPixelSize(picture, w, h);
    const double scaledWidth = static_cast<double>(factor) * w;
    const double scaledHeight = static_cast<double>(factor) * h;
    // Truncates, but never below one pixel: a 30 pixel wide picture at factor 0.01 gives 0.3 and
    // so a width of 1.
    auto atLeastOne = [](double v) { return std::max<int64_t>(1, static_cast<int64_t>(std::trunc(v))); };
    // Clamps before the cast, because converting a double outside the 32-bit range is undefined.
    auto toSize = [](double v) { return static_cast<int32_t>(std::clamp<double>(v, INT32_MIN, INT32_MAX)); };
    int32_t width = toSize(static_cast<double>(atLeastOne(scaledWidth)));
    int32_t height = toSize(static_cast<double>(atLeastOne(scaledHeight)));
    if (IsMetafile(picture)) {
        if (factor < 0.5f && width <= 10000.0 / 3 && height <= 10000.0 / 3) {
            // Rendered larger first and then stretched down: thin lines stay visible.
            const double over = factor <= 0.1f ? 2.0 : 1.5;
            // With factor 0.25, a 1000 by 800 metafile is first rendered at 375 by 300 and then
            // stretched to 250 by 200. The first step passes colour mode 0, so it gets the deepest
            // colours memory allows; the caller's colorMode applies to the final step only.
            StdPicture intermediate =
                ScalePicture(picture, toSize(std::nearbyint(scaledWidth * over)),
                             toSize(std::nearbyint(scaledHeight * over)), referenceDC, stretchModeChoice, 0);
            return ScalePicture(intermediate, toSize(std::nearbyint(scaledWidth)),
                                toSize(std::nearbyint(scaledHeight)), referenceDC, stretchModeChoice,
                                colorMode);
        }
        // A metafile this large stays a metafile with a new size, which avoids allocating a huge
        // bitmap.
        if (width > 5000 || height > 5000) return ScaleMetafile(picture, factor);
    }
    return ScalePicture(picture, width, height, referenceDC, stretchModeChoice, colorMode);
}

// Returns the picture itself, unscaled, when it is no metafile or the conversion gives nothing, so
// the caller cannot take a non-null result as proof of the new size.
StdPicture ScaleMetafile(const StdPicture& picture, float factor) {
    EnhMetafileHandle scaled;
    if (picture->Type() == PictureType::EnhMetafile) {
        scaled = EMF::ScaleEMF(picture->EnhMetafile(), factor, factor, 0);
    } else if (picture->Type() == PictureType::Metafile) {
        scaled = WMF2EMF::ConvertWMFToEMF(
            picture->WinMetafile(), nullptr,
            static_cast<int32_t>(std::nearbyint(picture->Width() * double(factor))),
            static_cast<int32_t>(std::nearbyint(picture->Height() * double(factor))));
    }
    return scaled ? StdPict::EMFToPicture(scaled) : picture;
}

// Returns null when no bitmap could be made or every permitted retry failed. Calls itself for the
// two-pass case, so the shared state may have been rewritten by the inner calls when those return.
StdPicture ScalePicture(const StdPicture& picture, int32_t width, int32_t height, DeviceContext* referenceDC,
                        int stretchModeChoice, int colorMode) {
    if (!picture) return nullptr;
    ModuleState& state = State();
    if (!IsWindows2000OrLater() && state.stretchModeOverride == 0) {
        // A null result from the library is not final: the ordinary stretch below then does the
        // work.
        if (StdPicture r = CallScaleBitmap(picture->Bitmap(), width, height)) return r;
    }
    // Cleared so that the first attempt chooses its mode from the picture; the retry below may set
    // it again.
    state.stretchModeOverride = 0;
    StdPicture r;
    for (;;) {
        r = StretchPicture(picture, width, height, referenceDC, stretchModeChoice, colorMode);
        // A null result without stretchFailed means that the size was invalid or no depth could be
        // allocated, and trying again would change nothing.
        if (r || !state.stretchFailed) break;
        if (state.stretchError == kErrorNotEnoughMemory) {
            StdPictInfo info;
            info.SetPicture(picture);
            // Requiring the override to be 0 lets this step back to 16 bits happen once. For a
            // colour picture that keeps running out of memory, the attempts can go 0, 1, 2, then
            // 1, 2, 3, 4, and stop.
            if (!info.IsGrayscale() && state.lastAttempt == 2 && state.stretchModeOverride == 0) {
                // A colour picture at 8 bits costs a palette match per pixel: 16 bits with the
                // cheapest stretch needs no palette.
                state.stretchModeOverride = static_cast<uint8_t>(StretchMode::BlackOnWhite);
                colorMode = 1;
                continue;
            }
            if (state.lastAttempt < 4) {
                // AllocateBitmap never starts below colorMode, so the attempt number rises with
                // each pass through here and the loop must end.
                colorMode = state.lastAttempt + 1;
                continue;
            }
            break;
        }
        // Windows 95, 98 and Me fail large stretches in both directions at once; one direction at a
        // time goes through. The passes themselves never split again: a failure that persists
        // would otherwise recurse without end.
        Hooks& hooks = TheHooks();
        if (WinVersion::GetWindowsVersion() <= 3 && !hooks.inTwoPasses) {
            int32_t ownWidth = 0, ownHeight = 0;
            StdPict::GetPixelSize(picture, ownWidth, ownHeight);
            hooks.inTwoPasses = true;
            // Taking a 1000 by 800 picture to 4000 by 3200 goes through 4000 by 800: first the
            // width changes at the old height, then the height.
            StdPicture first =
                ScalePicture(picture, width, ownHeight, referenceDC, stretchModeChoice, colorMode);
            r = first ? ScalePicture(first, width, height, referenceDC, stretchModeChoice, colorMode)
                      : nullptr;
            hooks.inTwoPasses = false;
        }
        break;
    }
    return r;
}

// Makes one attempt at the given colour mode. A failed stretch is reported through stretchFailed
// and stretchError, whereas a bad size or a failed allocation returns null with the flag clear.
StdPicture StretchPicture(const StdPicture& picture, int32_t width, int32_t height,
                          DeviceContext* referenceDC, int stretchModeChoice, int colorMode) {
    ModuleState& state = State();
    // Cleared before the early returns, or a failure from an earlier call would send ScalePicture
    // into a pointless retry.
    state.stretchFailed = false;
    // A negative size cannot be made into a bitmap either.
    if (width <= 0 || height <= 0 || !picture) return nullptr;
    const bool metafile = IsMetafile(picture);
    // Memory contexts here are all alike: compatible with the screen, whatever the reference.
    std::unique_ptr<MemoryContext> sourceDC;
    bool sourceSelected = false;
    if (!metafile) {
        sourceDC = std::make_unique<MemoryContext>();
        // Stays false for a picture without a bitmap. The allocation then has no source to take a
        // palette from, and the stretch step reports EINVAL.
        sourceSelected = picture->Bitmap() && sourceDC->SelectBitmap(picture->Bitmap());
    }
    BitmapHandle destination =
        AllocateBitmap(sourceSelected ? sourceDC.get() : nullptr, width, height, colorMode);
    if (!destination) return nullptr;
    MemoryContext destinationDC;
    destinationDC.SelectBitmap(destination);
    bool ok = true;
    // Built after the allocation because lastDepth is the depth of the destination just made. The
    // mode is filled in later, and only for pictures that are stretched.
    StretchCall call{width, height, state.lastDepth, StretchMode{}};
    if (metafile) {
        // The hook is only told about a metafile; its result is not used, as there is no stretch
        // to replace.
        if (TheHooks().stretch) TheHooks().stretch(call);
        PlayMetafile(destinationDC, picture, width, height);
    } else {
        SetStretchMode(destinationDC, *sourceDC, picture, stretchModeChoice);
        call.mode = destinationDC.GetStretchBltMode();
        const int injected = TheHooks().stretch ? TheHooks().stretch(call) : 0;
        int32_t pictureWidth = 0, pictureHeight = 0;
        StdPict::GetPixelSize(picture, pictureWidth, pictureHeight);
        int error = 0;
        if (injected != 0) {
            error = injected;
        } else if (!sourceSelected) {
            // An icon or a picture without a bitmap: nothing to stretch from.
            error = EINVAL;
        } else {
            // A successful call need not reset errno, so an old value would otherwise be taken for
            // the cause of this failure.
            errno = 0;
            if (!StretchBlt(destinationDC, 0, 0, width, height, *sourceDC, 0, 0, pictureWidth, pictureHeight,
                            kSrcCopy)) {
                // ENOMEM becomes the code ScalePicture compares with to decide on a lower depth. A
                // failure that leaves errno at 0 still needs a nonzero error, hence EINVAL.
                error = errno == ENOMEM ? kErrorNotEnoughMemory : errno != 0 ? errno : EINVAL;
            }
        }
        if (error != 0) {
            ok = false;
            state.stretchFailed = true;
            state.stretchError = error;
        } else if (state.twoColorDestination) {
            // Pixels the stretch mapped to the grey entry become black.
            const ColorCollection blackWhite = BlackWhiteColors();
            DIBColorInfo::SetColorTable(destinationDC, &blackWhite);
        }
    }
    // Both contexts let go of their bitmaps when they end, on the way out.
    if (!ok) return nullptr;
    return StdPict::BitmapToPicture(std::move(destination));
}

// Finds the deepest format that fits and records its depth and attempt in the state. On total
// failure it returns null and leaves lastDepth and lastAttempt at their earlier values.
BitmapHandle AllocateBitmap(MemoryContext* sourceDC, int32_t width, int32_t height, int colorMode) {
    ModuleState& state = State();
    const bool grey = sourceDC && DIBColorInfo::IsGrayscaleTable(*sourceDC);
    const double available = static_cast<double>(Memory::GetAvailableMemory());
    int start = 4;
    // A grey source skips 24 bits and starts at 16.
    for (int attempt = grey ? 1 : 0; attempt <= 3; ++attempt) {
        // For 1000 by 1000 pixels with 2,500,000 bytes available, 24 bits needs 3,000,000 and is
        // passed over, while 16 bits needs 2,000,000 and is chosen. The product is formed in
        // double, so large sizes do not overflow. If none of the first four depths fits, start
        // stays at 4, one bit.
        if (static_cast<double>(width) * height * kAttemptDepth[attempt] / 8 <= available) {
            start = attempt;
            break;
        }
    }
    // colorMode can only push towards fewer bits, never ask for more than memory allows.
    start = std::max(start, colorMode);
    for (int attempt = start; attempt <= 4; ++attempt) {
        // Reset for each attempt, since StretchPicture replaces the colour table whenever this is
        // set.
        state.twoColorDestination = false;
        std::optional<ColorCollection> colors;
        bool greyTable = false;
        if (attempt == 2) {
            // At 8 bits a colour source gets a palette made from its own colours, and a grey one
            // gets the grey table.
            if (!grey && sourceDC) colors = BuildPalette(*sourceDC);
            greyTable = grey;
        } else if (attempt == 3) {
            greyTable = true;
        } else if (attempt == 4) {
            colors.emplace();
            colors->Add(kWhite);
            colors->Add(kStretchGrey);
            state.twoColorDestination = true;
        }
        try {
            Bitmap bitmap;
            if (!bitmap.Create(width, height, kAttemptDepth[attempt], colors ? &*colors : nullptr, greyTable))
                continue;
            BitmapHandle handle = bitmap.GetHandle();
            if (!handle) continue;
            state.lastDepth = kAttemptDepth[attempt];
            state.lastAttempt = attempt;
            return handle;
        } catch (const VBError&) {
            // Too large at this depth: the next is smaller.
        }
    }
    return nullptr;
}

// Lists the source's own colours first, then a ramp of greys, then tints of each colour towards
// white, so that a smoothing stretch finds near matches for the mixtures it produces. No value
// means that no colours could be read.
std::optional<ColorCollection> BuildPalette(MemoryContext& sourceDC) {
    std::optional<ColorCollection> unique = DIBColorInfo::GetUniqueColors(sourceDC);
    if (!unique || unique->Count() == 0) return std::nullopt;
    ColorCollection palette;
    for (int32_t c : unique->Items()) palette.Add(c);
    for (int k = 1; k <= 31; ++k) {
        // Gives evenly spaced greys without the two ends: k = 1 gives 8, k = 16 gives 128 and k =
        // 31 gives 247.
        const int g = static_cast<int>(std::nearbyint(k / 32.0 * 255));
        palette.Add(Colors::RGB(g, g, g));
    }
    const int32_t a = unique->Count();
    // The number of tints per colour: 2 colours give 256 / 34 = 7, while 225 or more give 0 and
    // the loop below adds nothing.
    const int32_t n = 256 / (a + 32);
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t c : unique->Items()) {
            // The weights always add up to n + 1. With n = 7, the first tint is one part colour to
            // seven parts white and the last is seven to one.
            palette.Add(
                Colors::BlendColorsWeighted(c, static_cast<float>(i), kWhite, static_cast<float>(n - i + 1)));
        }
    }
    return palette;
}

// Chooses from system version, destination depth, greyness and the caller's choice, in that order
// of weight. Needs lastDepth to describe destinationDC, so AllocateBitmap must have run for it.
void SetStretchMode(DeviceContext& destinationDC, MemoryContext& sourceDC, const StdPicture& picture,
                    int stretchModeChoice) {
    const ModuleState& state = State();
    StretchMode mode{};
    // An override from the retry in ScalePicture beats every other rule, including the caller's
    // choice.
    if (state.stretchModeOverride != 0) {
        mode = static_cast<StretchMode>(state.stretchModeOverride);
    } else {
        int32_t w = 0, h = 0;
        StdPict::GetPixelSize(picture, w, h);
        const bool grey = DIBColorInfo::IsGrayscaleTable(sourceDC);
        const int version = WinVersion::GetWindowsVersion();
        const int depth = state.lastDepth;
        if (IsWindows2000OrLater()) {
            // At 16 bits and up the caller's choice is not consulted; it counts only for one-bit
            // results from a source that is not grey.
            if ((grey && depth >= 8) || depth >= 16) {
                mode = StretchMode::Halftone;
            } else if (depth == 1) {
                if (grey) {
                    // For a one-bit result from a grey source the pixels decide, whatever the
                    // caller chose.
                    mode = DetectMonoStretchMode(sourceDC, w, h);
                } else if (stretchModeChoice == 1) {
                    mode = StretchMode::WhiteOnBlack;
                } else if (stretchModeChoice == 2) {
                    mode = StretchMode::Halftone;
                } else {
                    mode = DetectMonoStretchMode(sourceDC, w, h);
                }
            } else if (depth == 8) {
                mode = StretchMode::Halftone;
            } else {
                mode = StretchMode::BlackOnWhite;
            }
        } else if (version == 1) {
            if (stretchModeChoice == 1) {
                mode = StretchMode::WhiteOnBlack;
            } else if (stretchModeChoice == 2) {
                mode = StretchMode::ColorOnColor;
            } else {
                mode = grey ? StretchMode::WhiteOnBlack : StretchMode::ColorOnColor;
            }
        } else if (stretchModeChoice == 0) {
            // Sampling reads pixels, so it is done only when the caller left the choice open.
            const int tone = DetectTone(sourceDC, w, h);
            mode = tone == 1   ? StretchMode::WhiteOnBlack
                   : tone == 2 ? StretchMode::BlackOnWhite
                               : StretchMode::ColorOnColor;
        } else if (stretchModeChoice == 1) {
            mode = StretchMode::BlackOnWhite;
        } else if (stretchModeChoice == 2) {
            mode = StretchMode::ColorOnColor;
        } else {
            return;  // the context's mode stays
        }
    }
    destinationDC.SetStretchBltMode(mode);
}

namespace {

// Tallies only pure white and pure black apart; a near-white such as 0xFEFEFE counts as other.
struct ToneCount {
    int white = 0;
    int black = 0;
    int other = 0;
};

// Samples pixels at random. A sample outside the bitmap does not count and narrows the area
// sampled to its own position, so a picture smaller than it claims is still sampled.
ToneCount SampleTones(MemoryContext& sourceDC, int32_t width, int32_t height, int samples) {
    ToneCount count;
    int counted = 0;
    double w = width, h = height;
    // Every invalid sample narrows the area, so the loop ends; the bound only guards the case of
    // a rounding that keeps hitting the far edge.
    for (int guard = 0; counted < samples && !(w == 0 && h == 0) && guard < 1000000; ++guard) {
        // Rounding makes both ends possible: with w = 100 the result runs from 0 to 100, and 100
        // is already outside a bitmap of that width. Such a hit comes back as invalid and is drawn
        // again.
        const double x = std::nearbyint(Random() * w);
        const double y = std::nearbyint(Random() * h);
        const uint32_t c = GetPixel(sourceDC, static_cast<int32_t>(x), static_cast<int32_t>(y));
        if (c == kClrInvalid) {
            // Both limits shrink together, even if only one coordinate was outside. Once both are
            // 0 the loop stops, perhaps with fewer samples than asked for.
            w = x;
            h = y;
            continue;
        }
        ++counted;
        if (c == 0xFFFFFF) {
            ++count.white;
        } else if (c == 0) {
            ++count.black;
        } else {
            ++count.other;
        }
    }
    return count;
}

}  // namespace

// Returns 1 for mostly white, 2 for mostly black and 3 otherwise. The winner must strictly beat
// both others, so 40 white, 40 black and 20 other give 3, as does a picture with no valid samples.
int DetectTone(MemoryContext& sourceDC, int32_t width, int32_t height) {
    const ToneCount c = SampleTones(sourceDC, width, height, 100);
    if (c.white > c.black && c.white > c.other) return 1;
    if (c.black > c.white && c.black > c.other) return 2;
    return 3;
}

StretchMode DetectMonoStretchMode(MemoryContext& sourceDC, int32_t width, int32_t height) {
    const ToneCount c = SampleTones(sourceDC, width, height, 200);
    // Smooths when the other tones exceed a fifth of black and white together. Of 200 samples, 34
    // others against 166 is over the limit of 33.2, while 33 against 167 is under 33.4.
    if (c.other > (c.white + c.black) / 5.0) return StretchMode::Halftone;
    if (c.white > c.black && c.white > c.other) return StretchMode::WhiteOnBlack;
    if (c.black > c.white && c.black > c.other) return StretchMode::BlackOnWhite;
    // Reached on a tie, or when nothing could be sampled.
    return StretchMode::Halftone;
}

void PlayMetafile(DeviceContext& destinationDC, const StdPicture& picture, int32_t width, int32_t height) {
    // An older-style metafile is converted first, at its own unscaled size, since only the
    // enhanced kind is played here; the scaling comes from the play rectangle.
    EnhMetafileHandle metafile = picture->EnhMetafile();
    if (picture->Type() == PictureType::Metafile) {
        metafile =
            WMF2EMF::ConvertWMFToEMF(picture->WinMetafile(), nullptr, picture->Width(), picture->Height());
    }
    // A metafile need not paint its background, so the bitmap is made white first. If there is
    // nothing to play, the result is a plain white picture.
    FillRect(destinationDC, {0, 0, double(width), double(height)},
             DeviceContext::GetStockObject(StockObject::WhiteBrush));
    // The play rectangle includes its right and bottom edges.
    if (metafile) metafile->Play(destinationDC, {0, 0, double(width - 1), double(height - 1)});
}

// Returns null on any failure and lets ScalePicture fall back to its own stretch, so no error
// reaches the caller as an exception from the handled kinds.
StdPicture CallScaleBitmap(const BitmapHandle& bitmap, int32_t width, int32_t height) {
    ModuleState& state = State();
    if (state.libraryUnusable) return nullptr;
    int error = 0;
    std::u16string description;
    BitmapHandle* result = nullptr;
    ScaleBitmapFunction function = Bind(error, description);
    if (function) {
        // Without this check a width of 65536 would be cut to 0 by the cast. Overflow is not one
        // of the loading errors below, so the library stays in use for later calls.
        if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF) {
            // The sizes go as 16-bit values.
            error = 6;
            description = u"Overflow";
        } else {
            try {
                result = static_cast<BitmapHandle*>(
                    function(&bitmap, static_cast<uint16_t>(width), static_cast<uint16_t>(height), 32));
            } catch (const VBError& e) {
                // An error number raised by the library goes through the same sorting below as one
                // from Bind.
                error = e.Number();
                description = FromUtf8(e.Description());
            } catch (const std::exception&) {
                // Out of memory is no failure of the library; a fault of the program is recorded.
                InternalError::RethrowOutOfMemory();
                const InternalError::Caught caught = InternalError::TranslateAndLog("ScalePict.Scale");
                error = caught.Number;
                description = FromUtf8(caught.Description);
            }
        }
    }
    // The caller owns what the library made; anything not handed on is released here.
    std::unique_ptr<BitmapHandle> owned(result);
    if (error == 0) {
        // A handle that is present but empty counts as no result, just like a null pointer.
        if (owned && *owned) return StdPict::BitmapToPicture(std::move(*owned));
        return nullptr;
    }
    switch (error) {
        case 48:
        case 49:
        case 53:
        case 452:
        case 453:
            // The library could not be loaded or bound, and repeating the attempt for each picture
            // would gain nothing, so later calls return at once and no message is shown.
            state.libraryUnusable = true;
            break;
        default:
            // Other errors concern this call only: they are shown when running in the IDE and are
            // otherwise passed over silently.
            if (EXE_IDE::IsInIDE()) {
                TheHost().Prompts().MsgBox(u"Error #" + FromUtf8(std::to_string(error)) + u": " + description,
                                           MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                           u"Error with " + std::u16string(Zoomlet::kDisplayName));
            }
            break;
    }
    return nullptr;
}

void SetLibraryFolder(std::optional<std::string> folder) {
    Library& library = TheLibrary();
    library.folder = std::move(folder);
    // Dropping the function makes the next Bind load from the new folder. Nothing is unloaded, and
    // libraryUnusable keeps its value.
    library.function = nullptr;
}

int LibraryOpenCount() {
    return TheLibrary().opens;
}

// A fixed seed makes the random sampling repeatable, and with it the stretch modes that depend on
// it.
void SeedRandom(uint32_t seed) {
    Generator().seed(seed);
}

// An empty function removes the hook, as it is tested before each use.
void SetStretchHook(std::function<int(const StretchCall&)> hook) {
    TheHooks().stretch = std::move(hook);
}

// Restores the module state, binding, open count and hooks. The chosen library folder, a loaded
// library and the random generator are left as they are.
void Reset() {
    State() = ModuleState{};
    Library& library = TheLibrary();
    library.function = nullptr;
    library.opens = 0;
    TheHooks() = Hooks{};
}

}  // namespace codrovan::ScalePict
