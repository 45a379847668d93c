#pragma once
// What a source document keeps while it lists code: the link store of the range being listed
// (rows of the file, or of the stretch that was analysed), the read position in the current file's
// text, the module whose code is printed, the topic level stored per module, and the per-file
// lists of modules and documented procedures that the topic writers walk. Internal to the
// documentation generator; one object per run of Tomesmith.
#include <cstdint>
#include <memory>
#include <vector>

#include "phase2/resolution/HypertextFX.h"

namespace codrovan {

class Tomesmith;

// The comment block of a file (kind 1), module (2) or procedure (3), formatted or plain.
void WriteComments(Tomesmith& doc, bool formatted, int32_t kind, int32_t nr);

struct TomesmithSource {
    HypertextLinkFormat Format;
    std::unique_ptr<HypertextFX> Links;
    int32_t ReadPosition = 0;
    int32_t CurrentVBModule = 0;
    bool InDeclarationTopics = false;
    bool PicturesOnPaper = false;  // the problem icons were prepared on the paper device
    // Topic level of each module's topic, stored when the single-file walk enters it (0 before).
    std::vector<int32_t> ModuleLevels;
    // Modules of each file in table order, and the documented procedures of each module in
    // number order; built once per run so that no topic scans the whole tables.
    std::vector<std::vector<int32_t>> FileModules, ModuleProcs;
    bool ListsBuilt = false;
    // Hyperlinks the line printer passed over: the listing is one forward pass through them.
    int64_t LinksVisited = 0;

    void NewLinks(int32_t rows) {
        Links = std::make_unique<HypertextFX>(Format);
        Links->InitSize(rows < 0 ? 0 : rows);
    }
};

}  // namespace codrovan
