#include "devices/formats/CSV.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/SaveFileModule.h"
#include "devices/formats/StdOutModule.h"
#include "platform/CodePage.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/Utf.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

constexpr char16_t kEnDash = u'\u2013';

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool StartsWith(std::u16string_view text, size_t at, std::u16string_view part) {
    return !part.empty() && text.size() >= at + part.size() && text.substr(at, part.size()) == part;
}

// A number as the locale writes it: blanks, a sign, digits with thousands separators anywhere
// among them, a decimal part, an exponent, blanks. `fraction` tells whether a non-zero decimal
// part or an exponent was given, `value` holds the number when it has neither.
bool ParseLocaleNumber(std::u16string_view text, const LocaleNumbers::Separators& locale, double& value,
                       bool& fraction) {
    const std::u16string_view t = TextView::Trim(text, TextView::Blanks::SpaceTab);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    size_t digits = 0;
    double whole = 0;
    fraction = false;
    while (i < t.size()) {
        if (IsDigit(t[i])) {
            whole = whole * 10 + (t[i] - u'0');
            ++digits;
            ++i;
        } else if (digits > 0 && StartsWith(t, i, locale.Thousands)) {
            i += locale.Thousands.size();
        } else {
            break;
        }
    }
    if (StartsWith(t, i, locale.Decimal)) {
        i += locale.Decimal.size();
        while (i < t.size() && IsDigit(t[i])) {
            if (t[i] != u'0') fraction = true;
            ++digits;
            ++i;
        }
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
        const size_t start = i;
        while (i < t.size() && IsDigit(t[i])) ++i;
        if (i == start) return false;
        fraction = true;
    }
    if (i != t.size()) return false;
    value = negative ? -whole : whole;
    return true;
}

// The integer in the pattern "#,###": thousands separators, no decimals, nothing for 0.
std::u16string FormatGrouped(int64_t value, const std::u16string& thousands) {
    if (value == 0) return u"";
    const std::u16string digits = FromUtf8(std::to_string(value < 0 ? -value : value));
    std::u16string out = value < 0 ? u"-" : u"";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += thousands;
        out += digits[i];
    }
    return out;
}

const RegExpression& DecimalPattern() {
    static const RegExpression pattern(u"^\\d+\\.\\d+$", 0);
    return pattern;
}

const RegExpression& RangePattern() {
    static const RegExpression pattern(u"^\\s*\\d+\\s*-\\s*(\\d+\\s*)?$", 0);
    return pattern;
}

bool Matches(const RegExpression& pattern, std::u16string_view text) {
    RegExpression::Match match;
    return pattern.Search(text, 0, match);
}

}  // namespace

CSV::CSV() : locale_(LocaleNumbers::Current()) {}

std::u16string CSV::PrepareText(std::u16string_view Text, const LocaleNumbers::Separators& locale) {
    // 1. Quotes are doubled for the quoted cell.
    std::u16string text;
    text.reserve(Text.size() + 2);
    for (const char16_t c : Text) {
        text += c;
        if (c == u'"') text += u'"';
    }
    // 2. What a spreadsheet would read as a formula gets an apostrophe. Names and literals of
    // analysed code begin with "=", "@", a tab or a line break often enough; "-" before a digit
    // stays only where the cell is a number or a range, so "-1+1" is no formula either.
    double number = 0;
    bool fraction = false;
    const bool numeric = ParseLocaleNumber(text, locale, number, fraction);
    if (!text.empty()) {
        const char16_t first = text[0];
        if (first == u'+' || first == u'=' || first == u'@' || first == u'\t' || first == u'\r') {
            text.insert(text.begin(), u'\'');
        } else if (first == u'-') {
            if (text.size() > 1 && IsDigit(text[1])) {
                // (A range begins with a digit, so a text that begins with "-" is never one.)
                if (!numeric) text.insert(text.begin(), u'\'');
            } else if (text != u"-" && !(text.size() > 1 && text[1] == u'-')) {
                text[0] = kEnDash;
            }
        }
    }
    // 3. A whole number with thousands separators loses them; anything else stays as it is.
    if (numeric && !fraction && text[0] != u'\'' &&
        std::fabs(number) <= std::numeric_limits<int32_t>::max()) {
        const auto whole = static_cast<int64_t>(number);
        if (FormatGrouped(whole, locale.Thousands) == text) text = FromUtf8(std::to_string(whole));
    }
    // 4. A decimal number takes the locale's decimal separator.
    if (locale.Decimal != u"." && text.find(u'.') != std::u16string::npos && Matches(DecimalPattern(), text))
        text.replace(text.find(u'.'), 1, locale.Decimal);
    // 5. A range of numbers gets en dashes, so that "1-5" is not a date or a subtraction.
    const size_t firstNonBlank = text.find_first_not_of(u" \t\r\n\f\v");
    if (firstNonBlank != std::u16string::npos && IsDigit(text[firstNonBlank]) &&
        text.find(u'-', 1) != std::u16string::npos && Matches(RangePattern(), text))
        for (char16_t& c : text)
            if (c == u'-') c = kEnDash;
    return text;
}

void CSV::LineOutput(std::u16string_view text) {
    buffer_ += PrepareText(text, locale_);
    buffer_ += kCrLf;
    written_ = true;
}

void CSV::AppendCell(std::u16string_view text) {
    buffer_ += u'"';
    buffer_ += PrepareText(text, locale_);
    buffer_ += u'"';
}

void CSV::MarkedLine(std::u16string_view text) {
    LineOutput(u"*** " + TextView::Upper(TextView::RTrim(text)) + u" ***");
}

bool CSV::StartDoc(std::u16string_view ReportFilename, bool KillOld) {
    reportFilename_ = std::u16string(ReportFilename);
    buffer_.clear();
    saveFailed_ = false;
    // Nothing here fails the report: a file that cannot be written is reported when it ends.
    try {
        // Whether the old file is gone is what counts, read next.
        if (KillOld && Filename::FileExists(reportFilename_)) (void)Filename::RecycleFile(reportFilename_);
        written_ = Filename::FileExists(reportFilename_);
    } catch (...) {
        InternalError::PassOver("CSV.StartDoc");
        written_ = false;
    }
    return true;
}

void CSV::Title(std::u16string_view Title, std::u16string_view Dazavaz) {
    MarkedLine(Title);
    if (!Dazavaz.empty()) LineOutput(Dazavaz);
    LineOutput(u"");
}

void CSV::Heading(int32_t HeadingType, std::u16string_view Text) {
    switch (HeadingType) {
        case 1:
        case 2:
            if (written_) LineOutput(u"");
            MarkedLine(Text);
            LineOutput(u"");
            break;
        case 3:
        case 4:
            LineOutput(TextView::Upper(Text));
            LineOutput(u"");
            break;
        default:
            LineOutput(Text);
            break;
    }
}

void CSV::PrintLine(std::u16string_view Text) {
    LineOutput(Text);
}

void CSV::PrintPart(std::u16string_view Text, std::u16string_view) {
    LineOutput(Text);
}

void CSV::NewPage() {
    LineOutput(u"--");
}

void CSV::Ruler() {
    LineOutput(u"--");
}

void CSV::TableCellPrint(std::u16string_view Text, bool) {
    AppendCell(Text);
    buffer_ += locale_.List;
}

void CSV::TableRowEnd() {
    buffer_ += kCrLf;
}

void CSV::TablePrint(bool, const ColumnText& ColumnText) {
    for (size_t i = 0; i < ColumnText.size(); ++i) {
        if (i > 0) buffer_ += locale_.List;
        AppendCell(ColumnText[i]);
    }
    buffer_ += kCrLf;
    written_ = true;
}

void CSV::InsertPicture(int32_t, std::u16string_view Textual, std::u16string_view) {
    StdOutModule::PrintPart(Textual);
}

void CSV::InternalLink(std::u16string_view, std::u16string_view LinkText, std::u16string_view,
                       std::u16string_view, std::u16string_view) {
    StdOutModule::PrintPart(LinkText);
}

void CSV::EndFile() {
    // UTF-8 with its byte-order mark, by which spreadsheets know it, and this system's line ends
    // unless the setting asks for CR LF.
    errno = 0;
    saveFailed_ = !ExtFilesave::SaveTextFile(reportFilename_, SaveFileModule::WithReadableLineEnds(buffer_),
                                             CodePage::kUtf8);
    if (saveFailed_) {
        const std::u16string reason =
            errno != 0 ? FromUtf8(std::strerror(errno)) : u"The file could not be written.";
        ReportMessages::Warning(u"Failed to save to " + reportFilename_ + kCrLf + reason);
    }
}

}  // namespace codrovan
