#include "tables/LocalIdentMod.h"

#include <algorithm>
#include <utility>

#include "tables/Declarator.h"
#include "tables/FileModule.h"
#include "tables/RequiredHook.h"
#include "tables/Types.h"
#include "vbruntime/TextView.h"

namespace codrovan::LocalIdentMod {

using namespace TextView;
using namespace std::string_view_literals;

namespace {

constexpr int32_t kMaxParams = 255;

// Removes a leading keyword (letter case ignored, followed by a blank) and reports whether it
// was there.
bool TakeKeyword(std::u16string_view& text, std::u16string_view keyword) {
    if (text.size() > keyword.size() && StartsWithNoCase(text, keyword) && text[keyword.size()] == u' ') {
        text = Trim(text.substr(keyword.size() + 1), Blanks::SpaceTab);
        return true;
    }
    return false;
}

VBVersionCode ProcVersion(int32_t procNr) {
    return Procs().IsValid(procNr) ? FileModule::GetVBVersion(Procs()[procNr].FileNr) : VBVersionCode::None;
}

// A parameter or an earlier local of the procedure with that name, or the procedure's own name
// (a Function that returns an array sizes its return value with ReDim).
bool IsDeclaredInProc(int32_t procNr, std::u16string_view name) {
    if (!Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    if (EqualsNoCase(RTrim(proc.Name), name)) return true;
    const IdentTable& locals = LocalIdents();
    auto names = [&](int32_t first, int32_t last) {
        if (first <= 0) return false;
        for (int32_t n = first; n <= last && locals.IsValid(n); ++n) {
            const IdentRecord& local = locals[n];
            if (local.ProcNr == procNr && !local.IsRemoved && !local.IsLambdaParam &&
                EqualsNoCase(local.Name, name))
                return true;
        }
        return false;
    };
    return names(proc.FirstParamNr, proc.LastParamNr) || names(proc.FirstLocalNr, proc.LastLocalNr);
}

// Fills the record of a new local from the texts, copied from views or moved from the strings of
// a parsed declarator, and extends the procedure's range. The record is made in its place in the
// table: a record of this size moved twice on its way in costs more than filling it.
template <class Text>
int32_t AppendLocal(int32_t procNr, std::u16string_view letters, Text&& name, Text&& typeChar, Text&& bounds,
                    Text&& typeText, PassingMode passing, int32_t lineNr, bool firstInStatement,
                    bool isOptional, bool isParamArray, Text&& valueText, bool isLambdaParam) {
    IdentTable& table = LocalIdents();
    const int32_t nr = table.Append();
    IdentRecord& rec = table[nr];
    FillDeclaredTexts(rec, letters, std::forward<Text>(name), std::forward<Text>(typeChar),
                      std::forward<Text>(bounds), std::forward<Text>(typeText));
    rec.Passing = passing;
    rec.LineNr = lineNr;
    rec.FirstInStatement = firstInStatement;
    rec.IsOptional = isOptional;
    rec.IsParamArray = isParamArray;
    rec.ValueText = std::forward<Text>(valueText);
    rec.IsLambdaParam = isLambdaParam;
    rec.ProcNr = procNr;
    rec.IsConst = ModifierLetters::Has(letters, ModifierLetters::Const);
    rec.IsArray = !rec.IsConst && Declarator::IsArrayBounds(rec.Bounds);
    // The procedure is looked up once: every parameter of a library's members comes here.
    if (ProcTable& procs = Procs(); procs.IsValid(procNr)) {
        ProcRecord& proc = procs[procNr];
        rec.FileNr = proc.FileNr;
        rec.VBModuleNr = proc.VBModuleNr;
        if (passing != PassingMode::None && !isLambdaParam) {
            if (proc.FirstParamNr == 0) proc.FirstParamNr = nr;
            proc.LastParamNr = nr;
            ++proc.ParamCount;
        } else {
            if (proc.FirstLocalNr == 0) proc.FirstLocalNr = nr;
            proc.LastLocalNr = nr;
        }
    }
    return nr;
}

}  // namespace

int32_t AddLocalIdent(int32_t procNr, std::u16string_view letters, std::u16string_view name,
                      std::u16string_view typeChar, std::u16string_view bounds, std::u16string_view typeText,
                      PassingMode passing, int32_t lineNr, bool firstInStatement, bool isOptional,
                      bool isParamArray, std::u16string_view valueText, bool isLambdaParam) {
    return AppendLocal(procNr, letters, std::move(name), std::move(typeChar), std::move(bounds),
                       std::move(typeText), passing, lineNr, firstInStatement, isOptional, isParamArray,
                       std::move(valueText), isLambdaParam);
}

int32_t NewLocalIdent() {
    return LocalIdents().Append();
}

void MoveLocalIdent(int32_t source, int32_t destination) {
    IdentTable& table = LocalIdents();
    if (!table.IsValid(source) || !table.IsValid(destination) || source == destination) return;
    table[destination] = std::move(table[source]);
    table[source] = IdentRecord();
    // Only the last entry can go without dropping another entry with it.
    if (source == table.Count()) table.Truncate(table.Count() - 1);
}

void RemoveLocalIdent(int32_t localIdentNr) {
    IdentTable& table = LocalIdents();
    if (!table.IsValid(localIdentNr)) return;
    IdentRecord cleared;
    cleared.Name = u"<internal error>";
    cleared.ProcNr = table[localIdentNr].ProcNr;
    cleared.FileNr = table[localIdentNr].FileNr;
    cleared.VBModuleNr = table[localIdentNr].VBModuleNr;
    cleared.IsRemoved = true;
    table[localIdentNr] = std::move(cleared);
}

namespace {

// One parameter's text as a procedure of a version whose parameters pass so by default declares
// it; false when it declares no name.
bool ReadParameter(std::u16string_view param, PassingMode byDefault, ParsedParameter& out) {
    out.InOut = 0;
    out.IsOptional = out.IsParamArray = false;
    out.Passing = byDefault;
    // Attributes, direction marks and keywords before the name, in any order. Every parameter of
    // every header comes here: a keyword is compared only where the first letter is its own (a
    // unit ORed with 0x20 is that letter only for the letter and its capital).
    for (bool more = true; more && !param.empty();) {
        more = false;
        const char16_t lead = static_cast<char16_t>(param.front() | 0x20);
        if (param.front() == u'<') {
            size_t close = param.find(u'>');
            if (close == std::u16string_view::npos) break;
            param = Trim(param.substr(close + 1), Blanks::SpaceTab);
            more = true;
        } else if (param.front() == u'[') {
            // Direction marks such as "[in, out]"; anything else in brackets is an escaped name.
            size_t close = param.find(u']');
            if (close == std::u16string_view::npos) break;
            // The marks are read as trimmed views of the lowered text's top-level parts, not
            // collected as strings: a library's parameters nearly all carry marks.
            const std::u16string lowered = Lower(param.substr(1, close - 1));
            const std::u16string_view marksText = lowered;
            bool marks = !IsBlankText(marksText, Blanks::SpaceTab);
            int32_t bits = 0;
            for (size_t start = 0; marks && start <= marksText.size();) {
                const size_t comma = FindTopLevel(marksText, u',', start, kAllBrackets);
                const size_t end = comma == npos ? marksText.size() : comma;
                const std::u16string_view word = Trim(marksText.substr(start, end - start), Blanks::SpaceTab);
                start = end + 1;
                if (word == u"in"sv)
                    bits |= 1;
                else if (word == u"out"sv)
                    bits |= 2;
                else if (word != u"retval"sv && word != u"optional"sv && word != u"lcid"sv &&
                         !StartsWithNoCase(word, u"defaultvalue("sv))
                    marks = false;
            }
            if (!marks) break;
            out.InOut |= bits;
            param = Trim(param.substr(close + 1), Blanks::SpaceTab);
            more = true;
        } else if (lead == u'o' && TakeKeyword(param, u"Optional")) {
            out.IsOptional = more = true;
        } else if (lead == u'p' && TakeKeyword(param, u"ParamArray")) {
            out.IsParamArray = more = true;
        } else if (lead == u'b' && TakeKeyword(param, u"ByVal")) {
            out.Passing = PassingMode::ByVal;
            more = true;
        } else if (lead == u'b' && TakeKeyword(param, u"ByRef")) {
            out.Passing = PassingMode::ByRef;
            more = true;
        }
    }
    Declarator::ParseInto(param, out.Parts);
    return !out.Parts.Name.empty();
}

// Reads each parameter of the first parenthesised group of the text in turn and hands it on.
template <class Use>
void ForEachParameter(std::u16string_view text, VBVersionCode version, bool isLambda, Use&& use) {
    const std::u16string_view list = Declarator::FirstGroup(text);
    const PassingMode byDefault =
        IsNetVersion(version) ? PassingMode::ByValByDefault : PassingMode::ByRefByDefault;
    int32_t added = 0;
    ParsedParameter parsed;
    // Each parameter is a view into the statement: every procedure header comes here, so the
    // parameters are taken one by one rather than collected first.
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = TextView::FindTopLevel(list, u',', start, TextView::kAllBrackets);
        const size_t end = comma == std::u16string_view::npos ? list.size() : comma;
        std::u16string_view param = Trim(list.substr(start, end - start), Blanks::SpaceTab);
        start = end + 1;
        if (param.empty()) continue;
        if (!isLambda && added >= kMaxParams) break;
        if (!ReadParameter(param, byDefault, parsed)) continue;
        use(parsed, added == 0);
        ++added;
    }
}

void AddParameter(int32_t procNr, int32_t lineNr, bool first, bool isLambda, const ParsedParameter& parsed) {
    const Declarator::PartViews& d = parsed.Parts;
    const int32_t nr =
        AppendLocal(procNr, u"", d.Name, d.TypeChar, d.Bounds, d.TypeText, parsed.Passing, lineNr, first,
                    parsed.IsOptional, parsed.IsParamArray, d.ValueText, isLambda);
    LocalIdents()[nr].InOut = parsed.InOut;
}

// The parameters ParseParameterList adds for the text to a procedure of the version, read once
// for the procedures that declare the same list (the members of a library, many of one text);
// they view the text.
std::vector<ParsedParameter> ReadParameterList(std::u16string_view text, VBVersionCode version) {
    // The parameters' texts are found first, so that the list is made at its length and each
    // parameter is read in its place in it: a library's thousands of lists grew their vectors step
    // by step and moved every parameter read into them.
    const std::u16string_view list = Declarator::FirstGroup(text);
    const PassingMode byDefault =
        IsNetVersion(version) ? PassingMode::ByValByDefault : PassingMode::ByRefByDefault;
    constexpr size_t kHeld = 16;
    std::u16string_view held[kHeld];
    std::vector<std::u16string_view> more;
    size_t count = 0;
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = TextView::FindTopLevel(list, u',', start, TextView::kAllBrackets);
        const size_t end = comma == std::u16string_view::npos ? list.size() : comma;
        const std::u16string_view param = Trim(list.substr(start, end - start), Blanks::SpaceTab);
        start = end + 1;
        if (param.empty()) continue;
        if (count < kHeld)
            held[count] = param;
        else
            more.push_back(param);
        ++count;
    }
    std::vector<ParsedParameter> parameters;
    parameters.reserve(std::min<size_t>(count, kMaxParams));
    for (size_t k = 0; k < count; ++k) {
        if (parameters.size() >= static_cast<size_t>(kMaxParams)) break;
        ParsedParameter& parsed = parameters.emplace_back();
        if (!ReadParameter(k < kHeld ? held[k] : more[k - kHeld], byDefault, parsed)) parameters.pop_back();
    }
    return parameters;
}

}  // namespace

void ParseParameterList(std::u16string_view text, int32_t procNr, int32_t lineNr, bool isLambda) {
    // The parsed parts view the text, which outlives the loop: each is copied once, into its record.
    ForEachParameter(text, ProcVersion(procNr), isLambda, [&](const ParsedParameter& parsed, bool first) {
        AddParameter(procNr, lineNr, first, isLambda, parsed);
    });
}

void ParameterLists::AddTo(std::u16string_view list, VBVersionCode version, int32_t procNr) {
    auto read = lists_.find(list);
    const bool isNew = read == lists_.end();
    if (isNew) read = lists_.emplace(std::u16string(list), Read{}).first;
    // The parameters view the key's text, not the caller's list.
    if (isNew || read->second.Version != version)
        read->second = {version, ReadParameterList(read->first, version)};
    bool first = true;
    for (const ParsedParameter& parsed : read->second.Parameters) {
        AddParameter(procNr, 0, first, false, parsed);
        first = false;
    }
}

void ParseLocalDeclaration(std::u16string_view statement, int32_t procNr, int32_t lineNr) {
    std::u16string_view text = Trim(statement, Blanks::SpaceTab);
    std::u16string letters;
    if (TakeKeyword(text, u"Dim")) {
        letters = u"D";
    } else if (TakeKeyword(text, u"Static")) {
        letters = u"T";
    } else if (TakeKeyword(text, u"Const")) {
        letters = u"C";
    } else if (TakeKeyword(text, u"ReDim")) {
        if (StartsWithNoCase(text, u"Preserve ")) return;
        letters = u"R";
    } else {
        return;
    }
    const bool net = IsNetVersion(ProcVersion(procNr));
    const bool reDim = letters == u"R";
    bool first = true;
    // The parsed texts move into the record: each declarator is added once and not read after.
    auto add = [&](Declarator::Parts& d) {
        // ReDim sizes the array that the name finds; only a name that finds nothing declares one.
        // The procedure's own names are known here, the module's and the project's only between
        // the phases: such a ReDim local is tentative until then.
        if (reDim && IsDeclaredInProc(procNr, d.Name)) return;
        std::u16string own = letters;
        if (d.IsNew) own.push_back(ModifierLetters::New);
        const int32_t nr = AppendLocal(procNr, own, std::move(d.Name), std::move(d.TypeChar),
                                       std::move(d.Bounds), std::move(d.TypeText), PassingMode::None, lineNr,
                                       first, false, false, std::move(d.ValueText), false);
        if (reDim) LocalIdents()[nr].Tentative = true;
        first = false;
    };
    // The declarators are parsed where they stand (Parse and NamesMember trim them themselves)
    // and added as they come; only VB.NET keeps them, for the types it hands on below.
    std::vector<Declarator::Parts> parts;
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = TextView::FindTopLevel(text, u',', start, TextView::kAllBrackets);
        const size_t end = comma == std::u16string_view::npos ? text.size() : comma;
        const std::u16string_view part = text.substr(start, end - start);
        start = end + 1;
        // "ReDim rec.Items(3)" and "ReDim obj!List(3)" size a member of something declared
        // elsewhere: nothing is declared.
        if (reDim && Declarator::NamesMember(part)) continue;
        Declarator::Parts d = Declarator::Parse(part);
        if (d.Name.empty()) continue;
        if (net)
            parts.push_back(std::move(d));
        else
            add(d);
    }
    if (!net) return;
    // In VB.NET "Dim a, b As Integer" gives a the type of b.
    for (size_t i = parts.size(); i-- > 0;) {
        if (parts[i].HasAs || !parts[i].ValueText.empty() || !parts[i].TypeChar.empty()) continue;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            if (!parts[j].HasAs) continue;
            parts[i].HasAs = true;
            parts[i].TypeText = parts[j].TypeText;
            parts[i].IsNew = parts[j].IsNew;
            break;
        }
    }
    for (auto& d : parts) add(d);
}

bool IsStatic(int32_t localIdentNr) {
    if (!LocalIdents().IsValid(localIdentNr)) return false;
    const IdentRecord& rec = LocalIdents()[localIdentNr];
    if (rec.IsConst || rec.Passing != PassingMode::None) return false;
    if (ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::Static)) return true;
    return Procs().IsValid(rec.ProcNr) &&
           ModifierLetters::Has(Procs()[rec.ProcNr].Modifiers, ModifierLetters::Static);
}

namespace {

// The variable's type: its As type, else the type of its type character.
std::u16string LowerTypeOf(const IdentRecord& rec) {
    VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    if (!rec.TypeName.empty()) return Lower(rec.TypeName);
    return Lower(Types::GetSuffixType(rec.TypeChar, version));
}

}  // namespace

bool IsCoordinateName(int32_t localIdentNr) {
    if (!LocalIdents().IsValid(localIdentNr)) return false;
    const IdentRecord& rec = LocalIdents()[localIdentNr];
    if (!EqualsNoCase(rec.Name, u"x") && !EqualsNoCase(rec.Name, u"y")) return false;
    return Types::IsNumericType(LowerTypeOf(rec), FileModule::GetVBVersion(rec.FileNr));
}

bool IsTentativeForVariable(int32_t localIdentNr) {
    if (!LocalIdents().IsValid(localIdentNr)) return false;
    const IdentRecord& rec = LocalIdents()[localIdentNr];
    return rec.Tentative && ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::For);
}

std::u16string GetDefaultValueText(int32_t localIdentNr) {
    if (!LocalIdents().IsValid(localIdentNr)) return {};
    const IdentRecord& rec = LocalIdents()[localIdentNr];
    VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    std::u16string type = LowerTypeOf(rec);
    if (type.empty()) return {};
    if (Types::IsNumericType(type, version)) return u" = 0";
    if (type == u"string") return u" = vbNullString";
    if (type == u"boolean") return u" = False";
    if (type == u"object" || rec.TypeRefKind == 1) return u" = Nothing";
    return {};
}

namespace {

DirectionTable& InstalledDirectionTable() {
    static DirectionTable table = nullptr;
    return table;
}

}  // namespace

void SetDirectionTable(DirectionTable table) {
    InstalledDirectionTable() = table;
}

std::u16string GetDirectionText(int32_t localIdentNr) {
    if (!LocalIdents().IsValid(localIdentNr)) return {};
    const IdentRecord& param = LocalIdents()[localIdentNr];
    if (param.Passing == PassingMode::None) return {};
    const bool declared = Procs().IsValid(param.ProcNr) &&
                          (Procs()[param.ProcNr].IsDeclare || Procs()[param.ProcNr].IsDllImport ||
                           (Files().IsValid(param.FileNr) && Files()[param.FileNr].IsBinary));
    if (declared) {
        switch (param.InOut & 3) {
            case 1:
                return u"in";
            case 2:
                return u"out";
            case 3:
                return u"in/out";
            default:
                break;
        }
    }
    const DirectionTable table = RequiredHook(InstalledDirectionTable(), "LocalIdentMod.GetDirectionText",
                                              "the direction table of the parameter analysis");
    return std::u16string(table(param.OutputState, param.InputState));
}

int32_t FindNamedLocal(const ProcRecord& proc, int32_t procNr, std::u16string_view word, int32_t lineNr) {
    const IdentTable& locals = LocalIdents();
    if (proc.FirstParamNr > 0)
        for (int32_t n = proc.FirstParamNr; n <= proc.LastParamNr && locals.IsValid(n); ++n)
            if (NamesParameter(locals[n], procNr, word)) return n;
    if (proc.FirstLocalNr > 0)
        for (int32_t n = std::min(proc.LastLocalNr, locals.Count()); n >= proc.FirstLocalNr; --n)
            if (NamesVisibleLocal(locals[n], procNr, word, lineNr)) return n;
    return 0;
}

}  // namespace codrovan::LocalIdentMod
