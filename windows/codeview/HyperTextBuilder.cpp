/*
 * Appends text, links and line ends to one growing string while x_ and line_ track where the next
 * character lands. Plain text goes through AddText to AddWrappedLine, which breaks it with the
 * continuation mark; comments and links skip that wrapping and go through AddLink, which records
 * the position first. Only AddText_NoWrap and EndLine move x_, so CurrentLine can cut the open
 * line off the end of the text by its column alone.
 */
#include "windows/codeview/HyperTextBuilder.h"

#include <algorithm>

#include "vbruntime/TextCode.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

constexpr int32_t kWidth = 90;  // text reaching this column is broken
constexpr std::u16string_view kMark = u" _";
constexpr std::u16string_view kLineEnd = u"\r\n";

int32_t Length(std::u16string_view text) {
    return static_cast<int32_t>(text.size());
}

}  // namespace

void HyperTextBuilder::AddComment(std::u16string_view text) {
    AddReference(text, kCommentLink, 0, 0);
}

void HyperTextBuilder::AddCommentLine(std::u16string_view text) {
    // Parts after the first are padded to this column: with a start at column 4 the second part
    // gets three blanks. An empty text writes nothing, not even a line end, and a trailing CR LF
    // adds no further line.
    const int32_t start = x_;
    while (!text.empty()) {
        const size_t end = text.find(kLineEnd);
        const std::u16string_view part = text.substr(0, end);
        if (x_ < start) AddText(std::u16string(static_cast<size_t>(start - x_), u' '));
        AddComment(part);
        EndLine();
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + kLineEnd.size());
    }
}

void HyperTextBuilder::AddCommentWrapped2(std::u16string_view commentPrefix, std::u16string_view text) {
    std::u16string rest(text);
    bool first = true;
    while (!rest.empty()) {
        if (!first) {
            rest.erase(0, rest.size() - TextView::LTrim(rest).size());
            if (rest.empty()) break;
        }
        first = false;
        if (rest.find(kLineEnd) == std::u16string::npos && Length(rest) + x_ <= kWidth) {
            AddComment(rest);
            return;
        }
        const size_t before = rest.size();
        // A line that already holds the prefix is never cut inside a word.
        std::u16string piece = TextCode::TakeLine(rest, kWidth - x_, x_ > Length(commentPrefix));
        // When nothing could be taken, the whole rest goes out past the width; without this the
        // loop would not end.
        if (rest.size() == before) {
            piece = std::move(rest);
            rest.clear();
        }
        AddComment(TextView::RTrim(piece));
        EndLine();
        // Written even when the text is used up, so the last line may stay open holding the prefix
        // alone.
        AddComment(commentPrefix);
    }
}

void HyperTextBuilder::AddPossibleNewLine() {
    if (x_ <= 60) return;
    const int32_t indent = std::max(Indentation(), 0);
    const std::u16string_view line = CurrentLine();
    // After a comma and a blank only the underscore is needed. The mark has at most two
    // characters, a length AddWrappedLine never breaks, so it cannot wrap again here.
    AddTextLine(!line.empty() && line.back() == u' ' ? kMark.substr(1) : kMark);
    AddText_NoWrap(std::u16string(static_cast<size_t>(indent + 2), u' '));
}

void HyperTextBuilder::AddTab(int32_t initialTab, int32_t tabStep) {
    int32_t stop = initialTab;
    // A column that is already on a stop moves to the next one: with 42 and 8, column 40 pads to
    // 42, and columns 42 and 45 both pad to 50.
    if (x_ >= initialTab && tabStep > 0) stop = initialTab + ((x_ - initialTab) / tabStep + 1) * tabStep;
    // A step that is not positive has no further stops: only the first one pads.
    if (stop > x_) AddText(std::u16string(static_cast<size_t>(stop - x_), u' '));
}

void HyperTextBuilder::AddText(std::u16string_view text) {
    for (;;) {
        const size_t end = text.find(kLineEnd);
        AddWrappedLine(text.substr(0, end));
        if (end == std::u16string_view::npos) return;
        text.remove_prefix(end + kLineEnd.size());
    }
}

void HyperTextBuilder::AddText_NoWrap(std::u16string_view text) {
    text_.Append(text);
    x_ += Length(text);
}

void HyperTextBuilder::AddLink(std::u16string_view text, int32_t linkType, int32_t refType, int32_t refNr,
                               int32_t destType, int32_t destNr, bool strikeOut) {
    // Recorded before the append, while x_ still names the column of the first character.
    fx_.AddHyperlink2(text, x_, line_, static_cast<LinkType>(linkType), refType, refNr, destType, destNr,
                      strikeOut);
    AddText_NoWrap(text);
}

void HyperTextBuilder::AddTextLine(std::u16string_view text) {
    AddText(text);
    EndLine();
}

void HyperTextBuilder::AddWrappedLine(std::u16string_view text) {
    std::u16string rest(text);
    bool force = false;
    int32_t indent = -1;  // not yet known
    while (!rest.empty()) {
        // The mark itself takes two characters, so breaking off one or two would gain nothing.
        if (Length(rest) + x_ <= kWidth || rest.size() <= 2) {
            AddText_NoWrap(rest);
            return;
        }
        const size_t before = rest.size();
        std::u16string piece = TextCode::TakeLine(rest, kWidth - x_ - Length(kMark), !force);
        if (rest.size() == before) {
            if (force) {
                // Even a forced cut found no room (an indentation past the width): the rest
                // overflows the line rather than breaking it forever.
                AddText_NoWrap(rest);
                return;
            }
            if (indent < 0) indent = Indentation();
            // No whole word fits here: the line is closed with the mark alone, and cuts inside
            // words are allowed for the rest of this call.
            force = true;
            piece.clear();
        }
        const std::u16string_view kept = TextView::RTrim(piece);
        const std::u16string_view line = CurrentLine();
        if (kept.empty() && !line.empty() && line.back() == u' ')
            AddText_NoWrap(kMark.substr(1));
        else
            AddText_NoWrap(std::u16string(kept) + std::u16string(kMark));
        // Taken once, from the first line, so later continuations line up instead of stepping two
        // blanks deeper each time.
        if (indent < 0) indent = Indentation();
        rest.erase(0, rest.size() - TextView::LTrim(rest).size());
        EndLine();
        const int32_t deeper = std::max(indent, 0) + 2;
        AddText_NoWrap(std::u16string(static_cast<size_t>(deeper), u' '));
    }
}

void HyperTextBuilder::EndLine() {
    text_.Append(kLineEnd);
    x_ = 1;
    ++line_;
}

std::u16string_view HyperTextBuilder::CurrentLine() const {
    const std::u16string& all = text_.Value();
    const size_t length = std::min(all.size(), static_cast<size_t>(x_ - 1));
    return std::u16string_view(all).substr(all.size() - length);
}

int32_t HyperTextBuilder::Indentation() const {
    const std::u16string_view line = CurrentLine();
    const size_t first = line.find_first_not_of(u' ');
    return first == std::u16string_view::npos ? -1 : static_cast<int32_t>(first);
}

}  // namespace codrovan
