#include "phase1/KeptLineFacts.h"

#include <utility>

#include "tables/AnalysisContext.h"

namespace codrovan::KeptLineFacts {

namespace {

struct Kept {
    int32_t Version = 0;
    size_t TextSize = 0;
    int32_t StartPos = 0;
    std::vector<LineFacts::PlacedFact> Facts;
};

// A part of the analysis, so that no file's facts outlive it; indexed by file number.
struct KeptFacts {
    std::vector<Kept> Files;
};

KeptFacts& Store() {
    return AnalysisContext::Current().Part<KeptFacts>();
}

}  // namespace

void Keep(int32_t fileNr, int32_t vbVersion, size_t textSize, int32_t startPos,
          const std::vector<LineFacts::PlacedFact>& facts) {
    if (fileNr < 1) return;
    KeptFacts& store = Store();
    const auto at = static_cast<size_t>(fileNr);
    if (at >= store.Files.size()) store.Files.resize(at + 1);
    Kept& kept = store.Files[at];
    kept.Version = vbVersion;
    kept.TextSize = textSize;
    kept.StartPos = startPos;
    // Held until the file's walk: no room beyond the facts themselves.
    std::vector<LineFacts::PlacedFact>(facts.begin(), facts.end()).swap(kept.Facts);
}

std::vector<LineFacts::PlacedFact> Take(int32_t fileNr, int32_t vbVersion, size_t textSize,
                                        int32_t startPos) {
    KeptFacts& store = Store();
    const auto at = static_cast<size_t>(fileNr);
    if (fileNr < 1 || at >= store.Files.size()) return {};
    Kept& kept = store.Files[at];
    std::vector<LineFacts::PlacedFact> facts = std::move(kept.Facts);
    kept.Facts = {};
    if (kept.Version != vbVersion || kept.TextSize != textSize || kept.StartPos != startPos) facts.clear();
    return facts;
}

}  // namespace codrovan::KeptLineFacts
