// The checks that phase 2 makes on the text of a code line rather than on resolved names.
#include <algorithm>

#include "phase1/text/HardCodedPath.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Flow.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "phase2/resolution/SharedRules.h"
#include "phase2/semantics/ConstValues.h"
#include "platform/VBError.h"
#include "tables/Tables.h"
#include "tables/language/ParseNum.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan {

using TextView::IsDigit;
using TextView::LTrim;
using TextView::Trim;

namespace {

constexpr int32_t kVB4 = 4, kVBA = 7;

// The names of the character constants that a Chr call with a small literal can use instead.
std::u16string_view CharConstantName(int32_t code) {
    switch (code) {
        case 0:
            return u"vbNullChar";
        case 8:
            return u"vbBack";
        case 9:
            return u"vbTab";
        case 10:
            return u"vbLf";
        case 11:
            return u"vbVerticalTab";
        case 12:
            return u"vbFormFeed";
        case 13:
            return u"vbCr";
        default:
            return {};
    }
}

// Inside an Enum block: each member's value is the named constant.
bool IsEnumMemberLine(const Phase2& walk) {
    const int32_t structNr = walk.TypeBlockStructNr;
    return structNr >= 1 && Structs().IsValid(structNr) && Structs()[structNr].Kind == StructKind::Enum;
}

}  // namespace

void Phase2Flow::LineChecks(Phase2& walk) {
    // One scan finds the marks the checks look for: most lines hold no "&o" and no "^", and those
    // need no further look.
    const std::u16string_view line = walk.LineText;
    constexpr size_t npos = std::u16string_view::npos;
    size_t firstEquals = npos;
    bool octalMark = false, powerMark = false;
    for (size_t at = UnitSearch::FindAnyOf3(line, 0, u'=', u'&', u'^'); at != npos;
         at = UnitSearch::FindAnyOf3(line, at + 1, u'=', u'&', u'^')) {
        if (line[at] == u'=') {
            if (firstEquals == npos) firstEquals = at;
        } else if (line[at] == u'&') {
            octalMark = octalMark || (at + 1 < line.size() && line[at + 1] == u'o');
        } else {
            powerMark = true;
        }
    }
    if (firstEquals != npos) CheckSelfAssignment(walk, firstEquals);
    if (octalMark) CheckOctalLiterals(walk);
    if (powerMark && !walk.IsInDeclarations() && !walk.IsProcDeclarationLine) CheckPowerOperator(walk);
}

void Phase2Flow::CheckSelfAssignment(Phase2& walk, size_t firstEquals) {
    const std::u16string_view line = walk.LineText;
    for (size_t eq = firstEquals; eq != std::u16string_view::npos;
         eq = UnitSearch::FindUnit(line, eq + 1, u'=')) {
        if (Trim(line.substr(0, eq)) == Trim(line.substr(eq + 1))) {
            Add(walk, Rules::AssignmentToSelf, {});
            return;
        }
    }
}

void Phase2Flow::CheckOctalLiterals(Phase2& walk) {
    const std::u16string_view line = walk.LineText;
    for (size_t at = TextView::FindInCode(line, u"&o"); at != std::u16string_view::npos;
         at = TextView::FindInCode(line, u"&o", at + 1)) {
        if (at + 2 >= line.size() || line[at + 2] < u'0' || line[at + 2] > u'7') continue;
        const std::u16string literal = ParseNum::PeekNumericLiteral(line.substr(at), walk.VBVersion);
        std::u16string text;
        const Variant value = literal.empty() ? Variant() : ParseNum::ParseLiteral(literal, walk.VBVersion);
        if (value.IsNumber())
            text = literal + u" = " + std::u16string(LTrim(VariantOps::NumberLiteralText(value)));
        Add(walk, Rules::OctalNumber, text);
        return;
    }
}

void Phase2Flow::CheckPowerOperator(Phase2& walk) {
    const std::u16string_view line = walk.LineText;
    if (line.starts_with(u"const ")) return;
    for (size_t at = TextView::FindOutsideStrings(line, u"^"); at != std::u16string_view::npos;
         at = TextView::FindOutsideStrings(line, u"^", at + 1)) {
        // A one-digit whole exponent, perhaps negative, not followed by a digit, a point or an
        // exponent letter.
        size_t i = at + 1;
        while (i < line.size() && line[i] == u' ') ++i;
        if (i < line.size() && line[i] == u'-') ++i;
        if (i >= line.size() || !IsDigit(line[i])) continue;
        ++i;
        if (i < line.size()) {
            const char16_t c = line[i];
            if (IsDigit(c) || c == u'.' || c == u'e' || c == u'd' || c == u'E' || c == u'D') continue;
        }
        Add(walk, Rules::SlowPowerOperator, line.substr(at, i - at));
        return;
    }
}

void Phase2Flow::CheckMagicNumber(Phase2& walk, std::u16string_view literal) {
    if (walk.Flags.SkipNumberChecks || literal.empty()) return;
    // The value of a Const declaration or of an Enum member is the named constant that cures a
    // magic number.
    if (walk.Flags.IsConstStatement || IsEnumMemberLine(walk)) return;
    if (literal == u"0" || literal == u"-1" || literal == u"1" || literal == u"2") return;
    // Most literals are a few decimal digits: a whole number, magic unless 0, 1 or 2 (digits alone
    // are neither written as hex or octal nor hold a point), judged without parsing a Variant.
    if (literal.size() <= 9 && std::all_of(literal.begin(), literal.end(), IsDigit)) {
        int32_t number = 0;
        for (const char16_t c : literal) number = number * 10 + (c - u'0');
        if (number > 2) Add(walk, Rules::MagicNumber, literal, walk.VBModuleNr);
        return;
    }
    // The classic literals met most after those, judged as the parse below judges them without its
    // patterns: up to eight hex digits, bare or with "&", are a number that is magic unless zero;
    // up to nine digits with a type character that holds any of them ("&", "#", "!", "@") are the
    // number the digits write.
    if (walk.VBVersion <= kVBA && literal.size() >= 2) {
        const char16_t last = literal.back();
        const std::u16string_view body = last == u'&' ? literal.substr(0, literal.size() - 1) : literal;
        if (body.size() >= 3 && body.size() <= 10 && body[0] == u'&' &&
            (body[1] == u'H' || body[1] == u'h') &&
            std::all_of(body.begin() + 2, body.end(), TextView::IsHexDigit)) {
            if (body.find_first_not_of(u'0', 2) != std::u16string_view::npos)
                Add(walk, Rules::MagicHexNumber, TextView::Upper(literal), walk.VBModuleNr);
            return;
        }
        const std::u16string_view digits = literal.substr(0, literal.size() - 1);
        if ((last == u'&' || last == u'#' || last == u'!' || last == u'@') && digits.size() <= 9 &&
            std::all_of(digits.begin(), digits.end(), IsDigit)) {
            int32_t number = 0;
            for (const char16_t c : digits) number = number * 10 + (c - u'0');
            if (number > 2) Add(walk, Rules::MagicNumber, literal, walk.VBModuleNr);
            return;
        }
    }
    Variant value;
    try {
        value = ParseNum::ParseLiteral(literal, walk.VBVersion);
    } catch (const VBError&) {
        return;
    }
    const bool written = literal[0] == u'&';
    bool magic = false;
    if (value.IsNumber()) {
        const double number = VariantOps::ToDouble(value);
        if (number == 0)
            magic = false;
        else if (number == -1 || number == 1 || number == 2)
            magic = written;
        else
            magic = true;
    } else if (value.Type() == VariantType::Date) {
        magic = true;
    }
    if (!magic) return;
    int32_t rule =
        literal.find(u'.') != std::u16string_view::npos ? Rules::MagicDecimalNumber : Rules::MagicNumber;
    // A hex literal begins "&H" and an octal one "&O" or "&" and a digit, in every version: the
    // letter after the "&" tells which of the two patterns can match, and only that one is tried.
    if (written) {
        const bool hexShaped = literal.size() > 1 && (literal[1] == u'H' || literal[1] == u'h');
        if (hexShaped ? ParseNum::IsHexLiteral(literal, walk.VBVersion)
                      : ParseNum::IsOctalLiteral(literal, walk.VBVersion))
            rule = hexShaped ? Rules::MagicHexNumber : Rules::MagicOctalNumber;
    }
    Add(walk, rule, TextView::Upper(literal), walk.VBModuleNr);
    if (value.IsNumber() && literal.find(u'.') != std::u16string_view::npos) {
        const std::u16string accurate = ConstValues::Instance().Find(literal, VariantOps::ToDouble(value));
        if (!accurate.empty())
            RaiseVerifyAccuracy(
                services_.Problems(),
                {walk.FileNr, walk.ProcNr, walk.LineNr, 0, ProblemRefType::None, walk.VBModuleNr}, accurate);
    }
}

void Phase2Flow::CheckPath(Phase2& walk, bool directory) {
    HardCodedPath::Check(
        services_.Problems(),
        directory ? HardCodedPath::Site::FolderStatement : HardCodedPath::Site::FileStatement,
        walk.RestAsWritten(), walk.FileNr, walk.ProcNr, walk.LineNr);
}

void Phase2Flow::CharacterCode(Phase2& walk, int32_t keyword) {
    const int32_t version = walk.VBVersion;
    const bool modernClassic = version >= kVB4 && version <= kVBA;
    std::u16string_view rest = LTrim(walk.LineText);
    if (rest.starts_with(u"$")) rest = rest.substr(1);
    if (!rest.starts_with(u"(")) return;
    std::u16string_view scan = rest;
    const std::u16string_view argument = Trim(VBParseShared::GetParenthesizedPart(scan, true));
    const bool decimalLiteral =
        !argument.empty() && argument.size() <= 9 && std::all_of(argument.begin(), argument.end(), IsDigit);
    const int32_t code = decimalLiteral ? std::stoi(std::string(argument.begin(), argument.end())) : 0;
    if (keyword == Keyword::Chr || keyword == Keyword::ChrW) {  // chr, chrw
        if (modernClassic && decimalLiteral && argument.size() <= 3) {
            const std::u16string_view name = CharConstantName(code);
            if (!name.empty()) {
                AddFeature(walk, Rules::ConstantAvailable, name);
                walk.CharacterCodeProblemAdded = true;
                return;
            }
        }
        if (keyword == Keyword::Chr && !(decimalLiteral && code > 127)) {
            if (modernClassic) {
                AddFeature(walk, Rules::UnicodeFunctionFaster, u"ChrW$");
                walk.CharacterCodeProblemAdded = true;
            } else if (version > kVBA) {
                AddFeature(walk, Rules::UnicodeFunctionFaster, u"ChrW");
                walk.CharacterCodeProblemAdded = true;
            }
        }
        return;
    }
    // asc, ascb, ascw
    const std::u16string_view word = keyword == Keyword::AscB  ? u"AscB"
                                     : keyword == Keyword::Asc ? u"Asc"
                                                               : u"AscW";
    bool suggested = false;
    if (modernClassic && argument.size() > 2 && argument.front() == u'"' && argument.back() == u'"') {
        AddFeature(walk, Rules::ConstantAvailable, word);
        suggested = true;
    }
    if (keyword == Keyword::AscB && version <= kVBA) walk.AddStringByteFunction(word);
    if (keyword == Keyword::Asc && !suggested && version >= kVB4)
        AddFeature(walk, Rules::UnicodeFunctionFaster, u"AscW");
}

void RaiseVerifyAccuracy(ProblemStore& store, const ProblemSite& at, std::u16string_view accurate) {
    store.Add(Rules::VerifyAccuracy, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, 0, accurate,
              at.VBModuleNr, 0);
}

}  // namespace codrovan
