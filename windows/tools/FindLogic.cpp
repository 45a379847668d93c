/*
 * Searches names in the analysis tables or lines of the loaded sources with Like patterns over
 * lowercased text, and turns each hit into a record and a display row. A search runs from
 * FindClicked through FindText to the name or code search, and AddResult stores the hits. Each
 * hit's row carries its record's number, so sorting moves rows while records stay in place. A long
 * code search yields to the user, so stop and close requests arrive as flags in mid-loop, and the
 * tables may be replaced under it.
 */
#include "windows/tools/FindLogic.h"

#include <algorithm>
#include <chrono>

#include "devices/formats/StdOutModule.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/CodeAtLine.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/TablesGeneration.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextCode.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

std::u16string Number(int64_t value) {
    const std::string digits = std::to_string(value);
    // The digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    // The search goes on behind the inserted text, so replacing "\" with "\\" ends instead of
    // finding its own output. The text searched for must not be empty.
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool Matches(std::u16string_view lowerText, std::u16string_view pattern) {
    // The comparison is binary, so both sides must already be lowercase for the search to ignore
    // case.
    return VBBuiltins::Like(lowerText, pattern, VBBuiltins::CompareMethod::Binary);
}

}  // namespace

std::u16string FindLogic::WildcardToRegExpr(std::u16string_view text) {
    std::u16string expr(text);
    // The order matters. The backslash comes first, or the backslashes that later steps add would
    // be doubled. The dot is escaped before "?" turns into a dot, "^" before "[!" turns into "[^",
    // and "*" comes last because its replacement holds both "." and "?". So "a.b*" becomes
    // "a\.b.*?".
    static constexpr std::pair<std::u16string_view, std::u16string_view> kSteps[] = {
        {u"\\", u"\\\\"}, {u"(", u"\\("}, {u")", u"\\)"}, {u"+", u"\\+"}, {u".", u"\\."},
        {u"$", u"\\$"},   {u"^", u"\\^"}, {u"{", u"\\{"}, {u"}", u"\\}"}, {u"|", u"\\|"},
        {u"#", u"\\d"},   {u"[!", u"[^"}, {u"?", u"."},   {u"*", u".*?"}};
    for (const auto& [what, with] : kSteps) ReplaceAll(expr, what, with);
    return expr;
}

std::u16string FindLogic::MaskStrings(std::u16string_view line) {
    std::u16string out;
    out.reserve(line.size());
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t quote = line.find(u'"', pos);
        if (quote == std::u16string_view::npos) break;
        // The parser counts positions from 1, the string view from 0. A quote at index 4 is passed
        // as 5, and a returned 10 puts pos at 9, the first character behind the literal.
        const int32_t after = VBParseShared::SkipStringLiteral(line, static_cast<int32_t>(quote) + 1);
        out.append(line.substr(pos, quote - pos));
        out += u"\"...\"";
        // Capped at the line's length, so a literal that runs to the end leaves the loop with
        // nothing more to copy.
        pos = std::min(line.size(), static_cast<size_t>(std::max(after, 1)) - 1);
    }
    if (pos < line.size()) out.append(line.substr(pos));
    return out;
}

std::u16string FindLogic::HitText(std::u16string_view line, std::u16string_view searchText,
                                  int32_t& lineOffset) {
    lineOffset = 0;
    // Without a match lineOffset stays 0 and the caller gets the trimmed line.
    if (!RegEx::RegExpr(line, WildcardToRegExpr(searchText), 1 + 2))
        return std::u16string(TextView::Trim(line));
    int32_t p = 0, length = 0;
    RegEx::RegExprIndex(-3, p, length);
    // p is the 1-based start of the match, so the breaks before it tell how many physical lines
    // into the logical line it lies: two breaks give 2.
    lineOffset = Text::CountOccurrences(line.substr(0, static_cast<size_t>(p - 1)), u"\r\n");
    const auto& symbols = Symbols::Current();
    std::u16string shown = RegEx::RegExprReplace(
        symbols.LeftDoubleAngleQuote + RegEx::RegExprResult(-3) + symbols.RightDoubleAngleQuote, -3);
    shown = TextCode::TrimLines(TextView::LTrim(shown));
    // The closing break goes before the others become blanks, or the text would end in a blank.
    if (shown.ends_with(u"\r\n")) shown.resize(shown.size() - 2);
    ReplaceAll(shown, u"\r\n", u" ");
    // Estimates where the match lies in the shown text by correcting p for the length gained by
    // the marks and lost by trimming. With p 51, a line of 60 and a shown text of 52, q is 51 - 8
    // + 2 = 45.
    const auto q = static_cast<int32_t>(
        p + (static_cast<int64_t>(shown.size()) - static_cast<int64_t>(line.size())) + 2);
    // A match far to the right would be out of sight in the list, so the head gives way to an
    // ellipsis. For q 45 the split is at 15.
    if (q > 40) {
        TextCode::SplitOffHead(shown, q - 30, false);
        shown.insert(0, u"\u2026");
    }
    return shown;
}

bool FindLogic::TablesGone() const {
    return TablesGeneration() != generation_;
}

void FindLogic::FindClicked(int32_t kind, std::u16string_view text) {
    // A click during a search can only come in through a yield. It raises the flag and returns, so
    // the running search keeps its rows and its criteria for the report.
    if (searching_) {
        stopRequested_ = true;
        return;
    }
    // The kind later indexes the captions, so it is held to their range: 9 becomes 7 and -1
    // becomes 0.
    lastKind_ = std::clamp(kind, 0, 7);
    lastText_ = std::u16string(text);
    FindText(lastKind_, text);
}

void FindLogic::FindText(int32_t kind, std::u16string_view text) {
    if (view_) view_->Hourglass(true);
    // Stays set until the rows are final; FindClicked and CloseRequest use it to tell a request in
    // mid-search from an ordinary one.
    searching_ = true;
    stopRequested_ = false;
    rows_.clear();
    results_.clear();
    selected_ = -1;
    listEnabled_ = true;
    sortKey_ = 0;
    ascending_ = true;
    sorted_ = false;
    // Taken before the search starts, so that TablesGone can notice a change made during a yield.
    generation_ = TablesGeneration();
    if (view_) view_->RowsChanged();
    const std::u16string lower = TextView::Lower(text);
    const std::u16string trimmed(TextView::Trim(lower));
    std::u16string pattern;
    // Blank text searches nothing and leaves the list empty and enabled, without the "Not found"
    // row.
    if (!trimmed.empty()) {
        try {
            // Names match from their start, with blanks around the text ignored: "get " becomes
            // "get*", which finds GetFile but not Forget. Code matches anywhere in the line, and
            // there the blanks count, so " x " finds x between blanks.
            if (kind <= 3) {
                pattern = trimmed + u"*";
                SearchNames(kind, pattern);
            } else {
                pattern = u"*" + lower + u"*";
                // The text goes along in its own case as well, because HitText matches it against
                // the unchanged line.
                SearchCode(kind, pattern, std::u16string(text));
            }
        } catch (const VBError& error) {
            std::u16string message =
                u"Error #" + Number(error.Number()) + u" in FindText: " + FromUtf8(error.Description());
            // 93 is Visual Basic's "Invalid pattern string", so the pattern is shown with it. Hits
            // found before an error stay listed.
            if (error.Number() == 93) message += u" " + pattern;
            TheHost().Prompts().MsgBox(message, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                       std::u16string(ProgramInfo::kTitle));
        }
        if (results_.empty()) {
            listEnabled_ = false;
            // Tag 0 links to no record, so selecting this row shows nothing, and HasHits stays
            // false because results_ is still empty.
            rows_.push_back({std::u16string(kNotFound), u"", 0});
        } else if (view_ && view_->IsVisible()) {
            view_->FocusList();
        }
    }
    if (view_) view_->RowsChanged();
    // Must be cleared before Unload below, or a close request raised by it would be refused again.
    searching_ = false;
    if (view_) view_->Hourglass(false);
    // Carries out a close request that came during the search; by now the search loops have ended
    // and no longer use the tables.
    if (unloadRequested_ && view_) view_->Unload();
}

void FindLogic::SearchNames(int32_t kind, const std::u16string& pattern) {
    std::u16string lower;
    // One buffer serves all names of the search, so a new string need not be built for each.
    auto match = [&](std::u16string_view name) {
        TextView::LowerInto(name, lower);
        return Matches(lower, pattern);
    };
    if (kind == 0) {
        for (int32_t p = 1; p <= Procs().Count(); ++p) {
            const ProcRecord& proc = Procs()[p];
            if (!proc.IsDeclarations && match(proc.Name)) AddResult(5, p, proc.FirstLine, {});
        }
        return;
    }
    // Variables and constants share the tables, and IsConst tells them apart. Module-level
    // identifiers are listed before local ones.
    if (kind == 1 || kind == 2) {
        const bool constants = kind == 2;
        for (int32_t i = 1; i <= Idents().Count(); ++i) {
            const IdentRecord& ident = Idents()[i];
            if (ident.IsConst == constants && match(ident.Name)) AddResult(1, i, ident.LineNr, {});
        }
        for (int32_t i = 1; i <= LocalIdents().Count(); ++i) {
            const IdentRecord& ident = LocalIdents()[i];
            if (!ident.IsRemoved && ident.IsConst == constants && match(ident.Name))
                AddResult(2, i, ident.LineNr, {});
        }
        return;
    }
    for (int32_t s = 1; s <= Structs().Count(); ++s) {
        const StructRecord& record = Structs()[s];
        if (match(record.Name)) AddResult(3, s, record.DeclarationLine, {});
        // Enum members are tried whether or not the enum's own name matched, so "red" finds a
        // member Red of an enum Colors. A member hit carries the declaration line of its enum.
        if (record.Kind != StructKind::Enum) continue;
        for (int32_t e = 1; e <= static_cast<int32_t>(record.Entries.size()); ++e)
            if (match(record.Entries[static_cast<size_t>(e) - 1].Name))
                AddResult(4, StructMod::GetEntryNr(s, e), record.DeclarationLine, {});
    }
}

void FindLogic::SearchCode(int32_t kind, const std::u16string& pattern, const std::u16string& text) {
    if (!Clock)
        Clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    // Measures the three seconds after which the search begins to yield.
    const double started = Clock();
    bool yielding = false;
    const int32_t fileCount = Files().Count();
    if (view_) view_->GaugeStart(fileCount);
    std::u16string line, lower;
    try {
        for (int32_t f = 1; f <= fileCount && !stopRequested_; ++f) {
            // Read what the loop needs of the record now: after a yield the tables may be gone.
            const FileRecord& file = Files()[f];
            if (file.CodeParsed && !file.IsBinary && file.ContentsLoaded) {
                const int version = static_cast<int>(file.VBVersion);
                const std::u16string_view contents = file.Contents;
                // Positions count from 1, so a start that was not set is raised to 1.
                int32_t pos = std::max(file.CodeStartPos, 1);
                int32_t lineNr = 1;
                // A position of 0 also ends the file, and the stop flag is tested for each logical
                // line.
                while (pos != 0 && pos <= static_cast<int32_t>(contents.size()) && !stopRequested_) {
                    const int32_t thisLine = lineNr;
                    // A logical line may span several physical ones: a statement over three lines
                    // that starts at 10 leaves thisLine at 10 and makes the next 13. The count
                    // grows by at least 1 per read.
                    lineNr += std::max(VBParseShared::ReadLogicalLine(pos, contents, line, version,
                                                                      LogicalLineMode::KeepLines),
                                       1);
                    TextView::LowerInto(line, lower);
                    // The whole line is tested first, so the work on comments and literals is
                    // spared for lines that cannot be hits.
                    if (Matches(lower, pattern)) {
                        bool hit = false;
                        // A view, so cutting the comment off leaves the buffer itself as it was.
                        std::u16string_view code = lower;
                        switch (kind) {
                            case 4:
                                VBParse::StripComment(code, version);
                                // With the literals masked, a search for total passes over x =
                                // "total" unless the word also stands outside the quotes.
                                hit = Matches(MaskStrings(code), pattern);
                                break;
                            case 5:
                                VBParse::StripComment(code, version);
                                hit = Matches(code, pattern);
                                break;
                            case 6: {
                                // The start counts from 1, and 0 means that the line has no
                                // comment.
                                const int32_t start = VBParseShared::FindCommentStart(lower, version);
                                hit =
                                    start > 0 &&
                                    Matches(std::u16string_view(lower).substr(static_cast<size_t>(start) - 1),
                                            pattern);
                                break;
                            }
                            default:
                                hit = true;
                        }
                        if (hit) {
                            int32_t offset = 0;
                            // The unchanged line is used so that the row keeps its case. The
                            // offset moves the hit to its physical line: a match two breaks into a
                            // logical line from 10 is listed at 12.
                            std::u16string shown = HitText(line, text, offset);
                            AddResult(0, f, thisLine + offset, std::move(shown));
                        }
                    }
                    if ((thisLine & 32) == 0) continue;
                    if (!yielding) {
                        // A search done within three seconds shows neither gauge nor "Stop". Once
                        // yielding has begun the clock is no longer read.
                        if (Clock() - started < 3) continue;
                        yielding = true;
                        if (view_) {
                            view_->GaugeVisible(true);
                            view_->FindCaption(u"Stop");
                            view_->Hourglass(false);
                        }
                    }
                    // Called before the yield so that the hits so far can appear during it.
                    if (view_) view_->RowsAppended();
                    if (TheHost().Yield().ToUser()) stopRequested_ = true;
                    // Closing or opening an analysis during the yield emptied the tables that
                    // contents and the hits point into: end here without reading them again.
                    if (TablesGone()) {
                        stopRequested_ = true;
                        rows_.clear();
                        results_.clear();
                        selected_ = -1;
                        if (view_) view_->RowsChanged();
                        break;
                    }
                }
            }
            // The break above leaves just the line loop; this one leaves the file loop before the
            // gauge moves on.
            if (TablesGone()) break;
            if (view_) view_->GaugeAdd();
        }
    } catch (...) {
        // The button and gauge must be reset on an error too, before it travels on to FindText,
        // which reports it.
        if (view_) {
            view_->GaugeVisible(false);
            view_->FindCaption(u"Find");
        }
        throw;
    }
    if (view_) {
        view_->GaugeVisible(false);
        view_->FindCaption(u"Find");
    }
}

void FindLogic::AddResult(int32_t kind, int32_t nr, int32_t lineNr, std::u16string text) {
    // kind tells which table nr indexes, and the passed text is used for source lines alone; other
    // kinds build their own. The record starts as a file view and is corrected below.
    FindResult record{kind, lineNr, 1, nr};
    int32_t fileNr = 0;
    switch (kind) {
        case 0:
            fileNr = nr;
            break;
        case 1: {
            const IdentRecord& ident = Idents()[nr];
            fileNr = ident.FileNr;
            text = IdentMod::GetDeclarationText(ident, false, false);
            break;
        }
        case 2: {
            const IdentRecord& ident = LocalIdents()[nr];
            // A local identifier is shown within its procedure, so the record takes the
            // procedure's number instead of the identifier's.
            record.ViewType = 3;
            record.Nr = ident.ProcNr;
            text = IdentMod::GetDeclarationText(ident, false, false);
            break;
        }
        case 3:
            fileNr = Structs()[nr].FileNr;
            text = StructMod::GetDeclaration(nr, false);
            break;
        case 4: {
            int32_t structNr = 0, entry = 0;
            StructMod::DecodeEntryNr(nr, structNr, entry);
            fileNr = Structs()[structNr].FileNr;
            text = StructMod::GetEntryDeclaration(structNr, entry, false);
            break;
        }
        default:
            record.ViewType = 3;
            text = ProcModule::GetDisplayName(nr, false, false);
            break;
    }
    // Locals and procedures already know their view. For the others the lookup by file and line
    // settles view type and number; until then an identifier's or type's record still holds its
    // table number, which the location below would misread.
    if (kind != 2 && kind != 5)
        DazavazMainModule::FindCodeAtLine(fileNr, lineNr, record.ViewType, record.Nr, 0);
    std::u16string location;
    switch (record.ViewType) {
        case 1:
            location = FileModule::GetDisplayName(record.Nr);
            break;
        case 2:
            location = PhysModInfo(record.Nr).DisplayName(1);
            break;
        default:
            // A procedure's own name already fills the result column, so its location names the
            // module.
            if (kind == 5)
                location = PhysModInfo(Procs()[record.Nr].VBModuleNr).DisplayName(1);
            else
                location = ProcModule::GetDisplayName(record.Nr, false, true);
    }
    if (lineNr > 0) location += u" " + Number(lineNr);
    results_.push_back(record);
    // The record is stored first, so the size is its 1-based number: the first hit gets tag 1.
    rows_.push_back({std::move(location), std::move(text), static_cast<int32_t>(results_.size())});
}

void FindLogic::ShowSelectedResult() {
    if (selected_ < 0 || selected_ >= static_cast<int32_t>(rows_.size())) return;
    const int32_t tag = rows_[static_cast<size_t>(selected_)].Tag;
    // Stops at the "Not found" row with its tag 0.
    if (tag < 1 || tag > static_cast<int32_t>(results_.size())) return;
    const FindResult& record = results_[static_cast<size_t>(tag) - 1];
    // The record keeps the file's line, while the browser wants the line within the shown object;
    // a negative result becomes 0, meaning none.
    const int32_t line = DazavazMainModule::RelativeLineNr(record.LineNr, record.ViewType, record.Nr);
    if (ShowInBrowser) ShowInBrowser(record.Nr, record.ViewType, std::max(line, 0), record.Kind != 5);
}

void FindLogic::FindAgain() {
    if (view_ && !view_->IsVisible()) view_->ShowWindow();
    if (rows_.empty()) return;
    const auto count = static_cast<int32_t>(rows_.size());
    // With three rows the selection goes 0, 1, 2 and back to 0; with no selection it starts at 0.
    selected_ = selected_ < 0 || selected_ >= count - 1 ? 0 : selected_ + 1;
    if (view_) view_->SelectionChanged();
    ShowSelectedResult();
}

void FindLogic::SortByColumn(int32_t column) {
    if (column == sortKey_)
        ascending_ = !ascending_;
    else {
        sortKey_ = column;
        ascending_ = true;
    }
    sorted_ = true;
    // The selection is a row index, which sorting makes stale, so the row is found again by its
    // tag.
    const int32_t selectedTag = selected_ >= 0 ? rows_[static_cast<size_t>(selected_)].Tag : -1;
    const bool up = ascending_;
    const bool byLocation = column == 0;
    // Equal cells keep their previous order. Both directions compare strictly, as std::stable_sort
    // requires.
    std::stable_sort(rows_.begin(), rows_.end(), [up, byLocation](const FindRow& a, const FindRow& b) {
        const int c =
            VBBuiltins::StrComp(byLocation ? a.Location : a.Result, byLocation ? b.Location : b.Result,
                                VBBuiltins::CompareMethod::Text);
        return up ? c < 0 : c > 0;
    });
    if (selectedTag >= 0)
        for (size_t r = 0; r < rows_.size(); ++r)
            if (rows_[r].Tag == selectedTag) selected_ = static_cast<int32_t>(r);
    if (view_) view_->RowsChanged();
}

void FindLogic::Report() const {
    if (rows_.empty()) return;
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Find results");
    std::u16string caption(kKindCaptions[static_cast<size_t>(std::clamp(lastKind_, 0, 7))]);
    // Takes out the access key marks: "Code or Stri&ng" prints as "Code or String".
    std::erase(caption, u'&');
    StdOutModule::PrintLine(u"Find: " + caption);
    StdOutModule::PrintLine(u"Criteria: " + lastText_);
    StdOutModule::PrintLine();
    // The rows come in the order now shown, so a sorted list prints sorted.
    for (const FindRow& row : rows_) {
        StdOutModule::PrintLine(row.Location);
        StdOutModule::PrintLine(row.Result);
        StdOutModule::PrintLine();
    }
    StdOutModule::EndReport();
}

FindLogic::Close FindLogic::CloseRequest(bool byUser) {
    // FindText is still running further up the call stack, so the window must not go yet. The
    // search is told to stop and unloads the window itself at its end.
    if (searching_) {
        stopRequested_ = true;
        unloadRequested_ = true;
        return Close::Refuse;
    }
    return byUser ? Close::Hide : Close::Unload;
}

}  // namespace codrovan
