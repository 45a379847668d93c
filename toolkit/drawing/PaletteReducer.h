#pragma once
// A palette of at most a given number of colours for a picture or a list of colours, by a colour
// octree: every colour descends one level per bit of red, green and blue; the deepest and most
// recently visited branches are folded into their parents until the leaves fit the palette, and
// each leaf becomes the average of the colours that reached it. Large pictures are sampled in
// bands rather than read whole, so the tree stays small for any picture size.
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/drawing/ColorCollection.h"
#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

class PaletteReducer {
  public:
    struct Entry {
        uint8_t red = 0, green = 0, blue = 0;
    };

    // Appends an entry (no duplicate check).
    void Add(uint8_t Red, uint8_t Green, uint8_t Blue);
    // Shrinks the tree of an earlier CreateOptimal call to make room for the colours not yet in the
    // palette, rebuilds the palette from its leaves and appends the colours.
    void Add_Colors_MaxSize(int32_t PalSize, const std::vector<int32_t>& Colors);
    // Appends a colour not yet in the palette, folding the tree first when the palette is full.
    void Add_MaxSize(uint8_t Red, uint8_t Green, uint8_t Blue, int32_t PalSize);
    int32_t Count() const { return static_cast<int32_t>(palette_.size()); }
    int32_t NumColors() const { return Count(); }
    // Components of entry 1 to Count.
    uint8_t Red(int32_t iIndex) const { return palette_.at(static_cast<size_t>(iIndex - 1)).red; }
    uint8_t Green(int32_t iIndex) const { return palette_.at(static_cast<size_t>(iIndex - 1)).green; }
    uint8_t Blue(int32_t iIndex) const { return palette_.at(static_cast<size_t>(iIndex - 1)).blue; }
    void EraseNodes();
    void Clear() { palette_.clear(); }
    // Appends the collection's colours not yet in the palette, at most MAXCOLORS of them; true
    // when one was added.
    bool CopyPaletteCollection(const ColorCollection& ColorCollection, int32_t MAXCOLORS);
    int32_t CreateOptimalFromColorCollection(const ColorCollection& Colors, int32_t PalSize);
    // Appends the table colours of the bitmap not yet in the palette; false without a table.
    bool CopyPalette(const BitmapHandle& DIBHandle);
    // The palette as colour values (red lowest); nothing when it is empty.
    std::optional<ColorCollection> GetColorCollection() const;
    int32_t CreateOptimal(const StdPicture& StdPicture, int32_t PalSize);
    int32_t CreateOptimalFrom256(const StdPicture& StdPicture, int32_t PalSize, uint8_t nLevels);

    // What tests see of the sampler and the tree: the pixel numbers of the last band sampled and
    // the highest node number in use.
    const std::vector<int64_t>& LastSamples() const { return lastSamples_; }
    int32_t NodeTableSize() const { return static_cast<int32_t>(nodes_.size()) - 1; }

  private:
    struct Node {
        bool IsLeaf = false;
        bool InList = false;
        // 64 bits: a leaf of a weighted table colour holds every pixel of a large picture.
        int64_t red = 0, green = 0, blue = 0, count = 0;
        int32_t children[8] = {};
        int32_t next = 0;
        int32_t parent = 0;
    };

    void InitTree(uint8_t levels);
    void InsertColor(uint8_t red, uint8_t green, uint8_t blue);
    bool ReduceOne();
    void ReduceTo(int32_t n);
    void DropSmallestLeaves(int32_t n);
    void LeavesToPalette();
    int32_t AllocNode();
    void FreeNode(int32_t node);
    int32_t FindColor(uint8_t red, uint8_t green, uint8_t blue) const;
    int32_t CreateOptimalSampled(const StdPicture& StdPicture, int32_t PalSize, uint8_t levels);
    void SampleBand(const StdPicture& StdPicture, int32_t firstLine, int32_t lineCount, int64_t step,
                    int32_t PalSize);
    void ReduceWhileAbove(int32_t PalSize);

    std::vector<Node> nodes_;  // 1-based; node 1 is the root
    int32_t nodeCount_ = 0;
    int32_t freeList_ = 0;
    uint8_t levels_ = 8;
    int32_t reducible_[9] = {};  // lists of levels 1 to 8
    int32_t leafCount_ = 0;
    int32_t lastLeaf_ = 0;
    std::vector<Entry> palette_;
    std::vector<int64_t> lastSamples_;
};

}  // namespace codrovan
