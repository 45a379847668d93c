/*
 * Evaluates conditional compilation while source is read: HandleCompilerDirective takes one
 * directive line, updates a stack of condition blocks and answers whether the code after it is
 * compiled. Constants of every origin share one numbered list with an index by lowered name.
 * Conditions are resolved against it by a quick path for plain names or else by Eval2. InitFile
 * must come before a file's directives, because lookups depend on the current file and project,
 * and Restore takes back the blocks it opened. Phase 1 records definitions, uses and line counts,
 * which GenerateProblems and Report read afterwards.
 */
#include "phase1/compcond/CompCond.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "phase1/text/CommentDirectives.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/language/Eval2.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// Red stands in the lowest byte of a colour and green in the second: 128 is &H80 and 32768 is
// &H8000.
constexpr int32_t kDarkRed = 128;
constexpr int32_t kDarkGreen = 32768;
constexpr std::u16string_view kVB4Question =
    u"This VB4 code uses compiler constants Win32 and/or Win16. Analyze as a 32-bit project? Choose No to "
    u"analyze as 16-bit.";

using TextView::IsAsciiSpace;
using TextView::LessNoCase;
using TextView::Trim;

// Skips the keyword (already known to begin the line, in any case) and the white space after it;
// False when no white space follows.
bool SkipKeyword(std::u16string_view line, size_t keywordLength, std::u16string_view& rest) {
    if (line.size() <= keywordLength || !IsAsciiSpace(line[keywordLength])) return false;
    size_t pos = keywordLength;
    while (pos < line.size() && IsAsciiSpace(line[pos])) ++pos;
    // The rest can be empty when only white space follows the keyword, so each caller has to cope
    // with that.
    rest = line.substr(pos);
    return true;
}

// "#Const name = value": the name is the longest run of non-white characters that is followed by
// "=" (white space around it allowed) and at least one more character.
bool MatchConst(std::u16string_view line, std::u16string_view& name, std::u16string_view& value) {
    std::u16string_view rest;
    if (!SkipKeyword(line, 6, rest)) return false;
    size_t word = 0;
    while (word < rest.size() && !IsAsciiSpace(rest[word])) ++word;
    // The name is tried from its longest form down, since "=" may touch it. In "A=1" the word is
    // all three characters; lengths 3 and 2 are not followed by "=", length 1 is, which gives the
    // name "A" and the value "1". Later equal signs stay in the value: "A = B = C" gives "B = C".
    for (size_t length = word; length >= 1; --length) {
        size_t pos = length;
        while (pos < rest.size() && IsAsciiSpace(rest[pos])) ++pos;
        if (pos >= rest.size() || rest[pos] != u'=') continue;
        ++pos;
        while (pos < rest.size() && IsAsciiSpace(rest[pos])) ++pos;
        if (pos >= rest.size()) continue;
        name = rest.substr(0, length);
        value = rest.substr(pos);
        return true;
    }
    return false;
}

// "#If condition [Then]" and "#ElseIf condition [Then]": the condition without a final "Then" that
// stands after white space.
bool MatchCondition(std::u16string_view line, size_t keywordLength, std::u16string_view& condition) {
    std::u16string_view rest;
    if (!SkipKeyword(line, keywordLength, rest) || rest.empty()) return false;
    // More than five characters are asked for, so something stands before the blank and "Then".
    // "Win32 Then" has its blank at index 5 and leaves "Win32"; a name that merely ends in these
    // letters, like "AThen", stays whole.
    if (rest.size() > 5 && TextView::EndsWithNoCase(rest, u"then") && IsAsciiSpace(rest[rest.size() - 5])) {
        std::u16string_view before = rest.substr(0, rest.size() - 5);
        while (!before.empty() && IsAsciiSpace(before.back())) before.remove_suffix(1);
        if (!before.empty()) rest = before;
    }
    condition = rest;
    return true;
}

// "#Region "name"": the name between the first and the last double quote.
bool MatchRegion(std::u16string_view line, std::u16string_view& name) {
    std::u16string_view rest;
    if (!SkipKeyword(line, 7, rest) || rest.empty() || rest.front() != u'"') return false;
    const size_t close = rest.rfind(u'"');
    // A closing quote at index 0 is the opening one found again, so the name is not closed. An
    // empty name in two quotes is accepted.
    if (close == 0) return false;
    name = rest.substr(1, close - 1);
    return true;
}

// The English, German and French titles of designer-generated code regions.
bool IsDesignerRegionName(std::u16string_view name) {
    // Compared without a lowered copy: every letter of the titles is a small one.
    const std::u16string_view title = Trim(name);
    if (TextView::EndsWithNoCase(title, u" designer generated code")) return true;
    // The beginning takes 4 characters and the ending 26; the minimum of 30 keeps them from
    // sharing one blank, as they would in a title of 29 characters with nothing between them.
    if (TextView::StartsWithNoCase(title, u"vom ") &&
        TextView::EndsWithNoCase(title, u" designer generierter code") && title.size() >= 30)
        return true;
    // The French title goes on after these words, so only its beginning is compared. As the title
    // is trimmed, at least one more character must follow the last blank.
    return TextView::StartsWithNoCase(title, u"code g\u00e9n\u00e9r\u00e9 par le concepteur ");
}

}  // namespace

// Writes a value as it would stand in VB source. Quotes inside a string are doubled, so a"b
// becomes "a""b". Built-in constants take their value text from here, and PrintConstant compares
// the result with the text in the source.
std::u16string VariantToVBLiteral(const Variant& value) {
    switch (value.Type()) {
        case VariantType::Empty:
            return u"Empty";
        case VariantType::Null:
            return u"Null";
        case VariantType::Error:
            return u"Error " + VariantOps::NumberLiteralText(Variant::FromLong(value.ErrorCode()));
        case VariantType::String: {
            std::u16string literal = u"\"";
            for (char16_t c : value.StringValue()) {
                literal += c;
                if (c == u'"') literal += c;
            }
            return literal + u"\"";
        }
        default:
            // Booleans, numbers and dates as the evaluator writes its literals.
            return Eval2().ValueToLiteral(value);
    }
}

// Decides whether a branch is taken. Empty, Null and errors count as False. Other values go
// through their text: the string "true" in any case is True, and otherwise the leading number
// decides, so "12abc" is True and "abc" is False.
bool IsTrueCondition(const Variant& value) {
    switch (value.Type()) {
        case VariantType::Empty:
        case VariantType::Null:
        case VariantType::Error:
            return false;
        case VariantType::Boolean:
            return value.BooleanValue();
        default: {
            const std::u16string text = VariantOps::ToText(value);
            if (value.IsString() && TextView::EqualsNoCase(text, u"true")) return true;
            return VBBuiltins::Val(text) != 0;
        }
    }
}

CompCond::CompCond(CompCondTables& tables, ProblemStore& problems, CommentDirectives* directives)
    : tables_(tables), problems_(problems), directives_(directives) {
    constants_.emplace_back();  // number 0: none
    // With project 0 and file 0 this constant is visible from every project, but ranks below a
    // constant of the same name in the current file or project. As an analysis constant it counts
    // as built in, which keeps it out of GetConstants and GenerateProblems.
    AddConstant(u"CODROVAN", Variant::FromBoolean(true), u"True", 0, 0,
                CompilerConstantKind::AnalysisConstant, 0);
}

// Appends a record and returns its number; an existing constant of the same name is neither
// replaced nor looked for. Callers must expect 0 when the list is full.
int32_t CompCond::AddConstant(std::u16string_view name, const Variant& value, std::u16string_view valueText,
                              int32_t fileNr, int16_t projNr, CompilerConstantKind kind, int32_t lineNr) {
    // The size includes the unused slot 0, so exactly kMaxConstants real constants fit before 0 is
    // returned.
    if (static_cast<int32_t>(constants_.size()) > kMaxConstants) return 0;
    CompilerConstantRecord& record = constants_.emplace_back();
    record.Name = name;
    record.Value = value;
    record.ValueText = valueText;
    record.LineNr = lineNr;
    record.FileNr = fileNr;
    record.ProjNr = projNr;
    record.Kind = kind;
    record.IsBuiltIn =
        kind == CompilerConstantKind::AnalysisConstant || kind == CompilerConstantKind::BuiltIn;
    record.IsUndefined = kind == CompilerConstantKind::Undefined;
    const int32_t number = static_cast<int32_t>(constants_.size()) - 1;
    const std::u16string lower = TextView::Lower(name);
    // Numbers are kept in the order of adding, so among constants of equal rank FindConstant
    // answers with the one added first.
    byName_[lower].push_back(number);

    // The first of these names added with the Boolean value True sets the project's bitness, and
    // later ones leave it alone. A number such as 1 has no effect here, nor has any constant
    // without a project.
    if (projNr > 0 && value.Type() == VariantType::Boolean && value.BooleanValue() &&
        tables_.Bitness(projNr) == 0) {
        if (lower == u"win64")
            tables_.SetBitness(projNr, 64);
        else if (lower == u"win32")
            tables_.SetBitness(projNr, 32);
        else if (lower == u"win16")
            tables_.SetBitness(projNr, 16);
    }
    return number;
}

// The value text is the literal itself, so the report finds no difference between the two and
// prints the value once.
void CompCond::AddBuiltinConstant(std::u16string_view name, const Variant& value, int16_t projNr) {
    AddConstant(name, value, VariantToVBLiteral(value), 0, projNr, CompilerConstantKind::BuiltIn, 0);
}

void CompCond::AddBuiltInConstants(int16_t projNr) {
    const int32_t version = tables_.DazavazVBVersion(projNr);
    // Version 4 gets nothing here: its Win32 and Win16 are asked for in GetValue when code first
    // needs them. An invalid project has version 0 in the analysis tables and is turned away as
    // well.
    if (version < 5 || version > 7) return;
    AddBuiltinConstant(u"Win32", Variant::FromBoolean(true), projNr);
    AddBuiltinConstant(u"Win16", Variant::FromBoolean(false), projNr);
    // Code that declares with PtrSafe or uses LongPtr is VBA 7 code, whatever the project file
    // says or when there is none: such a folder or project compiles as VBA 7.
    const bool vbaProject = tables_.IsVBADazavaz(projNr);
    // The search through the project's code comes last because the analysis tables read source
    // files from disk for it; a VBA project of version 7 or later never gets that far.
    const bool vba7 = (vbaProject && tables_.VBAVersion(projNr) >= 7.0) || tables_.HoldsVBA7Code(projNr);
    if (vbaProject || vba7) {
        // VBA 7 code gets Vba6 as True too, even when it comes from a folder and not from a VBA
        // project.
        AddBuiltinConstant(u"Vba6", Variant::FromBoolean(true), projNr);
        // VBA itself defines Mac and, from VBA 7, Win64; code read here is taken as 32-bit Windows
        // code, as Win32 True says.
        AddBuiltinConstant(u"Mac", Variant::FromBoolean(false), projNr);
        if (vba7) {
            AddBuiltinConstant(u"Vba7", Variant::FromBoolean(true), projNr);
            AddBuiltinConstant(u"Win64", Variant::FromBoolean(false), projNr);
        }
    } else if (version == 6) {
        // Defined as False so that a test of Vba6 in plain version 6 code finds a constant. In
        // versions 5 and 7 the name stays undefined and a use in a directive is reported.
        AddBuiltinConstant(u"Vba6", Variant::FromBoolean(false), projNr);
    }
}

// Only the built-in constant counts, so a project setting or #Const with this name changes
// nothing. The answer is False until AddBuiltInConstants has run for the project.
bool CompCond::CompilesAsVBA7(int16_t projNr) const {
    const auto found = byName_.find(u"vba7");
    if (found == byName_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](int32_t number) {
        const CompilerConstantRecord& c = constants_[number];
        return c.IsBuiltIn && c.ProjNr == projNr && c.Value.Type() == VariantType::Boolean &&
               c.Value.BooleanValue();
    });
}

int32_t CompCond::Count(CompilerConstantKind kind) const {
    return static_cast<int32_t>(std::count_if(constants_.begin() + 1, constants_.end(),
                                              [kind](const auto& c) { return c.Kind == kind; }));
}

// Pairs each name with the number of the file that defines it: the source file for a #Const, the
// project file for a project setting. Built-in and undefined constants are left out, and so is a
// setting without a project.
StringList<int32_t> CompCond::GetConstants() const {
    StringList<int32_t> result;
    for (size_t i = 1; i < constants_.size(); ++i) {
        const CompilerConstantRecord& c = constants_[i];
        if (c.IsBuiltIn || c.IsUndefined) continue;
        if (c.Kind == CompilerConstantKind::ConstDirective)
            result.Add(c.Name, c.FileNr);
        else if (c.ProjNr > 0)
            result.Add(c.Name, tables_.DazavazFileNr(c.ProjNr));
    }
    return result;
}

// Gives the condition of the innermost block only; conditions of the blocks around it are not
// joined to it.
std::u16string CompCond::GetCurrentCondition() const {
    if (blocks_.empty()) return u"";
    return blocks_.back().DirectiveWord + u" " + blocks_.back().ConditionText;
}

std::u16string CompCond::GetName(int32_t compilerConstNr) const {
    if (compilerConstNr < 1 || compilerConstNr >= static_cast<int32_t>(constants_.size())) return u"";
    return constants_[compilerConstNr].Name;
}

// Must run after the files have been read in phase 1, because the use counts are complete only
// then; run earlier, it would report constants that code still to come uses.
void CompCond::GenerateProblems() {
    for (size_t i = 1; i < constants_.size(); ++i) {
        const CompilerConstantRecord& c = constants_[i];
        if (c.UseCount != 0 || c.IsUndefined || c.IsBuiltIn || c.ProjNr <= 0) continue;
        const int32_t fileNr = c.FileNr != 0 ? c.FileNr : tables_.DazavazFileNr(c.ProjNr);
        problems_.Add(Rules::DeadCompilerConstant, fileNr, 0, c.LineNr, static_cast<int32_t>(i),
                      ProblemRefType::CompilerConstant, 0, u"", 0, 0);
    }
}

int32_t CompCond::FindConstant(std::u16string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return 0;
    const std::vector<int32_t>& numbers = it->second;
    // A #Const of the file being read comes first.
    if (currentFile_ > 0)
        for (int32_t number : numbers)
            if (constants_[number].FileNr == currentFile_) return number;
    // Then the current project's own constants, then those that belong to no project. Constants of
    // other projects are not visible.
    if (currentProj_ > 0)
        for (int32_t number : numbers)
            if (constants_[number].FileNr == 0 && constants_[number].ProjNr == currentProj_) return number;
    // Undefined names are also stored without project and file, so the second use of such a name
    // finds the first record here and adds no other.
    for (int32_t number : numbers)
        if (constants_[number].FileNr == 0 && constants_[number].ProjNr == 0) return number;
    return 0;
}

// Returns the constant's number, not its value. An unknown name gets a record of kind Undefined
// with the value Empty, so 0 comes back only when the list is full.
int32_t CompCond::GetValue(std::u16string_view name) {
    int32_t number = FindConstant(name);
    if (number == 0 && (TextView::EqualsNoCase(name, u"win32") || TextView::EqualsNoCase(name, u"win16")) &&
        currentProj_ > 0 && tables_.DazavazVBVersion(currentProj_) == 4) {
        const bool yes =
            TheHost().Prompts().MsgBox(std::u16string(kVB4Question), MsgBoxButtons::vbYesNo,
                                       MsgBoxIcon::vbQuestion, u"Codrovan") == MsgBoxResult::vbYes;
        // The bitness is set here directly because the two constants below are added without a
        // project, and AddConstant sets it only for one that has a project.
        tables_.SetBitness(currentProj_, yes ? 32 : 16);
        AddConstant(u"Win32", Variant::FromBoolean(yes), yes ? u"True" : u"False", 0, 0,
                    CompilerConstantKind::BuiltIn, 0);
        AddConstant(u"Win16", Variant::FromBoolean(!yes), yes ? u"False" : u"True", 0, 0,
                    CompilerConstantKind::BuiltIn, 0);
        // Both names were added whichever was asked for, so a later lookup of the other one finds
        // its value and does not put the question again.
        number = FindConstant(name);
    }
    if (number == 0) number = AddConstant(name, Variant(), u"", 0, 0, CompilerConstantKind::Undefined, 0);
    CountUse(number);
    return number;
}

void CompCond::CountUse(int32_t number) {
    // Uses count only in phase 1, so handling the same line in another phase does not count them
    // twice. A name inside a project setting's value is no use either, since no directive is being
    // handled then.
    if (number != 0 && inDirective_ && phase_ == 1) {
        CompilerConstantRecord& record = constants_[number];
        // Each use of an undefined name is reported at its own line, not only the first.
        if (record.IsUndefined)
            problems_.Add(Rules::UndefinedCompilerConstant, currentFile_, 0, directiveLine_, number,
                          ProblemRefType::CompilerConstant, 0, u"", 0, 0);
        ++record.UseCount;
    }
}

Variant CompCond::ResolveValue(std::u16string_view constantName) {
    const int32_t number = GetValue(constantName);
    return number != 0 ? constants_[number].Value : Variant();
}

// The project's version goes before the file's; without either the evaluator gets 0. Evaluating
// has side effects: names are looked up through GetValue, which may ask the VB4 question, add
// undefined names and count uses.
Variant CompCond::Evaluate(std::u16string_view expression) {
    int32_t version = 0;
    if (currentProj_ > 0)
        version = tables_.DazavazVBVersion(currentProj_);
    else if (currentFile_ > 0)
        version = tables_.FileVBVersion(currentFile_);
    // A fresh evaluator for every expression; its names come back through the constant lookup.
    Eval2 evaluator;
    evaluator.SetSubstituteHandler(
        [this](std::u16string_view name, Variant& value) { value = ResolveValue(name); });
    return evaluator.Evaluate(expression, version);
}

// A quick path for conditions made of names with Not, And and Or. Without a value the caller must
// use the evaluator; nothing is counted or added before it is sure that an answer can be given, or
// the evaluator would count the same uses again.
std::optional<bool> CompCond::EvaluateNameCondition(std::u16string_view expression) {
    // The names of the condition in order, each with Not before it or not, and where a run of
    // "And" ends (an "Or" follows it or the condition ends).
    struct Term {
        std::u16string_view name;
        int32_t number = 0;
        bool negated = false;
        bool endsConjunction = false;
        bool truth = false;
    };
    Term terms[8];
    size_t count = 0;
    size_t pos = 0;
    auto nextWord = [&]() -> std::u16string_view {
        while (pos < expression.size() && (expression[pos] == u' ' || expression[pos] == u'\t')) ++pos;
        const size_t start = pos;
        while (pos < expression.size() &&
               (TextView::IsAsciiLetter(expression[pos]) ||
                (expression[pos] >= u'0' && expression[pos] <= u'9') || expression[pos] == u'_'))
            ++pos;
        return expression.substr(start, pos - start);
    };
    // The evaluator answers keywords, operator words and the character constants itself; a
    // condition that holds one of them, or anything but words and blanks, is left to it.
    static const Eval2 words;
    auto isName = [](std::u16string_view word) {
        if (word.empty() || (word[0] >= u'0' && word[0] <= u'9') || word == u"_") return false;
        if (words.Precedence(word) != 16) return false;
        // Words that begin with "vb" in any case are turned away, so a test of Vba6 or Vba7 goes
        // to the evaluator as well.
        if (word.size() >= 2 && TextView::LowerAscii(word[0]) == u'v' &&
            TextView::LowerAscii(word[1]) == u'b')
            return false;
        for (const std::u16string_view keyword : {u"true", u"false", u"empty", u"null", u"nothing"})
            if (TextView::EqualsNoCase(word, keyword)) return false;
        return true;
    };
    for (;;) {
        // Eight names are the limit; a condition that goes on to a ninth is left to the evaluator.
        if (count == std::size(terms)) return std::nullopt;
        Term& term = terms[count++];
        std::u16string_view word = nextWord();
        if (TextView::EqualsNoCase(word, u"not")) {
            term.negated = true;
            word = nextWord();
        }
        if (!isName(word)) return std::nullopt;
        term.name = word;
        const std::u16string_view joiner = nextWord();
        if (joiner.empty()) {
            while (pos < expression.size() && (expression[pos] == u' ' || expression[pos] == u'\t')) ++pos;
            // An empty word also comes back at a sign such as "=" or "(". Only the real end of the
            // text completes the condition, so "Win32 = True" is left to the evaluator.
            if (pos != expression.size()) return std::nullopt;
            term.endsConjunction = true;
            break;
        }
        if (TextView::EqualsNoCase(joiner, u"or"))
            term.endsConjunction = true;
        else if (!TextView::EqualsNoCase(joiner, u"and"))
            return std::nullopt;
    }
    // Only True, False and Empty (a name without a value) keep their truth through Not, And and
    // Or: Not of a number or a string is a number of its own.
    for (size_t i = 0; i < count; ++i) {
        const std::u16string_view name = terms[i].name;
        // Looked up with FindConstant and not with GetValue, since a later name may still send the
        // whole condition to the evaluator and this pass must leave no trace.
        const int32_t number = FindConstant(name);
        if (number == 0) {
            // The VB4 question may still define Win32 and Win16.
            if (TextView::EqualsNoCase(name, u"win32") || TextView::EqualsNoCase(name, u"win16"))
                return std::nullopt;
            continue;
        }
        terms[i].number = number;
        const Variant& value = constants_[number].Value;
        // With A = 1, Not A is -2, which counts as True, while the truth of A turned round would
        // be False. Numbers and strings are therefore left to the evaluator.
        if (value.Type() == VariantType::Boolean)
            terms[i].truth = value.BooleanValue();
        else if (value.Type() != VariantType::Empty)
            return std::nullopt;
    }
    // The uses are counted, and undefined names added, in the order the evaluator asks for them. A
    // constant found stays the answer: an undefined name added meanwhile ranks below every other.
    for (size_t i = 0; i < count; ++i) {
        if (terms[i].number != 0)
            CountUse(terms[i].number);
        else
            GetValue(terms[i].name);
    }
    bool any = false;
    bool all = true;
    // And binds tighter than Or, so each run of And is finished before it joins the result. For "A
    // And Not B Or C" with A True and the others False, the first run gives True at B and the
    // second gives False at C; the result is True.
    for (size_t i = 0; i < count; ++i) {
        all = all && terms[i].truth != terms[i].negated;
        if (terms[i].endsConjunction) {
            any = any || all;
            all = true;
        }
    }
    return any;
}

// Has no value only when the evaluation ends in an error, which lets #If and #ElseIf treat a
// failed condition each in its own way.
std::optional<bool> CompCond::ConditionTruth(std::u16string_view expression) {
    if (const std::optional<bool> truth = EvaluateNameCondition(expression)) return truth;
    const Variant value = Evaluate(expression);
    if (value.IsError()) return std::nullopt;
    return IsTrueCondition(value);
}

void CompCond::AddDazavazConstants(std::u16string_view code, int16_t projNr) {
    // Set before any value is evaluated, so that a setting can use earlier ones of the same
    // project: in "A = 1 : B = A" the second item finds the first.
    currentProj_ = projNr;
    const int32_t version = tables_.DazavazVBVersion(projNr);
    // Whether the item was a setting; at the first that is not, it and all that follow are ignored.
    auto add = [&](std::u16string_view item) {
        // The search starts at the second character because a setting needs a name before the "=".
        // An item such as "=1" is none and ends the list.
        const size_t equals = item.size() > 1 ? item.find(u'=', 1) : std::u16string_view::npos;
        if (equals == std::u16string_view::npos) return false;
        const std::u16string_view name = Trim(item.substr(0, equals));
        const std::u16string_view valueText = Trim(item.substr(equals + 1));
        const Variant value = Evaluate(valueText);
        if (value.IsError()) return false;
        AddConstant(name, value, valueText, 0, projNr, CompilerConstantKind::DazavazSetting, 0);
        return true;
    };
    // Items end at ":" outside string literals and before the comment; in VB.NET also at ";" and
    // ",". Where no XML literal can hide a quote, the separators are found in one pass with the
    // quote parity and the comment once: a search of the rest for each item (and of its comment)
    // made a setting of many constants cost the square of its length.
    if (!VBParseShared::MayHoldXML(code, version)) {
        const int32_t comment = VBParseShared::FindCommentStart(code, version);
        // The comment position counts from 1 and is 0 when there is no comment, hence the step
        // down to an index.
        const size_t limit = comment > 0 ? static_cast<size_t>(comment - 1) : code.size();
        bool inside = false;
        size_t itemStart = 0;
        for (size_t i = 0; i < limit; ++i) {
            const char16_t c = code[i];
            if (c == u'"') {
                // A doubled quote inside a literal switches twice, which leaves the state as it
                // was.
                inside = !inside;
                continue;
            }
            if (inside || (c != u':' && (version < 8 || (c != u';' && c != u',')))) continue;
            // In A = 1 : B = "x:y" the separator at index 6 ends the item "A = 1", and the colon
            // inside the quotes is passed over. An empty item between two separators is no setting
            // and ends the list too.
            if (!add(Trim(code.substr(itemStart, i - itemStart)))) return;
            itemStart = i + 1;
        }
        // The last item runs to the end, its comment with it.
        const std::u16string_view last = Trim(code.substr(itemStart));
        if (!last.empty()) add(last);
        return;
    }
    std::u16string_view rest = code;
    while (!Trim(rest).empty()) {
        // Positions count from 1 and 0 means none, so the item is one character shorter than the
        // position, and the rest begins right after the separator.
        int32_t separator = VBParseShared::InStrCode(1, rest, u":", version);
        if (version >= 8)
            separator = VBParse::FirstNonZero3(separator, VBParseShared::InStrCode(1, rest, u";", version),
                                               VBParseShared::InStrCode(1, rest, u",", version));
        std::u16string_view item;
        if (separator == 0) {
            item = Trim(rest);
            rest = {};
        } else {
            item = Trim(rest.substr(0, separator - 1));
            rest = rest.substr(separator);
        }
        if (!add(item)) return;
    }
}

void CompCond::InitFile(int32_t fileNr) {
    currentFile_ = static_cast<int16_t>(fileNr);
    currentProj_ = tables_.FileDazavaz(fileNr);
    // The base block is active, so a file starts as compiled code whatever blocks lie below. It is
    // given no file number, which is the mark that Restore looks for and that keeps directives
    // from closing it.
    ConditionBlock base;
    base.BranchTaken = true;
    base.Active = true;
    blocks_.push_back(std::move(base));
}

// Drops the nearest base block and everything above it, including blocks that the file never
// closed. Blocks below it stay, and so do the current file and project numbers. Without a base
// block nothing changes.
void CompCond::Restore() {
    for (size_t i = blocks_.size(); i-- > 0;) {
        if (blocks_[i].FileNr == 0) {
            blocks_.resize(i);
            return;
        }
    }
}

// Guards the directives that change or close a block: a stray #Else or #End If must not touch the
// base block or a block of another file.
bool CompCond::TopIsBlockOfCurrentFile() const {
    return !blocks_.empty() && blocks_.back().FileNr != 0 && blocks_.back().FileNr == currentFile_;
}

// Must be called while the top block still describes the branch that ends, before its start line
// or state is changed or it is removed.
void CompCond::CountClosingBranch(int32_t lineNr) {
    if (phase_ != 1) return;
    const ConditionBlock& top = blocks_.back();
    const int32_t lines = std::max(lineNr - top.StartLine - 1, 0);
    // Inside an excluded outer branch nothing is added, because those lines are counted once when
    // the outer branch closes.
    if (!top.Active && !top.ParentInactive) statistics_.LinesExcludedByIf += lines;
    bool nested = false;
    // Looks below the top for another condition block of the same file. If there is one, its span
    // already holds these lines; regions do not count as nesting.
    for (size_t i = blocks_.size() - 1; i-- > 0 && blocks_[i].FileNr == top.FileNr;) {
        if (!blocks_[i].IsRegion) {
            nested = true;
            break;
        }
    }
    if (!nested) statistics_.LinesInsideIf += lines;
}

void CompCond::PushBlock(bool active, int32_t lineNr) {
    // Read before the new block is added, since afterwards the last block is the new one.
    const bool parentActive = blocks_.empty() || blocks_.back().Active;
    ConditionBlock& block = blocks_.emplace_back();
    block.FileNr = currentFile_;
    block.BranchTaken = active;
    block.StartLine = lineNr;
    block.ParentInactive = !parentActive;
    // A block is active only when its parent is; the directives that change the state later keep
    // to this rule too.
    block.Active = active && !block.ParentInactive;
}

// Has to see the directives in excluded code too, or a nested #End If would close the wrong block.
// Phases other than 1 follow the blocks but add no constants and count nothing. The result holds
// for the code after the line.
bool CompCond::HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr,
                                       bool noComment) {
    std::u16string_view text = code;
    if (!noComment) VBParse::StripComment(text, currentFile_ > 0 ? tables_.FileVBVersion(currentFile_) : 6);
    // The directive's keyword is told without a lowered copy of the line: each keyword below is
    // in small letters, which EqualsNoCase matches exactly as a lowered copy would.
    const std::u16string_view line = Trim(text);
    const auto is = [&](std::u16string_view keyword) { return TextView::EqualsNoCase(line, keyword); };
    const auto opens = [&](std::u16string_view keyword) { return TextView::StartsWithNoCase(line, keyword); };
    // Stored first because CountUse and CountClosingBranch read the phase and the line from these
    // members while the directive is handled.
    phase_ = phase;
    directiveLine_ = lineNr;
    // Uses of constants are counted only while a directive is handled, also when evaluation throws.
    struct DirectiveScope {
        bool& flag;
        explicit DirectiveScope(bool& f) : flag(f) { flag = true; }
        ~DirectiveScope() { flag = false; }
    } directiveScope(inDirective_);
    if (phase == 1) ++statistics_.DirectiveLineCount;

    std::u16string_view first;
    std::u16string_view second;
    if (opens(u"#const ")) {
        if (phase == 1 && MatchConst(line, first, second)) {
            Variant value = Evaluate(second);
            // A value that cannot be evaluated is kept as False, while the text of the source
            // stays with the constant for the report.
            if (value.IsError()) value = Variant::FromBoolean(false);
            AddConstant(first, value, second, currentFile_, currentProj_,
                        CompilerConstantKind::ConstDirective, lineNr);
        }
    } else if (is(u"#else")) {
        if (phase == 1) ++statistics_.ElseDirectiveCount;
        if (TopIsBlockOfCurrentFile()) {
            CountClosingBranch(lineNr);
            ConditionBlock& top = blocks_.back();
            // The start moves to this line so that the next closing directive counts only the
            // lines of the #Else branch.
            top.StartLine = lineNr;
            // BranchTaken must be read before it is set. After an #If that was False the branch
            // becomes active; after a True one it does not, and a second #Else finds the flag set
            // and stays inactive.
            top.Active = !top.BranchTaken;
            top.BranchTaken = true;
            top.Active = top.Active && !top.ParentInactive;
            // The word ends in a comment sign and the condition text is kept, so that
            // GetCurrentCondition gives "#Else ' Win32" for the other side of "#If Win32".
            top.DirectiveWord = u"#Else '";
        }
    } else if (is(u"#end if")) {
        if (TopIsBlockOfCurrentFile()) {
            CountClosingBranch(lineNr);
            blocks_.pop_back();
        }
    } else if (opens(u"#if ")) {
        if (MatchCondition(line, 3, first)) {
            if (phase == 1) ++statistics_.IfDirectiveCount;
            // A condition that cannot be evaluated still opens a block, as a False one, so that its
            // #Else and #End If act on it and not on the enclosing block.
            PushBlock(ConditionTruth(first).value_or(false), lineNr);
            blocks_.back().DirectiveWord = u"#If";
            blocks_.back().ConditionText = Trim(first);
        }
    } else if (opens(u"#elseif ")) {
        if (MatchCondition(line, 7, first)) {
            if (phase == 1) ++statistics_.ElseIfDirectiveCount;
            if (TopIsBlockOfCurrentFile()) {
                CountClosingBranch(lineNr);
                blocks_.back().StartLine = lineNr;
                // Evaluated even when an earlier branch was taken, so that the names in the
                // condition count as used. If it fails, the block stays inactive and a later
                // #ElseIf or #Else can still be taken.
                const std::optional<bool> truth = ConditionTruth(first);
                ConditionBlock& top = blocks_.back();
                if (top.BranchTaken) {
                    top.Active = false;
                } else if (truth) {
                    top.BranchTaken = *truth;
                    top.Active = top.BranchTaken && !top.ParentInactive;
                    top.DirectiveWord = u"#ElseIf";
                    top.ConditionText = Trim(first);
                }
            }
        }
    } else if (opens(u"#region")) {
        if (MatchRegion(line, first)) {
            // A region never switches code on or off: it takes over the state of the block around
            // it, which keeps the result of this method right inside the region.
            const bool parentActive = blocks_.empty() || blocks_.back().Active;
            ConditionBlock& block = blocks_.emplace_back();
            block.FileNr = currentFile_;
            block.StartLine = lineNr;
            block.ParentInactive = !parentActive;
            block.Active = !block.ParentInactive;
            block.IsRegion = true;
            block.IsDesignerRegion = IsDesignerRegionName(first);
        }
    } else if (is(u"#end region")) {
        if (TopIsBlockOfCurrentFile() && blocks_.back().IsRegion) {
            const ConditionBlock& top = blocks_.back();
            const bool belowIsDesigner = blocks_.size() >= 2 && blocks_[blocks_.size() - 2].IsDesignerRegion;
            // When designer regions lie directly inside one another, only the outermost is passed
            // on, since its lines include those of the inner one. The directives object is
            // optional.
            if (phase == 1 && top.IsDesignerRegion && !belowIsDesigner && directives_)
                directives_->AddGeneratedRegionCommentDirective(currentFile_, top.StartLine, lineNr, true);
            blocks_.pop_back();
        }
    }

    // With no block open, nothing excludes the code.
    if (blocks_.empty()) return true;
    return blocks_.back().ParentInactive ? false : blocks_.back().Active;
}

void CompCond::PrintConstant(ReportSink& out, const CompilerConstantRecord& constant) const {
    out.PrintPart((constant.Kind == CompilerConstantKind::ConstDirective ? u"#Const " : u"") + constant.Name);
    if (!constant.IsUndefined) {
        out.PrintPart(u" = ");
        out.Color(kDarkRed);
        out.PrintPart(constant.ValueText);
        out.Color();
        const std::u16string literal = VariantToVBLiteral(constant.Value);
        // The evaluated value follows as a comment only when it differs from the source text, as
        // in "#Const A = Not False ' True". A failed #Const shows its False here.
        if (literal != constant.ValueText) {
            out.Color(kDarkGreen);
            out.PrintPart(u" ' " + literal);
            out.Color();
        }
    }
    out.PrintPart();
}

void CompCond::PrintByDazavaz(ReportSink& out, CompilerConstantKind kind) const {
    std::vector<int16_t> projects;
    for (int16_t projNr = 1; projNr <= tables_.DazavazCount(); ++projNr) projects.push_back(projNr);
    // The keys are indexed by project number, which starts at 1, so one extra entry is needed and
    // entry 0 stays unused.
    std::vector<std::u16string> keys(projects.size() + 1);
    for (int16_t projNr : projects)
        keys[projNr] = TextView::Lower(tables_.FileDisplayName(tables_.DazavazFileNr(projNr)));
    // Projects with the same display name stay in the order of their numbers.
    std::stable_sort(projects.begin(), projects.end(),
                     [&keys](int16_t a, int16_t b) { return keys[a] < keys[b]; });
    bool any = false;
    for (int16_t projNr : projects) {
        std::vector<const CompilerConstantRecord*> list;
        for (size_t i = 1; i < constants_.size(); ++i)
            if (constants_[i].Kind == kind && constants_[i].ProjNr == projNr) list.push_back(&constants_[i]);
        if (list.empty()) continue;
        any = true;
        std::stable_sort(list.begin(), list.end(),
                         [](auto* a, auto* b) { return LessNoCase(a->Name, b->Name); });
        out.Bold(true);
        out.PrintLine(tables_.DazavazName(projNr));
        out.Bold(false);
        for (const CompilerConstantRecord* constant : list) PrintConstant(out, *constant);
    }
    // Printed once for the whole section, and only if no project has a constant of this kind; a
    // project without any is left out silently.
    if (!any) out.PrintLine(u"None");
    out.PrintLine(u"");
}

void CompCond::Report(ReportSink& out) const {
    out.MainHeading(u"Compiler constants");

    out.SubHeading(u"Compiler constants in project settings");
    PrintByDazavaz(out, CompilerConstantKind::DazavazSetting);

    out.SubHeading(u"#Const definitions");
    std::vector<int32_t> files;
    for (size_t i = 1; i < constants_.size(); ++i)
        if (constants_[i].Kind == CompilerConstantKind::ConstDirective) files.push_back(constants_[i].FileNr);
    // Sorted first because unique removes only neighbours that are equal, and a file appears once
    // for each of its #Const lines.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    std::vector<std::pair<std::u16string, int32_t>> sortedFiles;
    for (int32_t fileNr : files)
        sortedFiles.emplace_back(TextView::Lower(tables_.FileDisplayName(fileNr)), fileNr);
    // Orders by lowered name and then by file number, so files with equal names keep separate
    // entries.
    std::sort(sortedFiles.begin(), sortedFiles.end());
    for (const auto& [key, fileNr] : sortedFiles) {
        out.Bold(true);
        out.PrintLine(tables_.FileDisplayName(fileNr));
        out.Bold(false);
        // Within a file the constants come in the order they were added, not by name as in the
        // project lists.
        for (size_t i = 1; i < constants_.size(); ++i)
            if (constants_[i].Kind == CompilerConstantKind::ConstDirective && constants_[i].FileNr == fileNr)
                PrintConstant(out, constants_[i]);
        out.PrintLine(u"");
    }
    if (sortedFiles.empty()) {
        out.PrintLine(u"None");
        out.PrintLine(u"");
    }

    // The two lists of entries without project and file: undefined names, and the analysis list.
    auto projectless = [this](bool undefined) {
        std::vector<const CompilerConstantRecord*> list;
        for (size_t i = 1; i < constants_.size(); ++i) {
            const CompilerConstantRecord& c = constants_[i];
            // The Win32 and Win16 of the VB4 question have no project or file either, so they
            // appear in the analysis list and not among the built-in constants by project.
            if (c.ProjNr != 0 || c.FileNr != 0) continue;
            if (undefined ? (c.IsUndefined && !c.IsBuiltIn) : (c.IsBuiltIn && !c.IsUndefined))
                list.push_back(&c);
        }
        std::stable_sort(list.begin(), list.end(),
                         [](auto* a, auto* b) { return LessNoCase(a->Name, b->Name); });
        return list;
    };

    out.SubHeading(u"Undefined compiler constants");
    const auto undefined = projectless(true);
    for (const CompilerConstantRecord* constant : undefined) PrintConstant(out, *constant);
    if (undefined.empty()) {
        out.PrintLine(u"None");
    } else {
        out.PrintLine(u"");
        out.PrintLine(u"Found in code, values not defined.");
        out.PrintLine(u"Use code review to find where they appear.");
        out.PrintLine(u"Rule: Undefined compiler constant.");
    }
    out.PrintLine(u"");
    out.PrintLine(u"");

    out.SubHeading(u"Built-in compiler constants");
    PrintByDazavaz(out, CompilerConstantKind::BuiltIn);

    out.SubHeading(u"Analysis constant");
    out.PrintLine(u"Codrovan defines the following constant for the purpose of analysis:");
    const auto analysis = projectless(false);
    for (const CompilerConstantRecord* constant : analysis) PrintConstant(out, *constant);
    if (analysis.empty()) out.PrintLine(u"None");
    out.PrintLine(u"");
    out.PrintLine(u"");
}

}  // namespace codrovan
