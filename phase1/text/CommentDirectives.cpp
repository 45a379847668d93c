/*
 * Turns "$" comments and a few built-in conditions into line ranges with a set of rule kinds, and
 * answers whether a problem falls inside one that hides it. Parse and the Add... methods append
 * records to pending_; Prepare expands the "where" records, spreads the active ones into one list
 * per file and empties pending_. From then on AddDirective drops whatever arrives, so everything
 * must be added before Prepare. IsProblemHiddenByDirective reads only the prepared lists and
 * therefore answers false for every problem until Prepare has run. The last matching entry in a
 * list decides, so the order of insertion carries meaning.
 */
#include "phase1/text/CommentDirectives.h"

#include <algorithm>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

constexpr size_t kInitialCapacity = 32;
constexpr int32_t kLimitationSeverity = 3;
constexpr int32_t kVBNetCompatibilityType = 4;
constexpr int32_t kLiveRunBySystem = 9;
// Rules that stay visible inside a generated region.
constexpr int32_t kRegionVisibleRules[] = {Rules::ShortName, Rules::ExcessScope, Rules::Namewarden};
// Rules hidden in the session and application handlers of an ASP.NET application class.
constexpr int32_t kGlobalAsaxHiddenRules[] = {Rules::DeadParameter, Rules::GenericParameterType};

// Leaves out the file number, the "where" text and the block state: the position in files_ gives
// the file, and the other two are settled by the time Prepare calls this.
PreparedDirective Prepared(const CommentDirectiveRecord& record) {
    return {record.Action, record.Scope, record.StartLine, record.EndLine, record.Kinds};
}

}  // namespace

CommentDirectives::CommentDirectives(CommentDirectiveTables& tables, ProblemStore& problems,
                                     bool directivesEnabled)
    : tables_(tables), problems_(problems), directivesEnabled_(directivesEnabled) {
    Reset();
}

void CommentDirectives::Reset() {
    pending_.clear();
    pending_.shrink_to_fit();
    pending_.reserve(kInitialCapacity);
}

void CommentDirectives::SyntaxError(int32_t fileNr, int32_t lineNr, std::u16string_view text) {
    problems_.Add(Rules::CommentDirectiveSyntax, fileNr, 0, lineNr, 0, ProblemRefType::None, 0, text, 0, 0);
}

// Expects the apostrophe as the first character and drops it unchecked. After optional spaces a
// "$" must follow, otherwise the comment is ordinary text. Colons separate directives, so
// "'$probhide dead: used param" gives two, and a "where" text cannot contain a colon.
void CommentDirectives::Parse(std::u16string_view fullComment, int32_t fileNr, int32_t lineNr,
                              bool isFullCommentLine) {
    if (!directivesEnabled_ || fullComment.empty()) return;
    std::u16string_view rest = fullComment.substr(1);
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    if (rest.empty() || rest.front() != u'$') return;
    std::u16string text(TextView::Trim(rest.substr(1)));
    while (!text.empty()) {
        std::u16string piece = Text::PopToken(text, u":");
        std::u16string_view trimmed = TextView::Trim(piece);
        // An empty piece ends the whole comment: in "$end::used" the "used" is not read.
        if (trimmed.empty()) break;
        ParseDirective(trimmed, fileNr, lineNr, isFullCommentLine);
    }
}

void CommentDirectives::ParseDirective(std::u16string_view text, int32_t fileNr, int32_t lineNr,
                                       bool isFullCommentLine) {
    // The position of the comment gives the default scope; scope words in the directive replace it
    // later.
    CommentDirectiveRecord record;
    record.Scope = isFullCommentLine ? DirectiveScope::OwnLine : DirectiveScope::Trailing;
    record.FileNr = fileNr;
    record.StartLine = lineNr;
    bool voided = false;

    std::u16string_view rest = text;
    const std::u16string first = TextView::Lower(VBParse::PopFirstWord(rest));
    if (first == u"probhide" || first == u"probshow") {
        record.Action = first == u"probhide" ? DirectiveAction::Hide : DirectiveAction::Show;
        ParseDirectiveWords(rest, record, true, voided);
    } else if (first == u"used") {
        // "used" is rewritten as a hide directive on the dead-code names and goes through the same
        // word parser: "used param begin" becomes "dead_param begin". If both "param" and "proc"
        // are given, the later one counts.
        record.Action = DirectiveAction::Hide;
        bool block = false;
        for (;;) {
            const std::u16string_view word = VBParse::PopFirstWord(rest);
            if (word.empty()) break;
            std::u16string lower = TextView::Lower(word);
            if (lower == u"param") {
                record.UsedTarget = 1;
            } else if (lower == u"proc") {
                record.UsedTarget = 2;
            } else if (lower == u"begin") {
                block = true;
            } else {
                // The rest is dropped; the directive still counts with what was read.
                SyntaxError(fileNr, lineNr, word);
                break;
            }
        }
        std::u16string words = record.UsedTarget == 1   ? u"dead_param"
                               : record.UsedTarget == 2 ? u"dead_proc"
                                                        : u"dead";
        if (block) words += u" begin";
        ParseDirectiveWords(words, record, true, voided);
    } else if (first == u"end") {
        CloseBlock(fileNr, lineNr);
        return;
    } else {
        // An unknown first word is passed over without a syntax error, unlike an unknown word
        // further on.
        return;
    }
    AddDirective(record, voided);
}

// Reads scope words and rule names from left to right into the record. A later scope word replaces
// an earlier one, while rule names add up. A false return does not discard the record:
// ParseDirective adds it with the kinds read so far, and only voided makes it inactive.
bool CommentDirectives::ParseDirectiveWords(std::u16string_view text, CommentDirectiveRecord& record,
                                            bool value, bool& voided) {
    for (;;) {
        const std::u16string_view word = VBParse::PopFirstWord(text);
        if (word.empty()) return true;
        std::u16string lower = TextView::Lower(word);
        if (lower == u"begin") {
            record.Scope = DirectiveScope::Block;
        } else if (lower == u"in_this_file") {
            record.Scope = DirectiveScope::Block;
            record.StartLine = 0;
        } else if (lower == u"in_this_dazavaz") {
            record.Scope = DirectiveScope::Dazavaz;
        } else if (lower == u"anywhere") {
            record.Scope = DirectiveScope::Anywhere;
        } else if (lower == u"where") {
            record.Scope = DirectiveScope::Where;
            // Takes everything left in the directive as the search text, so "where" has to come
            // last; rule names after it would be part of the text.
            record.WhereText = TextView::Trim(text);
            if (record.WhereText.empty()) {
                voided = true;
                SyntaxError(record.FileNr, record.StartLine, std::u16string(word) + u" missing parameter");
                return false;
            }
            return true;
        } else if (lower == u"except") {
            // The recursive call handles the remaining words with the value reversed, so names
            // after "except" clear bits set before it. Order matters: "probhide a b except b"
            // leaves only a set, and a second "except" switches back to setting.
            return ParseDirectiveWords(text, record, !value, voided);
        } else {
            bool named = false;
            // One word can stand for several rules, so the loop goes on after the first match.
            for (int32_t kind = 1; kind <= kMaxProblemKind; ++kind) {
                if (problems_.DirectiveApplies(lower, kind)) {
                    record.Kinds[kind] = value;
                    named = true;
                }
            }
            if (!named) {
                SyntaxError(record.FileNr, record.StartLine, word);
                return false;
            }
        }
    }
}

void CommentDirectives::AddDirective(const CommentDirectiveRecord& record, bool voided) {
    // Prepare freezes the directives: the next analysis starts with a new object.
    if (prepared_) return;
    CommentDirectiveRecord& added = pending_.emplace_back(record);
    added.Active = !voided;
    switch (added.Scope) {
        case DirectiveScope::Trailing:
            added.EndLine = added.StartLine;
            break;
        case DirectiveScope::OwnLine:
            added.EndLine = added.StartLine + 1;
            break;
        case DirectiveScope::Block:
            added.OpenBlock = true;
            break;
        default:
            break;
    }
}

void CommentDirectives::CloseBlock(int32_t fileNr, int32_t lineNr) {
    // Searching backwards closes the most recently opened block of this file, so blocks nest. The
    // line of the "end" still belongs to the block; without an open block nothing happens.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->FileNr == fileNr && it->OpenBlock) {
            it->EndLine = lineNr;
            it->OpenBlock = false;
            return;
        }
    }
}

void CommentDirectives::ExpandWhere(const CommentDirectiveRecord& where) {
    const std::u16string needle = TextView::Lower(where.WhereText);
    const int32_t fileCount = tables_.FileCount();
    std::u16string line;
    for (int32_t fileNr = 1; fileNr <= fileCount; ++fileNr) {
        if (!tables_.HoldsParsedSource(fileNr)) continue;
        const std::u16string_view text = tables_.Contents(fileNr);
        // Searching the whole text first spares files without the text the line-by-line reading.
        if (TextView::FindNoCase(text, needle) == TextView::npos) continue;
        int32_t pos = std::max(tables_.CodeStart(fileNr), 1);
        if (pos > static_cast<int32_t>(text.size())) continue;
        const int32_t vbVersion = tables_.VBVersion(fileNr);
        int32_t lineNr = 1;
        while (pos != 0) {
            const int32_t firstLine = lineNr;
            const int32_t count =
                VBParseShared::ReadLogicalLine(pos, text, line, vbVersion, LogicalLineMode::Join);
            if (count == 0) break;
            lineNr += count;
            if (TextView::FindNoCase(line, needle) == TextView::npos) continue;
            CommentDirectiveRecord copy = where;
            copy.WhereText.clear();
            copy.FileNr = fileNr;
            // With the trailing scope AddDirective sets the end line to the start line, and
            // Prepare files the copy under its own file instead of expanding it again.
            copy.Scope = DirectiveScope::Trailing;
            copy.StartLine = firstLine;
            AddDirective(copy, false);
        }
    }
}

void CommentDirectives::Prepare() {
    if (prepared_) return;
    // Expand "where" directives into line directives; the copies join the end of the list.
    const size_t parsedCount = pending_.size();
    for (size_t i = 0; i < parsedCount; ++i) {
        if (!pending_[i].Active || pending_[i].Scope != DirectiveScope::Where) continue;
        pending_[i].Active = false;
        // Copied by value because ExpandWhere appends to pending_, which may reallocate and would
        // leave a reference dangling. The fixed parsedCount keeps the loop off the appended
        // copies.
        const CommentDirectiveRecord where = pending_[i];
        ExpandWhere(where);
    }

    const int32_t fileCount = tables_.FileCount();
    // File numbers start at 1, so there is one extra slot and index 0 stays empty.
    files_.assign(static_cast<size_t>(std::max(fileCount, 0)) + 1, {});
    auto add = [this](int32_t fileNr, const CommentDirectiveRecord& record) {
        std::vector<PreparedDirective>& list = files_[fileNr];
        if (list.capacity() == 0) list.reserve(kInitialCapacity);
        list.push_back(Prepared(record));
    };
    // Anywhere first, then project, then the file's own, so that the more local directive, coming
    // later in a file's list, wins.
    for (const CommentDirectiveRecord& record : pending_) {
        if (!record.Active || record.Scope != DirectiveScope::Anywhere) continue;
        for (int32_t fileNr = 1; fileNr <= fileCount; ++fileNr) add(fileNr, record);
    }
    for (const CommentDirectiveRecord& record : pending_) {
        if (!record.Active || record.Scope != DirectiveScope::Dazavaz) continue;
        for (int32_t fileNr = 1; fileNr <= fileCount; ++fileNr)
            if (tables_.IsInSameDazavaz(fileNr, record.FileNr)) add(fileNr, record);
    }
    for (const CommentDirectiveRecord& record : pending_) {
        // Relies on the numeric order of DirectiveScope: the values up to Block are those tied to
        // lines of one file. Expanded "where" copies come last in pending_, so they override the
        // file's written directives.
        if (!record.Active || record.Scope > DirectiveScope::Block) continue;
        if (record.FileNr >= 1 && record.FileNr <= fileCount) add(record.FileNr, record);
    }
    for (std::vector<PreparedDirective>& list : files_) list.shrink_to_fit();
    pending_.clear();
    pending_.shrink_to_fit();
    prepared_ = true;
}

const std::vector<PreparedDirective>& CommentDirectives::FileDirectives(int32_t fileNr) const {
    // Gives the returned reference something to point to for a file number outside the lists,
    // including any number before Prepare.
    static const std::vector<PreparedDirective> none;
    if (fileNr < 0 || static_cast<size_t>(fileNr) >= files_.size()) return none;
    return files_[fileNr];
}

bool CommentDirectives::IsProblemHiddenByDirective(int32_t kind, int32_t fileNr, int32_t lineNr) const {
    if (kind < 1 || kind > kMaxProblemKind) return false;
    bool hidden = false;
    for (const PreparedDirective& entry : FileDirectives(fileNr)) {
        const bool applies = entry.Scope >= DirectiveScope::Dazavaz ||
                             ((lineNr >= entry.StartLine || (lineNr == 0 && entry.StartLine == 1)) &&
                              (lineNr <= entry.EndLine || entry.EndLine == 0));
        if (applies && entry.Kinds[kind]) hidden = entry.Action == DirectiveAction::Hide;
    }
    return hidden;
}

void CommentDirectives::AddGeneratedRegionCommentDirective(int32_t fileNr, int32_t startLineNr,
                                                           int32_t endLineNr, bool isRegion) {
    CommentDirectiveRecord record;
    record.Action = DirectiveAction::Hide;
    record.Scope = DirectiveScope::Block;
    record.FileNr = fileNr;
    record.StartLine = startLineNr;
    for (int32_t kind = 1; kind <= kMaxProblemKind; ++kind)
        record.Kinds[kind] = problems_.GetSeverity(kind) != kLimitationSeverity;
    if (isRegion)
        for (int32_t kind : kRegionVisibleRules) record.Kinds[kind] = false;
    record.EndLine = endLineNr;
    AddDirective(record, false);
    // AddDirective marked the block open; left so, a later "end" in the file would overwrite its
    // end line. After Prepare nothing was added and pending_ is empty, so back() must not be
    // called.
    if (!prepared_) pending_.back().OpenBlock = false;  // closed at once

    const int32_t lines = endLineNr - (startLineNr == 0 ? 1 : startLineNr) + 1;
    if (isRegion) {
        tables_.AddGeneratedLines(fileNr, lines);
    } else {
        tables_.SetGeneratedLines(fileNr, 0);
        tables_.AddTotalGeneratedLines(lines);
    }
}

// ASP.NET calls these handlers by name, so each one found by its prefix is also marked live,
// besides having the listed rules hidden over its lines.
void CommentDirectives::AddGlobalAsaxCommentDirectives() {
    if (tables_.MaxVBVersion() < 8) return;
    for (const CommentDirectiveTables::NetModule& module : tables_.NetLogModules()) {
        if (TextView::Lower(module.name) != u"global" ||
            TextView::Lower(module.baseClassName) != u"system.web.httpapplication")
            continue;
        for (const CommentDirectiveTables::Procedure& proc : tables_.ProceduresOf(module.logModuleNr)) {
            const std::u16string name = TextView::Lower(proc.name);
            if (!name.starts_with(u"session_") && !name.starts_with(u"application_")) continue;
            CommentDirectiveRecord record;
            record.Action = DirectiveAction::Hide;
            record.Scope = DirectiveScope::Block;
            record.FileNr = proc.fileNr;
            record.StartLine = proc.firstLine;
            record.EndLine = proc.lastLine;
            for (int32_t kind : kGlobalAsaxHiddenRules) record.Kinds[kind] = true;
            AddDirective(record, false);
            if (!prepared_) pending_.back().OpenBlock = false;
            tables_.SetProcLiveness(proc.procNr, kLiveRunBySystem);
        }
    }
}

void CommentDirectives::AddVBACommentDirectives() {
    std::bitset<kMaxProblemKind + 1> compatibilityRules;
    for (int32_t kind = 1; kind <= kMaxProblemKind; ++kind)
        compatibilityRules[kind] = problems_.GetType(kind) == kVBNetCompatibilityType;
    const int32_t dazavazCount = tables_.DazavazCount();
    for (int32_t projNr = 1; projNr <= dazavazCount; ++projNr) {
        if (!tables_.IsVBAHostDazavaz(projNr)) continue;
        for (int32_t fileNr : tables_.FilesOfDazavaz(projNr)) {
            CommentDirectiveRecord record;
            record.Action = DirectiveAction::Hide;
            record.Scope = DirectiveScope::Block;
            record.FileNr = fileNr;
            record.StartLine = 1;
            record.EndLine = tables_.LineCount(fileNr);
            record.Kinds = compatibilityRules;
            AddDirective(record, false);
            if (!prepared_) pending_.back().OpenBlock = false;
        }
    }
}

}  // namespace codrovan
