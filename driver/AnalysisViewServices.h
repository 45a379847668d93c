#pragma once
// The view objects' services as this program answers them: the scope rules, the library class
// lookup, inherited members, the dead-code tests of the liveness states, the array type texts, the
// logical-line routines of the source parser, the widening rules, local type inference, the
// objectness of types, the literal reader, constant values and the problem store's query.
#include <string>
#include <unordered_map>
#include <vector>

#include "tables/ViewServices.h"

namespace codrovan {

class ProblemStore;

class AnalysisViewServices final : public IViewServices {
  public:
    // The store HasProblem asks; the assembly sets it with the analysis's store.
    void SetProblemStore(const ProblemStore* store) { problems_ = store; }

    bool IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr, ScopeLevel scope,
                          bool flag, int32_t declaringFileNr, int32_t accessingFileNr) override;
    bool IsExposedScope(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope) override;
    int32_t FindLibraryClassModule(int32_t projNr, std::u16string_view libId,
                                   std::u16string_view className) override;
    bool IsInheritedMember(int32_t logModuleNr, int32_t procNr) override;
    bool IsDead(int32_t state, bool signatureUseIsLive) override;
    bool IsDeadNotExposed(int32_t state, bool signatureUseIsLive) override;
    std::u16string PopAttributes(std::u16string_view& text) override;
    int32_t CountLogicalLineLines(std::u16string_view text, int32_t pos, VBVersionCode version) override;
    std::u16string GetArraySuffix(std::u16string_view typeName, VBVersionCode version) override;
    int32_t CountArrayParentheses(std::u16string_view text) override;
    bool IsWideningConversion(const WidensToEntry& from, const WidensToEntry& to, VBVersionCode version,
                              bool skipModuleList) override;
    std::u16string GetIdentTypeName(int32_t identNr, bool isLocal) override;
    std::u16string GetLogicalLineAt(int32_t fileNr, int32_t lineNr) override;
    std::u16string GetConstValueText(int32_t identNr, bool isLocal) override;
    bool ParseLiteral(std::u16string_view text, VBVersionCode version, std::u16string& valueText,
                      bool& isNumeric) override;
    bool HasProblem(int32_t ruleNr, int32_t refType, int32_t refNr, int32_t fileNr) override;
    Objectness GetObjectness(TypeRefKind refKind, int32_t refNr, std::u16string_view lowerTypeName,
                             VBVersionCode version) override;

  private:
    // Where the logical line of each physical line of a file begins, built on the first request
    // for the file: the references listings ask line after line, and walking the text from its
    // start each time would make them quadratic.
    struct LineIndex {
        const char16_t* data = nullptr;
        size_t size = 0;
        int32_t codeStart = 0;
        std::u16string path;  // with the text's address and size: the same file of the same analysis
        std::vector<int32_t> logicalStart;  // per physical line (index line - 1): 1-based position
    };
    const LineIndex& IndexOf(int32_t fileNr);

    const ProblemStore* problems_ = nullptr;
    std::unordered_map<int32_t, LineIndex> lineIndexes_;
};

}  // namespace codrovan
