#include "phase2/resolution/modPhase2LookUp.h"

#include <memory>
#include <utility>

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
