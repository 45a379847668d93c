/*
 * Turns the text of a date literal into a Variant and tells whether a position of a line lies
 * inside one. The literal readers share one path: the hashes and the characters between them are
 * checked, the time is cut off the end of the contents, and what is left is read as a date in the
 * form of the version. The order matters, since the date patterns are anchored and refuse contents
 * that still carry a time. The position tests take the nearest hashes around the position and
 * parse the text between them.
 */
#include "tables/language/VBDateLiterals.h"

#include <cmath>
#include <vector>

#include "platform/VBError.h"
#include "tables/language/PatternMatch.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::VBDateLiterals {

namespace {

using Groups = std::vector<std::u16string>;

// A number taken from a matched group: Val, then a 16-bit integer (an empty group reads 0).
int GroupNumber(const std::u16string& group) {
    try {
        return VBBuiltins::CInt(VBBuiltins::Val(group));
    } catch (const VBError&) {
        return -1;
    }
}

// The length test keeps a lone "#" from counting as both its opening and its closing hash. "##"
// passes and ends as Empty in ParseLiteral.
bool HasHashes(std::u16string_view text) {
    return text.size() >= 2 && text.front() == u'#' && text.back() == u'#';
}

// Whether the text between the hashes holds only what a date or a time can be written with:
// digits, blanks, the separators and the letters of AM and PM. The text between two date literals
// of a long line is refused at its first other character instead of going through the patterns.
bool MayBeDateContents(std::u16string_view text) {
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        switch (text[i]) {
            case u' ':
            case u'\t':
            case u'/':
            case u'-':
            case u':':
            case u'.':
            case u'a':
            case u'A':
            case u'p':
            case u'P':
            case u'm':
            case u'M':
                continue;
            default:
                if (text[i] >= u'0' && text[i] <= u'9') continue;
                return false;
        }
    }
    return true;
}

enum class Kind { Iso, Classic, Net };

Variant ParseLiteral(std::u16string_view text, Kind kind) {
    if (!HasHashes(text) || !MayBeDateContents(text)) return Variant();
    std::u16string contents =
        std::u16string(TextView::Trim(text.substr(1, text.size() - 2), TextView::Blanks::SpaceTab));
    Variant time = ParseTimePart(contents);
    // Nothing is left when the time stood alone. Empty contents also end here, with the Empty that
    // ParseTimePart gave. A time out of range stays in the contents, so "1/2/2000 25:00" fails the
    // date pattern below.
    if (contents.empty()) return time;
    Variant date;
    switch (kind) {
        case Kind::Iso:
            date = ParseIsoDate(contents);
            break;
        case Kind::Classic:
            date = ParseClassicDate(contents);
            break;
        case Kind::Net:
            date = ParseNetDate(contents);
            break;
    }
    if (date.Type() == VariantType::Date) return CombineDateTime(date, time);
    // The whole literal comes back with its time, not the text of the date alone that ParseNetDate
    // built.
    if (kind == Kind::Net && date.IsString()) return Variant::FromString(std::u16string(text));
    return Variant();
}

Variant ValidDate(int year, int month, int day) {
    if (!VBBuiltins::IsValidDate(year, month, day)) return Variant();
    return Variant::FromDate(VBBuiltins::DateSerial(year, month, day));
}

}  // namespace

Variant ParseDateLiteral(std::u16string_view text, int32_t version) {
    if (version == 3) return ParseIsoDateLiteral(text);
    if (version >= 8) return ParseNetDateLiteral(text);
    return ParseClassicDateLiteral(text);
}

bool IsDateLiteral(std::u16string_view text, int32_t version) {
    if (!HasHashes(text)) return false;
    Variant v = ParseDateLiteral(text, version);
    return v.Type() == VariantType::Date || v.IsString();
}

bool IsInDateLiteral(std::u16string_view text, size_t position, int32_t version) {
    if (position == 0 || position > text.size()) return false;
    size_t p1 = text.substr(0, position).rfind(u'#');
    // Index position is the character after the one asked about, so a hash found right before it
    // is the asked character itself, and that does not count as inside. In "x = #1/2/2000#"
    // position 5 is the hash and answers false; position 6 takes the hashes at indexes 4 and 13.
    if (p1 == std::u16string_view::npos || p1 + 1 == position) return false;
    size_t p2 = text.find(u'#', position);
    if (p2 == std::u16string_view::npos) return false;
    Variant v = ParseDateLiteral(text.substr(p1, p2 - p1 + 1), version);
    return v.Type() == VariantType::Date || v.IsString();
}

// Keeps a view of the text, so the text must outlive the cursor.
DateLiteralCursor::DateLiteralCursor(std::u16string_view text, int32_t version)
    : text_(text), version_(version) {}

bool DateLiteralCursor::Contains(size_t position) {
    if (position == 0 || position > text_.size()) return false;
    if (position < scanned_) {
        // Asked further back than before: start again from the line's start.
        scanned_ = 0;
        before_ = npos;
        // This is enough to discard after_, because the test below then searches anew.
        searched_ = false;
        pair_ = {npos, npos};
    }
    for (; scanned_ < position; ++scanned_)
        if (text_[scanned_] == u'#') before_ = scanned_;
    if (before_ == npos || before_ + 1 == position) return false;
    // The next hash found stays the answer until a position passes it; none found stays none.
    if (!searched_ || (after_ != npos && after_ < position)) {
        after_ = text_.find(u'#', position);
        searched_ = true;
    }
    if (after_ == npos) return false;
    // Positions between the same two hashes take the stored answer.
    if (pair_.first != before_ || pair_.second != after_) {
        pair_ = {before_, after_};
        const Variant v = ParseDateLiteral(text_.substr(before_, after_ - before_ + 1), version_);
        inside_ = v.Type() == VariantType::Date || v.IsString();
    }
    return inside_;
}

Variant ParseIsoDateLiteral(std::u16string_view text) {
    return ParseLiteral(text, Kind::Iso);
}
Variant ParseClassicDateLiteral(std::u16string_view text) {
    return ParseLiteral(text, Kind::Classic);
}
Variant ParseNetDateLiteral(std::u16string_view text) {
    return ParseLiteral(text, Kind::Net);
}

Variant ParseTimePart(std::u16string& contents) {
    static const PatternMatch hourOnly("(^| )([0-2]?\\d) *(am|pm)$", true);
    static const PatternMatch fullTime("^([0-2]?\\d) *[.:] *([0-5]?\\d) *([.:] *([0-5]?\\d) *)?(am|pm)?$",
                                       true);
    size_t colon = contents.find(u':');
    size_t dot = contents.find(u'.');
    // npos is the largest value, so the minimum is the first separator found, or npos when there
    // is none.
    size_t p = std::min(colon, dot);
    Groups g;
    if (p == std::u16string::npos) {
        if (contents.size() < 2 ||
            !VBBuiltins::Like(std::u16string_view(contents).substr(contents.size() - 2), u"[apAP][mM]"))
            return Variant();
        // The match runs to the end of the contents and takes in the blank before the hour. In
        // "1/2/2000 5 pm" it is " 5 pm", and cutting its five characters leaves the date.
        if (!hourOnly.Match(contents, &g)) return Variant();
        int h = GroupNumber(g[2]);
        if (h < 0 || h > 23) return Variant();
        int hour = AdjustHour(TextView::LowerAscii(g[3]), h);
        contents = std::u16string(
            TextView::Trim(std::u16string_view(contents).substr(0, contents.size() - g[0].size()),
                           TextView::Blanks::SpaceTab));
        return Variant::FromDate(VBBuiltins::TimeSerial(hour, 0, 0));
    }
    size_t position = p + 1;  // 1-based
    // The hour has at most two digits, so the time starts two characters before the separator. In
    // "1/2/2000 3:04 PM" the colon is position 11 and start is 9; the blank caught there is
    // trimmed away.
    size_t start = position >= 3 ? position - 2 : 1;
    std::u16string part = std::u16string(
        TextView::Trim(std::u16string_view(contents).substr(start - 1), TextView::Blanks::SpaceTab));
    if (!fullTime.Match(part, &g)) return Variant();
    int h = GroupNumber(g[1]);
    int m = GroupNumber(g[2]);
    int s = GroupNumber(g[4]);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return Variant();
    int hour = AdjustHour(TextView::LowerAscii(g[5]), h);
    contents = std::u16string(
        TextView::Trim(std::u16string_view(contents).substr(0, start - 1), TextView::Blanks::SpaceTab));
    return Variant::FromDate(VBBuiltins::TimeSerial(hour, m, s));
}

Variant ParseClassicDate(std::u16string_view text) {
    static const PatternMatch pattern("^(1?\\d)/([1-3]?\\d)/(\\d\\d\\d\\d?)$", false);
    Groups g;
    if (!pattern.Match(text, &g)) return Variant();
    return ValidDate(GroupNumber(g[3]), GroupNumber(g[1]), GroupNumber(g[2]));
}

Variant ParseIsoDate(std::u16string_view text) {
    static const PatternMatch pattern("^(\\d{3,4})-([0-1]\\d)-([0-3]\\d)$", false);
    Groups g;
    if (!pattern.Match(text, &g)) return Variant();
    return ValidDate(GroupNumber(g[1]), GroupNumber(g[2]), GroupNumber(g[3]));
}

Variant ParseNetDate(std::u16string_view text) {
    static const PatternMatch pattern("^([1-2]?\\d)([-/])([1-3]?\\d)\\2(\\d\\d\\d\\d)$", false);
    Groups g;
    if (!pattern.Match(text, &g)) return Variant();
    int month = GroupNumber(g[1]);
    int day = GroupNumber(g[3]);
    int year = GroupNumber(g[4]);
    if (year >= 1 && year <= 99) {
        // The year is checked 1000 later. That keeps the leap years, since 1000 is divisible by
        // four and no century year lies between 1 and 99.
        if (!VBBuiltins::IsValidDate(year + 1000, month, day)) return Variant();
        return Variant::FromString(u"#" + std::u16string(text) + u"#");
    }
    return ValidDate(year, month, day);
}

// Expects the mark in lower case. 5 pm gives 17, 12 am gives 0, 12 pm stays 12, and an hour of 13
// or more is returned as it is.
int AdjustHour(std::u16string_view ampm, int hour) {
    if (ampm == u"pm" && hour >= 0 && hour <= 11) return hour + 12;
    if (ampm == u"am" && hour == 12) return 0;
    return hour;
}

Variant CombineDateTime(const Variant& date, const Variant& time) {
    // A Date before day zero keeps its time as a fraction counted away from zero. Day -2 at 18:00
    // is -2.75; adding 0.75 to -2 would give -1.25, which is another day and time.
    double d = date.DoubleValue();
    double t = time.Type() == VariantType::Date ? time.DoubleValue() : 0;
    double sign = d < 0 ? -1 : 1;
    return Variant::FromDate((std::fabs(d) + t) * sign);
}

}  // namespace codrovan::VBDateLiterals
