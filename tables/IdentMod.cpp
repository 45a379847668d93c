/*
 * Adds module-level identifiers and lists of constants to the tables, and tells from a record how
 * its declaration reads, what type it has and how it can be reached. AddDeclarators splits a
 * statement's list and passes each declarator to AppendIdent or, for a local, to LocalIdentMod.
 * The text functions build on one another to put a declaration together again from the parts kept
 * in the record. RemoveDeclaration works on source text instead and cuts one declarator out of a
 * line. Functions that take an identifier number answer empty or false when it is not valid.
 */
#include "tables/IdentMod.h"

#include <iterator>
#include <utility>

#include "platform/CaseFold.h"
#include "tables/Declarator.h"
#include "tables/DefType.h"
#include "tables/FileModule.h"
#include "tables/LocalIdentMod.h"
#include "tables/Types.h"
#include "tables/modLogModule.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"

namespace codrovan::IdentMod {

using namespace TextView;

namespace {

// Fills the record of a new module-level identifier from the texts, copied from views or moved
// from the strings of a parsed declarator. The record is made in its place in the table: a record
// of this size moved on its way in costs more than filling it.
template <class Text>
int32_t AppendIdent(int32_t vbModuleNr, std::u16string_view letters, Text&& name, Text&& typeChar,
                    Text&& bounds, Text&& typeText, bool isConst, int32_t lineNr, bool firstInStatement,
                    Text&& valueText) {
    IdentTable& table = Idents();
    const int32_t nr = table.Append();
    IdentRecord& rec = table[nr];
    LocalIdentMod::FillDeclaredTexts(rec, letters, std::forward<Text>(name), std::forward<Text>(typeChar),
                                     std::forward<Text>(bounds), std::forward<Text>(typeText));
    rec.IsConst = isConst;
    // This reads rec.Bounds and not the parameter, whose text may have been moved into the record
    // by now, so FillDeclaredTexts must run first.
    rec.IsArray = !isConst && Declarator::IsArrayBounds(rec.Bounds);
    rec.LineNr = lineNr;
    rec.FirstInStatement = firstInStatement;
    rec.ValueText = std::forward<Text>(valueText);
    rec.VBModuleNr = vbModuleNr;
    rec.WithEvents = ModifierLetters::Has(letters, ModifierLetters::WithEvents);
    // The default applies when the letters name no scope: members of a VB.NET Structure declared
    // with Dim are public, other variables private.
    ScopeLevel defaultScope = ScopeLevel::Private;
    if (VBModules().IsValid(vbModuleNr)) {
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        rec.FileNr = module.File;
        if (module.Kind == ModuleKind::Structure && IsNetVersion(FileModule::GetVBVersion(module.File)))
            defaultScope = ScopeLevel::Public;
    }
    rec.Scope = Types::GetScope(letters, defaultScope);
    const int32_t fileNr = rec.FileNr;
    if (Files().IsValid(fileNr)) {
        FileRecord& file = Files()[fileNr];
        // The file keeps its identifiers as a first number and a count, so they must be appended
        // in one unbroken run. With a first number of 11, adding 13 sets the count to 3, and a
        // number of another file in between would be counted too.
        if (file.FirstIdentNr == 0) file.FirstIdentNr = nr;
        file.IdentCount = nr - file.FirstIdentNr + 1;
    }
    return nr;
}

}  // namespace

int32_t AddIdent(int32_t vbModuleNr, std::u16string_view letters, std::u16string_view name,
                 std::u16string_view typeChar, std::u16string_view bounds, std::u16string_view typeText,
                 bool isConst, int32_t lineNr, bool firstInStatement, std::u16string_view valueText) {
    // Moving a view copies a pointer and a length, so the caller's texts stay intact, unlike the
    // strings that AddDeclarators gives up.
    return AppendIdent(vbModuleNr, letters, std::move(name), std::move(typeChar), std::move(bounds),
                       std::move(typeText), isConst, lineNr, firstInStatement, std::move(valueText));
}

void AddDeclarators(bool isLocal, int32_t owner, std::u16string_view letters, std::u16string_view text,
                    int32_t lineNr, bool firstInStatement, VBVersionCode version) {
    // This stays set until a declarator has really been added, so an empty part at the front does
    // not use up the mark of the first one.
    bool first = firstInStatement;
    // The declarators are read where they stand in the statement, each trimmed as a part of
    // Declarator::SplitTopLevel is (a blank text has none).
    if (IsBlankText(text, Blanks::SpaceTab)) return;
    // Only commas outside brackets separate: "A = 1, B = F(2, 3)" gives two parts.
    for (const std::u16string_view untrimmed : TextView::SplitTopLevel(text, u',', kAllBrackets)) {
        const std::u16string_view part = Trim(untrimmed, Blanks::SpaceTab);
        if (part.empty()) continue;
        Declarator::Parts d = Declarator::Parse(part);
        if (d.Name.empty()) continue;
        if (isLocal) {
            int32_t nr = LocalIdentMod::AddLocalIdent(owner, letters, d.Name, d.TypeChar, d.Bounds,
                                                      d.TypeText, PassingMode::None, lineNr, first, false,
                                                      false, d.ValueText, false);
            // Whatever this function adds is a constant. The local path sets the flag afterwards,
            // while AppendIdent takes it as an argument.
            LocalIdents()[nr].IsConst = true;
        } else {
            AppendIdent(owner, letters, std::move(d.Name), std::move(d.TypeChar), std::move(d.Bounds),
                        std::move(d.TypeText), true, lineNr, first, std::move(d.ValueText));
        }
        first = false;
    }
}

int32_t FindDeclaratorEnd(std::u16string_view text, int32_t start, VBVersionCode version) {
    return Declarator::FindEnd(text, start);
}

std::u16string GetQualifiedName(int32_t identNr, bool withTypeChar) {
    if (!Idents().IsValid(identNr)) return {};
    const IdentRecord& rec = Idents()[identNr];
    std::u16string name(RTrim(rec.Name));
    if (withTypeChar) name += rec.TypeChar;
    // Without a valid module the bare name is returned; otherwise a variable Total with the type
    // character "&" in Module1 gives "Module1.Total&" when withTypeChar is set.
    if (VBModules().IsValid(rec.VBModuleNr)) return VBModules()[rec.VBModuleNr].Name + u"." + name;
    return name;
}

std::u16string GetNameWithBounds(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return {};
    const IdentRecord& rec = Idents()[identNr];
    std::u16string text = rec.Name + rec.TypeChar;
    // An array without bounds text still shows that it is one: "Items()" beside "Items(1 To 3)".
    if (!rec.IsConst && (rec.IsArray || !rec.Bounds.empty()))
        text += rec.Bounds.empty() ? u"()" : rec.Bounds.str();
    return text;
}

std::u16string GetNameWithParens(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return {};
    const IdentRecord& rec = Idents()[identNr];
    std::u16string text = rec.Name + rec.TypeChar;
    // The parentheses stay empty whatever the bounds are, so "(1 To 3)" also gives "()".
    if (rec.IsArray) text += u"()";
    return text;
}

std::u16string GetDeclarationText(const IdentRecord& rec, bool noInferredType, bool omitValue) {
    std::u16string text = rec.Name + rec.TypeChar + rec.Bounds;
    if (!rec.TypeName.empty()) {
        text += ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::New) ? u" As New " : u" As ";
        text += rec.TypeName;
    }
    // Only a constant shows its value here, as in "Limit As Long = 5". The initializer of a
    // variable is left out, and GetFullDeclaration adds the default of an optional parameter
    // itself.
    if (rec.IsConst && !omitValue && !rec.ValueText.empty()) text += u" = " + rec.ValueText;
    return text;
}

std::u16string GetFullDeclaration(const IdentRecord& rec, bool noInferredType, bool plainPassing) {
    std::u16string lead;
    // A passing mode marks a parameter, which gets its parameter keywords; anything else gets the
    // text of its modifier letters.
    if (rec.Passing != PassingMode::None) {
        if (rec.IsOptional) lead += u"Optional ";
        if (rec.IsParamArray) lead += u"ParamArray ";
        switch (rec.Passing) {
            case PassingMode::ByRef:
                lead += u"ByRef ";
                break;
            case PassingMode::ByVal:
                lead += u"ByVal ";
                break;
            case PassingMode::ByRefByDefault:
                // The brackets set a mode that comes from the default apart from one that was
                // written; plainPassing drops them. An optional parameter can thus read "Optional
                // [ByRef] Count As Long = 1".
                lead += plainPassing ? u"ByRef " : u"[ByRef] ";
                break;
            case PassingMode::ByValByDefault:
                lead += plainPassing ? u"ByVal " : u"[ByVal] ";
                break;
            default:
                break;
        }
    } else {
        lead = Types::GetModifierText(rec.ModifierLetters);
    }
    std::u16string text = lead + GetDeclarationText(rec, noInferredType, false);
    if (rec.Passing != PassingMode::None && rec.IsOptional && !rec.ValueText.empty())
        text += u" = " + rec.ValueText;
    return text;
}

namespace {

// The declared type of a variable declared without a type character.
std::u16string_view DeclaredTypeName(const IdentRecord& rec) {
    // The result is a view into the record's own text, so it must not outlive that text or a
    // change to it.
    std::u16string_view type = rec.TypeName;
    if (ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::New)) {
        // The New form without constructor arguments or initializer.
        size_t open = type.find(u'(');
        // Constructor arguments are cut off but a type argument list is kept: "Collection(5)"
        // gives "Collection", while "List(Of String)" stays whole.
        if (open != std::u16string_view::npos && !StartsWithNoCase(type.substr(open), u"(Of "))
            type = Trim(type.substr(0, open), Blanks::SpaceTab);
    }
    return type;
}

}  // namespace

std::u16string GetDeclaredType(const IdentRecord& rec) {
    std::u16string typeChar = rec.TypeChar;
    // The "?" is no type by itself: "%?" leaves "%", and a lone "?" leaves nothing, so the type
    // name is used.
    if (!typeChar.empty() && typeChar.back() == u'?') typeChar.pop_back();
    // This returns the character itself, such as "&", not the name of its type. GetTypeText
    // translates type characters before it gets here.
    if (!typeChar.empty()) return typeChar;
    return std::u16string(DeclaredTypeName(rec));
}

int32_t GetImplicitTypeState(const IdentRecord& rec) {
    if (!rec.TypeChar.empty() || !rec.TypeName.empty()) return 0;
    // The states are 0 for a written type, 2 for a type the compiler infers and 1 for any other
    // missing type. Inference needs a local that is not a parameter, an initializer, VB 2008 or
    // later, and the file's Option Infer setting at 1.
    if (rec.ProcNr > 0 && rec.Passing == PassingMode::None && !rec.ValueText.empty() &&
        FileModule::GetVBVersion(rec.FileNr) >= VBVersionCode::VB2008 &&
        FileModule::GetOptionInfer(rec.FileNr) == 1)
        return 2;
    return 1;
}

bool IsSharedVariable(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return false;
    const IdentRecord& rec = Idents()[identNr];
    if (rec.IsConst) return false;
    if (ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::Shared) ||
        ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::SharedAfterDim))
        return true;
    if (!IsNetVersion(FileModule::GetVBVersion(rec.FileNr))) return false;
    // VB.NET treats the variables of a Module as shared without the keyword. In classic VB only
    // the letters tested above count.
    if (VBModules().IsValid(rec.VBModuleNr) && VBModules()[rec.VBModuleNr].Kind == ModuleKind::Module)
        return true;
    return false;
}

bool IsInstanceVariable(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return false;
    const IdentRecord& rec = Idents()[identNr];
    if (rec.IsConst || IsSharedVariable(identNr) || !VBModules().IsValid(rec.VBModuleNr)) return false;
    ModuleKind kind = VBModules()[rec.VBModuleNr].Kind;
    if (kind == ModuleKind::Class || kind == ModuleKind::Structure) return true;
    // When the module record stands for the source file itself, the kind of file decides. A
    // variable of a file that is no object module is therefore not an instance variable, and
    // without a shared letter not a shared one either.
    return kind == ModuleKind::SourceFile && FileModule::IsObjectModule(rec.FileNr);
}

bool IsDefTyped(const IdentRecord& rec) {
    if (!IsClassicVersion(FileModule::GetVBVersion(rec.FileNr))) return false;
    // Statements such as DefInt give a type by the first letter of a name, and only to a name
    // declared without one.
    if (!rec.TypeChar.empty() || !rec.TypeName.empty()) return false;
    return DefType::HasDefType(rec.Name, rec.FileNr);
}

std::u16string GetTypeText(const IdentRecord& rec, int32_t mode) {
    std::u16string suffix;
    // The name of the referenced module or structure replaces the written one, so whatever follows
    // from the first parenthesis is saved to be put back: "Lib.Item()" that refers to Item gives
    // "Item()".
    if (const size_t paren = rec.TypeName.find(u'('); paren != std::u16string::npos)
        suffix = rec.TypeName.substr(paren);
    const auto refKind = static_cast<TypeRefKind>(rec.TypeRefKind);
    // A resolved reference goes first, then the type character, then the written type, and last
    // the default. Only the default is put in brackets, and only in mode 1.
    if (refKind == TypeRefKind::LogModule && LogModules().IsValid(rec.TypeRefNr))
        return LogModules()[rec.TypeRefNr].Name + suffix;
    if (refKind == TypeRefKind::Struct && Structs().IsValid(rec.TypeRefNr))
        return Structs()[rec.TypeRefNr].Name + suffix;
    const VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    if (!rec.TypeChar.empty()) return Types::GetSuffixType(rec.TypeChar, version);
    if (std::u16string declared = GetDeclaredType(rec); !declared.empty()) return declared;
    std::u16string implicit =
        IsClassicVersion(version) ? DefType::GetDefaultType(rec.Name, rec.FileNr) : std::u16string(u"Object");
    return mode == 1 ? u"[" + implicit + u"]" : implicit;
}

Objectness GetObjectness(const IdentRecord& rec) {
    const VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    // A type character settles the answer without a look at the type name.
    if (!rec.TypeChar.empty()) return Objectness::Value;
    // Asked for every reference to a variable: the type is lowered on the stack when it is short,
    // as nearly every type name is, instead of copied to the heap.
    const std::u16string_view declared = DeclaredTypeName(rec);
    char16_t units[64];
    // Declared outside the branch below because lowered may point into it until the call at the
    // end.
    std::u16string longer;
    char16_t* lowered = units;
    // A name of exactly 64 units still fits the array. Lowering goes unit by unit, so the length
    // does not change and no terminator is needed.
    if (declared.size() > std::size(units)) {
        longer.resize(declared.size());
        lowered = longer.data();
    }
    for (size_t i = 0; i < declared.size(); ++i) lowered[i] = CaseFold::Lower(declared[i]);
    return Types::GetObjectness(static_cast<TypeRefKind>(rec.TypeRefKind), rec.TypeRefNr,
                                std::u16string_view(lowered, declared.size()), version);
}

bool IsObjectVariable(const IdentRecord& rec, bool countVariants) {
    const Objectness objectness = GetObjectness(rec);
    // A Variant or late-bound variable may hold an object or a plain value, so the caller decides
    // whether it counts.
    return objectness == Objectness::ObjectReference ||
           (countVariants && objectness == Objectness::VariantOrLateBound);
}

namespace {

// Where the comment of a code text begins (0-based), or npos: an apostrophe outside strings.
size_t FindApostropheComment(std::u16string_view text) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A doubled quote inside a string flips the state twice and so leaves it as it was. In x =
        // "it's" ' note the apostrophe at 7 is passed over and 11 is returned.
        if (text[i] == u'"')
            inString = !inString;
        else if (!inString && text[i] == u'\'')
            return i;
    }
    return std::u16string_view::npos;
}

// Keywords that may stand before the declarators of a declaration or a parameter.
bool IsDeclarationKeyword(std::u16string_view lowerWord) {
    // The words are compared as they stand, so the caller must pass the word in lower case.
    static constexpr std::u16string_view kWords[] = {
        u"dim",      u"private",   u"public",   u"global",     u"friend",  u"protected", u"shared",
        u"static",   u"const",     u"readonly", u"withevents", u"shadows", u"overloads", u"overrides",
        u"widening", u"narrowing", u"optional", u"byval",      u"byref",   u"paramarray"};
    for (std::u16string_view w : kWords)
        if (w == lowerWord) return true;
    return false;
}

// 0-based end of the identifier-like word at pos.
size_t WordEnd(std::u16string_view text, size_t pos) {
    if (pos < text.size() && text[pos] == u'[') {
        const size_t close = text.find(u']', pos);
        // A bracketed name such as [Next] ends after its "]", or at the end of the text when there
        // is none.
        return close == std::u16string_view::npos ? text.size() : close + 1;
    }
    // Units above 127 count as letters so that a name with accented letters is not cut short. A
    // type character ends the word.
    while (pos < text.size() &&
           (IsAsciiLetter(text[pos]) || IsDigit(text[pos]) || text[pos] == u'_' || text[pos] > 127))
        ++pos;
    return pos;
}

size_t SkipKeywords(std::u16string_view text, size_t pos) {
    for (;;) {
        pos = SkipBlanks(text, pos);
        const size_t end = WordEnd(text, pos);
        // A word counts as a keyword only when a space follows, so the last word of the text is
        // never skipped. For "Private Const A = 1" the result is 14, the place of A.
        if (end == pos || end >= text.size() || text[end] != u' ') return pos;
        if (!IsDeclarationKeyword(Lower(text.substr(pos, end - pos)))) return pos;
        pos = end;
    }
}

// The 0-based position of the ")" that closes the "(" at open, strings skipped; npos when none.
size_t MatchingParenthesis(std::u16string_view text, size_t open) {
    int32_t depth = 0;
    bool inString = false;
    for (size_t i = open; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') inString = !inString;
        // Parentheses within a string do not count: in (A(), ")") the one at 7 is passed over and
        // 9 is returned.
        if (inString) continue;
        if (c == u'(') ++depth;
        if (c == u')' && --depth == 0) return i;
    }
    return std::u16string_view::npos;
}

bool DeclaratorNamed(std::u16string_view declarator, std::u16string_view name) {
    declarator = Trim(declarator);
    size_t end = WordEnd(declarator, 0);
    std::u16string_view word = declarator.substr(0, end);
    // The brackets of an escaped name are taken off, so that [Next] matches a record named Next.
    if (word.size() > 1 && word.front() == u'[') word = word.substr(1, word.size() - 2);
    return EqualsNoCase(word, RTrim(name));
}

}  // namespace

int32_t RemoveDeclaration(std::u16string& code, const IdentRecord& rec, std::u16string& attributes,
                          VBVersionCode version) {
    // The result is a 1-based position, or 0 when nothing was removed, and then code is unchanged.
    // The attributes can be filled even when the result is 0.
    attributes.clear();
    // The scans below work on a single line, so code with a line break is refused.
    if (code.find_first_of(u"\r\n") != std::u16string::npos) return 0;
    // In a VB.NET list such as Dim a, b As Long, cutting b would take the type away from a as
    // well, so a record marked as sharing its type is left alone.
    if (rec.TypeShared) return 0;
    // The views made from here on look into code itself, so it may be changed only after their
    // last use.
    const std::u16string_view text(code);
    const size_t commentAt = FindApostropheComment(text);
    const std::u16string_view codePart =
        text.substr(0, commentAt == std::u16string_view::npos ? text.size() : commentAt);
    size_t listStart = SkipBlanks(codePart, 0);
    const size_t indentEnd = listStart;
    if (IsNetVersion(version) && listStart < codePart.size() && codePart[listStart] == u'<') {
        const size_t gt = codePart.find(u'>', listStart);
        if (gt != std::u16string_view::npos) {
            // The attributes are handed to the caller, and the list is looked for after them. They
            // leave the code only when the whole statement goes.
            attributes = std::u16string(codePart.substr(listStart, gt + 1 - listStart));
            listStart = gt + 1;
        }
    }
    size_t listEnd = codePart.size();
    if (rec.Passing != PassingMode::None) {
        // A parameter: the list inside the first parentheses after the procedure's name (a VB.NET
        // type-parameter list "(Of ...)" passed over).
        size_t open = codePart.find(u'(', listStart);
        while (open != std::u16string_view::npos &&
               StartsWithNoCase(LTrim(codePart.substr(open + 1)), u"of ")) {
            // In "Sub Put(Of T)(item As T)" the first pair is skipped, and the second one holds
            // the list.
            const size_t after = MatchingParenthesis(codePart, open);
            if (after == std::u16string_view::npos) return 0;
            open = codePart.find(u'(', after);
        }
        if (open == std::u16string_view::npos) return 0;
        const size_t close = MatchingParenthesis(codePart, open);
        if (close == std::u16string_view::npos) return 0;
        listStart = open + 1;
        listEnd = close;
    } else {
        listStart = SkipKeywords(codePart, listStart);
    }
    // The declarators as 0-based [start, end) ranges.
    std::vector<std::pair<size_t, size_t>> parts;
    // The list is cut at its end but not at its start, so positions in it are also positions in
    // code.
    const std::u16string_view list = codePart.substr(0, listEnd);
    size_t pos = listStart;
    while (pos <= list.size()) {
        // FindEnd counts from 1, and its last position is also the 0-based end just past the
        // declarator. The lower limit of pos makes each round move on by at least one unit, even
        // for an empty declarator.
        const int32_t last = Declarator::FindEnd(list, static_cast<int32_t>(pos) + 1);
        const size_t end = std::max(pos, static_cast<size_t>(std::max(last, 0)));
        parts.emplace_back(pos, end);
        if (end >= list.size()) break;
        pos = end + 1;  // past the comma
    }
    size_t found = parts.size();
    for (size_t i = 0; i < parts.size(); ++i) {
        std::u16string_view part = list.substr(parts[i].first, parts[i].second - parts[i].first);
        // Each parameter has its own keywords in front, such as ByVal. A variable statement has
        // them once before the list, where they were already skipped.
        if (rec.Passing != PassingMode::None) part = part.substr(SkipKeywords(part, 0));
        if (DeclaratorNamed(part, rec.Name)) {
            found = i;
            break;
        }
    }
    if (found == parts.size()) return 0;
    const size_t declStart = SkipBlanks(list, parts[found].first);
    if (parts.size() == 1 && rec.Passing == PassingMode::None) {
        // With its only declarator the whole statement goes; a comment stays at the old
        // indentation. "  Dim A As Long ' note" becomes "  ' note" and 7 is returned, the old
        // place of A. Without a comment nothing is left, not even the indentation.
        std::u16string rest(text.substr(0, indentEnd));
        if (commentAt != std::u16string_view::npos)
            rest += text.substr(commentAt);
        else
            rest.clear();
        code = std::move(rest);
        return static_cast<int32_t>(declStart) + 1;
    }
    size_t cutFrom = 0, cutTo = 0;
    if (found > 0) {
        // Cutting from the comma before to the end of the declarator leaves the next comma in
        // place: taking B out of "Dim A, B, C" removes 5 to 8, gives "Dim A, C" and returns 6.
        cutFrom = parts[found - 1].second;  // the comma before
        cutTo = parts[found].second;
    } else if (parts.size() > 1) {
        // The first declarator takes the comma after it and the blanks that follow: taking A out
        // of "Dim A, B" gives "Dim B". For a parameter declStart lies before its keywords, so
        // ByVal goes too.
        cutFrom = declStart;
        cutTo = SkipBlanks(list, parts[0].second + 1);
    } else {
        // A sole parameter leaves the parentheses standing: "Sub P(ByVal A As Long)" becomes "Sub
        // P()".
        cutFrom = declStart;
        cutTo = parts[0].second;
    }
    code.erase(cutFrom, cutTo - cutFrom);
    // Where a new declarator would go: for a later declarator its comma, now gone.
    return static_cast<int32_t>(cutFrom) + 1;
}

bool HasScopeKeyword(const IdentRecord& rec) {
    // The letters are asked, not rec.Scope, because the scope holds a default when no keyword was
    // written.
    return Types::HasScopeLetter(rec.ModifierLetters);
}

bool IsUninitialized(const IdentRecord& rec) {
    if (rec.IsConst || !rec.ValueText.empty()) return false;
    // As New creates the object; the loop of a For or For Each header and a Catch clause give the
    // variable its value.
    const std::u16string_view letters = rec.ModifierLetters;
    return !ModifierLetters::Has(letters, ModifierLetters::New) &&
           !ModifierLetters::Has(letters, ModifierLetters::For) &&
           !ModifierLetters::Has(letters, ModifierLetters::Each) &&
           !ModifierLetters::Has(letters, ModifierLetters::Catch);
}

bool HasEventHandlers(const IdentRecord& rec) {
    // VB.NET handlers carry any name: Handles mTicker.Tick or AddHandler mTicker.Tick, ... name the
    // variable instead, and phase 2 marks it.
    if (rec.UsedAsEventSource) return true;
    if (!VBModules().IsValid(rec.VBModuleNr)) return false;
    // The search covers the procedures of the logical module, which is reached through the module
    // record; without a valid one there is no handler to find.
    const int32_t logNr = VBModules()[rec.VBModuleNr].LogModule;
    if (!LogModules().IsValid(logNr)) return false;
    // A handler named "<variable>_<event>": asked of every WithEvents variable, each over all the
    // procedures of its module, so the name is matched in place, its "_" first, without a string
    // of the prefix.
    const std::u16string_view name = rec.Name;
    const ProcTable& procs = Procs();
    for (const int32_t procNr : LogModules()[logNr].ProcList) {
        if (!procs.IsValid(procNr)) continue;
        const ProcRecord& proc = procs[procNr];
        const std::u16string_view procName = proc.Name;
        // The length test must come first, since it keeps the index within the procedure's name.
        // For mTicker the "_" is expected at 7, as in mTicker_Tick.
        if (proc.IsEventHandler && procName.size() > name.size() && procName[name.size()] == u'_' &&
            TextView::StartsWithNoCase(procName, name))
            return true;
    }
    return false;
}

std::u16string GetReadWriteText(const IdentRecord& rec) {
    return DazavazMainModule::ReadWriteCountText(rec.ReadCount, rec.WriteCount);
}

bool IsExposed(const IdentRecord& rec) {
    // A wide enough scope is needed but does not suffice: the logical module must also have global
    // members. When the module number is not valid, that question is put for module 0.
    if (rec.Scope != ScopeLevel::Friend && rec.Scope != ScopeLevel::ProtectedFriend &&
        rec.Scope != ScopeLevel::Public)
        return false;
    const int32_t logModuleNr =
        VBModules().IsValid(rec.VBModuleNr) ? VBModules()[rec.VBModuleNr].LogModule : 0;
    return modLogModule::HasGlobalMembers(logModuleNr);
}

}  // namespace codrovan::IdentMod
