/*
 * Answers the views' questions on scope, liveness, types, constants, source lines and problems by
 * handing them to the analysis classes that hold the rules, adding range checks and choosing the
 * table or case where needed. Source lines take more work: GetLogicalLineAt turns a line number
 * into a text position through IndexOf, then has the parser read the joined line there. The index
 * is kept per file between calls and rebuilt once the file's text, code start or path no longer
 * matches. HasProblem depends on a problem store having been set beforehand and throws without
 * one.
 */
#include "driver/AnalysisViewServices.h"

#include "passes/deadcode/DeadCode.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/semantics/COMSupport.h"
#include "phase2/semantics/Constants.h"
#include "phase2/semantics/MemberFind.h"
#include "phase2/semantics/Scope.h"
#include "phase2/semantics/TypeInference.h"
#include "phase2/semantics/Widening.h"
#include "platform/InternalFault.h"
#include "tables/FileModule.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/ParseNum.h"
#include "tables/rules/ProblemStore.h"
#include "vbruntime/TextView.h"

namespace codrovan {

// The views ask whether a name is used unqualified; accessibility does not depend on it.
bool AnalysisViewServices::IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr,
                                            ScopeLevel scope, bool /*flag*/, int32_t declaringFileNr,
                                            int32_t accessingFileNr) {
    return Scope::IsAccessibleFrom(declaringVBModuleNr, accessingVBModuleNr, scope, declaringFileNr,
                                   accessingFileNr);
}

bool AnalysisViewServices::IsExposedScope(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope) {
    return Scope::IsExposedScope(projNr, vbModuleNr, scope);
}

int32_t AnalysisViewServices::FindLibraryClassModule(int32_t projNr, std::u16string_view libId,
                                                     std::u16string_view className) {
    return COMSupport::FindLibraryClassModule(projNr, libId, className);
}

bool AnalysisViewServices::IsInheritedMember(int32_t logModuleNr, int32_t procNr) {
    return MemberFind::IsInheritedMember(logModuleNr, procNr);
}

bool AnalysisViewServices::IsDead(int32_t state, bool signatureUseIsLive) {
    return DeadCode::IsDead(state, signatureUseIsLive);
}

bool AnalysisViewServices::IsDeadNotExposed(int32_t state, bool signatureUseIsLive) {
    return DeadCode::IsDeadNotExposed(state, signatureUseIsLive);
}

// The view is passed on by reference, so whatever the parser changes in it reaches the caller.
std::u16string AnalysisViewServices::PopAttributes(std::u16string_view& text) {
    return VBParseShared::PopAttributes(text);
}

int32_t AnalysisViewServices::CountLogicalLineLines(std::u16string_view text, int32_t pos,
                                                    VBVersionCode version) {
    // Positions count from 1, so an empty text yields 0 for every position. pos is a by-value
    // copy: the reader moves it on, but the caller's position stays put, and the line text read is
    // dropped because only the count is wanted.
    if (pos < 1 || pos > static_cast<int32_t>(text.size())) return 0;
    std::u16string line;
    return VBParseShared::ReadLogicalLine(pos, text, line, static_cast<int>(version),
                                          LogicalLineMode::KeepRaw);
}

std::u16string AnalysisViewServices::GetArraySuffix(std::u16string_view typeName, VBVersionCode version) {
    return ArrayTypes::GetArraySuffix(typeName, static_cast<int32_t>(version));
}

int32_t AnalysisViewServices::CountArrayParentheses(std::u16string_view text) {
    return ArrayTypes::CountArrayParentheses(text);
}

bool AnalysisViewServices::IsWideningConversion(const WidensToEntry& from, const WidensToEntry& to,
                                                VBVersionCode version, bool skipModuleList) {
    return Widening::WidensTo(from, to, version, skipModuleList);
}

std::u16string AnalysisViewServices::GetIdentTypeName(int32_t identNr, bool isLocal) {
    return TypeInference::GetIdentTypeName(identNr, isLocal);
}

const AnalysisViewServices::LineIndex& AnalysisViewServices::IndexOf(int32_t fileNr) {
    const std::u16string_view text = Files()[fileNr].Contents;
    const int32_t codeStart = Files()[fileNr].CodeStartPos;
    LineIndex& index = lineIndexes_[fileNr];
    // The entry is reused only while buffer address, length, code start and path all match. An
    // empty index never counts as a hit and is built again on each call.
    if (index.data == text.data() && index.size == text.size() && index.codeStart == codeStart &&
        index.path == Files()[fileNr].Path && !index.logicalStart.empty())
        return index;
    index = LineIndex{text.data(), text.size(), codeStart, Files()[fileNr].Path, {}};
    const int version = static_cast<int>(FileModule::GetVBVersion(fileNr));
    std::u16string line;
    // Lines are counted from the code part: the header of a form or class and its Attribute lines
    // come before line 1.
    int32_t pos = codeStart > 0 ? codeStart : 1;
    // An empty text, or a code start beyond its end, skips the loop and leaves the index empty, so
    // every line number is then out of range.
    if (static_cast<size_t>(pos) > text.size()) pos = 0;
    while (pos > 0) {
        // The start must be saved first, because the reader moves pos to the next logical line; a
        // pos that is not positive ends the loop.
        const int32_t start = pos;
        const int32_t lines =
            VBParseShared::ReadLogicalLine(pos, text, line, version, LogicalLineMode::KeepRaw);
        // One entry per line that the statement spans, and at least one even if the reader reports
        // none, so each statement read has an entry.
        index.logicalStart.insert(index.logicalStart.end(), static_cast<size_t>(lines > 0 ? lines : 1),
                                  start);
    }
    return index;
}

// Any line of a continued statement returns the whole statement, joined and trimmed. Line numbers
// count from 1 at the code part; an invalid file or a number outside the index returns an empty
// text.
std::u16string AnalysisViewServices::GetLogicalLineAt(int32_t fileNr, int32_t lineNr) {
    if (!Files().IsValid(fileNr) || lineNr < 1) return {};
    const LineIndex& index = IndexOf(fileNr);
    if (static_cast<size_t>(lineNr) > index.logicalStart.size()) return {};
    // A copy, since the reader advances pos and the cached index must not change.
    int32_t pos = index.logicalStart[static_cast<size_t>(lineNr - 1)];
    std::u16string line;
    VBParseShared::ReadLogicalLine(pos, Files()[fileNr].Contents, line,
                                   static_cast<int>(FileModule::GetVBVersion(fileNr)),
                                   LogicalLineMode::JoinTrimmed);
    return line;
}

// isLocal decides which table identNr indexes; the same number means different identifiers in the
// two. A number invalid in the chosen table gives an empty text.
std::u16string AnalysisViewServices::GetConstValueText(int32_t identNr, bool isLocal) {
    if (isLocal)
        return LocalIdents().IsValid(identNr) ? Constants::GetValueText(LocalIdents()[identNr], false)
                                              : std::u16string();
    return Idents().IsValid(identNr) ? Constants::GetValueText(Idents()[identNr], false) : std::u16string();
}

// A text that is no literal comes back from the literal reader as the text itself; that is no
// literal either, or a constant expression would be taken for its own value.
bool AnalysisViewServices::ParseLiteral(std::u16string_view text, VBVersionCode version,
                                        std::u16string& valueText, bool& isNumeric) {
    const Variant value = ParseNum::ParseLiteral(text, static_cast<int32_t>(version));
    // On False both output parameters keep what the caller had in them. A value that is neither
    // text, empty, an error nor a number is still accepted, with isNumeric False.
    if (value.IsError() || value.IsString() || value.IsEmpty()) return false;
    isNumeric = value.IsNumber();
    valueText = VariantToVBLiteral(value);
    return true;
}

bool AnalysisViewServices::HasProblem(int32_t ruleNr, int32_t refType, int32_t refNr, int32_t fileNr) {
    if (problems_ == nullptr)
        throw InternalFault("AnalysisViewServices.HasProblem",
                            "the problem store is not installed for the analysis");
    // The store takes the reference number before its type, the reverse of this method's
    // parameters.
    return problems_->HoldsProblem(ruleNr, refNr, static_cast<ProblemRefType>(refType), fileNr);
}

// After the type references are resolved: records of the classic language are stored as a
// whole, enums are numbers, an alias is what it names, a .NET Structure is a value of its own
// kind and every other module is a class or interface.
Objectness AnalysisViewServices::GetObjectness(TypeRefKind refKind, int32_t refNr,
                                               std::u16string_view lowerTypeName, VBVersionCode version) {
    // A Struct reference with an invalid number is not looked up here but falls through to the
    // decision by module or name below.
    if (refKind == TypeRefKind::Struct && Structs().IsValid(refNr)) {
        const StructRecord& rec = Structs()[refNr];
        switch (rec.Kind) {
            case StructKind::Enum:
                return Objectness::Value;
            case StructKind::Alias:
                // The alias is judged by its underlying type's name, lower-cased and without a
                // reference number; the lowerTypeName passed in plays no part for a valid record.
                return Types::GetObjectness(TypeRefKind::ByName, 0, TextView::Lower(rec.UnderlyingType),
                                            version);
            default:
                return Objectness::ClassicRecord;
        }
    }
    return Types::ObjectnessOfModuleOrName(refKind, refNr, lowerTypeName, version);
}

}  // namespace codrovan
