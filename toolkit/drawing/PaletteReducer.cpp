/*
 * Builds palettes through a colour octree held in one node table, where nodes refer to each other
 * by number and 0 means none. The CreateOptimal methods start with InitTree and feed colours to
 * InsertColor; folding by ReduceOne, then dropping by DropSmallestLeaves, brings the leaves down
 * to the wanted number, and LeavesToPalette turns their sums into entries. The tree outlives the
 * call, so Add_Colors_MaxSize and Add_MaxSize can shrink it further and rebuild the palette. The
 * leaf count, the lists per level and the free list must stay in step with the nodes whenever one
 * is made, folded or freed.
 */
#include "toolkit/drawing/PaletteReducer.h"

#include <cmath>
#include <unordered_set>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/StdPictInfo.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

constexpr int32_t kInitialNodes = 50;

// The sampler's own generator: the same sequence for every band and every picture, so a picture
// always gets the same palette. 64-bit linear congruential steps, the top 53 bits as the fraction.
class Uniform {
  public:
    explicit Uniform(uint64_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
    }

  private:
    uint64_t state_;
};

// The count must not be zero. Halves go to the even neighbour in the default rounding mode: 5 over
// 2 gives 2, 7 over 2 gives 4.
uint8_t Average(int64_t sum, int64_t count) {
    return static_cast<uint8_t>(std::nearbyint(static_cast<double>(sum) / static_cast<double>(count)));
}

}  // namespace

void PaletteReducer::Add(uint8_t Red, uint8_t Green, uint8_t Blue) {
    palette_.push_back({Red, Green, Blue});
}

// Positions count from 1 so that 0 can mean that the colour is absent.
int32_t PaletteReducer::FindColor(uint8_t red, uint8_t green, uint8_t blue) const {
    for (size_t i = 0; i < palette_.size(); ++i) {
        const Entry& e = palette_[i];
        if (e.red == red && e.green == green && e.blue == blue) return static_cast<int32_t>(i + 1);
    }
    return 0;
}

void PaletteReducer::Add_Colors_MaxSize(int32_t PalSize, const std::vector<int32_t>& Colors) {
    // The new colours are counted before ReduceTo, which empties the palette. With PalSize 256 and
    // three new colours the tree is cut to 253 leaves.
    int32_t k = 0;
    for (int32_t c : Colors) {
        int r, g, b;
        Colors::SplitRGB(c, r, g, b);
        if (FindColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)) == 0) ++k;
    }
    ReduceTo(PalSize - k);
    LeavesToPalette();
    for (int32_t c : Colors) {
        int r, g, b;
        Colors::SplitRGB(c, r, g, b);
        Add(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    }
}

void PaletteReducer::Add_MaxSize(uint8_t Red, uint8_t Green, uint8_t Blue, int32_t PalSize) {
    if (FindColor(Red, Green, Blue) != 0) return;
    if (Count() >= PalSize) {
        // One place is kept free for the new colour. ReduceTo clears the palette, so the entries
        // that come back are those of the tree's leaves.
        ReduceTo(PalSize - 1);
        LeavesToPalette();
    }
    Add(Red, Green, Blue);
}

void PaletteReducer::EraseNodes() {
    nodes_.clear();
    nodeCount_ = 0;
    freeList_ = 0;
    leafCount_ = 0;
    lastLeaf_ = 0;
    for (int32_t& head : reducible_) head = 0;
}

bool PaletteReducer::CopyPaletteCollection(const ColorCollection& ColorCollection, int32_t MAXCOLORS) {
    int32_t added = 0;
    for (int32_t c : ColorCollection.Items()) {
        // The limit counts colours added by this call; skipped duplicates and entries already
        // present do not use it up.
        if (added >= MAXCOLORS) break;
        int r, g, b;
        Colors::SplitRGB(c, r, g, b);
        if (FindColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)) != 0)
            continue;
        Add(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
        ++added;
    }
    return added > 0;
}

bool PaletteReducer::CopyPalette(const BitmapHandle& DIBHandle) {
    MemoryContext dc;
    if (!DIBHandle || !dc.SelectBitmap(DIBHandle)) return false;
    std::vector<int32_t> table;
    const int32_t n = DIBColorInfo::GetColorTable(dc, table);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = DIBColorInfo::FromEntry(static_cast<RgbQuad>(table[static_cast<size_t>(i)]));
        int r, g, b;
        Colors::SplitRGB(c, r, g, b);
        if (FindColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)) == 0) {
            Add(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
        }
    }
    // True means that a table was found, even when each of its colours was already in the palette.
    return n > 0;
}

std::optional<ColorCollection> PaletteReducer::GetColorCollection() const {
    if (palette_.empty()) return std::nullopt;
    ColorCollection out;
    for (const Entry& e : palette_) out.Add(Colors::RGB(e.red, e.green, e.blue));
    return out;
}

void PaletteReducer::InitTree(uint8_t levels) {
    EraseNodes();
    // Element 0 stays unused because the number 0 means no node; the root takes number 1 and is
    // the one node in use at the start.
    nodes_.assign(kInitialNodes + 1, Node{});
    nodeCount_ = 1;
    // A ninth level would ask InsertColor for bit -1 and run past the end of reducible_.
    levels_ = levels < 1 ? 1 : levels > 8 ? 8 : levels;
}

int32_t PaletteReducer::AllocNode() {
    ++nodeCount_;
    int32_t node;
    if (freeList_ != 0) {
        node = freeList_;
        freeList_ = nodes_[static_cast<size_t>(node)].next;
    } else {
        // With an empty free list the numbers below the raised count are all in use, so the count
        // itself is the next unused number.
        node = nodeCount_;
        if (static_cast<size_t>(node) >= nodes_.size()) {
            // Grows by about a tenth: node 51 gives 57 elements. The resize can move the table, so
            // no reference to a node may be held across AllocNode.
            nodes_.resize(static_cast<size_t>(std::nearbyint(1.1 * node)) + 1);
        }
    }
    nodes_[static_cast<size_t>(node)] = Node{};
    return node;
}

void PaletteReducer::FreeNode(int32_t node) {
    Node& n = nodes_[static_cast<size_t>(node)];
    // The link field also serves the lists per level, so a node must be off its level's list
    // before it is freed. Clearing IsLeaf makes the scans for leaves pass over it.
    n.next = freeList_;
    freeList_ = node;
    n.IsLeaf = false;
    n.InList = false;
    --nodeCount_;
}

void PaletteReducer::InsertColor(uint8_t red, uint8_t green, uint8_t blue) {
    int32_t current = 1;
    for (int level = 1;; ++level) {
        const int bit = 8 - level;
        // One bit of each component picks the child, the highest bit first. For red 200, green
        // 100, blue 50 level 1 gives 1 + 0 + 0 = 1 and level 2 gives 1 + 2 + 0 = 3.
        const int index = ((red >> bit) & 1) + 2 * ((green >> bit) & 1) + 4 * ((blue >> bit) & 1);
        int32_t child = nodes_[static_cast<size_t>(current)].children[index];
        if (child == 0) {
            child = AllocNode();
            Node& made = nodes_[static_cast<size_t>(child)];
            made.IsLeaf = level >= levels_;
            made.parent = current;
            nodes_[static_cast<size_t>(current)].children[index] = child;
        }
        Node& c = nodes_[static_cast<size_t>(child)];
        if (c.IsLeaf) {
            lastLeaf_ = child;
            // A leaf counts only from its first colour on, so leafCount_ is the number of leaves
            // that can yield an entry.
            if (c.count == 0) ++leafCount_;
            ++c.count;
            c.red += red;
            c.green += green;
            c.blue += blue;
            return;
        }
        // An inner node joins the list of its level once, at the head, so the newest one is folded
        // first.
        if (!c.InList) {
            c.next = reducible_[level];
            reducible_[level] = child;
            c.InList = true;
        }
        current = child;
    }
}

// Folds one node of the deepest level that has inner nodes; as no deeper list holds any, its
// children are all leaves. The root is in no list, so folding ends, with false, when up to eight
// leaves hang directly from it.
bool PaletteReducer::ReduceOne() {
    int level = levels_;
    while (level >= 1 && reducible_[level] == 0) --level;
    if (level < 1) return false;
    const int32_t node = reducible_[level];
    reducible_[level] = nodes_[static_cast<size_t>(node)].next;
    int64_t red = 0, green = 0, blue = 0, count = 0;
    for (int32_t& slot : nodes_[static_cast<size_t>(node)].children) {
        if (slot == 0) continue;
        const Node& child = nodes_[static_cast<size_t>(slot)];
        red += child.red;
        green += child.green;
        blue += child.blue;
        count += child.count;
        // A leaf whose colours were dropped holds none and was no longer counted.
        if (child.count > 0) --leafCount_;
        FreeNode(slot);
        slot = 0;
    }
    Node& n = nodes_[static_cast<size_t>(node)];
    n.IsLeaf = true;
    n.red = red;
    n.green = green;
    n.blue = blue;
    n.count = count;
    // Folding four filled leaves lowers the count by three; folding a single one leaves it
    // unchanged, which is why the caller loops.
    if (count > 0) ++leafCount_;
    return true;
}

void PaletteReducer::ReduceWhileAbove(int32_t PalSize) {
    while (leafCount_ > PalSize && ReduceOne()) {
    }
}

void PaletteReducer::ReduceTo(int32_t n) {
    ReduceWhileAbove(n);
    palette_.clear();
    // Folding cannot go below the leaves under the root, so a smaller limit is met by dropping
    // leaves.
    if (leafCount_ > n) DropSmallestLeaves(n);
}

void PaletteReducer::DropSmallestLeaves(int32_t n) {
    // Add_Colors_MaxSize can ask for a negative number when it brings more new colours than
    // PalSize.
    if (n < 0) n = 0;
    while (leafCount_ > n) {
        int32_t smallest = 0;
        for (size_t i = 2; i < nodes_.size(); ++i) {
            const Node& node = nodes_[i];
            if (!node.IsLeaf || node.count == 0) continue;
            // On equal counts the lowest node number is dropped. The colours of a dropped leaf are
            // lost, not merged into another.
            if (smallest == 0 || node.count < nodes_[static_cast<size_t>(smallest)].count) {
                smallest = static_cast<int32_t>(i);
            }
        }
        if (smallest == 0) break;
        Node& parent = nodes_[static_cast<size_t>(nodes_[static_cast<size_t>(smallest)].parent)];
        // The parent must forget the number before it is freed, since AllocNode may give it to
        // another branch.
        for (int32_t& slot : parent.children) {
            if (slot == smallest) slot = 0;
        }
        FreeNode(smallest);
        --leafCount_;
    }
}

// Appends in order of node number, not of frequency, and does not clear the palette first.
void PaletteReducer::LeavesToPalette() {
    for (size_t i = 2; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // A leaf emptied by dropping holds no colour to average.
        if (!n.IsLeaf || n.count == 0) continue;
        Add(Average(n.red, n.count), Average(n.green, n.count), Average(n.blue, n.count));
    }
}

int32_t PaletteReducer::CreateOptimalFromColorCollection(const ColorCollection& Colors, int32_t PalSize) {
    InitTree(8);
    std::unordered_set<int32_t> seen;
    for (int32_t c : Colors.Items()) {
        // Repeated values are skipped, so each distinct colour weighs the same in the averages.
        if (!seen.insert(c).second) continue;
        int r, g, b;
        Colors::SplitRGB(c, r, g, b);
        InsertColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    }
    ReduceTo(PalSize);
    LeavesToPalette();
    return Count();
}

int32_t PaletteReducer::CreateOptimal(const StdPicture& StdPicture, int32_t PalSize) {
    StdPictInfo info;
    info.SetPicture(StdPicture);
    if (StdPicture && StdPicture->Type() == PictureType::Bitmap && info.HasColorTable()) {
        return CreateOptimalFrom256(StdPicture, PalSize, 8);
    }
    return CreateOptimalSampled(StdPicture, PalSize, 8);
}

int32_t PaletteReducer::CreateOptimalFrom256(const StdPicture& StdPicture, int32_t PalSize, uint8_t nLevels) {
    Bitmap bitmap;
    if (!bitmap.CreateFromStdPicture(StdPicture, 8, 0, 0, nullptr, false, 0xFFFFFF) ||
        !bitmap.GetBitsPointer() || !bitmap.hDC()) {
        return 0;
    }
    std::vector<uint8_t> pixels;
    bitmap.GetBits(pixels, false);
    std::vector<int32_t> table;
    const int32_t entries = DIBColorInfo::GetColorTable(*bitmap.hDC(), table);
    // The early exits come before InitTree, so a failure leaves the previous tree and palette as
    // they were.
    if (entries <= 0) return 0;
    InitTree(nLevels);
    int64_t uses[256] = {};
    for (uint8_t p : pixels) ++uses[p];
    for (int32_t i = 0; i < 256 && i < entries; ++i) {
        const int64_t c = uses[i];
        if (c <= 0) continue;
        const RgbQuad entry = static_cast<RgbQuad>(table[static_cast<size_t>(i)]);
        const uint8_t red = static_cast<uint8_t>(entry >> 16), green = static_cast<uint8_t>(entry >> 8),
                      blue = static_cast<uint8_t>(entry);
        // InsertColor leaves the number of the leaf it reached in lastLeaf_. For an index used
        // 1000 times it adds the colour once and the lines below add the other 999.
        InsertColor(red, green, blue);
        // One insertion stands for every pixel of the index.
        Node& leaf = nodes_[static_cast<size_t>(lastLeaf_)];
        leaf.red += (c - 1) * red;
        leaf.green += (c - 1) * green;
        leaf.blue += (c - 1) * blue;
        leaf.count += c - 1;
    }
    ReduceTo(PalSize);
    LeavesToPalette();
    return Count();
}

int32_t PaletteReducer::CreateOptimalSampled(const StdPicture& StdPicture, int32_t PalSize, uint8_t levels) {
    InitTree(levels);
    int32_t w = 0, h = 0;
    if (StdPicture && StdPicture->Bitmap()) {
        w = StdPicture->Bitmap()->Width();
        h = StdPicture->Bitmap()->Height();
    }
    // The step grows with the square root of the area: 128 x 128 pixels give 1, so each pixel is
    // read, and 1024 x 1024 give 8, one sample for eight pixels. The product is formed as double
    // because it could overflow 32 bits.
    int64_t step = static_cast<int64_t>(std::sqrt(static_cast<double>(w) * h / 16384.0));
    if (step < 1) step = 1;
    if (h <= 512) {
        SampleBand(StdPicture, 0, 0, step, PalSize);
    } else {
        const int32_t f = h / 256 - 1;
        for (int32_t g = 0; g <= f; ++g) SampleBand(StdPicture, 256 * g, g == f ? 0 : 256, step, PalSize);
    }
    palette_.clear();
    // SampleBand has already folded the tree as far as needed or possible, so only dropping is
    // left to do.
    if (leafCount_ > PalSize) DropSmallestLeaves(PalSize);
    LeavesToPalette();
    return Count();
}

void PaletteReducer::SampleBand(const StdPicture& StdPicture, int32_t firstLine, int32_t lineCount,
                                int64_t step, int32_t PalSize) {
    lastSamples_.clear();
    BitmapData data;
    std::vector<uint8_t> bgr;
    if (!data.GetData(StdPicture, firstLine, lineCount) || !data.GetPixelsBGRBytes(bgr)) return;
    const int64_t n = static_cast<int64_t>(data.Width()) * data.Height();
    if (n <= 0) return;
    // Limits the step to the pixel count, so that even a tiny band gives one sample.
    if (step > n) step = n;
    Uniform random(123);
    const int64_t samples = n / step;
    lastSamples_.reserve(static_cast<size_t>(samples));
    for (int64_t k = 1; k <= samples; ++k) {
        // Step 1 walks through the pixels in order; a larger step draws positions at random, and
        // the same pixel may come up twice.
        int64_t p = step == 1 ? k - 1 : static_cast<int64_t>(random.Next() * static_cast<double>(n));
        if (p >= n) p = n - 1;
        lastSamples_.push_back(p);
        // The pixels are held line by line, four bytes each.
        const uint8_t* px = bgr.data() + 4 * p;
        InsertColor(px[2], px[1], px[0]);
        // Folding after each sample, not at the end, keeps the node table small while a band is
        // read.
        ReduceWhileAbove(PalSize);
    }
}

}  // namespace codrovan
