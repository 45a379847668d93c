#pragma once
// Saving a diagram to a file: the DOT text laid out and rendered by Graphviz and written as a BMP,
// PNG, GIF, EMF, WMF or PostScript file with the diagram's labels (PNG text and time chunks, a GIF
// comment, the EMF description, rewritten PostScript header comments), or the DOT text itself.
// The diagram window makes one saver per save.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

struct GraphvizDrawing;

// What a rendering gives for a type code: the file's bytes (GIF, PNG) or the enhanced metafile.
class DiagramImage {
  public:
    static constexpr int16_t kGif = 11;
    static constexpr int16_t kPng = 13;
    static constexpr int16_t kEmf = 27;

    DiagramImage(int16_t typeCode, std::vector<std::uint8_t> data)
        : TypeCode(typeCode), Data(std::move(data)) {}
    explicit DiagramImage(EnhMetafileHandle metafile) : TypeCode(kEmf), Metafile(std::move(metafile)) {}

    // The picture: the GIF or PNG decoded into a bitmap, the metafile as a metafile picture; none
    // when it cannot be made.
    StdPicture GetPicture() const;

    int16_t TypeCode;
    std::vector<std::uint8_t> Data;
    EnhMetafileHandle Metafile;
};

// The enhanced metafile of a laid-out diagram at its natural size (a point of the layout is a
// point on paper, with Graphviz's margin of 4 points around it): shapes, lines, curves and arrows
// with their colours and line styles, texts in their fonts. Null when no metafile can be made.
EnhMetafileHandle DrawingToMetafile(const GraphvizDrawing& drawing);

class WGVSaver {
  public:
    // ImageFormat: 0 BMP, 1 PNG, 2 GIF, 3 EMF, 4 WMF, 5 PostScript, 6 DOT. True when the file was
    // written; every failure has been reported (except a rendering that Graphviz gives no image
    // for without a message and an unknown format, which are silent).
    bool Save(const std::u16string& Dot, const std::u16string& Filename, int16_t ImageFormat,
              const std::u16string& Description, const std::u16string& Title,
              const std::u16string& AppTitleVersion);

    // The texts of the failures the saver reports itself.
    static constexpr char16_t kNoWMFPicture[] = u"Failed to save WMF file: No picture created.";

  private:
    std::unique_ptr<DiagramImage> RenderImage(const std::u16string& Dot, int16_t TypeCode);
    bool SaveBitmapFile(const std::u16string& Dot, const std::u16string& FileName);
    bool SaveWMFFile(const std::u16string& Dot, const std::u16string& FileName);
    // The PostScript rendering with its header comments rewritten; none when the rendering failed.
    std::optional<std::u16string> RewritePostScriptHeader(const std::u16string& Dot,
                                                          const std::u16string& TitleText,
                                                          const std::u16string& AppTitleVersion);
    // Writes the rendered GIF or PNG to a temporary file, lets `label` add its chunks there, and
    // gives it the file's name; false when it could not be written.
    bool SaveLabelled(const DiagramImage& image, const std::u16string& FileName, bool png,
                      const std::u16string& Description, const std::u16string& Title,
                      const std::u16string& AppTitleVersion);
};

}  // namespace codrovan
