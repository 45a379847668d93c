#include "naming/CommentOutDetector.h"

#include <algorithm>
#include <array>

#include "analysis/text/VBParse.h"
#include "analysis/text/VBParseShared.h"
#include "common/ReportSink.h"
#include "common/Text.h"
#include "common/TextCode.h"
#include "common/TextView.h"
#include "common/UnitSearch.h"
#include "common/VBBuiltins.h"
#include "database/Types.h"
#include "platform/Utf.h"
#include "problems/ProblemStore.h"
#include "problems/RuleNumbers.h"

namespace codrovan {
namespace {

using TextView::LTrim;
using TextView::RTrim;
using TextView::Trim;

// Searches "outside string literals" follow the classic rules where the tests say so.
constexpr int kClassic = static_cast<int>(VBVersionCode::VB6);

// Statements too short for the other tests that are code wherever they stand.
constexpr std::u16string_view kKnownStatements[] = {u"Do",
                                                    u"Loop",
                                                    u"Wend",
                                                    u"Next",
                                                    u"Exit Sub",
                                                    u"Exit Function",
                                                    u"Exit Property",
                                                    u"Exit Do",
                                                    u"Exit For",
                                                    u"End With",
                                                    u"Stop",
                                                    u"End",
                                                    u"On Error Resume Next",
                                                    u"On Error GoTo 0",
                                                    u"Resume Next",
                                                    u"Resume",
                                                    u"Option Base 0",
                                                    u"Option Base 1",
                                                    u"Option Compare Binary",
                                                    u"Option Compare Text",
                                                    u"Option Compare Database",
                                                    u"Option Explicit",
                                                    u"Option Explicit On",
                                                    u"Option Explicit Off",
                                                    u"Randomize",
                                                    u"Try",
                                                    u"Catch",
                                                    u"Finally",
                                                    u"End Try",
                                                    u"Beep"};

// Sequences that code of the language does not hold outside strings, but drawings, rulers and
// other languages' comments do.
constexpr std::u16string_view kNonCodeSequences[] = {
    u"!!", u"##", u"$$",   u"%%", u"&&", u"**", u"+++", u"---", u"..", u"//", u";;", u"<<<", u"==", u">>>",
    u"??", u"@@", u"\\\\", u"^^", u"`",  u"|",  u"~~",  u"->",  u"<-", u"/*", u"*/", u". ",  u"  "};

constexpr std::u16string_view kCodeBeginnings[] = {
    u"Select Case ", u"Case ",           u"Do While ",       u"Do Until ", u"Loop While ",
    u"Loop Until ",  u"Do: Loop While ", u"Do: Loop Until ", u"For Each ", u"Dim ",
    u"Const ",       u"On Error GoTo ",  u"GoTo ",           u"MsgBox "};

constexpr std::u16string_view kCodePatterns[] = {
    u"If * Then",     u"For * = * To *",        u"If * Then *",
    u"* Const * = *", u"*Declare Function *(*", u"*Declare Sub *(*"};

constexpr std::u16string_view kStartChars = u"!\"$%&'()*+,-/0123456789:;=>?@[]\\^`{}|~";
constexpr std::u16string_view kEndChars = u"(*+,-./;<=[\\^`{}|~";
// A piece holding one of these is no plain word.
constexpr std::u16string_view kWordBreakers = u"-\"!#$%&()*+,./:;<=>?@[\\^_`{}";

constexpr int32_t kPlainWordRun = 4;
constexpr int32_t kFirstTypeCharCode = 33, kLastTypeCharCode = 64;

bool Contains(std::u16string_view text, std::u16string_view find) {
    return text.find(find) != std::u16string_view::npos;
}

// Whether the run appears in the text. Comments hold many blanks and small letters: the search
// passes eight units at a time over the text to the run's first unit that is no blank, and
// compares the run only where that unit stands.
bool ContainsRun(std::u16string_view text, std::u16string_view run) {
    if (run.size() > text.size()) return false;
    size_t anchor = 0;
    while (anchor + 1 < run.size() && run[anchor] == u' ') ++anchor;
    const char16_t unit = run[anchor];
    const size_t lastStart = text.size() - run.size();
    for (size_t at = UnitSearch::FindAnyOf3(text, anchor, unit, unit, unit);
         at != std::u16string_view::npos && at - anchor <= lastStart;
         at = UnitSearch::FindAnyOf3(text, at + 1, unit, unit, unit))
        if (text.compare(at - anchor, run.size(), run) == 0) return true;
    return false;
}

// Whether every run of plain characters of the pattern (the parts between wildcards and
// character lists) appears in the text, at its start or end where the run opens or closes the
// pattern, as it must when the text matches (binary compare).
bool HasLiteralRuns(std::u16string_view text, std::u16string_view pattern) {
    size_t i = 0;
    while (i < pattern.size()) {
        const char16_t c = pattern[i];
        if (c == u'[') {
            const size_t close = pattern.find(u']', i + 1);
            if (close == std::u16string_view::npos) return true;  // Like reports the broken list
            i = close + 1;
        } else if (c == u'*' || c == u'?' || c == u'#') {
            ++i;
        } else {
            size_t end = i;
            while (end < pattern.size() && pattern[end] != u'*' && pattern[end] != u'?' &&
                   pattern[end] != u'#' && pattern[end] != u'[')
                ++end;
            const std::u16string_view run = pattern.substr(i, end - i);
            // A run that opens or closes the pattern must open or close the text as well.
            if (i == 0 && !text.starts_with(run)) return false;
            if (end == pattern.size() && !text.ends_with(run)) return false;
            if (i != 0 && end != pattern.size() && !ContainsRun(text, run)) return false;
            i = end;
        }
    }
    return true;
}

// Every comment meets several patterns with stars; most fail the cheap test of their plain runs
// and never reach the match with its backtracking.
bool Like(std::u16string_view text, std::u16string_view pattern) {
    return HasLiteralRuns(text, pattern) &&
           VBBuiltins::Like(text, pattern, VBBuiltins::CompareMethod::Binary);
}

bool HasAsciiLetter(std::u16string_view text) {
    for (char16_t c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    return false;
}

// The character, when it is a type-declaration character with a code the table keeps.
int32_t TypeCharCode(std::u16string_view typeChar) {
    if (!Types::IsTypeChar(typeChar)) return 0;
    const int32_t code = typeChar.front();
    return code >= kFirstTypeCharCode && code <= kLastTypeCharCode ? code : 0;
}

// The files whose code the detector knows: parsed source, not compiled libraries.
bool IsAnalysedSource(const FileRecord& file) {
    return file.CodeParsed && !file.IsBinary;
}

std::u16string_view CodePart(const FileRecord& file) {
    const size_t start = file.CodeStartPos > 1 ? static_cast<size_t>(file.CodeStartPos - 1) : 0;
    return start < file.Contents.size() ? std::u16string_view(file.Contents).substr(start)
                                        : std::u16string_view();
}

}  // namespace

void CommentOutDetector::LineSet::Clear() {
    chunks_.clear();
    chunkUsed_ = chunkSize_ = 0;
    slots_.clear();
    used_ = 0;
}

uint32_t CommentOutDetector::LineSet::Hash(std::u16string_view line) {
    // FNV-1a over the code units.
    uint32_t h = 2166136261u;
    for (char16_t c : line) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

size_t CommentOutDetector::LineSet::Place(std::u16string_view line, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.text == nullptr) return i;
        if (slot.hash == hash && std::u16string_view(slot.text, slot.length) == line) return i;
    }
}

void CommentOutDetector::LineSet::Grow() {
    std::vector<Slot> old(slots_.empty() ? 1024 : slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.text == nullptr) continue;
        size_t i = slot.hash & mask;
        while (slots_[i].text != nullptr) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void CommentOutDetector::LineSet::Add(std::u16string_view line, bool copy) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const uint32_t hash = Hash(line);
    Slot& slot = slots_[Place(line, hash)];
    if (slot.text != nullptr) return;
    const char16_t* text = line.data();
    if (copy || text == nullptr) {
        // An empty line needs a place too: the slot's text pointer marks it as used.
        const size_t need = std::max<size_t>(line.size(), 1);
        if (chunkUsed_ + need > chunkSize_) {
            chunkSize_ = std::max<size_t>(need, 32768);
            chunks_.push_back(std::make_unique<char16_t[]>(chunkSize_));
            chunkUsed_ = 0;
        }
        char16_t* place = chunks_.back().get() + chunkUsed_;
        std::copy(line.begin(), line.end(), place);
        chunkUsed_ += need;
        text = place;
    }
    slot = Slot{text, static_cast<uint32_t>(line.size()), hash};
    ++used_;
}

bool CommentOutDetector::LineSet::Contains(std::u16string_view line) const {
    return !slots_.empty() && slots_[Place(line, Hash(line))].text != nullptr;
}

void CommentOutDetector::Initialize() {
    knownLines_.Clear();
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    for (const FileRecord& file : Files()) {
        if (!IsAnalysedSource(file)) continue;
        // The lines as TextCode::TrimLines gives them (blanks and tabs trimmed, inner tabs made
        // spaces), taken from the loaded text itself: the text stays as it is for the whole
        // analysis, so a line without a tab is kept as a view into it instead of a copy. A text
        // short enough to sit inside its record could move with the record: its lines are copied.
        const std::u16string_view code = CodePart(file);
        const bool viewable = file.Contents.size() >= 64;
        // Most files hold no tab at all: their lines need no search for one.
        const bool tabs = code.find(u'\t') != std::u16string_view::npos;
        std::u16string untabbed;
        for (size_t start = 0; start <= code.size();) {
            size_t end = Text::FindCrLf(code, start);
            if (end == std::u16string_view::npos) end = code.size();
            size_t first = start, last = end;
            start = end + 2;
            while (first < last && blank(code[first])) ++first;
            while (last > first && blank(code[last - 1])) --last;
            if (first == last) continue;
            std::u16string_view line = code.substr(first, last - first);
            bool copy = !viewable;
            if (tabs && line.find(u'\t') != std::u16string_view::npos) {
                untabbed.assign(line);
                std::replace(untabbed.begin(), untabbed.end(), u'\t', u' ');
                line = untabbed;
                copy = true;
            }
            VBParse::StripComment(line, static_cast<int>(file.VBVersion));
            line = RTrim(line);
            if (!line.empty()) knownLines_.Add(line, copy);
        }
    }
    for (std::u16string_view statement : kKnownStatements) knownLines_.Add(statement, false);

    std::array<bool, kLastTypeCharCode + 1> used{};
    for (const IdentRecord& ident : Idents()) used[TypeCharCode(ident.TypeChar)] = true;
    for (const IdentRecord& ident : LocalIdents()) used[TypeCharCode(ident.TypeChar)] = true;
    for (const ProcRecord& proc : Procs()) used[TypeCharCode(proc.TypeChar)] = true;
    freeTypeChars_.clear();
    for (int32_t code = kFirstTypeCharCode; code <= kLastTypeCharCode; ++code) {
        const char16_t c = static_cast<char16_t>(code);
        if (!used[code] && Types::IsTypeChar(std::u16string_view(&c, 1))) freeTypeChars_ += c;
    }
}

void CommentOutDetector::InitializeFile(int32_t fileNr) {
    fileNr_ = fileNr;
    version_ = Files()[fileNr].VBVersion;
    startChars_ = {};
    endChars_ = {};
    for (char16_t c : kStartChars) startChars_[c] = true;
    for (char16_t c : freeTypeChars_) endChars_[c] = true;
    for (char16_t c : kEndChars) endChars_[c] = true;
    // Classic code has no XML literals or generic brackets; VB.NET before 2008 no nullable types.
    if (version_ <= VBVersionCode::VBA7) {
        startChars_[u'<'] = true;
        endChars_[u'>'] = true;
    }
    if (version_ <= VBVersionCode::VB2005) endChars_[u'?'] = true;
}

CommentOutDetector::Classification CommentOutDetector::Classify(std::u16string_view text) const {
    if (text.size() >= 3 && TextView::EqualsNoCase(text.substr(0, 3), u"rem")) text = LTrim(text.substr(3));
    while (!text.empty() && text.front() == u'\'') text = LTrim(text.substr(1));
    // A trailing comment of the commented code.
    if (const int32_t p = VBParseShared::InStrCode(2, text, u" '", kClassic); p > 0)
        text = RTrim(text.substr(0, static_cast<size_t>(p - 1)));
    if (Like(text, u"*?'")) text = RTrim(text.substr(0, text.size() - 1));

    if (text.empty()) return Classification::Empty;
    if (knownLines_.Contains(text)) return Classification::Code;
    if (text.size() == 1) return Classification::ClearlyNotCode;
    if (Like(text, u"*[Cc]opyright *") || Like(text, u"*([Cc])#### *") || Contains(text, u"\u00A9"))
        return Classification::ClearlyNotCode;
    if (IsStartChar(text.front())) return Classification::ClearlyNotCode;
    if (IsEndChar(text.back())) return Classification::ClearlyNotCode;
    if (text.ends_with(u" _")) return Classification::Code;
    if (text.back() == u':' && Contains(text, u" ")) return Classification::ClearlyNotCode;
    if (text.ends_with(u" ?") || text.ends_with(u" !") || !HasAsciiLetter(text))
        return Classification::ClearlyNotCode;
    if (VBParseShared::AnyInCode(text, kNonCodeSequences, Version())) return Classification::ClearlyNotCode;
    for (std::u16string_view beginning : kCodeBeginnings)
        if (text.starts_with(beginning)) return Classification::Code;
    for (std::u16string_view pattern : kCodePatterns)
        if (Like(text, pattern)) return Classification::Code;
    if (HasPlainWords(text)) return Classification::ClearlyNotCode;
    for (std::u16string_view op : {u" = ", u" + ", u" * ", u" ^ ", u" \\ "})
        if (HasOperatorInCodePosition(text, op)) return Classification::Code;
    if (LooksLikeCallWithParentheses(text)) return Classification::Code;
    if (version_ <= VBVersionCode::VBA7) {
        if (LooksLikeCallWithoutParentheses(text)) return Classification::Code;
    } else if (VBParseShared::InStrCode(2, text, u", ", kClassic) > 0) {
        return Classification::ClearlyNotCode;
    }
    return Classification::NotCode;
}

bool CommentOutDetector::HasPlainWords(std::u16string_view text) const {
    if (text.empty()) return false;
    // The breakers as a table: every piece of every comment is tested against all of them.
    static const std::array<bool, 128> breakers = [] {
        std::array<bool, 128> table{};
        for (char16_t c : kWordBreakers) table[c] = true;
        return table;
    }();
    auto breaks = [&](std::u16string_view piece) {
        for (char16_t c : piece)
            if (c < breakers.size() && breakers[c]) return true;
        return false;
    };
    int32_t run = 0;
    for (std::u16string_view piece : VBParse::SplitCode(text, u" ", Version())) {
        if (breaks(piece)) {
            run = 0;
        } else if (++run >= kPlainWordRun) {
            return true;
        }
    }
    return false;
}

bool CommentOutDetector::HasOperatorInCodePosition(std::u16string_view text, std::u16string_view op) const {
    const int32_t p = VBParseShared::InStrCode(2, text, op, kClassic);
    if (p <= 1 || p >= static_cast<int32_t>(text.size())) return false;
    if (HasPlainWords(Trim(text.substr(0, static_cast<size_t>(p - 1))))) return false;
    return !HasPlainWords(Trim(text.substr(static_cast<size_t>(p - 1) + op.size())));
}

bool CommentOutDetector::LooksLikeCallWithParentheses(std::u16string_view text) const {
    if (Contains(text, u" (")) return false;
    std::u16string_view rest = text;
    const std::u16string_view group = VBParseShared::GetParenthesizedPart(rest, false);
    return !group.empty() && group != u"(s)";
}

bool CommentOutDetector::LooksLikeCallWithoutParentheses(std::u16string_view text) const {
    const auto pieces = VBParse::SplitCode(text, u" ", Version());
    if (pieces.size() < 4) return false;
    for (size_t i = 1; i + 1 < pieces.size(); ++i)
        if (!pieces[i].ends_with(u',')) return false;
    return !Like(pieces.front(), u"*[!A-Za-z0-9.]*");
}

void CommentOutDetector::CheckComment(std::u16string_view fullComment, int32_t, int32_t firstLine,
                                      int32_t lastLine, bool isTrailing) {
    // A code line, a blank line or nothing at all between two comments ends a run.
    if (isTrailing || (state_ == RunState::InRun && firstLine > runLast_ + 1)) CloseRun(false);
    switch (Classify(fullComment)) {
        case Classification::Empty:
            if (state_ == RunState::InRun) runLast_ = lastLine;
            break;
        case Classification::Code:
            runLast_ = lastLine;
            if (isTrailing) {
                runFirst_ = firstLine;
                state_ = RunState::InRun;
                CloseRun(true);
            } else if (state_ != RunState::InRun) {
                runFirst_ = firstLine;
                state_ = RunState::InRun;
            }
            break;
        default:
            break;
    }
}

void CommentOutDetector::EndFile() {
    CloseRun(false);
}

void CommentOutDetector::CloseRun(bool singleLine) {
    if (state_ != RunState::InRun) return;
    const int32_t lines = runLast_ - runFirst_ + 1;
    const std::u16string text =
        !singleLine && lines > 1 ? U16(std::to_string(lines)) + u" lines" : std::u16string();
    problems_.Add(Rules::CommentedOutCode, fileNr_, 0, runFirst_, 0, ProblemRefType::None, 0, text, 0,
                  runLast_);
    state_ = RunState::Idle;
    CommentedOutLines += lines;
}

void CommentOutDetector::ReportCommentedOut() {
    static constexpr std::u16string_view kMarkers = u" X'";
    ReportSink& out = ReportSink::Current();
    out.StartReport(0, false);
    out.Title(u"Commented out code report");
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        const FileRecord& file = Files()[fileNr];
        if (!IsAnalysedSource(file)) continue;
        InitializeFile(fileNr);
        const std::u16string tidy = TextCode::TrimLines(CodePart(file));
        for (std::u16string_view line : Text::SplitLines(tidy)) {
            const int32_t start = VBParseShared::FindCommentStart(line, Version());
            if (start == 0) continue;
            const std::u16string_view comment = line.substr(static_cast<size_t>(start - 1));
            const auto classification = static_cast<size_t>(Classify(comment));
            std::u16string printed;
            if (classification < kMarkers.size()) printed += kMarkers[classification];
            printed += u' ';
            printed += comment;
            out.PrintLine(printed);
        }
    }
    out.EndReport(true);
}

}  // namespace codrovan
