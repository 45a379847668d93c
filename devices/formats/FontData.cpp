/*
 * Matches a requested font to an installed face through fontconfig, loads it with FreeType and
 * answers measurements from it. MakeFont gets the face from the process-wide Faces cache, wraps it
 * in a MeasuredFont and selects that into the reference context. The measuring methods then ask
 * the context, through Measured, for the font selected at that moment, which another FontData on
 * the same context may have replaced. Faces keep their measures in font units, and Scaled turns
 * them into the context's units only when a result is returned.
 */
#include "devices/formats/FontData.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/Utf.h"

namespace codrovan {

// One loaded face with the measures the analysed systems' text metrics give, in font units.
struct FontFace {
    FT_Face face = nullptr;
    int32_t unitsPerEm = 2048;
    int32_t ascent = 0;   // the Windows ascent of the OS/2 table, as GDI gives it
    int32_t descent = 0;  // the Windows descent
    int32_t averageWidth = 0;
    int32_t weight = 400;
    int32_t firstChar = 32;
    int32_t lastChar = 255;
    bool fixed = false;
    bool serif = false;
    bool sfnt = false;
    bool scalable = false;
    bool symbol = false;  // maps its codes through the Windows symbol encoding
    // Owned copy, destroyed in ~Faces; null when the match named no languages, and MakeFont then
    // reports character set 0 for any face but a symbol one.
    FcLangSet* languages = nullptr;
    // Advances in font units by character, -1 while not yet asked: the Basic Multilingual Plane
    // in a table, the rest in a map.
    std::vector<int32_t> bmp;
    std::unordered_map<char32_t, int32_t> astral;

    // The first request for a character asks FreeType, later ones read the cache. The table of
    // 65536 entries is allocated at the first BMP character, so a face that is matched but never
    // measured costs little.
    int32_t Advance(char32_t c) {
        if (c < 0x10000) {
            if (bmp.empty()) bmp.assign(0x10000, -1);
            int32_t& slot = bmp[c];
            if (slot < 0) slot = Load(c);
            return slot;
        }
        auto found = astral.find(c);
        if (found != astral.end()) return found->second;
        return astral[c] = Load(c);
    }

  private:
    int32_t Load(char32_t c) {
        // A character the face lacks takes the width of its missing-glyph box, as it prints.
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE gives the advance in font units, so one cached value serves every size.
        // A failure counts as width 0 and is cached as such, not asked again.
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
        return static_cast<int32_t>(advance);
    }
};

namespace {

// Character sets of the analysed systems and the language a face must cover for each.
const char* LanguageOfCharSet(int32_t charSet) {
    // Null means that no language is demanded: Pattern then adds none, and MakeFont reports set 0
    // unless the face is a symbol font.
    switch (charSet) {
        case 128:
            return "ja";
        case 129:
            return "ko";
        case 130:
            return "ko";
        case 134:
            return "zh-cn";
        case 136:
            return "zh-tw";
        case 161:
            return "el";
        case 162:
            return "tr";
        case 163:
            return "vi";
        case 177:
            return "he";
        case 178:
            return "ar";
        case 186:
            return "lt";
        case 204:
            return "ru";
        case 222:
            return "th";
        case 238:
            return "pl";
        default:
            return nullptr;
    }
}

class Faces {
  public:
    static Faces& Instance() {
        static Faces faces;
        return faces;
    }

    // The face fontconfig matches for the values; null when none can be loaded.
    FontFace* Match(std::u16string_view name, int32_t weight, bool italic, const char* language) {
        // The weight enters the key only as bold or not, with the same limit of 600 that Pattern
        // uses: 400 and 500 share an entry, 600 and 700 another. If the two limits differed, a
        // cached face could answer for the wrong weight.
        const auto key = std::make_tuple(CaseFold::LowerText(name), weight >= 600, italic,
                                         std::string(language ? language : ""));
        auto known = matches_.find(key);
        if (known != matches_.end()) return known->second;
        FontFace* face = nullptr;
        if (library_ && config_) {
            FcPattern* pattern = Pattern(name, weight, italic, language);
            // Fontconfig needs both substitutions before FcFontMatch: the configuration's rules
            // first, which supply the aliases, then the defaults for whatever is still unset.
            FcConfigSubstitute(config_, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(config_, pattern, &result);
            if (match) {
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                    FcPatternGetInteger(match, FC_INDEX, 0, &index);
                    // The file name belongs to the match pattern, so the face is loaded before
                    // that pattern is destroyed.
                    face = Load(reinterpret_cast<const char*>(file), index, match);
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        // A null result is stored too, so a font that cannot be had is searched for once and not
        // at every request.
        matches_[key] = face;
        return face;
    }

    // The TrueType family fontconfig substitutes for the values; empty when it gives none.
    std::u16string TrueTypeFamily(std::u16string_view name, int32_t weight, bool italic, bool fixed) {
        // Only fontconfig is needed here; no face is loaded, so this works without the FreeType
        // library.
        if (!config_) return {};
        FcPattern* pattern = Pattern(name, weight, italic, nullptr);
        // The format is a preference, not a filter: FcFontMatch returns the nearest font even when
        // it is of another format. That is why the format of the match is compared again below.
        FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
        if (fixed) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config_, pattern, &result);
        std::u16string family;
        if (match) {
            FcChar8* format = nullptr;
            FcChar8* text = nullptr;
            if (FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                std::string(reinterpret_cast<const char*>(format)) == "TrueType" &&
                FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch)
                family = FromUtf8(reinterpret_cast<const char*>(text));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        // The face name buffer of the analysed systems holds 32 characters.
        if (family.size() > 32) family.resize(32);
        return family;
    }

    ~Faces() {
        // The order matters: each face is released before the FreeType library that it belongs to.
        // A null entry stands for a file that failed to load.
        for (auto& [key, face] : faces_) {
            if (!face) continue;
            if (face->languages) FcLangSetDestroy(face->languages);
            FT_Done_Face(face->face);
        }
        if (library_) FT_Done_FreeType(library_);
        if (config_) FcConfigDestroy(config_);
    }

  private:
    Faces() {
        // A null library makes Match answer null for everything instead of calling FreeType.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    // The caller owns the returned pattern and destroys it. An empty name adds no family, which
    // leaves the choice to fontconfig's defaults.
    static FcPattern* Pattern(std::u16string_view name, int32_t weight, bool italic, const char* language) {
        FcPattern* pattern = FcPatternCreate();
        const std::string family = ToUtf8(name);
        if (!family.empty())
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // Windows' fixed-pitch faces that Linux lacks fall back to a fixed-pitch face, not to the
        // default sans: code set in them must keep its columns.
        for (const char* fixed :
             {"lucida console", "consolas", "lucida sans typewriter", "fixedsys", "terminal"})
            if (CaseFold::LowerText(name) == FromUtf8(fixed)) {
                // Families rank in the order they are added, so the requested one still wins where
                // it is installed.
                FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
                break;
            }
        FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        if (language) {
            FcLangSet* languages = FcLangSetCreate();
            FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language));
            FcPatternAddLangSet(pattern, FC_LANG, languages);
            // The pattern keeps its own copy of the language set, so this one is released here.
            FcLangSetDestroy(languages);
        }
        return pattern;
    }

    FontFace* Load(const std::string& file, int index, FcPattern* match) {
        // The index is part of the key because a collection file holds several faces. Different
        // requests can lead to the same file and then share one FontFace with its cached advances.
        auto key = std::make_pair(file, index);
        auto loaded = faces_.find(key);
        if (loaded != faces_.end()) return loaded->second.get();
        FT_Face face = nullptr;
        if (FT_New_Face(library_, file.c_str(), index, &face) != 0) {
            // Remembers the failure, so the file is not opened again for another request that
            // matches it.
            faces_[key] = nullptr;
            return nullptr;
        }
        auto result = std::make_unique<FontFace>();
        result->face = face;
        result->sfnt = FT_IS_SFNT(face);
        result->scalable = FT_IS_SCALABLE(face);
        result->fixed = FT_IS_FIXED_WIDTH(face);
        for (FT_Int i = 0; i < face->num_charmaps; ++i)
            if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) result->symbol = true;
        // A bitmap-only face has 0 units per em; 1000 keeps Scaled from dividing by zero.
        result->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        result->ascent = face->ascender;
        // FreeType counts below the baseline as negative, the OS/2 field as positive. The sign is
        // turned so that descent is a positive depth either way: -434 becomes 434.
        result->descent = -face->descender;
        result->averageWidth = face->max_advance_width / 2;
        // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone
        // does not prove that the values are real.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF) {
            result->ascent = os2->usWinAscent;
            result->descent = os2->usWinDescent;
            result->averageWidth = os2->xAvgCharWidth;
            result->weight = os2->usWeightClass;
            result->firstChar = os2->usFirstCharIndex;
            result->lastChar = os2->usLastCharIndex;
            // Serifs from the face's classification: the PANOSE serif style of a text face, else
            // the IBM family class.
            const int serifStyle = os2->panose[1];
            // PANOSE family 2 is Latin text; its serif styles 2 to 10 have serifs and 11 to 15
            // have none. Styles 0 and 1 say nothing definite, so those faces go by the family
            // class.
            if (os2->panose[0] == 2 && serifStyle >= 2 && serifStyle <= 15) {
                result->serif = serifStyle <= 10;
            } else {
                // The class is the high byte, the subclass the low one: 0x0805 gives class 8,
                // which is sans serif.
                const int familyClass = os2->sFamilyClass >> 8;
                result->serif = familyClass >= 1 && familyClass <= 7;
            }
        } else if (face->style_flags & FT_STYLE_FLAG_BOLD) {
            result->weight = 700;
        }
        FcLangSet* languages = nullptr;
        // The set read here belongs to the match pattern, which Match destroys right after this
        // call; the face therefore keeps a copy.
        if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch)
            result->languages = FcLangSetCopy(languages);
        // Taken before the move empties result. The pointer stays valid because the map owns the
        // heap object and its entries are never erased.
        FontFace* raw = result.get();
        faces_[key] = std::move(result);
        return raw;
    }

    FT_Library library_ = nullptr;
    // A configuration of our own, released at exit: the library's shared one is never released.
    FcConfig* config_ = FcInitLoadConfigAndFonts();
    // Faces stay loaded for the life of the program: reports switch fonts at every heading.
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
    // Borrowed pointers into faces_; several keys may lead to the same face, so nothing is
    // released through this map.
    std::map<std::tuple<std::u16string, bool, bool, std::string>, FontFace*> matches_;
};

// Rounds to the nearest whole unit, halves to the even one in the default rounding mode: 1229
// units at size 12 and 2048 per em are 7.2, giving 7; 1024 units at size 5 are 2.5, giving 2.
int32_t Scaled(int64_t fontUnits, double size, int32_t unitsPerEm) {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(fontUnits) * size / unitsPerEm));
}

}  // namespace

FontData::FontData() = default;

// The reference context is still used here, so one passed to SetReferenceDC must outlive this
// object or be replaced before it ends.
FontData::~FontData() {
    ReleaseFont();
}

void FontData::ReleaseFont() {
    if (font_ && reference_) {
        // The font is selected out only where it is still the selected one; another font selected
        // since stays.
        if (reference_->Selected() == font_.get()) reference_->Select(std::move(previous_));
    }
    // Drops only this object's share; a context that still has the font selected keeps it alive.
    font_.reset();
    previous_.reset();
}

bool FontData::MakeFont(std::u16string_view name, double size, int16_t weight, bool italic, bool underline,
                        bool strikeOut, int32_t charSet) {
    name_ = std::u16string(name);
    size_ = size;
    weight_ = weight;
    italic_ = italic;
    underline_ = underline;
    strikeOut_ = strikeOut;
    charSet_ = static_cast<int16_t>(charSet);
    // Done before the match, so a failed MakeFont leaves the context with the font it had before
    // this object's own, and font_ null.
    ReleaseFont();
    const char* language = LanguageOfCharSet(charSet);
    FontFace* face = Faces::Instance().Match(name, weight, italic, language);
    if (!face) return false;
    auto font = std::make_shared<MeasuredFont>();
    font->Name = name_;
    // The size is an em height; a negative one, as Windows uses for character height, measures the
    // same: -16 and 16 are equal here.
    font->Size = std::fabs(size);
    font->Weight = weight;
    font->Italic = italic;
    font->Underline = underline;
    font->StrikeOut = strikeOut;
    // Keeps what was asked, while CharSet below tells what the face can serve. Asking for 204
    // demands Russian: a face that covers it reports 204, one that does not reports 0. Only an
    // exact language match counts, so a face with just zh-tw does not satisfy 134.
    font->RequestedCharSet = charSet_;
    // A symbol font is of the symbol character set whatever was asked, as Windows makes it.
    font->CharSet =
        face->symbol ? 2
        : language && face->languages &&
                FcLangSetHasLang(face->languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual
            ? charSet_
            : 0;
    font->Face = face;
    // A context is created only when the caller has set none; it has the default 96 dpi and is
    // reused by later fonts.
    if (!reference_) {
        own_ = std::make_unique<MeasuringContext>();
        reference_ = own_.get();
    }
    // The object and the context now share the font. The one replaced is kept in previous_, so
    // ReleaseFont can put it back.
    font_ = std::move(font);
    previous_ = reference_->Select(font_);
    return true;
}

bool FontData::SetFont2(std::u16string_view Name, double Size, bool Bold, bool Italic, bool Underline,
                        bool Strikethrough, int32_t CharSet) {
    return MakeFont(Name, Size, Bold ? 700 : 400, Italic, Underline, Strikethrough, CharSet);
}

bool FontData::SetFont(const FontObject* NewFont) {
    if (!NewFont) return false;
    return MakeFont(NewFont->Name, NewFont->Size, NewFont->Weight, NewFont->Italic, NewFont->Underline,
                    NewFont->StrikeOut, NewFont->Charset);
}

// Reads the context instead of font_, so the answers describe the font really in effect there.
// Null covers no context, the stock font and a font without a face; callers then answer 0 or
// False.
const MeasuredFont* FontData::Measured() const {
    if (!reference_) return nullptr;
    const MeasuredFont* font = reference_->Selected();
    return font && font->Face ? font : nullptr;
}

int16_t FontData::CharSet() const {
    const MeasuredFont* font = Measured();
    return font ? font->CharSet : 0;
}

// Fixed pitch is tested first, so a fixed-width face with serifs gives 48 and not 16.
int32_t FontData::Family() const {
    const MeasuredFont* font = Measured();
    if (!font) return 0;
    if (font->Face->fixed) return 48;
    return font->Face->serif ? 16 : 32;
}

// Comes from the OS/2 table; a face without one gives the starting value 32, and 255 for LastChar.
int32_t FontData::FirstChar() const {
    const MeasuredFont* font = Measured();
    return font ? font->Face->firstChar : 0;
}

int32_t FontData::LastChar() const {
    const MeasuredFont* font = Measured();
    return font ? font->Face->lastChar : 0;
}

// Works from the set the face covers, not the requested one: asking for 177 with a face that lacks
// Hebrew gives set 0 and no reordering.
int32_t FontData::LanguageInfo() const {
    const int16_t set = CharSet();
    return set == 177 || set == 178 ? 2 : 0;
}

bool FontData::RequiresReorder() const {
    return (LanguageInfo() & 2) != 0;
}

int32_t FontData::GetAverageWidth() const {
    const MeasuredFont* font = Measured();
    return font ? Scaled(font->Face->averageWidth, font->Size, font->Face->unitsPerEm) : 0;
}

// The sfnt test alone would also accept a file that holds only bitmaps, hence the second
// condition.
bool FontData::IsTrueType() const {
    const MeasuredFont* font = Measured();
    return font && font->Face->sfnt && font->Face->scalable;
}

bool FontData::IsVectorFont() const {
    const MeasuredFont* font = Measured();
    return font && font->Face->scalable;
}

bool FontData::IsFixed() const {
    const MeasuredFont* font = Measured();
    return font && font->Face->fixed;
}

// The larger of the two weights counts: a face of 400 asked for at 700 gives 700, while a face of
// 700 asked for at 400 stays 700.
int32_t FontData::Weight() const {
    const MeasuredFont* font = Measured();
    if (!font) return 0;
    // A bold face that is not installed is made bolder from the regular one and weighs as asked.
    return std::max<int32_t>(font->Face->weight, font->Weight >= 600 ? font->Weight : 0);
}

int32_t FontData::Ascent() const {
    const MeasuredFont* font = Measured();
    return font ? Scaled(font->Face->ascent, font->Size, font->Face->unitsPerEm) : 0;
}

int32_t FontData::Descent() const {
    const MeasuredFont* font = Measured();
    return font ? Scaled(font->Face->descent, font->Size, font->Face->unitsPerEm) : 0;
}

// Adds two values already rounded, so the height always equals ascent plus descent, though it can
// differ by one from rounding the sum: 10.6 and 2.6 give 11 + 3 = 14, not 13.
int32_t FontData::Height() const {
    return Ascent() + Descent();
}

// Advances are summed in font units and rounded once at the end. Ten characters of 1139 units at
// size 12 and 2048 per em give 66.7, so 67; rounding each to 7 would give 70.
int32_t FontData::TextWidth(std::u16string_view Text) const {
    const MeasuredFont* font = Measured();
    if (!font) return 0;
    int64_t widest = 0;
    int64_t line = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i];
        // Only the pair ends a line; a lone CR or LF is measured like any other character.
        if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++i;
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] < 0xE000) {
            // Joins a surrogate pair into one character, D834 DD1E becoming 1D11E, so it is
            // measured once and not as two missing glyphs. An unpaired half is measured as it
            // stands.
            c = 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
            ++i;
        }
        line += font->Face->Advance(c);
    }
    // The last line has no CR LF after it, so it is compared here.
    widest = std::max(widest, line);
    return Scaled(widest, font->Size, font->Face->unitsPerEm);
}

// An empty text counts as one line, and a trailing CR LF adds an empty one: "a" followed by CR LF
// is two lines high.
int32_t FontData::TextHeight(std::u16string_view Text) const {
    if (!Measured()) return 0;
    int32_t breaks = 0;
    for (size_t at = Text.find(u"\r\n"); at != std::u16string_view::npos; at = Text.find(u"\r\n", at + 2))
        ++breaks;
    return (breaks + 1) * Height();
}

// On False the caller's structure is left untouched.
bool FontData::GetOutlineMetrics(OutlineMetrics& metrics) const {
    const MeasuredFont* font = Measured();
    if (!font || !font->Face->scalable) return false;
    const FontFace& face = *font->Face;
    FT_Face ft = face.face;
    auto scaled = [&](int64_t units) { return Scaled(units, font->Size, face.unitsPerEm); };
    // Starts from the defaults, so fields whose table is absent, such as the strikeout ones, stay
    // 0 and keep nothing from an earlier call.
    metrics = OutlineMetrics{};
    metrics.Ascent = scaled(face.ascent);
    metrics.Descent = -scaled(face.descent);
    // What the line height leaves beyond ascent and depth; the descender is negative, so adding it
    // subtracts the depth: 2355 - 1854 - 434 = 67. The OS/2 line gap replaces this below where
    // there is one.
    metrics.LineGap = scaled(ft->height - ft->ascender + ft->descender);
    metrics.BoxLeft = scaled(ft->bbox.xMin);
    metrics.BoxBottom = scaled(ft->bbox.yMin);
    metrics.BoxRight = scaled(ft->bbox.xMax);
    metrics.BoxTop = scaled(ft->bbox.yMax);
    metrics.Weight = Weight();
    metrics.AverageWidth = GetAverageWidth();
    metrics.MaxWidth = scaled(ft->max_advance_width);
    metrics.UnderscoreSize = scaled(ft->underline_thickness);
    metrics.UnderscorePosition = scaled(ft->underline_position);
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST))) {
        // A 16.16 angle in degrees, kept in tenths.
        metrics.ItalicAngle = static_cast<int32_t>(std::nearbyint(post->italicAngle / 65536.0 * 10));
        // The table's own values: FreeType moves the position by half the thickness.
        metrics.UnderscoreSize = scaled(post->underlineThickness);
        metrics.UnderscorePosition = scaled(post->underlinePosition);
    }
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        metrics.LineGap = scaled(os2->sTypoLineGap);
        metrics.PanoseSerifStyle = os2->panose[1];
        metrics.StrikeoutSize = scaled(os2->yStrikeoutSize);
        metrics.StrikeoutPosition = scaled(os2->yStrikeoutPosition);
    }
    return true;
}

// The tag must have exactly four characters, so a shorter table name needs its padding blanks. On
// False the bytes are empty.
bool FontData::GetFontTable(std::string_view tag, std::string& bytes) const {
    bytes.clear();
    const MeasuredFont* font = Measured();
    if (!font || tag.size() != 4 || !font->Face->sfnt) return false;
    const FT_ULong code = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
    FT_ULong length = 0;
    // With no buffer and a length of 0, FreeType only reports the table's size; the second call
    // then reads that many bytes.
    if (FT_Load_Sfnt_Table(font->Face->face, code, 0, nullptr, &length) != 0 || length == 0) return false;
    bytes.resize(length);
    if (FT_Load_Sfnt_Table(font->Face->face, code, 0, reinterpret_cast<FT_Byte*>(bytes.data()), &length) !=
        0) {
        bytes.clear();
        return false;
    }
    return true;
}

// Asks with the name, weight and slant last requested, not those of the matched face. The pitch
// comes from the font now selected in the context. Empty after a failed or missing MakeFont.
std::u16string FontData::GetTrueType() const {
    if (!font_) return {};
    return Faces::Instance().TrueTypeFamily(name_, weight_, italic_, IsFixed());
}

}  // namespace codrovan
