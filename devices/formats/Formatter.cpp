#include "devices/formats/Formatter.h"

#include <cstddef>

#include "vbruntime/Fileread.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using TextView::Blanks;

// Hands runs of one line to the owner; empty runs and runs of no class are never reported.
class LineReporter {
  public:
    explicit LineReporter(FormatterEvents& owner) : owner_(owner) {}

    void StartLine(std::u16string_view line, int32_t lineNr) {
        line_ = line;
        lineNr_ = lineNr;
    }
    std::u16string_view Line() const { return line_; }

    // The characters [from, to) of the current line (0-based).
    void Report(size_t from, size_t to, int32_t runClass) {
        if (runClass == 0 || to <= from) return;
        owner_.Format(line_.substr(from, to - from), static_cast<int32_t>(from) + 1, lineNr_, runClass);
    }

  private:
    FormatterEvents& owner_;
    std::u16string_view line_;
    int32_t lineNr_ = 0;
};

// Calls visit(line, lineNr) for every line of the text, empty ones included.
template <typename Visit>
void ForEachLine(std::u16string_view text, Visit visit) {
    int32_t position = 1;
    int32_t lineNr = 0;
    while (position != 0) visit(Fileread::ReadLineView(position, text), ++lineNr);
}

// Settings and solution files are edited by hand and by Visual Studio, which indents with tabs.
bool StartsWithAfterBlanks(std::u16string_view line, char16_t c) {
    const size_t first = TextView::SkipBlanks(line, 0, Blanks::SpaceTab);
    return first < line.size() && line[first] == c;
}

// ---------------------------------------------------------------- tagged text

enum class TagState { Text, TagStart, ElementName, Attributes, AfterEquals, BareValue, Comment, QuotedValue };

int32_t ClassOf(TagState state) {
    switch (state) {
        case TagState::TagStart:
        case TagState::BareValue:
        case TagState::QuotedValue:
            return FormatClass::Markup;
        case TagState::ElementName:
            return FormatClass::ValueOrElement;
        case TagState::Attributes:
            return FormatClass::AttributeName;
        case TagState::Comment:
            return FormatClass::Comment;
        case TagState::Text:
        case TagState::AfterEquals:
            break;
    }
    return 0;
}

bool IsLetterOrDigit(char16_t c) {
    return TextView::IsAsciiLetter(c) || TextView::IsDigit(c);
}

bool IsTagPunctuation(char16_t c) {
    return c == u'!' || c == u'%' || c == u'/' || c == u'?';
}

// The scanner of tagged text. Its state lives on from line to line; the run of the state in force
// starts again at the first character of every line, so that no run spans a line end.
class TaggedScanner {
  public:
    explicit TaggedScanner(FormatterEvents& owner) : out_(owner) {}

    void ScanLine(std::u16string_view line, int32_t lineNr) {
        out_.StartLine(line, lineNr);
        runStart_ = 0;
        // A quoted value carried over from an earlier line ends at the first quote, which is then
        // reported apart from the value before it.
        quoteOpenedHere_ = false;
        size_t i = 0;
        while (i < line.size()) {
            switch (state_) {
                case TagState::Text:
                    i = ScanText(i);
                    break;
                case TagState::Comment:
                    i = ScanComment(i);
                    break;
                case TagState::QuotedValue:
                    i = ScanQuoted(i);
                    break;
                default:
                    ScanTagCharacter(i);
                    ++i;
                    break;
            }
        }
        EndRun(line.size());
    }

  private:
    // Text outside tags has no colour: straight to the next "<" of the line.
    size_t ScanText(size_t from) {
        const std::u16string_view line = out_.Line();
        const size_t open = line.find(u'<', from);
        if (open == std::u16string_view::npos) return line.size();
        if (line.substr(open, 4) == u"<!--") {
            out_.Report(open, open + 4, FormatClass::Markup);
            Start(TagState::Comment, open + 4);
            return open + 4;
        }
        Start(TagState::TagStart, open);
        return open + 1;
    }

    // A comment runs to the first "-->" (the one of its own line when it opened on this line).
    size_t ScanComment(size_t from) {
        const std::u16string_view line = out_.Line();
        const size_t close = line.find(u"-->", from);
        if (close == std::u16string_view::npos) return line.size();
        EndRun(close);
        out_.Report(close, close + 3, FormatClass::Markup);
        Start(TagState::Text, close + 3);
        return close + 3;
    }

    size_t ScanQuoted(size_t from) {
        const std::u16string_view line = out_.Line();
        const size_t quote = line.find(u'"', from);
        if (quote == std::u16string_view::npos) return line.size();
        if (quoteOpenedHere_) {
            out_.Report(runStart_, quote + 1, FormatClass::Markup);
        } else {
            EndRun(quote);
            out_.Report(quote, quote + 1, FormatClass::Markup);
        }
        Start(TagState::Attributes, quote + 1);
        return quote + 1;
    }

    // One character at i in a tag state (tag start to bare value).
    void ScanTagCharacter(size_t i) {
        const char16_t c = out_.Line()[i];
        if (c == u'"') {
            EndRun(i);
            Start(TagState::QuotedValue, i);
            quoteOpenedHere_ = true;
            return;
        }
        if (c == u'>') return Alone(i, TagState::Text);
        switch (state_) {
            case TagState::TagStart:
                // "</", "<?" and "<!" stay one run.
                if (IsLetterOrDigit(c)) return Switch(TagState::ElementName, i);
                if (c == u'=') return Alone(i, TagState::AfterEquals);
                return;
            case TagState::ElementName:
            case TagState::BareValue:
                if (c == u' ') return Switch(TagState::Attributes, i);
                [[fallthrough]];
            case TagState::Attributes:
                if (IsTagPunctuation(c)) return Alone(i, TagState::Attributes);
                if (c == u'=') return Alone(i, TagState::AfterEquals);
                return;
            case TagState::AfterEquals:
                if (IsLetterOrDigit(c)) return Switch(TagState::BareValue, i);
                if (IsTagPunctuation(c)) return Alone(i, TagState::Attributes);
                return;
            default:
                return;
        }
    }

    void EndRun(size_t at) { out_.Report(runStart_, at, ClassOf(state_)); }
    void Start(TagState state, size_t at) {
        state_ = state;
        runStart_ = at;
    }
    // Ends the current run and starts the run of the next state at i.
    void Switch(TagState next, size_t i) {
        EndRun(i);
        Start(next, i);
    }
    // Ends the current run, reports the character at i alone as markup, and goes on after it.
    void Alone(size_t i, TagState next) {
        EndRun(i);
        out_.Report(i, i + 1, FormatClass::Markup);
        Start(next, i + 1);
    }

    LineReporter out_;
    TagState state_ = TagState::Text;
    size_t runStart_ = 0;
    bool quoteOpenedHere_ = false;
};

}  // namespace

void Formatter::AnalyzeINI(std::u16string_view InputCode) {
    LineReporter out(owner_);
    ForEachLine(InputCode, [&](std::u16string_view line, int32_t lineNr) {
        if (line.empty()) return;
        out.StartLine(line, lineNr);
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            out.Report(1, line.size() - 1, FormatClass::SectionName);
        } else if (StartsWithAfterBlanks(line, u';')) {
            out.Report(0, line.size(), FormatClass::Comment);
        } else if (const size_t equals = line.find(u'='); equals != std::u16string_view::npos && equals > 0) {
            // The value keeps the normal colour.
            out.Report(0, equals, FormatClass::KeyName);
            out.Report(equals, equals + 1, FormatClass::Markup);
        }
    });
}

void Formatter::AnalyzeSLN(std::u16string_view InputCode) {
    LineReporter out(owner_);
    // Visual Studio writes an empty line before the header line ("Microsoft Visual Studio
    // Solution File, Format Version ...").
    bool headerSeen = false;
    ForEachLine(InputCode, [&](std::u16string_view line, int32_t lineNr) {
        if (line.empty()) return;
        out.StartLine(line, lineNr);
        if (!headerSeen || StartsWithAfterBlanks(line, u'#')) {
            headerSeen = true;
            out.Report(0, line.size(), FormatClass::Comment);
            return;
        }
        const size_t equals = line.find(u'=');
        // EndProject, EndGlobalSection and the like have no "=" and stay plain.
        if (equals == std::u16string_view::npos || equals == 0) return;
        // Project("{type}") and GlobalSection(name) keys stand out from plain property keys.
        const std::u16string_view key = line.substr(0, equals);
        const size_t open = key.find(u'(');
        const bool parenthesised =
            open != std::u16string_view::npos && key.find(u')', open + 1) != std::u16string_view::npos;
        out.Report(0, equals, parenthesised ? FormatClass::SectionName : FormatClass::KeyName);
        out.Report(equals, equals + 1, FormatClass::Markup);
        out.Report(equals + 1, line.size(), FormatClass::ValueOrElement);
    });
}

void Formatter::AnalyzeTagged(std::u16string_view InputCode) {
    TaggedScanner scanner(owner_);
    ForEachLine(InputCode, [&](std::u16string_view line, int32_t lineNr) { scanner.ScanLine(line, lineNr); });
}

}  // namespace codrovan
