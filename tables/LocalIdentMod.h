#pragma once
// The procedure-level identifier table (LocalIdent): parameters and locals.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/Declarator.h"
#include "tables/Tables.h"
#include "vbruntime/TextView.h"

namespace codrovan::LocalIdentMod {

// Appends a parameter (passing mode above None, not a lambda parameter) or local identifier of
// the procedure and extends the procedure's parameter or local range. Returns its number.
int32_t AddLocalIdent(int32_t procNr, std::u16string_view letters, std::u16string_view name,
                      std::u16string_view typeChar, std::u16string_view bounds, std::u16string_view typeText,
                      PassingMode passing, int32_t lineNr, bool firstInStatement, bool isOptional,
                      bool isParamArray, std::u16string_view valueText, bool isLambdaParam);
// Fills the texts of a new identifier's record that a declaration writes, copied from views or
// moved from the strings of a parsed declarator: the locals' and the module-level identifiers'
// appending share it.
template <class Text>
void FillDeclaredTexts(IdentRecord& rec, std::u16string_view letters, Text&& name, Text&& typeChar,
                       Text&& bounds, Text&& typeText) {
    rec.Name = std::forward<Text>(name);
    // Parameters have no letters: an empty text is not copied over an empty one.
    if (!letters.empty() || !rec.ModifierLetters.empty()) rec.ModifierLetters.assign(letters);
    rec.TypeChar = std::forward<Text>(typeChar);
    rec.Bounds = std::forward<Text>(bounds);
    rec.TypeName = std::forward<Text>(typeText);
}
// Appends one empty entry and returns its number.
int32_t NewLocalIdent();

// How a word of a procedure's code names one of its parameters or locals: a parameter of the
// procedure by that name, else the last local by that name declared on or above the line (on line
// 0, any line), a lambda's parameters (found within their lambda) and removed records not among
// them. Asked of every word of a procedure, hence inline.
inline bool NamesParameter(const IdentRecord& param, int32_t procNr, std::u16string_view word) {
    return param.Name.size() == word.size() && param.ProcNr == procNr &&
           TextView::EqualsNoCase(param.Name, word);
}
inline bool NamesVisibleLocal(const IdentRecord& local, int32_t procNr, std::u16string_view word,
                              int32_t lineNr) {
    if (local.Name.size() != word.size()) return false;
    if (local.IsLambdaParam || local.ProcNr != procNr || local.IsRemoved) return false;
    if (lineNr != 0 && local.LineNr > lineNr) return false;
    return TextView::EqualsNoCase(local.Name, word);
}
// The parameter or local the word names on the line, by that rule, read from the procedure's
// ranges; 0 where it names none.
int32_t FindNamedLocal(const ProcRecord& proc, int32_t procNr, std::u16string_view word, int32_t lineNr);
// Copies entry source over entry destination and clears source; when source is the last entry
// the table shrinks by one.
void MoveLocalIdent(int32_t source, int32_t destination);

// Takes the first parenthesised group of the text and adds each parameter to the procedure
// ("ByVal", "ByRef", "Optional", "ParamArray", "[in]", "[out]", attributes, " As " types and
// default values); sets the procedure's parameter range and count (at most 255). With isLambda
// the parameters join the procedure's local range and are marked as lambda parameters.
void ParseParameterList(std::u16string_view text, int32_t procNr, int32_t lineNr, bool isLambda);
// A parameter as its text declares it, before it joins a procedure: its parts view that text.
struct ParsedParameter {
    Declarator::PartViews Parts;
    PassingMode Passing = PassingMode::None;
    bool IsOptional = false, IsParamArray = false;
    int32_t InOut = 0;
};
// The parameter lists a library's reading has met, each read once (its members write a few lists
// many times over) and added to every procedure that declares it.
class ParameterLists {
  public:
    void Clear() { lists_.clear(); }
    // Adds the parameters of the parenthesised list to the procedure as ParseParameterList adds
    // them, at line 0; the list is read for the version when it is new or was read for another
    // version.
    void AddTo(std::u16string_view list, VBVersionCode version, int32_t procNr);

  private:
    struct Read {
        VBVersionCode Version = VBVersionCode::None;
        // Views of the list's text kept as the key, which stays where it is while the table holds it.
        std::vector<ParsedParameter> Parameters;
    };
    // Keys hashed and compared as bytes, the member's list looked up as a view: every member's
    // list is compared with the one its hash finds.
    struct HashUnits {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    std::unordered_map<std::u16string, Read, HashUnits, TextView::EqualUnits> lists_;
};
// Parses a Dim, Const, Static or ReDim (not ReDim Preserve) statement inside a procedure and adds
// its identifiers.
void ParseLocalDeclaration(std::u16string_view statement, int32_t procNr, int32_t lineNr);

// A local that keeps its value between calls: declared Static or inside a Static procedure, and
// neither a constant nor a parameter.
bool IsStatic(int32_t localIdentNr);
// A local named x or y of a numeric type.
bool IsCoordinateName(int32_t localIdentNr);
// A tentatively added For-loop variable.
bool IsTentativeForVariable(int32_t localIdentNr);
// " = " followed by "0", "vbNullString", "Nothing" or "False" by the variable's type; empty
// otherwise.
std::u16string GetDefaultValueText(int32_t localIdentNr);

// Takes a local out of the analysis: its record is cleared and marked removed, named
// "<internal error>" so that a view that still shows it shows a fault. The numbers of the other
// locals stay as they are.
void RemoveLocalIdent(int32_t localIdentNr);

// These come with the parameter analysis: GetDirectionText. ResolveTentativeLocals needs the name
// resolution and lives with the type rules (phase2/semantics/TentativeLocals).

// The data-flow direction text of a parameter: for a parameter of a library, a Declare or a
// DllImport procedure with In/Out attribute bits "in", "out" or "in/out"; otherwise the text of the
// parameter analysis for its output and input states (empty before that analysis has run). The
// assembly of the analysis sets that table (SetDirectionTable); none set is an internal error.
// Empty for a number that is no parameter.
std::u16string GetDirectionText(int32_t localIdentNr);
using DirectionTable = std::u16string_view (*)(int32_t outputState, int32_t inputState);
void SetDirectionTable(DirectionTable table);

}  // namespace codrovan::LocalIdentMod
