/*
 * Turns Def statements into a per-file table of 26 letters and answers type questions from it.
 * ParseDefStatement writes keyword numbers into the file record's DefTypes, and HasDefType and
 * GetDefaultType read them by a name's first letter. A statement therefore has to be parsed before
 * names it covers are looked up.
 */
#include "tables/DefType.h"

#include <array>

#include "tables/Tables.h"
#include "vbruntime/TextView.h"

namespace codrovan::DefType {

using namespace TextView;

namespace {

struct Keyword {
    const char16_t* keyword;
    const char16_t* type;
};

// An entry's position plus one is the number stored in DefTypes, which leaves 0 for a letter
// without a statement.
constexpr std::array<Keyword, 14> kKeywords = {{
    {u"DefBool", u"Boolean"},
    {u"DefByte", u"Byte"},
    {u"DefInt", u"Integer"},
    {u"DefLng", u"Long"},
    {u"DefLngLng", u"LongLong"},
    {u"DefLngPtr", u"LongPtr"},
    {u"DefCur", u"Currency"},
    {u"DefSng", u"Single"},
    {u"DefDbl", u"Double"},
    {u"DefDec", u"Decimal"},
    {u"DefDate", u"Date"},
    {u"DefStr", u"String"},
    {u"DefObj", u"Object"},
    {u"DefVar", u"Variant"},
}};

// Gives 0 to 25 for a letter of either case and -1 for other characters, such as "_", so callers
// must test the sign before indexing.
int LetterIndex(char16_t c) {
    c = UpperAscii(c);
    return (c >= u'A' && c <= u'Z') ? c - u'A' : -1;
}

}  // namespace

std::u16string ParseDefStatement(std::u16string_view statement, int32_t fileNr) {
    std::u16string_view text = Trim(statement, Blanks::SpaceTab);
    size_t wordEnd = text.find(u' ');
    std::u16string_view word = text.substr(0, wordEnd);
    size_t found = kKeywords.size();
    for (size_t i = 0; i < kKeywords.size(); ++i)
        if (EqualsNoCase(word, kKeywords[i].keyword)) found = i;
    if (found == kKeywords.size() || wordEnd == std::u16string::npos) return {};
    // Letters are collected here first, so a statement with a bad range leaves the file's record
    // untouched. "DefInt I-N, X" marks 8 to 13 and 23, which then receive 3.
    std::array<bool, 26> letters{};
    bool any = false;
    // Letter ranges: "A-Z", "I-N, X".
    std::u16string_view rest = text.substr(wordEnd + 1);
    while (!rest.empty()) {
        size_t comma = rest.find(u',');
        std::u16string_view range = Trim(rest.substr(0, comma), Blanks::SpaceTab);
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
        // Inner blanks are dropped so that "A - Z" reads like "A-Z".
        std::u16string compact;
        for (char16_t c : range)
            if (c != u' ') compact.push_back(c);
        int from = -1, to = -1;
        if (compact.size() == 1) {
            from = to = LetterIndex(compact[0]);
        } else if (compact.size() == 3 && compact[1] == u'-') {
            from = LetterIndex(compact[0]);
            to = LetterIndex(compact[2]);
        }
        if (from < 0 || to < 0) return {};
        // A reversed range such as "N-I" covers the same letters as "I-N".
        if (from > to) std::swap(from, to);
        for (int i = from; i <= to; ++i) letters[static_cast<size_t>(i)] = true;
        any = true;
    }
    if (!any) return {};
    // With an invalid file number nothing is stored, yet the keyword is still returned.
    if (Files().IsValid(fileNr)) {
        auto& defTypes = Files()[fileNr].DefTypes;
        for (size_t i = 0; i < letters.size(); ++i)
            if (letters[i]) defTypes[i] = static_cast<uint8_t>(found + 1);
    }
    return kKeywords[found].keyword;
}

bool HasDefType(std::u16string_view name, int32_t fileNr) {
    if (name.empty() || !Files().IsValid(fileNr)) return false;
    int i = LetterIndex(name[0]);
    return i >= 0 && Files()[fileNr].DefTypes[static_cast<size_t>(i)] != 0;
}

std::u16string GetDefaultType(std::u16string_view name, int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return u"Variant";
    const FileRecord& rec = Files()[fileNr];
    if (!name.empty()) {
        int i = LetterIndex(name[0]);
        if (i >= 0 && rec.DefTypes[static_cast<size_t>(i)] != 0)
            return kKeywords[rec.DefTypes[static_cast<size_t>(i)] - 1u].type;
    }
    // Names that are empty or start with no ASCII letter also end here.
    return IsNetVersion(rec.VBVersion) ? u"Object" : u"Variant";
}

}  // namespace codrovan::DefType
