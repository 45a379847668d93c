/*
 * Shapes Arabic text by replacing each letter with the presentation form its neighbours call for.
 * The constructor fills a table indexed by UTF-16 unit, and Convert only reads it. Convert picks
 * the forms in string order, then hands the result to ApplyLamAlefLigatures, which recognises lam
 * and alef by their already shaped codes and so has to run last.
 */
#include "devices/paper/typesetting/Arabic.h"

#include <algorithm>

namespace codrovan {

Arabic::Arabic() {
    Init();
}

void Arabic::Init() {
    // One entry for each char16_t value, so table_ can be indexed by any unit without a bounds
    // check. This resets forms and flags, so it must come before both kinds of filling.
    table_.assign(65536, Entry{});
    for (char16_t code = 0x0621; code <= 0x06D5; ++code) InitLetterForms(code);
    InitTransparent({0x064B, 0x064C, 0x064D, 0x064E, 0x064F, 0x0650, 0x0670, 0x06D7, 0x06D8,
                     0x06D9, 0x06DA, 0x06DB, 0x06DC, 0x06DF, 0x06E0, 0x06E1, 0x06E2, 0x06E3,
                     0x06E4, 0x06E7, 0x06E8, 0x06EA, 0x06EB, 0x06EC, 0x06ED});
    InitTransparent({0x0651, 0x0652, 0x0653, 0x0654, 0x0655, 0x0656, 0x0657, 0x0658});
}

void Arabic::InitTransparent(std::initializer_list<char16_t> codes) {
    for (char16_t c : codes) table_[c].Transparent = true;
}

void Arabic::InitLetterForms(char16_t code) {
    // The binary search relies on kLetterForms being sorted by Letter. A code without a row keeps
    // its zero forms, and Convert then outputs the character itself.
    auto found = std::lower_bound(kLetterForms.begin(), kLetterForms.end(), code,
                                  [](const LetterForms& row, char16_t c) { return row.Letter < c; });
    if (found == kLetterForms.end() || found->Letter != code) return;
    Entry& e = table_[code];
    e.Nominal = code;
    e.Final = found->Final;
    e.Medial = found->Medial;
    e.Initial = found->Initial;
}

std::u16string Arabic::Convert(std::u16string_view text) const {
    std::u16string out;
    out.reserve(text.size());
    bool prevJoins = false;
    // The next letter that is not a mark, found once for every position: scanning from each
    // letter would be quadratic in a long run of marks.
    std::vector<size_t> nextLetter(text.size() + 1, text.size());
    for (size_t i = text.size(); i-- > 0;) {
        nextLetter[i] = i + 1 < text.size() && !table_[text[i + 1]].Transparent ? i + 1 : nextLetter[i + 1];
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const Entry& c = table_[text[i]];
        // Zero when no letter follows or the next one has no final form: the current letter then
        // cannot join forward.
        char16_t finalNext = nextLetter[i] < text.size() ? table_[text[nextLetter[i]]].Final : 0;
        char16_t shown;
        // The medial case is tested before the initial one, which would otherwise take its
        // letters: 0628 0628 0628 gives FE91, FE92, FE90.
        if (prevJoins && finalNext != 0 && c.Medial != 0) {
            shown = c.Medial;
        } else if (finalNext != 0 && c.Initial != 0) {
            shown = c.Initial;
        } else if (prevJoins && c.Final != 0) {
            shown = c.Final;
        } else {
            shown = c.Nominal != 0 ? c.Nominal : text[i];
        }
        out.push_back(shown);
        // A mark leaves prevJoins as it was, so letters join across it.
        if (c.Initial != 0 && finalNext != 0) {
            prevJoins = true;
        } else if (!c.Transparent) {
            prevJoins = false;
        }
    }
    return ApplyLamAlefLigatures(std::move(out));
}

std::u16string Arabic::ApplyLamAlefLigatures(std::u16string text) const {
    struct Ligature {
        char16_t alefFinal, afterInitial, afterMedial;
    };
    static const Ligature kLigatures[] = {{0xFE82, 0xFEF5, 0xFEF6},
                                          {0xFE84, 0xFEF7, 0xFEF8},
                                          {0xFE88, 0xFEF9, 0xFEFA},
                                          {0xFE8E, 0xFEFB, 0xFEFC}};
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == 0xFEDF || c == 0xFEE0) {
            size_t j = i + 1;
            while (j < text.size() && table_[text[j]].Transparent) ++j;
            const Ligature* ligature = nullptr;
            if (j < text.size()) {
                for (const Ligature& l : kLigatures)
                    if (l.alefFinal == text[j]) ligature = &l;
            }
            if (ligature) {
                // The marks between lam and alef follow the ligature.
                out.push_back(c == 0xFEDF ? ligature->afterInitial : ligature->afterMedial);
                // For FEDF 064E FE8E, i is 0 and j is 2: FEFB goes out, then 064E, and the alef at
                // j is skipped.
                out.append(text, i + 1, j - i - 1);
                i = j;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace codrovan
