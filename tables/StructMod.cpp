/*
 * Builds and reads the Struct table, whose records stand in the order they were added, each owning
 * a run of global entry numbers. Building goes strictly forward: AddStruct opens a record, and
 * AddEntry, called directly or through ParseEnumLines, fills the newest one. A record's entries
 * must be in before the next AddStruct, which fixes its own base from their count. The text
 * builders answer an empty text for an invalid number. Enum values are worked out from the written
 * texts, with IntegerLiteral deciding whether counting on gives a number or an expression.
 */
#include "tables/StructMod.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "tables/Declarator.h"
#include "tables/FileModule.h"
#include "tables/StructEntryNrDecoder.h"
#include "tables/Types.h"
#include "vbruntime/TextView.h"

namespace codrovan::StructMod {

using namespace TextView;

namespace {

// The value of an integer literal (decimal, &H hexadecimal, &O octal, with an optional sign and
// type suffix); false when the text is no such literal.
bool IntegerLiteral(std::u16string_view text, int64_t& value) {
    std::u16string_view t = Trim(text, Blanks::SpaceTab);
    std::u16string_view v = t;
    bool negative = false;
    if (!v.empty() && (v[0] == u'-' || v[0] == u'+')) {
        negative = v[0] == u'-';
        v = v.substr(1);
        while (!v.empty() && v[0] == u' ') v.remove_prefix(1);
    }
    int base = 10;
    if (StartsWithNoCase(v, u"&H")) {
        base = 16;
        v.remove_prefix(2);
    } else if (StartsWithNoCase(v, u"&O")) {
        base = 8;
        v.remove_prefix(2);
    }
    // None of these suffixes is a digit in base 8, 10 or 16, so stripping them loses no part of
    // the number: "&HFF&" leaves "FF", which gives 255.
    while (!v.empty() &&
           (v.back() == u'&' || v.back() == u'%' || v.back() == u'L' || v.back() == u'S' || v.back() == u'I'))
        v.remove_suffix(1);
    // Nothing may be left once sign, prefix and suffix are gone, as with "-" or "&H"; such a text
    // is no number.
    if (v.empty() || v.size() > 18) return false;
    int64_t result = 0;
    for (char16_t c : v) {
        // Any other character counts as 99, above every base, so one test rejects both "1.5" and
        // the 8 in "&O18". On rejection value keeps what it held.
        int digit = (c >= u'0' && c <= u'9')   ? c - u'0'
                    : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                    : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                               : 99;
        if (digit >= base) return false;
        result = result * base + digit;
    }
    value = negative ? -result : result;
    return true;
}

bool IsNetFile(int32_t fileNr) {
    return IsNetVersion(FileModule::GetVBVersion(fileNr));
}

}  // namespace

// The base is the previous base plus the previous entry count: after a record with base 5 and 3
// entries the new one gets base 8, and its first entry is number 9.
int32_t AddStruct(StructRecord record) {
    StructTable& table = Structs();
    if (table.Count() > 0) {
        const StructRecord& previous = table.Last();
        record.EntryBase = previous.EntryBase + static_cast<int32_t>(previous.Entries.size());
    } else {
        record.EntryBase = 0;
    }
    // Read before the move below, after which the record's contents can no longer be relied on.
    int32_t fileNr = record.FileNr;
    int32_t nr = table.Append(std::move(record));
    // A record with an invalid file number still enters the table; only the file's range is left
    // alone.
    if (Files().IsValid(fileNr)) {
        FileRecord& file = Files()[fileNr];
        if (file.FirstStructNr == 0) file.FirstStructNr = nr;
        file.LastStructNr = nr;
    }
    return nr;
}

// Only the newest record may grow, since a later record's base already counts the entries before
// it. With no record in the table the entry is dropped.
void AddEntry(StructEntry entry) {
    StructTable& table = Structs();
    if (table.Count() == 0) return;
    table.Last().Entries.push_back(std::move(entry));
}

int32_t ParseEnumLines(std::u16string_view text, VBVersionCode version, int32_t lineNr) {
    // Statements are separated by line breaks and by colons outside strings; a comment ends the
    // statement text of its line.
    int32_t line = lineNr;
    // A statement is the text from its start to its separator, or to its comment where it has
    // one: it is read where it stands.
    size_t start = 0;
    // npos stands for "no comment on this line", so the minimum taken in finish then picks the
    // separator.
    size_t comment = std::u16string_view::npos;
    bool inString = false;
    // Enters one statement as a member and returns true only at End Enum, which stops the whole
    // parse. Blank statements and pure comment lines add nothing.
    auto finish = [&](size_t end) -> bool {
        const std::u16string_view s =
            Trim(text.substr(start, std::min(end, comment) - start), Blanks::SpaceTab);
        if (s.empty()) return false;
        // The character after the keyword is tested so that a longer word such as "End Enums" does
        // not close the Enum.
        if (StartsWithNoCase(s, u"End Enum") && (s.size() == 8 || s[8] == u' ')) return true;
        // Only the first "=" separates name from value; a further one stays in the value's text.
        const size_t eq = s.find(u'=');
        StructEntry entry;
        entry.LineNr = line;
        std::u16string_view name = s;
        if (eq != std::u16string_view::npos) {
            name = Trim(s.substr(0, eq), Blanks::SpaceTab);
            entry.Text.assign(Trim(s.substr(eq + 1), Blanks::SpaceTab));
        }
        // The brackets are taken off an escaped name, and a type character inside them is kept,
        // since within brackets it belongs to the name.
        if (name.size() > 1 && name.front() == u'[' && name.back() == u']') {
            name = name.substr(1, name.size() - 2);
        } else if (name.size() > 1 &&
                   std::u16string_view(u"%&@!#$").find(name.back()) != std::u16string_view::npos) {
            // "Amazon& = 1": the type character is no part of the member's name.
            name.remove_suffix(1);
        }
        entry.Name.assign(name);
        AddEntry(std::move(entry));
        return false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (finish(i)) return 0;
            // A string cannot run past its line, so an unclosed quote does not hide the separators
            // of the next one.
            inString = false;
            comment = std::u16string_view::npos;
            // A CR LF pair is one line break; counted as two it would shift the line numbers of
            // all later members.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            start = i + 1;
            ++line;
            continue;
        }
        // Quotes and colons inside a comment mean nothing, so everything up to the line break is
        // passed over.
        if (comment != std::u16string_view::npos) continue;
        if (inString) {
            // A doubled quote inside a string closes and at once reopens it, so the text after it
            // still counts as string.
            if (c == u'"') inString = false;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'\'') {
            comment = i;
        } else if (c == u':') {
            // The line number stays as it is, so in "A = 1: B" both members carry the same one.
            if (finish(i)) return 0;
            start = i + 1;
        }
    }
    // The last statement may end with the text instead of a line break.
    if (finish(text.size())) return 0;
    return 2;
}

std::u16string GetKindName(int32_t structNr) {
    if (!Structs().IsValid(structNr)) return {};
    switch (Structs()[structNr].Kind) {
        case StructKind::Type:
            return u"Type";
        case StructKind::Enum:
            return u"Enum";
        case StructKind::Alias:
            return u"Alias";
        default:
            return {};
    }
}

std::u16string GetUnderlyingType(int32_t structNr) {
    if (!Structs().IsValid(structNr)) return {};
    const StructRecord& rec = Structs()[structNr];
    if (rec.Kind == StructKind::Enum && rec.UnderlyingType.empty())
        return IsNetFile(rec.FileNr) ? u"Integer" : u"Long";
    return rec.UnderlyingType;
}

std::u16string GetDeclaration(int32_t structNr, bool withScope) {
    if (!Structs().IsValid(structNr)) return {};
    const StructRecord& rec = Structs()[structNr];
    std::u16string text;
    if (withScope && Types::HasScopeLetter(rec.ModifierLetters)) {
        std::u16string scopeLetters;
        // Each letter is tested alone, so that modifiers other than the scope do not get into the
        // text.
        for (char16_t c : rec.ModifierLetters)
            if (Types::HasScopeLetter(std::u16string_view(&c, 1))) scopeLetters.push_back(c);
        text += Types::GetModifierText(scopeLetters);
    }
    std::u16string kind = GetKindName(structNr);
    // GetKindName knows only "Type"; VB.NET writes the same kind as "Structure".
    if (rec.Kind == StructKind::Type && IsNetFile(rec.FileNr)) kind = u"Structure";
    text += kind + u" " + rec.Name;
    if (rec.Kind == StructKind::Alias && !rec.UnderlyingType.empty()) {
        text += u" = " + rec.UnderlyingType;
    } else if (rec.Kind == StructKind::Enum && !rec.UnderlyingType.empty()) {
        text += u" As " + rec.UnderlyingType;
    }
    return text;
}

std::u16string GetEntryDeclaration(int32_t structNr, int32_t entryIndex, bool qualified) {
    if (!Structs().IsValid(structNr)) return {};
    const StructRecord& rec = Structs()[structNr];
    if (entryIndex < 1 || entryIndex > static_cast<int32_t>(rec.Entries.size())) return {};
    const StructEntry& entry = rec.Entries[static_cast<size_t>(entryIndex) - 1];
    std::u16string text = qualified ? rec.Name + u"." + entry.Name : entry.Name;
    // A member's Text is a value here, whereas for the other kinds it is a type name; hence the
    // early return before bounds and " As ".
    if (rec.Kind == StructKind::Enum) {
        if (!entry.Text.empty()) text += u" = " + entry.Text;
        return text;
    }
    text += entry.Bounds;
    if (!entry.Text.empty()) {
        text += u" As ";
        if (entry.ModifierLetters.str().find(ModifierLetters::New) != std::u16string::npos) text += u"New ";
        text += entry.Text;
    }
    return text;
}

std::u16string GetQualifiedName(int32_t structNr) {
    if (!Structs().IsValid(structNr)) return {};
    const StructRecord& rec = Structs()[structNr];
    if (rec.VBModuleNr > 0 && VBModules().IsValid(rec.VBModuleNr))
        return VBModules()[rec.VBModuleNr].Name + u"." + rec.Name;
    int32_t projNr = FileModule::GetProjNr(rec.FileNr);
    // Outside a valid module and a valid project the bare record name is the answer.
    if (Projs().IsValid(projNr)) return Projs()[projNr].Name + u"." + rec.Name;
    return rec.Name;
}

std::u16string GetEnumEntryValue(int32_t structNr, int32_t entryIndex) {
    if (!Structs().IsValid(structNr)) return {};
    const StructRecord& rec = Structs()[structNr];
    if (entryIndex < 1 || entryIndex > static_cast<int32_t>(rec.Entries.size())) return {};
    int32_t explicitIndex = 0;
    // Walks back to the nearest member with a written value, the entry itself included. With "A =
    // 5", B, C, the value of C is found from A at distance 2 and gives "7"; with "A = X" it gives
    // "2 + X".
    for (int32_t i = entryIndex; i >= 1; --i) {
        if (!rec.Entries[static_cast<size_t>(i) - 1].Text.empty()) {
            explicitIndex = i;
            break;
        }
    }
    // A written value is returned as it stands, so "&H10" stays "&H10", while the member after it
    // becomes "17".
    if (explicitIndex == entryIndex) return rec.Entries[static_cast<size_t>(entryIndex) - 1].Text;
    // Without any written value up to here, counting starts at 0: the third member gets "2".
    if (explicitIndex == 0) return Number(entryIndex - 1);
    int64_t distance = entryIndex - explicitIndex;
    const std::u16string& base = rec.Entries[static_cast<size_t>(explicitIndex) - 1].Text;
    int64_t value = 0;
    if (IntegerLiteral(base, value)) return Number(value + distance);
    return Number(distance) + u" + " + base;
}

bool HasImplicitValues(int32_t structNr) {
    if (!Structs().IsValid(structNr)) return false;
    const StructRecord& rec = Structs()[structNr];
    // In a Type an empty text is no missing value, so other kinds answer false.
    if (rec.Kind != StructKind::Enum) return false;
    for (const auto& entry : rec.Entries)
        if (entry.Text.empty()) return true;
    return false;
}

// Both flags come from one walk. "A = 1", "B = 1" gives 3, as there is no zero and one repeat;
// "A", "B = 0" gives 2. An Enum without members gives 1.
int32_t CheckEnumValues(int32_t structNr) {
    if (!Structs().IsValid(structNr)) return 0;
    StructRecord& rec = Structs()[structNr];
    bool hasZero = false, hasDuplicate = false;
    // One pass over the values GetEnumEntryValue gives: an entry without a value of its own
    // counts on from the last one with one, kept as the walk goes instead of sought back from
    // every entry. A number is keyed by itself, an expression by its lower-case text; the text of
    // a number's key ("#" and its decimal digits) counts as that number.
    std::unordered_set<int64_t> numbers;
    std::unordered_set<std::u16string> expressions;
    // What GetEnumEntryValue's text reads back as: a number below 19 digits is a number again.
    constexpr int64_t kReadBackLimit = 1'000'000'000'000'000'000;
    // insert reports false in second when the number was there already, which makes the negated
    // result the duplicate mark.
    const auto addNumber = [&](int64_t value) {
        hasZero |= value == 0;
        return !numbers.insert(value).second;
    };
    const auto addExpression = [&](std::u16string key) {
        hasZero |= key.empty();
        int64_t value = 0;
        // The comparison with Number admits only plain decimal digits: "#5" counts as 5, whereas
        // "#05" stays an expression.
        if (key.size() > 1 && key[0] == u'#' && IntegerLiteral(std::u16string_view(key).substr(1), value) &&
            Number(value) == std::u16string_view(key).substr(1))
            return !numbers.insert(value).second;
        return !expressions.insert(std::move(key)).second;
    };
    const auto addText = [&](std::u16string_view valueText) {
        int64_t value = 0;
        if (IntegerLiteral(valueText, value)) return addNumber(value);
        return addExpression(Lower(Trim(valueText, Blanks::SpaceTab)));
    };
    size_t explicitIndex = 0;  // the last entry with a value of its own, 1-based; 0: none yet
    bool baseIsNumber = false;
    int64_t base = 0;
    for (size_t i = 1; i <= rec.Entries.size(); ++i) {
        StructEntry& entry = rec.Entries[i - 1];
        bool duplicate;
        if (!entry.Text.empty()) {
            explicitIndex = i;
            // base is only meaningful while baseIsNumber is true, because a failed parse leaves
            // the former number in it.
            baseIsNumber = IntegerLiteral(entry.Text, base);
            duplicate = addText(entry.Text);
        } else if (explicitIndex == 0) {
            duplicate = addNumber(static_cast<int64_t>(i) - 1);
        } else {
            const auto distance = static_cast<int64_t>(i - explicitIndex);
            // Beyond the limit the number goes through its text: 999999999999999999 plus 1 has 19
            // digits, which IntegerLiteral refuses, so it is keyed as an expression, just as its
            // written form would be.
            if (baseIsNumber && base + distance < kReadBackLimit && base + distance > -kReadBackLimit)
                duplicate = addNumber(base + distance);
            else if (baseIsNumber)
                duplicate = addText(Number(base + distance));
            else
                duplicate = addText(Number(distance) + u" + " + rec.Entries[explicitIndex - 1].Text);
        }
        // Written for every member, true or false, so a repeated check leaves no stale mark; the
        // first holder of a value stays unmarked.
        entry.DuplicateValue = duplicate;
        hasDuplicate |= duplicate;
    }
    return (hasZero ? 0 : 1) + (hasDuplicate ? 2 : 0);
}

// Each base already sums the entries of all earlier records, so the last record alone gives the
// total: base 8 with 2 entries makes 10.
int32_t CountEntries() {
    const StructTable& table = Structs();
    if (table.Count() == 0) return 0;
    const StructRecord& last = table.Last();
    return last.EntryBase + static_cast<int32_t>(last.Entries.size());
}

std::u16string GetMenuCaption(bool keepAmpersand) {
    bool types = false, enums = false, aliases = false;
    for (const StructRecord& rec : Structs()) {
        types |= rec.Kind == StructKind::Type;
        enums |= rec.Kind == StructKind::Enum;
        aliases |= rec.Kind == StructKind::Alias;
    }
    std::u16string caption;
    // All three flags are equal both when every kind is present and when none is, which gives an
    // empty table the full caption.
    if (types == enums && enums == aliases)
        caption = u"&Types, Enums and Aliases";
    else if (types && enums)
        caption = u"&Types and Enums";
    else if (types && aliases)
        caption = u"&Types and Aliases";
    else if (enums && aliases)
        caption = u"&Enums and Aliases";
    else if (types)
        caption = u"&Types";
    else if (enums)
        caption = u"&Enums";
    else
        caption = u"Alias&es";
    if (!keepAmpersand) std::erase(caption, u'&');
    return caption;
}

int32_t CountStructsInLogModule(int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    return LogModules()[logModuleNr].StructListCount();
}

// The inverse of DecodeEntryNr: base 5 and index 2 give 7. Neither argument is checked here, so
// the caller must pass an existing structure and a position within it.
int32_t GetEntryNr(int32_t structNr, int32_t entryIndex) {
    return Structs()[structNr].EntryBase + entryIndex;
}

bool DecodeEntryNr(int32_t structEntryNr, int32_t& structNr, int32_t& entryNr) {
    StructEntryNrDecoder& decoder = StructEntryNrDecoder::Shared();
    const bool found = decoder.Decode(structEntryNr);
    // Copied out at once, since the shared decoder overwrites its results on the next Decode.
    structNr = decoder.StructNr();
    entryNr = decoder.EntryNr();
    return found;
}

void MarkUsedInInterface(int32_t structNr) {
    // A worklist instead of recursion: records may nest deeply, and a record reached again ends.
    std::vector<int32_t> pending{structNr};
    while (!pending.empty()) {
        const int32_t nr = pending.back();
        pending.pop_back();
        if (!Structs().IsValid(nr) || Structs()[nr].UsedInAPIInterface) continue;
        // Set before the fields are queued, so a record that leads back to itself is dropped when
        // its number comes up again.
        Structs()[nr].UsedInAPIInterface = true;
        for (const StructEntry& entry : Structs()[nr].Entries)
            if (entry.TypeRefKind == static_cast<int32_t>(TypeRefKind::Struct))
                pending.push_back(entry.TypeRefNr);
    }
}

}  // namespace codrovan::StructMod
