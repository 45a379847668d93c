#include "phase2/resolution/modPhase2LookUp.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "phase2/resolution/Phase2Keywords.h"
#include "platform/InternalFault.h"
#include "tables/AnalysisContext.h"
#include "tables/Tables.h"

namespace codrovan::modPhase2LookUp {
namespace {

// The table of the current analysis: one per analysis context.
struct GlobalTable {
    std::unique_ptr<NameLookUp> table;
};
std::unique_ptr<NameLookUp>& Global() {
    return AnalysisContext::Current().Part<GlobalTable>().table;
}

// The place of a late-bound candidate's kind in the order the final build adds them.
int32_t KindRank(int32_t dataRefType) {
    switch (dataRefType) {
        case 1:  // procedure
            return 0;
        case 4:  // variable
            return 1;
        case 64:  // control
            return 2;
        default:  // the built-in names
            return 3;
    }
}

NameLookUp& RequireGlobal() {
    NameLookUp* table = GlobalNameLookUp();
    // Adding keywords is part of a build, which starts with a new table.
    if (table == nullptr) throw InternalFault("modPhase2LookUp.AddKeyword", "no name lookup table");
    return *table;
}

struct KeywordGroup {
    int32_t number;
    std::initializer_list<std::u16string_view> names;
};

// The keywords and built-in names visible everywhere, in the order of the keyword table.
const KeywordGroup kKeywords[] = {
#define PHASE2_KEYWORD(name, number, ...) {Keyword::name, {__VA_ARGS__}},
#define PHASE2_STATEMENT(name, number)
#include "phase2/resolution/Phase2Keywords.def"
};

void AddAtProject(std::u16string_view name, int32_t projNr, int32_t number) {
    RequireGlobal().AddName(name, projNr, 3, kKeywordResultType, number);
}

}  // namespace

NameLookUp* GlobalNameLookUp() {
    return Global().get();
}

NameLookUp& NewGlobalNameLookUp() {
    // The old table goes first, so that its run files are gone before the new one makes any.
    Global().reset();
    Global() = std::make_unique<NameLookUp>();
    return *Global();
}

void ReleaseGlobalNameLookUp() {
    Global().reset();
}

void LateBoundCandidates(NameLookUp& table, int32_t projNr, int32_t requiredResultType,
                         std::vector<LookUpResult>& candidates) {
    const auto found = table.LookUpAllAt(2, table.LocationSet(projNr), requiredResultType);
    candidates.assign(found.begin(), found.end());
    // The entries come group by group, in the order added within each: where a project's
    // candidates stand in several groups they are put back in the order of the build.
    const auto key = [](const LookUpResult& c) {
        return static_cast<uint64_t>(KindRank(c.DataRefType)) << 32 | static_cast<uint32_t>(c.RefNr);
    };
    uint64_t last = 0;
    for (const LookUpResult& c : candidates) {
        const uint64_t at = key(c);
        if (at < last) {
            std::sort(candidates.begin(), candidates.end(),
                      [&key](const LookUpResult& a, const LookUpResult& b) { return key(a) < key(b); });
            return;
        }
        last = at;
    }
}

void ResetNameLookUp() {
    NewGlobalNameLookUp().Sort();
}

void AddKeyword(std::u16string_view name, int32_t number) {
    RequireGlobal().AddName(name, 0, kKeywordScope, kKeywordResultType, number);
}

void AddKeywordGroup(int32_t number, std::span<const std::u16string_view> names) {
    for (const auto name : names) AddKeyword(name, number);
}

void AddKeywords() {
    for (const auto& group : kKeywords)
        AddKeywordGroup(group.number, {group.names.begin(), group.names.size()});
    for (int32_t p = 1; p <= Projs().Count(); ++p) {
        AddAtProject(u"activeform", p, 54);
        AddAtProject(u"forms", p, 55);
        if (IsNetVersion(Projs()[p].VBVersion)) {
            AddAtProject(u"ctype", p, 56);
            AddAtProject(u"directcast", p, 57);
            AddAtProject(u"trycast", p, 58);
        }
    }
}

}  // namespace codrovan::modPhase2LookUp
