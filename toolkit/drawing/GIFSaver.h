#pragma once
// One picture (a bitmap or a metafile picture) as an interlaced GIF file: a global colour table of
// at most 256 entries chosen by the palette reducer, optional transparency and an optional comment,
// the pixels compressed with the GIF variant of LZW. A GIFSaver serves one Save at a time; callers
// make one per file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/drawing/ColorCollection.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

class GIFSaver {
  public:
    // Raised after every tenth row written with the share of rows done (0 to 100); pending window
    // events run right after it.
    std::function<void(int16_t Percents)> Progress;

    // Writes the file. `Colors`, when given, is the palette's source; for a metafile it is replaced
    // by the drawing's colours after the background (the transparent colour, else white). Without
    // `TransparentColor` metafiles are drawn on white and nothing is transparent. False while a
    // Save is running (a Progress handler calling Save) and when the file could not be written
    // completely (any old file of the name is then kept). A picture that is neither a bitmap nor a
    // metafile, or a file that cannot be created, throws VBError before any pixel is written.
    bool Save(const StdPicture& Pict, const std::u16string& GIFFilename, uint8_t MaxBitDepth,
              const std::u16string& CommentExtension, ColorCollection* Colors,
              std::optional<int32_t> TransparentColor = std::nullopt);

    // Lookups and insertions of the LZW string table in the last Save, probes of the hash included:
    // the cost stays linear in the pixels.
    uint64_t TableOperations() const { return tableOperations_; }

  private:
    bool busy_ = false;
    uint64_t tableOperations_ = 0;
};

// The picture row (0-based from the top) of the i-th row written (1-based) in the four passes of an
// interlaced picture of `height` rows.
int32_t InterlacedRow(int32_t i, int32_t height);

}  // namespace codrovan
