/*
 * Reads one VB.NET file and records its types, namespaces, procedures, imports and attributes in
 * the shared tables. ReadFile loads the text and has LineLoop walk it in logical lines, cut
 * beforehand by CutLines or read on the spot. A line passes through ClassifyLine, which splits off
 * the comment, then AnalyzeLine, which picks the handlers, and AfterDispatch, which opens and
 * closes procedure ranges. Depth and ModuleStack hold the open blocks, and SetContext derives
 * Context and Container from them; with OpenProc these decide how the next line is read, so lines
 * must be handled in text order. Ranges still open, constructor roles and the generated mark are
 * settled after the last line.
 */
#include "phase1/vbnet/Phase1Net.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "phase1/KeptLineFacts.h"
#include "phase1/text/HardCodedPath.h"
#include "phase1/text/LineFacts.h"
#include "phase1/text/NestingLimits.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/CaseFold.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/ProjModule.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/language/ParseNum.h"
#include "tables/modPhysModule.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan {
namespace {

constexpr int32_t kPhase = 1;

using TextView::Lower;
using TextView::LTrim;
using TextView::RTrim;
using TextView::Trim;

using TextView::EqualsNoCase;
using namespace std::string_view_literals;

// The analysis error of a fault of the program on a line: error 51, recorded as an internal error.
VBError CurrentFaultAsVBError() {
    // No exception is handed over, so this has to be called from inside a catch block, while the
    // exception is still the one being handled.
    const InternalError::Caught caught = InternalError::TranslateAndLog("Phase1Net.Analyze");
    return VBError(caught.Number, "Phase1Net.Analyze", caught.Description);
}

}  // namespace

Phase1Net::Phase1Net(Phase1Services& services) : services_(services) {}

// ---------------------------------------------------------------------------------------------
// Driver

void Phase1Net::Analyze(int32_t fileNr) {
    // Slot 0 is a placeholder for no block. Real entries start at index 1, so ModuleStack[Depth]
    // is the innermost open block and a module number of 0 means there is none.
    ModuleStack.assign(1, 0);
    Depth = 0;
    FileNr = fileNr;
    DazavazNr = FileModule::GetProjNr(fileNr);
    ReadFile();
}

// An invalid file number or a missing file returns with PhaseMark untouched. From there on each
// path sets PhaseMark to 1, also when the contents cannot be loaded, so the mark says that the
// phase is done with the file and not that its code was read.
void Phase1Net::ReadFile() {
    if (!Files().IsValid(FileNr)) return;
    if (!FileModule::SourceFileExists(FileNr)) return;
    {
        // The record reference is confined to this block and fetched again further down, because
        // the File table may move its records while other calls run.
        FileRecord& file = Files()[FileNr];
        file.CodeParsed = FileModule::IsCodeKind(file.Kind);
    }
    if (Files()[FileNr].CodeParsed) {
        VBVersion = static_cast<int32_t>(Files()[FileNr].VBVersion);
        if (std::u16string failure; !FileModule::LoadFileContents(FileNr, &failure)) {
            services_.ReportInputError(u"Cannot read " + Files()[FileNr].Path + u": " + failure, FileNr, 0);
            Files()[FileNr].PhaseMark = 1;
            return;
        }
        FileRecord& file = Files()[FileNr];
        file.Exposed = true;
        file.CodeStartPos = 1;
        file.CodeStartKnown = true;
        // Both counts must be taken before LineLoop adds anything. The steps after the loop treat
        // the numbers above them as this file's own procedures and modules; with 40 procedures
        // here, this file's first one is number 41.
        ProcsBefore = Procs().Count();
        ModulesBefore = VBModules().Count();
        // Lines cut for this text with this file's version serve; any others are read here.
        cutLines_ = FileModule::TakePreparedLines(FileNr);
        if (cutLines_ && (cutLines_->Version != VBVersion || cutLines_->TextSize != Text().size()))
            cutLines_.reset();
        LineLoop();
        cutLines_.reset();
        // This needs the LineCount that LineLoop stores as it ends, since a range left open is
        // closed at the file's last line.
        CloseRangesLeftOpen();
        SetConstructorRoles();
        MarkGeneratedFile();
    } else if (FileModule::IsViewableAsText(FileNr)) {
        // A file without code is read only for its view, which shows what could be read: a
        // failure here takes nothing from the analysis.
        (void)FileModule::LoadFileContents(FileNr);
        Files()[FileNr].CodeStartPos = 1;
        Files()[FileNr].CodeStartKnown = true;
    }
    Files()[FileNr].PhaseMark = 1;
}

// One pass handles one logical line. The loop ends when ReadPos becomes 0 at the end of the text,
// when a stop is requested, or when an error or the block limit asks to leave the rest of the
// file; what follows the loop runs in all these cases.
void Phase1Net::LineLoop() {
    ReadPos = 1;
    SetContext();
    OpenProc = 0;
    CommentBlockLine = 0;
    CommentBlockPos = 0;
    live_ = true;
    skipRestOfFile_ = false;
    // The line's code, a view of currentRaw_, which stays as it is until the next line is read.
    std::u16string_view line;
    size_t nextCut = 0;  // the next of cutLines_, which begins where the one before it ends
    int32_t cutPos = 1;
    for (;;) {
        if (ReadPos == 0 || services_.StopRequested()) break;
        // LineNr is the first physical line of the logical line, while LinesRead moves on to its
        // last. With 10 lines read and a statement continued over three, LineNr is 11 and
        // LinesRead becomes 13. Declarations start at the one, ranges end at the other.
        LineNr = LinesRead + 1;
        LinePos = ReadPos;
        int32_t commentStart = -1;
        const int32_t linesBefore = LinesRead;
        uint64_t facts = 0;
        // Where a line of one physical line followed by a CR LF stands in the text (its units before
        // the CR LF and its blanks before its trimmed text), for the phase-2 walk to take it there.
        size_t placeUnits = 0, placeBefore = 0;
        bool placed = false;
        // A cut line is taken only while its start agrees with the reader's position. Should
        // ReadPos be moved elsewhere, cutPos no longer matches and the line is read from the text
        // below, so a cut can never be applied to the wrong place.
        if (cutLines_ && nextCut < cutLines_->Lines.size() && cutPos == ReadPos) {
            const FileModule::PreparedLines::Line& cut = cutLines_->Lines[nextCut++];
            const std::u16string_view from = cut.InJoined ? std::u16string_view(cutLines_->Joined) : Text();
            // The text is copied into currentRaw_ because line is a view of it and the error
            // handlers are given it after the dispatch.
            currentRaw_.assign(from.substr(cut.From, cut.Size));
            line = Trim(currentRaw_);
            ReadPos = cutPos = cut.NextPos;
            LinesRead += cut.Physical;
            commentStart = cut.CommentStart;
            facts = cut.Facts;
            // Such a line is cut where its trimmed text begins.
            if (cut.Physical == 1 && !cut.InJoined && ReadPos > LinePos + 1 &&
                cut.From >= static_cast<size_t>(LinePos - 1)) {
                // Positions count from 1 and the line end takes two units: a line from 101 with
                // the next at 120 has 120 - 101 - 2 = 17 units. A trimmed text at offset 104 then
                // has 104 - 100 = 4 blanks before it. The test above also keeps out a ReadPos of
                // 0, for which the subtraction would go below zero.
                placeUnits = static_cast<size_t>(ReadPos - LinePos - 2);
                placeBefore = cut.From - static_cast<size_t>(LinePos - 1);
                placed = true;
            }
        } else {
            const std::u16string_view text = Text();
            const int32_t physical = VBParseShared::ReadLogicalLine(ReadPos, text, currentRaw_, VBVersion,
                                                                    LogicalLineMode::JoinTrimmed);
            LinesRead += physical;
            line = Trim(currentRaw_);
            // The line read is that physical line without its indentation and its end's blanks: its
            // indentation is what the units before the end's blanks hold beyond it.
            if (physical == 1 && ReadPos > LinePos + 1) {
                placeUnits = static_cast<size_t>(ReadPos - LinePos - 2);
                // The blanks at the end are walked off first and the rest is compared with the
                // trimmed length. For two blanks, "Dim x" and two more blanks, end falls from 9 to
                // 7, and 7 - 5 leaves an indentation of 2. A blank line gets 0.
                size_t end = placeUnits;
                const char16_t* const units = text.data() + (LinePos - 1);
                while (end > line.size() && units[end - 1] == u' ') --end;
                placeBefore = line.empty() ? 0 : end - line.size();
                placed = true;
            }
        }
        // An error while a line is handled is reported at once, with the line it happened on:
        // held until the next pass it would be lost after the last line of the file.
        bool skipRest = false;
        try {
            const int32_t kind = ClassifyLine(line, commentStart, facts);
            // Outside a body the first comment-only line of a run is remembered, so that a
            // declaration below it can start its range at its leading comment. Later comment lines
            // do not move the mark, and neither do blank lines or directives in between.
            if (kind == 2 && Context != kProcedureBody && CommentBlockLine == 0) {
                CommentBlockPos = LinePos;
                CommentBlockLine = LineNr;
            }
            if (!line.empty()) {
                // Directives are handled even while live_ is false; otherwise nothing could switch
                // the reading back on after a branch that is not compiled.
                if (kind == 3) {
                    live_ = services_.HandleCompilerDirective(currentRaw_, kPhase, LineNr, false);
                    if (VBVersion > 10 && VBParseShared::BeginsWith(u"#externalchecksum(", line))
                        CheckExternalChecksum(line);
                } else if (live_) {
                    NestingLimits::CheckParentheses(line, "Phase1Net.AnalyzeLine");
                    AnalyzeLine(line, facts);
                    skipRest = skipRestOfFile_;
                }
                // The comment mark is dropped only after AnalyzeLine, because PushModule and
                // AfterDispatch read it to place the start of what the line declares. A code line
                // in a branch that is not live drops it as well.
                if (kind == 1) {
                    CommentBlockLine = 0;
                    CommentBlockPos = 0;
                }
            }
        } catch (const VBError& e) {
            // skipRestOfFile_ is asked again here because an exception jumps over the assignment
            // after AnalyzeLine. PushModule depends on this: it sets the flag just before the
            // depth check that can raise the error.
            skipRest = services_.HandleAnalysisError(e, kPhase, FileNr, OpenProc, LineNr, currentRaw_) ==
                           AnalysisErrorAction::SkipRestOfFile ||
                       skipRestOfFile_;
        } catch (const std::bad_alloc&) {
            throw;  // out of memory ends the analysis (the driver reports it), not the line
        } catch (const std::exception&) {
            skipRest =
                services_.HandleAnalysisError(CurrentFaultAsVBError(), kPhase, FileNr, OpenProc, LineNr,
                                              currentRaw_) == AnalysisErrorAction::SkipRestOfFile ||
                skipRestOfFile_;
        }
        const uint8_t fact = LineFacts::Of(LinesRead - linesBefore, commentStart);
        // One entry is added per logical line, also for a line whose handling failed and for the
        // line that ends the loop, so the entries stay in step with the lines read. A line without
        // a simple place in the text carries kNoPlace instead.
        lineFacts_.push_back(placed ? LineFacts::Placed(fact, placeUnits, placeBefore)
                                    : LineFacts::kNoPlace | fact);
        if (skipRest) break;
        services_.YieldToMessageLoop();
    }
    Files()[FileNr].LineCount = LinesRead;
    KeptLineFacts::Keep(FileNr, VBVersion, Text().size(), 1, lineFacts_);
    lineFacts_.clear();
}

// This form copies the trimmed text, so the result outlives the next change of raw. The other form
// returns a view into raw, which is good only until raw is written again.
int32_t Phase1Net::ReadNextLine(int32_t& pos, std::u16string& raw, std::u16string& trimmed) {
    std::u16string_view view;
    const int32_t lines = ReadNextLine(pos, raw, view);
    trimmed.assign(view);
    return lines;
}

int32_t Phase1Net::ReadNextLine(int32_t& pos, std::u16string& raw, std::u16string_view& trimmed) {
    const int32_t lines =
        VBParseShared::ReadLogicalLine(pos, Text(), raw, VBVersion, LogicalLineMode::JoinTrimmed);
    trimmed = Trim(raw);
    return lines;
}

std::optional<FileModule::PreparedLines> Phase1Net::CutLines(std::u16string_view text, int32_t vbVersion) {
    FileModule::PrepareRoom room;
    return CutLines(text, vbVersion, room);
}

// Works from its arguments alone and touches no reader state, so lines can be cut before the file
// is analyzed. The pieces are stored as offsets into the text or into the joined buffer, not as
// pointers. They fit only the same text and version, which ReadFile compares before using them.
std::optional<FileModule::PreparedLines> Phase1Net::CutLines(std::u16string_view text, int32_t vbVersion,
                                                             FileModule::PrepareRoom& room) {
    try {
        FileModule::PreparedLines cut;
        cut.Version = vbVersion;
        cut.TextSize = text.size();
        // The lines grow in the room and are taken at their size once cut, so that the lines of a
        // large file do not hold twice the room they need while the window holds them.
        room.BeginCut();
        std::u16string& raw = room.raw;
        std::u16string& lower = room.other;
        int32_t pos = 1;
        while (pos != 0) {
            const size_t start = static_cast<size_t>(pos - 1);
            FileModule::PreparedLines::Line& line = room.lines.emplace_back();
            line.Physical =
                VBParseShared::ReadLogicalLine(pos, text, raw, vbVersion, LogicalLineMode::JoinTrimmed);
            line.NextPos = pos;
            const std::u16string_view trimmed = Trim(raw);
            // Blank lines and lines beginning with # get neither a comment start nor answers,
            // since ClassifyLine settles both kinds from the line's first unit without asking for
            // them.
            if (!trimmed.empty() && trimmed.front() != u'#') {
                // The position counts from 1 within the trimmed line. LineLoop trims the same raw
                // text again before it passes the position to ClassifyLine, so both mean the same
                // unit.
                line.CommentStart = VBParseShared::FindCommentStart(trimmed, vbVersion);
                if (const std::u16string_view code = CodeOfLine(trimmed, line.CommentStart); !code.empty()) {
                    // A line whose answers cannot be worked out here (a fault of the program)
                    // is left to the reader, which then meets the fault where it always did.
                    try {
                        TextView::LowerInto(code, lower);
                        const VBParseShared::LineSearch search(lower, vbVersion);
                        // The answers are worked out on the code without its comment, which is the
                        // same text AnalyzeLine will be given. Answers for the whole line would
                        // let words in a comment pass for keywords.
                        line.Facts = NetLineFacts::Answers(code, lower, search, vbVersion, 0).Prepare();
                    } catch (...) {
                        line.Facts = 0;
                    }
                }
            }
            // A line of one physical line is that line without its indentation: a piece of the
            // text, not copied. Any other line is kept joined.
            size_t at = std::min(start, text.size());
            while (at < text.size() && text[at] == u' ') ++at;
            line.Size = static_cast<uint32_t>(raw.size());
            // The units are compared as bytes: equal units are equal bytes, and the comparison of
            // the units' traits goes one unit at a time.
            if (const std::u16string_view piece = text.substr(at, raw.size());
                piece.size() == raw.size() &&
                std::memcmp(piece.data(), raw.data(), raw.size() * sizeof(char16_t)) == 0) {
                line.From = static_cast<uint32_t>(at);
            } else {
                // A line joined from several physical ones differs from any single stretch of the
                // text, so it is appended to the joined buffer. From is taken before the append:
                // with 300 units already there, this line begins at 300.
                line.From = static_cast<uint32_t>(room.joined.size());
                line.InJoined = true;
                room.joined.append(raw);
            }
        }
        room.HandOver(cut);
        return cut;
    } catch (...) {
        // Any failure, lack of memory included, gives up the whole cut. That costs speed but no
        // result, because LineLoop reads the lines itself when it has no cut.
        return std::nullopt;
    }
}

// Looks ahead on a copy of ReadPos, so the reader stays where it is. Blank lines and lines that
// are all comment are passed over. The line returned still carries a trailing comment, and an
// empty result means that the text has no further line of code.
std::u16string Phase1Net::PeekNextCodeLine() {
    int32_t pos = ReadPos;
    std::u16string raw, trimmed;
    while (pos != 0) {
        ReadNextLine(pos, raw, trimmed);
        if (trimmed.empty()) continue;
        if (VBParseShared::FindCommentStart(trimmed, VBVersion) == 1) continue;
        return trimmed;
    }
    return {};
}

// Returns 0 for an empty line, 1 for code, 2 for a comment alone and 3 for a directive. A negative
// commentStart asks for the search to be made here; a value above 0 is the comment's position
// counted from 1. On return line is narrowed to the code, which AnalyzeLine relies on.
int32_t Phase1Net::ClassifyLine(std::u16string_view& line, int32_t& commentStart, uint64_t prepared) {
    if (line.empty()) {
        commentStart = 0;
        return 0;
    }
    if (line.front() == u'#') {
        commentStart = -1;
        return 3;
    }
    if (commentStart < 0) commentStart = VBParseShared::FindCommentStart(line, VBVersion);
    if (commentStart > 0) {
        // The comment is handed on from the line itself, of which the code is then a part: a
        // commented line costs no copies.
        const std::u16string_view code = CodeOfLine(line, commentStart);
        services_.HandleComment(line.substr(static_cast<size_t>(commentStart - 1)), FileNr, OpenProc, LineNr,
                                code.empty());
        line = code;
        if (line.empty()) return 2;
    }
    // The analysis's counters, looked up once for the file rather than for every line.
    if (lineLabels_ == nullptr) lineLabels_ = &services_.LineLabels();
    if ((prepared & NetLineFacts::kPrepared) != 0) {
        const uint32_t label = NetLineFacts::Unpack<NetLineFacts::kLabel>(prepared);
        // The comparisons add 1 or 0, so a label code of 1 raises the count of line numbers, 2 the
        // count of names, and 0 neither. This keeps the counters equal to what CountLineLabel does
        // for a line without prepared answers.
        lineLabels_->LineNumberCount += label == 1;
        lineLabels_->LineLabelCount += label == 2;
    } else {
        std::u16string_view labelView = line;
        VBParse::CountLineLabel(labelView, VBVersion, *lineLabels_);
    }
    return 1;
}

// Position 7 in "x = 1 ' note" gives the first six units, "x = 1 " with its trailing blank, since
// only the left side is trimmed. A comment at position 1 gives an empty view. CutLines and
// ClassifyLine share this so that both see the same code.
std::u16string_view Phase1Net::CodeOfLine(std::u16string_view trimmed, int32_t commentStart) {
    return commentStart > 0 ? LTrim(trimmed.substr(0, static_cast<size_t>(commentStart - 1))) : trimmed;
}

// ---------------------------------------------------------------------------------------------
// Dispatching a code line

void Phase1Net::AnalyzeLine(std::u16string_view line, uint64_t prepared) {
    // Without a worker's answers the line is lowered and searched for those the dispatch asks.
    const bool known = (prepared & NetLineFacts::kPrepared) != 0;
    // With prepared answers lowerLine_ still holds an older line. The views built on it below are
    // then not read, because Answers unpacks the bits instead, and the handlers are passed line
    // itself. New code here must not read lcv without testing known.
    if (!known) TextView::LowerInto(line, lowerLine_);
    const std::u16string_view lcv = lowerLine_;
    // A line is asked for some twenty keywords: its comment start and literals are found once.
    const VBParseShared::LineSearch search(lcv, VBVersion);
    const NetLineFacts::Answers facts(line, lcv, search, VBVersion, prepared);
    using NetLineFacts::Opening;
    using enum NetLineFacts::Fact;
    const int32_t procsBeforeLine = Procs().Count();
    bool close = false;
    bool declaredProcedure = false;  // ParseProcedureLine added the line's procedure

    // Tested ahead of all the early returns, so that enum members and End lines are checked for
    // paths as well.
    if (facts.Has<kBackslash>()) CheckHardCodedPath(line);

    if (EnumState == 2) {
        std::u16string_view rest = line;
        VBParseShared::PopAttributes(rest);
        // While EnumState is 2 the line goes to ParseEnumLines alone, whose result is the state
        // for the next line. A member is therefore not tested for the keywords below, whatever its
        // name.
        EnumState = StructMod::ParseEnumLines(rest, static_cast<VBVersionCode>(VBVersion), LineNr);
        AfterDispatch(line, facts, procsBeforeLine, close);
        return;
    }
    const Opening opening = facts.GetOpening();
    if (opening == Opening::EndBlock) {
        // A procedure left open inside the block ends before the block's End line, so that its
        // body is never taken for code at module level.
        if (OpenProc != 0) CloseProcWithoutEnd();
        CloseBlocks();
        SetContext();
        OpenProc = 0;
        AfterDispatch(line, facts, procsBeforeLine, close);
        return;
    }
    if (opening == Opening::EndAccessor) {
        if (Procs().IsValid(OpenProc)) {
            const ProcRecord& accessor = Procs()[OpenProc];
            // The first accessor of a property with both parts is closed at its own End line and
            // the other is awaited. An accessor that has a partner, or whose modifiers hold
            // ReadOnly or WriteOnly, stays open here and is closed by End Property, so its range
            // runs to the end of the property.
            if ((accessor.PropertyKind == PropertyKind::Get || accessor.PropertyKind == PropertyKind::Set) &&
                !ModifierLetters::Has(accessor.Modifiers, ModifierLetters::ReadOnly) &&
                !ModifierLetters::Has(accessor.Modifiers, ModifierLetters::WriteOnly) &&
                accessor.PartnerNr == 0) {
                ExpectAccessor = true;
                close = true;
            }
        }
        AfterDispatch(line, facts, procsBeforeLine, close);
        return;
    }

    // A procedure whose End line never came ends before the next declaration, which is read as
    // such: a member or type line is never part of a body.
    if (Context == kProcedureBody && OpenProc != 0 && facts.Has<kBeginsDeclaration>()) CloseProcWithoutEnd();

    // Types and namespaces: each handler checks its own form.
    if (Context != kProcedureBody) {
        if (facts.Has<kClassWord>()) ParseClassLine(line);
        if (facts.Has<kInterfaceWord>()) ParseInterfaceLine(line);
        if (facts.Has<kStructureWord>()) ParseStructureLine(line);
        if (facts.Has<kModuleWord>()) ParseModuleLine(line);
        if (facts.Has<kNamespaceWord>()) ParseNamespaceLine(line);
    }
    // Context is read after the type handlers on purpose. When one of them has opened a block,
    // PushModule has already moved Context to type level, and the line goes on as a line of that
    // type.
    switch (Context) {
        case kFileLevel:
            if (facts.Has<kImports>())
                ParseImportsLine(line);
            else if (opening == Opening::Assembly)
                ParseAssemblyAttributes(line);
            break;
        case kTypeLevel:
            // Custom is asked before Event because the header of a custom event holds both words.
            if (facts.Has<kCustom>())
                InCustomEvent = ParseCustomEventLine(line);
            else if (facts.Has<kEvent>())
                ParseEventLine(line);
            break;
        case kProcedureBody:
            if (opening == Opening::Catch)
                ParseCatchVariable(line);
            else if (opening == Opening::Using)
                ParseUsingVariable(line);
            else if (facts.Has<kOpensLambda>())
                FindMultiLineLambdas(line);
            break;
        default:
            break;
    }
    if (InCustomEvent) {
        if (opening == Opening::CustomPart) {
            // RaiseEvent, AddHandler and RemoveHandler also begin ordinary statements. They count
            // as an accessor's header only when no procedure is open or the open one is the event
            // itself; inside an accessor's body the same words are left as statements.
            const bool ownAccessor =
                OpenProc == 0 || (Procs().IsValid(OpenProc) &&
                                  Procs()[OpenProc].CustomEventPart == CustomEventPart::CustomEvent);
            if (ownAccessor && ParseCustomEventAccessor(line)) ++AccessorCount;
        } else if (facts.Has<kEndAddHandler>() || facts.Has<kEndRemoveHandler>() ||
                   facts.Has<kEndRaiseEvent>()) {
            // The first two accessors close at their own End line. With a count of 3 the last one
            // stays open until End Event closes it, so that line falls into its range instead of
            // between procedures.
            close = AccessorCount < 3;
        } else if (facts.Has<kEndEvent>()) {
            InCustomEvent = false;
            AccessorCount = 0;
            close = true;
        }
    } else {
        using NetLineFacts::EndWord;
        const EndWord endWord = facts.GetEndWord();
        if (endWord != EndWord::None) {
            if (endWord == EndWord::SubOrFunction) {
                // An End Sub or End Function belongs to the innermost open lambda first. Only with
                // no lambda open does it end the procedure; without the count the first multi-line
                // lambda would cut its procedure short.
                if (OpenLambdas >= 1)
                    --OpenLambdas;
                else
                    close = true;
            } else if (endWord == EndWord::Property) {
                close = true;
                AccessorCount = 0;
            } else if (endWord == EndWord::Operator) {
                close = true;
            }
        } else if (facts.Has<kProcedureKeyword>()) {
            // The order matters: a Declare line also holds Sub or Function and would be read as a
            // procedure with a body if it were not asked for first. What ParseDeclareLine returns
            // decides whether the entry is closed at once.
            if (facts.Has<kProperty>()) {
                declaredProcedure = ParseProcedureLine(line);
                if (declaredProcedure) ExpectAccessor = true;
            } else if (facts.Has<kDeclare>()) {
                close = ParseDeclareLine(line);
            } else {
                declaredProcedure = ParseProcedureLine(line);
            }
        }
    }
    if (facts.Has<kConst>()) {
        ParseConstLine(line);
    } else if (facts.Has<kModifierA>() || facts.Has<kModifierB>() || facts.Has<kPrivate>()) {
        // A procedure's header is modifiers and then Sub, Function, Property or Operator, each of
        // which ends a variable statement's modifiers before any declarator: read as fields, the
        // line would declare none.
        if (!declaredProcedure) ParseVariableLine(line);
    } else if (facts.Has<kFor>()) {
        ParseForVariable(line);
    }
    if (ExpectAccessor) {
        bool handled = false;
        if (facts.Has<kGet>())
            handled = ParseAccessorLine(line, 1);
        else if (facts.Has<kSetWord>())
            handled = ParseAccessorLine(line, 3);
        if (handled) {
            ExpectAccessor = false;
            // Counted before AfterDispatch runs, which uses the count to place the start of the
            // accessor just added: 1 is then the first accessor and 2 the second.
            ++AccessorCount;
        }
    }
    AfterDispatch(line, facts, procsBeforeLine, close);
}

// Every path through AnalyzeLine that returns ends here. A procedure counted since procsBeforeLine
// becomes the open one; then comes either the closing of the open procedure or, if none was added,
// the checks of a plain statement. An End line that closes a procedure is thus not checked as a
// statement of its body.
void Phase1Net::AfterDispatch(std::u16string_view line, const NetLineFacts::Answers& facts,
                              int32_t procsBeforeLine, bool close) {
    const bool added = Procs().Count() > procsBeforeLine;
    if (added) {
        const int32_t p = Procs().Count();
        // A procedure whose End line never came ends before the declaration that follows it.
        // Accessors of the open property or custom event do not end it.
        const ProcRecord& added = Procs()[p];
        if (OpenProc != 0 && OpenProc != p && added.PropertyKind != PropertyKind::Get &&
            added.PropertyKind != PropertyKind::Set && added.CustomEventPart == CustomEventPart::None &&
            ProcModule::HasBody(OpenProc)) {
            const int32_t firstLine = CommentBlockLine >= 1 ? CommentBlockLine : LineNr;
            const int32_t firstPos = CommentBlockLine >= 1 ? CommentBlockPos : LinePos;
            CloseUnfinishedProc(OpenProc, firstLine - 1, firstPos);
        }
        OpenProc = p;
        ProcRecord& proc = Procs()[p];
        proc.DeclLine = LineNr;
        proc.DeclPos = LinePos;
        if (AccessorCount < 2) {
            if (CommentBlockLine >= 1) {
                proc.FirstLine = CommentBlockLine;
                proc.StartPos = CommentBlockPos;
            } else {
                proc.FirstLine = LineNr;
                proc.StartPos = LinePos;
            }
        } else {
            const ProcRecord& before = Procs()[p - 1];
            proc.FirstLine = before.LastLine + 1;
            proc.StartPos = before.EndPos;
        }
        Context = kProcedureBody;
        Container = p;
        // A property without accessors has no End line to wait for and is closed on its own line,
        // as is any procedure without a body. Inside a custom event that is held back, because the
        // event's End line or its accessors follow.
        if (proc.PropertyKind == PropertyKind::NetProperty) {
            close = !PropertyHasAccessors();
        } else if (!ProcModule::HasBody(p) && !InCustomEvent) {
            close = true;
        }
    }
    if (close) {
        CloseOpenProc();
    } else if (!added) {
        if (Context == kProcedureBody) {
            CheckStatement(line, facts);
        } else if (EnumState == 0) {
            if (!ParseOptionStatement(line)) {
                // At file level Container is 0, and ParseInheritsLine leaves without effect when
                // the table does not hold the number. Both handlers test the first word again
                // themselves.
                if (facts.Has<NetLineFacts::kInherits>())
                    ParseInheritsLine(Container, line);
                else if (Context == kTypeLevel && facts.Has<NetLineFacts::kImplements>())
                    ParseImplementsLine(Container, line);
            }
            if (facts.Has<NetLineFacts::kEnum>()) EnumState = ParseEnumStatement(line);
        }
    }
}

void Phase1Net::CloseOpenProc() {
    if (Procs().IsValid(OpenProc)) {
        ProcRecord& proc = Procs()[OpenProc];
        proc.LastLine = LinesRead;
        proc.LineCount = proc.LastLine - proc.FirstLine + 1;
        proc.EndPos = EndPosOfRead();
    }
    SetContext();
    OpenProc = 0;
}

// Ends the open procedure just before the current line, clears what belonged to its body and then
// reports the error. AnalyzeLine goes on with the same line afterwards, so the state must already
// be that of the enclosing type. The procedure's number is kept aside because OpenProc is cleared
// before the report needs it.
void Phase1Net::CloseProcWithoutEnd() {
    const int32_t procNr = OpenProc;
    CloseUnfinishedProc(procNr, LineNr - 1, LinePos);
    SetContext();
    OpenProc = 0;
    ExpectAccessor = false;
    InCustomEvent = false;
    AccessorCount = 0;
    OpenLambdas = 0;
    if (!Procs().IsValid(procNr)) return;
    // The error names the End line the compiler would ask for.
    const ProcRecord& proc = Procs()[procNr];
    int number = 30026;
    const char* end = "End Sub";
    // The first kind that applies wins, so the order counts: an accessor is reported by its event
    // or property, and an operator is recognized before the test for a function.
    if (proc.CustomEventPart != CustomEventPart::None) {
        number = 31122;
        end = "End Event";
    } else if (proc.PropertyKind != PropertyKind::None) {
        number = 30025;
        end = "End Property";
    } else if (proc.IsOperator) {
        number = 33005;
        end = "End Operator";
    } else if (proc.IsFunction) {
        number = 30027;
        end = "End Function";
    }
    const VBError error(number, "Phase1Net.Analyze", std::string("'") + end + "' expected");
    skipRestOfFile_ = services_.HandleAnalysisError(error, kPhase, FileNr, procNr, LineNr, currentRaw_) ==
                      AnalysisErrorAction::SkipRestOfFile;
}

void Phase1Net::CloseUnfinishedProc(int32_t procNr, int32_t lastLine, int32_t endPos) {
    if (!Procs().IsValid(procNr)) return;
    ProcRecord& proc = Procs()[procNr];
    if (proc.LastLine != 0) return;
    proc.LastLine = lastLine < proc.FirstLine ? proc.FirstLine : lastLine;
    proc.LineCount = proc.LastLine - proc.FirstLine + 1;
    proc.EndPos = endPos;
}

std::u16string_view Phase1Net::Text() const {
    // Taken afresh on every use: handlers may add files (declared libraries), and the File table
    // may move its records when it grows.
    return Files()[FileNr].Contents;
}

// The position just past the last unit, counted from 1: a text of 100 units gives 101. It fits the
// other end positions, which are where the following text begins.
int32_t Phase1Net::TextEndPos() const {
    return static_cast<int32_t>(Text().size()) + 1;
}

// ---------------------------------------------------------------------------------------------
// The block stack

int32_t Phase1Net::PushModule(std::u16string_view name, std::u16string_view letters, ModuleKind kind,
                              int32_t pos, int32_t line) {
    // "Module [Global]": an escaped name is the name without its brackets.
    if (name.size() > 2 && name.front() == u'[' && name.back() == u']')
        name = name.substr(1, name.size() - 2);
    // Past the limit the rest of the file is left: its blocks could no longer be closed in order.
    if (Depth >= NestingLimits::kMaxBlocks) skipRestOfFile_ = true;
    NestingLimits::CheckBlockDepth(Depth, "Phase1Net.PushModule");
    const int32_t top = TopModule();
    // A type at file level or directly in a namespace defaults to Friend, and one nested in
    // another type to Public. The default is passed apart from the scope written in the modifiers.
    const ScopeLevel defaultScope = (Depth == 0 || VBModules()[top].Kind == ModuleKind::Namespace)
                                        ? ScopeLevel::Friend
                                        : ScopeLevel::Public;
    const int32_t nr = modPhysModule::AddVBModule(
        name, FileNr, top, kind, Types::GetScope(letters, ScopeLevel::None), defaultScope, u"", u"");
    VBModuleRecord& module = VBModules()[nr];
    if (CommentBlockLine >= 1) {
        module.FirstLine = CommentBlockLine;
        module.StartPos = CommentBlockPos;
    } else {
        module.FirstLine = line;
        module.StartPos = pos;
    }
    module.DeclarationLine = line;
    module.ModifierLetters = letters;
    ++Depth;
    // PopModule lowers only Depth and leaves its entry behind. The resize cuts such leftovers off,
    // so the new block always stands at index Depth.
    ModuleStack.resize(static_cast<size_t>(Depth) + 1);
    ModuleStack[static_cast<size_t>(Depth)] = nr;
    SetContext();
    return nr;
}

// Context and Container are not refreshed here, so whoever pops has to call SetContext afterwards,
// as AnalyzeLine does after CloseBlocks.
void Phase1Net::PopModule() {
    if (Depth > 0) --Depth;
}

void Phase1Net::SetContext() {
    if (Depth < 1) {
        Context = kFileLevel;
        Container = 0;
    } else {
        Context = kTypeLevel;
        Container = TopModule();
    }
}

int32_t Phase1Net::TopModule() const {
    return Depth >= 1 && static_cast<size_t>(Depth) < ModuleStack.size()
               ? ModuleStack[static_cast<size_t>(Depth)]
               : 0;
}

void Phase1Net::CloseBlocks() {
    const int32_t top = TopModule();
    if (top == 0) return;
    const int32_t first = VBModules()[top].NameChainFirst;
    // One End Namespace closes all the parts of a dotted name. For A.B.C stored as modules 7, 8
    // and 9, top is 9 and first is 7, which gives 3 levels. This rests on the parts having been
    // added one right after the other. Other blocks have a first of 0 and close one level.
    const int32_t levels = first != 0 ? top - first + 1 : 1;
    for (int32_t i = 0; i < levels && Depth > 0; ++i) {
        VBModuleRecord& module = VBModules()[TopModule()];
        module.LastLine = LinesRead;
        module.EndPos = EndPosOfRead();
        PopModule();
    }
}

// ---------------------------------------------------------------------------------------------
// After the last line

void Phase1Net::CloseRangesLeftOpen() {
    const int32_t lineCount = Files()[FileNr].LineCount;
    if (Procs().Count() > ProcsBefore) {
        ProcRecord& last = Procs()[Procs().Count()];
        if (last.LastLine == 0) {
            last.LastLine = lineCount;
            last.LineCount = last.LastLine - last.FirstLine + 1;
            last.EndPos = TextEndPos();
        }
    }
    // Going upwards matters: a parent is added before what it contains, so its number is lower and
    // its end is already filled in when a nested module takes it over.
    for (int32_t nr = ModulesBefore + 1; nr <= VBModules().Count(); ++nr) {
        VBModuleRecord& module = VBModules()[nr];
        if (module.LastLine != 0) continue;
        if (module.Parent != 0) {
            module.LastLine = VBModules()[module.Parent].LastLine;
            module.EndPos = VBModules()[module.Parent].EndPos;
        } else {
            module.LastLine = lineCount;
            module.EndPos = TextEndPos();
        }
    }
}

void Phase1Net::SetConstructorRoles() {
    // Only this reader adds procedures of this file, so its procedures are the ones after
    // ProcsBefore.
    for (int32_t nr = ProcsBefore + 1; nr <= Procs().Count(); ++nr) {
        ProcRecord& proc = Procs()[nr];
        if (proc.FileNr != FileNr) continue;
        const ModuleKind kind =
            VBModules().IsValid(proc.VBModuleNr) ? VBModules()[proc.VBModuleNr].Kind : ModuleKind::SourceFile;
        if (EqualsNoCase(proc.Name, u"new")) {
            // In a class or structure the Shared modifier decides between the two constructor
            // roles. A Module has no instances, so its New is a shared constructor whether or not
            // the word is written. In an interface or outside any type the name alone gives no
            // role.
            if (kind == ModuleKind::Class || kind == ModuleKind::Structure)
                proc.Role = ModifierLetters::Has(proc.Modifiers, ModifierLetters::Shared)
                                ? ProcRole::SharedConstructor
                                : ProcRole::Constructor;
            else if (kind == ModuleKind::Module)
                proc.Role = ProcRole::SharedConstructor;
        } else if (EqualsNoCase(proc.Name, u"finalize")) {
            if (kind == ModuleKind::Class && ProcModule::IsFinalizer(nr)) proc.Role = ProcRole::Finalizer;
        }
    }
}

void Phase1Net::MarkGeneratedFile() {
    if (VBModules().Count() <= ModulesBefore) return;
    // One outermost module without the generated mark is enough to leave the file as it is; nested
    // ones are not asked. A file that declares no module has returned before this and is not
    // marked.
    for (int32_t nr = ModulesBefore + 1; nr <= VBModules().Count(); ++nr) {
        const VBModuleRecord& module = VBModules()[nr];
        if (module.Parent == 0 && !module.Generated) return;
    }
    FileRecord& file = Files()[FileNr];
    file.IsGenerated = true;
    if (file.Kind == FileKind::CodeFile) file.Kind = FileKind::CodeFileGenerated;
}

// ---------------------------------------------------------------------------------------------
// The declarations of procedures, fields, constants, enums and locals, and the line checks, are
// in Phase1NetDeclarations.cpp.

}  // namespace codrovan

// ---------------------------------------------------------------------------------------------
// Type and namespace declarations

namespace codrovan {

// Takes words off rest until the keyword appears. "Public Class Foo" yields the letter for Public
// and leaves "Foo". The first word that is no modifier of this kind fails the line, so "End Class"
// or a line that merely mentions the word opens no block. On failure letters may be partly filled,
// and the callers drop it.
bool Phase1Net::ParseTypeModifiers(std::u16string_view& rest, std::u16string_view keyword, int kindColumn,
                                   std::u16string& letters) const {
    struct Modifier {
        std::u16string_view word;
        char16_t letter;
        bool allowed[3];  // Class, Structure, Interface
    };
    static constexpr Modifier kModifiers[] = {
        {u"public", ModifierLetters::Public, {true, true, true}},
        {u"private", ModifierLetters::Private, {true, true, true}},
        {u"friend", ModifierLetters::Friend, {true, true, true}},
        {u"protected", ModifierLetters::Protected, {true, true, true}},
        {u"shadows", ModifierLetters::Shadows, {true, true, true}},
        {u"mustinherit", ModifierLetters::MustInherit, {true, false, false}},
        {u"notinheritable", ModifierLetters::NotInheritable, {true, false, false}},
    };
    for (;;) {
        const std::u16string word = Lower(VBParse::PopFirstWord(rest));
        if (word.empty()) return false;
        if (word == keyword) return true;
        if (word == u"partial") {
            // Partial is refused for interfaces and for versions below 10, which makes the whole
            // line no type declaration.
            if (kindColumn == 2 || VBVersion < 10) return false;
            letters.push_back(u'\u00BD');
            continue;
        }
        bool known = false;
        for (const Modifier& m : kModifiers) {
            if (word == m.word && m.allowed[kindColumn]) {
                letters.push_back(m.letter);
                known = true;
                break;
            }
        }
        if (!known) return false;
    }
}

void Phase1Net::ParseClassLine(std::u16string_view line) {
    std::u16string_view rest = line;
    const std::u16string attributes = VBParseShared::PopAttributes(rest);
    std::u16string letters;
    if (!ParseTypeModifiers(rest, u"class", 0, letters)) return;
    const std::u16string name = VBParse::GetNextWord(rest, VBVersion);
    if (name.empty()) return;
    // The module has to exist before the attributes and the rest are read, since both are written
    // into its record. PushModule also makes it the container of the lines that follow.
    const int32_t module = PushModule(name, letters, ModuleKind::Class, LinePos, LineNr);
    if (!attributes.empty()) ApplyTypeAttributes(attributes, module);
    ParseTypeRest(rest, module, true, true);
}

void Phase1Net::ParseStructureLine(std::u16string_view line) {
    std::u16string_view rest = line;
    const std::u16string attributes = VBParseShared::PopAttributes(rest);
    std::u16string letters;
    if (!ParseTypeModifiers(rest, u"structure", 1, letters)) return;
    const std::u16string name = VBParse::GetNextWord(rest, VBVersion);
    if (name.empty()) return;
    const int32_t module = PushModule(name, letters, ModuleKind::Structure, LinePos, LineNr);
    if (!attributes.empty()) ApplyTypeAttributes(attributes, module);
    ParseTypeRest(rest, module, false, true);
    SetContext();
}

void Phase1Net::ParseInterfaceLine(std::u16string_view line) {
    std::u16string_view rest = line;
    // The attributes are taken off so that the modifiers come first in rest; for an interface
    // their content is not used.
    VBParseShared::PopAttributes(rest);
    std::u16string letters;
    if (!ParseTypeModifiers(rest, u"interface", 2, letters)) return;
    const std::u16string name = VBParse::GetNextWord(rest, VBVersion);
    if (name.empty()) return;
    const int32_t module = PushModule(name, letters, ModuleKind::Interface, LinePos, LineNr);
    SetContext();
    ParseTypeRest(rest, module, true, false);
}

void Phase1Net::ParseModuleLine(std::u16string_view line) {
    static const RegExpression kModulePattern(u"^((public|private|friend)\\s+)?module\\s+",
                                              static_cast<int>(RegExOptions::IgnoreCase));
    std::u16string_view rest = line;
    const std::u16string attributes = VBParseShared::PopAttributes(rest);
    RegExpression::Match match;
    if (!kModulePattern.Search(rest, 0, match) || match.starts[0] != 0) return;
    std::u16string letters;
    // Group 2 is the scope word alone, and its start is negative when the line has none. The
    // letters then stay empty, and PushModule's default scope applies.
    if (match.starts[2] >= 0) {
        const std::u16string scope = Lower(rest.substr(static_cast<size_t>(match.starts[2]),
                                                       static_cast<size_t>(match.ends[2] - match.starts[2])));
        letters.push_back(scope == u"public"    ? ModifierLetters::Public
                          : scope == u"private" ? ModifierLetters::Private
                                                : ModifierLetters::Friend);
    }
    std::u16string_view after = rest.substr(static_cast<size_t>(match.ends[0]));
    const std::u16string name(VBParse::PopFirstWord(after));
    if (name.empty()) return;
    const int32_t module = PushModule(name, letters, ModuleKind::Module, LinePos, LineNr);
    if (!attributes.empty()) ApplyTypeAttributes(attributes, module);
    SetContext();
}

void Phase1Net::ParseNamespaceLine(std::u16string_view line) {
    if (!VBParseShared::BeginsWith(u"namespace ", line)) return;
    std::u16string rest(Trim(line.substr(10)));
    int32_t first = 0, last = 0;
    for (;;) {
        // "Namespace A.B" opens A and then B inside it, as if written on two lines. Each part is
        // pushed with the same position, so they share their start, and the loop ends at the first
        // empty part.
        const std::u16string part = Text::PopToken(rest, u".");
        if (part.empty()) break;
        const int32_t module = PushModule(part, u"", ModuleKind::Namespace, LinePos, LineNr);
        // PushModule would give a namespace the default of Friend, so its scope is set to Public
        // here.
        VBModules()[module].DeclaredScope = ScopeLevel::Public;
        SetContext();
        if (first == 0) first = module;
        last = module;
    }
    if (first == 0) return;
    for (int32_t nr = first; nr <= last; ++nr) {
        // Every part learns the first and last number of its chain, which is how CloseBlocks knows
        // how many levels one End line takes away. A plain name gets itself as both.
        VBModules()[nr].NameChainFirst = first;
        VBModules()[nr].NameChainLast = last;
    }
}

void Phase1Net::ParseTypeRest(std::u16string_view rest, int32_t module, bool allowInherits,
                              bool allowImplements) {
    if (Trim(rest).empty()) return;
    const std::vector<std::u16string_view> statements = VBParse::SplitStatements(rest, VBVersion);
    if (statements.empty()) return;
    VBModules()[module].TypeParams = Trim(statements[0]);
    if (statements.size() < 2) return;
    const std::u16string_view second = Trim(statements[1]);
    // Both handlers may be given the same statement, as each checks for its own first word and at
    // most one takes it. For "(Of T) : Inherits Bar" the first statement becomes the type
    // parameters and the second goes to ParseInheritsLine.
    if (allowInherits) ParseInheritsLine(module, second);
    if (allowImplements) ParseImplementsLine(module, second);
}

// ---------------------------------------------------------------------------------------------
// Imports, Inherits, Implements and attributes

void Phase1Net::ParseImportsLine(std::u16string_view line) {
    std::u16string_view rest = Trim(line);
    if (Lower(VBParse::PopFirstWord(rest)) != u"imports") return;
    std::u16string items(LTrim(rest));
    for (;;) {
        const std::u16string token = Text::PopToken(items, u",");
        const std::u16string_view item = Trim(token);
        if (item.empty()) break;
        // From version 11 on an item that begins with < is an XML namespace import, which names no
        // .NET namespace and is passed over while the remaining items are still read.
        if (item.front() == u'<' && VBVersion >= 11) continue;
        const size_t eq = item.find(u'=');
        // The alias stands before the equals sign: "IO = System.IO" is stored as the import
        // System.IO with the alias IO. Without the sign the alias is empty.
        if (eq != std::u16string_view::npos)
            FileModule::AddImport(FileNr, LTrim(item.substr(eq + 1)), RTrim(item.substr(0, eq)));
        else
            FileModule::AddImport(FileNr, item, u"");
    }
}

void Phase1Net::ParseInheritsLine(int32_t module, std::u16string_view text) {
    if (!VBModules().IsValid(module)) return;
    std::u16string_view rest = text;
    if (Lower(VBParse::PopFirstWord(rest)) != u"inherits") return;
    const std::u16string_view base = Trim(rest);
    if (base.empty()) return;
    std::u16string& inherits = VBModules()[module].InheritsText;
    // Appends rather than replaces, since the clause may come on the type's own line and on lines
    // below it, and an interface may inherit several bases.
    if (!inherits.empty()) inherits += u", ";
    inherits += base;
}

void Phase1Net::ParseImplementsLine(int32_t module, std::u16string_view text) {
    if (!VBModules().IsValid(module)) return;
    std::u16string_view rest = text;
    if (Lower(VBParse::PopFirstWord(rest)) != u"implements") return;
    std::u16string names(rest);
    for (;;) {
        const std::u16string token = Text::PopToken(names, u",");
        const std::u16string_view name = Trim(token);
        if (name.empty()) break;
        AddImplementsName(module, name);
    }
}

void Phase1Net::AddImplementsName(int32_t moduleNr, std::u16string_view name) {
    if (!VBModules().IsValid(moduleNr)) return;
    std::u16string& list = VBModules()[moduleNr].ImplementsText;
    if (!list.empty()) list += u",";
    list += name;
}

void Phase1Net::ApplyTypeAttributes(std::u16string_view attributeText, int32_t module) {
    if (!VBModules().IsValid(module)) return;
    std::vector<std::u16string_view> names, arguments;
    VBParseShared::SplitAttributes(attributeText, names, arguments);
    VBModuleRecord& record = VBModules()[module];
    std::u16string name;  // each name lowered into one buffer
    for (size_t i = 0; i < names.size(); ++i) {
        TextView::LowerInto(names[i], name);
        if (name == u"comclass"sv || name == u"system.runtime.interopservices.comclass"sv) {
            if (record.Kind == ModuleKind::Class) record.ComClass = true;
        } else if (name == u"comvisible"sv || name == u"system.runtime.interopservices.comvisible"sv) {
            const int32_t value = AttributeBoolean(arguments[i]);
            // ComVisible has three states: 1 for True, 2 for False, and the value it had before
            // when the argument cannot be read as a Boolean. False must not be stored as 0, or it
            // could not be told from an attribute that was not given.
            if (value == 1) record.ComVisible = 1;
            if (value == 0) record.ComVisible = 2;
        } else if (name == u"global.microsoft.visualbasic.compilerservices.designergenerated"sv) {
            record.Generated = true;
            record.DesignerGenerated = true;
        } else if (name == u"global.system.codedom.compiler.generatedcode"sv ||
                   name == u"global.system.runtime.compilerservices.compilergenerated"sv) {
            record.Generated = true;
        }
    }
}

// Returns 0 when no readable ComVisible is present, 1 for True and 2 for False, the same coding as
// for types. If the attribute is repeated, the last readable value counts.
int32_t Phase1Net::ApplyFieldAttributes(std::u16string_view attributeText) const {
    std::vector<std::u16string_view> names, arguments;
    VBParseShared::SplitAttributes(attributeText, names, arguments);
    int32_t comVisible = 0;
    std::u16string name;  // each name lowered into one buffer
    for (size_t i = 0; i < names.size(); ++i) {
        TextView::LowerInto(names[i], name);
        if (name != u"comvisible"sv && name != u"system.runtime.interopservices.comvisible"sv) continue;
        const int32_t value = AttributeBoolean(arguments[i]);
        if (value == 1) comVisible = 1;
        if (value == 0) comVisible = 2;
    }
    return comVisible;
}

void Phase1Net::ParseAssemblyAttributes(std::u16string_view line) {
    std::u16string_view rest = line;
    const std::u16string attributes = VBParseShared::PopAttributes(rest);
    std::vector<std::u16string_view> names, arguments;
    if (VBParseShared::SplitAttributes(attributes, names, arguments) == 0) return;
    const int32_t projNr = FileModule::GetProjNr(FileNr);
    std::u16string name;  // each name lowered into one buffer
    for (size_t i = 0; i < names.size(); ++i) {
        // Entries without the assembly prefix are passed over. The prefix is 9 units long, and
        // blanks after the colon are trimmed before the name is compared.
        if (!VBParseShared::BeginsWith(u"assembly:", names[i])) continue;
        TextView::LowerInto(Trim(names[i].substr(9)), name);
        const std::u16string_view args = arguments[i];
        if (name == u"assemblytitle"sv) {
            if (Projs().IsValid(projNr)) Projs()[projNr].Title = AttributeString(args);
        } else if (name == u"assemblyversion"sv) {
            std::u16string version = AttributeString(args);
            // A version that ends in a wildcard is stored without it: "1.0.*" becomes "1.0".
            if (version.size() >= 2 && version.compare(version.size() - 2, 2, u".*") == 0)
                version.resize(version.size() - 2);
            if (Projs().IsValid(projNr)) Projs()[projNr].AssemblyVersion = version;
        } else if (name == u"internalsvisibleto"sv ||
                   name == u"system.runtime.compilerservices.internalsvisibleto"sv) {
            const std::u16string value = AttributeString(args);
            // The value may carry a key after the assembly's name, separated by a comma, and only
            // the name is kept. Without a comma find returns npos and substr takes the whole
            // value.
            const std::u16string friendName(Trim(std::u16string_view(value).substr(0, value.find(u','))));
            if (!friendName.empty())
                ProjModule::AddInternalsVisibleTo(FromUtf8(std::to_string(DazavazNr)), friendName);
        } else if (name == u"comvisible"sv || name == u"system.runtime.interopservices.comvisible"sv) {
            const int32_t value = AttributeBoolean(args);
            if (Projs().IsValid(projNr) && value == 1) Projs()[projNr].ComVisible = 1;
            if (Projs().IsValid(projNr) && value == 0) Projs()[projNr].ComVisible = 2;
        }
    }
}

// Fills both lists in step, with an empty name for an argument given by position. Name:=True has
// its := at position 5, so the name is the first 4 units and the value begins at offset 6. Nothing
// is added for a comma at the very end, while two commas in a row give an empty value between
// them.
int32_t Phase1Net::SplitArguments(std::u16string_view text, std::vector<std::u16string>& argNames,
                                  std::vector<std::u16string>& argValues) const {
    argNames.clear();
    argValues.clear();
    std::u16string_view remaining = Trim(text);
    while (!Trim(remaining).empty()) {
        const int32_t comma = VBParseShared::InStrCode(1, remaining, u",", VBVersion);
        std::u16string_view argument;
        if (comma > 0) {
            argument = Trim(remaining.substr(0, static_cast<size_t>(comma - 1)));
            remaining = remaining.substr(static_cast<size_t>(comma));
        } else {
            argument = Trim(remaining);
            remaining = {};
        }
        const int32_t assign = VBParseShared::InStrCode(1, argument, u":=", VBVersion);
        if (assign > 0) {
            argNames.emplace_back(RTrim(argument.substr(0, static_cast<size_t>(assign - 1))));
            argValues.emplace_back(LTrim(argument.substr(static_cast<size_t>(assign + 1))));
        } else {
            argNames.emplace_back();
            argValues.emplace_back(argument);
        }
    }
    return static_cast<int32_t>(argValues.size());
}

std::u16string Phase1Net::AttributeString(std::u16string_view text) const {
    std::vector<std::u16string> names, values;
    // Only a single argument that is one quoted literal gives a value; a constant, a further
    // argument or no argument gives an empty string, which the callers cannot tell from an empty
    // literal. Doubled quotes inside become single ones after the outer pair is removed.
    if (SplitArguments(text, names, values) != 1) return {};
    const std::u16string& value = values[0];
    if (value.size() < 2 || value.front() != u'"' || value.back() != u'"') return {};
    std::u16string result = Text::Unquote(value);
    Text::ReplaceInPlace(result, u"\"\"", u"\"");
    return result;
}

// Returns 1 for True, 0 for False and -1 for anything other than exactly one Boolean literal.
// Callers therefore test for 1 and 0 separately and must not use the result as a truth value.
int32_t Phase1Net::AttributeBoolean(std::u16string_view text) const {
    std::vector<std::u16string> names, values;
    if (SplitArguments(text, names, values) != 1) return -1;
    const Variant value = ParseNum::ParseLiteral(values[0], VBVersion);
    if (value.Type() != VariantType::Boolean) return -1;
    return value.BooleanValue() ? 1 : 0;
}

}  // namespace codrovan
