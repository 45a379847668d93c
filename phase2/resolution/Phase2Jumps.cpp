// Jumps and error handling of the phase-2 statement analysis.
#include <algorithm>

#include "phase1/text/StatementRules.h"
#include "phase1/text/VBParse.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Flow.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "phase2/resolution/Phase2Services.h"
#include "phase2/resolution/SharedRules.h"
#include "tables/Tables.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::Trim;

namespace {
constexpr int32_t kVBA = 7;

// The next word as the line writes it: labels keep their letter case in problem texts. A view of
// the statement, which stays as it is while its jump is handled: nearly every procedure's
// "On Error GoTo" came here for a copy of its label that the graph copies again.
std::u16string_view NextWordWritten(const Phase2& walk, std::u16string_view lowerWord) {
    const size_t lead = walk.LineText.size() - TextView::LTrim(walk.LineText).size();
    const std::u16string_view written = walk.RestAsWritten();
    if (written.size() < lead + lowerWord.size()) return lowerWord;
    return written.substr(lead, lowerWord.size());
}
// A GoTo or GoSub at the walk's line, as AddFeature names the feature; the rules' owner raises it.
void AddJump(Phase2Services& services, const Phase2& walk, bool isGoSub, std::u16string_view text) {
    const std::u16string_view feature = isGoSub ? u"gosub" : u"goto";
    const ProblemSite at = FeatureSite(services.GetProblemRefTextNum(feature), walk.FileNr, walk.ProcNr,
                                       walk.LineNr, feature, text);
    if (isGoSub)
        StatementRules::GoSubStatement(services.Problems(), at, text);
    else
        StatementRules::GoToStatement(services.Problems(), at, text);
}

}  // namespace

void Phase2Flow::Shield(Phase2& walk) {
    // The target is a label: the words after it resolve as unknown and numbers are no magic.
    // Labels and procedures have names of their own, so "GoTo Cleanup" beside a Sub Cleanup
    // calls nothing: no word of the rest of the statement is looked up (the jump keyword's own
    // lookup would otherwise use up the unknown scope before the label comes).
    walk.AddParseScope(0, 7);
    walk.Flags.SkipNumberChecks = true;
    walk.Flags.LabelsFollow = true;
}

void Phase2Flow::AddOnGotoList(Phase2& walk, bool isGoSub, std::u16string_view list) {
    walk.CodeFlow->AddOnGoto(walk.LineNr, list, isGoSub);
    const int32_t branches = TextView::CountOutsideStrings(list, u',') + 1;
    if (ProcRecord* proc = Proc(walk)) proc->CC += branches;
    walk.Counters().OnGotoBranches += branches;
}

bool Phase2Flow::SingleLineIfJump(Phase2& walk, int32_t keyword) {
    if (walk.VBVersion > kVBA) return false;
    const std::u16string_view next = NextWordWritten(walk, PeekNextWord(walk));
    if (keyword == Keyword::GoTo) AddJump(services_, walk, false, u"If..GoTo " + std::u16string(next));
    if (!VBParse::IsLineNumber(next)) return false;
    if (keyword == Keyword::Then) AddJump(services_, walk, false, u"If..Then " + std::u16string(next));
    if (keyword == Keyword::Else) AddJump(services_, walk, false, u"If..Else " + std::u16string(next));
    return true;
}

void Phase2Flow::Jump(Phase2& walk, int32_t keyword) {
    StatementFlags& flags = walk.Flags;
    const bool start = flags.StatementFirstWord;
    const bool classic = walk.VBVersion <= kVBA;
    if (keyword == Keyword::Erl) {  // erl: every line number may be the target of a Resume
        walk.CodeFlow->SetAllLineNumbersUsed(true);
        return;
    }
    if (walk.ProcNr == 0 || walk.IsInDeclarations()) return;
    switch (keyword) {
        case Keyword::GoTo: {
            const std::u16string_view next = NextWordWritten(walk, PeekNextWord(walk));
            if (start) {
                CountKeyword(walk, Keyword::GoTo);
                AddJump(services_, walk, false, std::u16string(u"GoTo ").append(next));
                walk.CodeFlow->AddGoto(walk.LineNr, next, false);
            } else if (flags.InOnStatement) {
                walk.CodeFlow->AddOnError(walk.LineNr, next);
            } else if (walk.Blocks.IfConditionOpen && classic) {
                // "If condition GoTo target" is "If condition Then GoTo target".
                walk.Blocks.IfConditionOpen = false;
                if (ProcRecord* proc = Proc(walk)) ++proc->CC;
                AddSingleLineIf(walk);
                walk.ConditionDepth = std::max(0, walk.ConditionDepth - 1);
                ++walk.SingleLineIfCount;
                walk.Blocks.BlockLine = walk.Blocks.BlockKeyword = 0;
                walk.StartStatement();
                if (SingleLineIfJump(walk, Keyword::GoTo)) {
                    walk.Flags.JumpTargetExpected = true;
                    return;
                }
                // A named label: the jump enters the graph as a GoTo statement's does.
                if (!next.empty()) walk.CodeFlow->AddGoto(walk.LineNr, next, false);
            } else if (classic) {
                AddOnGotoList(walk, false, StatementRest(walk.LineText));
                CountKeyword(walk, Keyword::OnGoTo);
            }
            Shield(walk);
            return;
        }
        case Keyword::GoSub: {
            if (!classic || flags.LastWordFollowedByMember) return;
            walk.AddUnavailableInVBNet(u"gosub");
            if (start) {
                const std::u16string_view next = NextWordWritten(walk, PeekNextWord(walk));
                CountKeyword(walk, Keyword::GoSub);
                AddJump(services_, walk, true, std::u16string(u"GoSub ").append(next));
                walk.CodeFlow->AddGoto(walk.LineNr, next, true);
            } else {
                AddOnGotoList(walk, true, StatementRest(walk.LineText));
                CountKeyword(walk, Keyword::OnGoSub);
            }
            Shield(walk);
            return;
        }
        case Keyword::On: {
            const std::u16string_view next = PeekNextWord(walk);
            if (start && (next == u"error" || next == u"local")) flags.InOnStatement = true;
            return;
        }
        case Keyword::Error: {  // error after On
            if (!flags.InOnStatement) return;
            const std::u16string_view rest = Trim(StatementRest(walk.LineText));
            if (ProcRecord* proc = Proc(walk)) {
                if (rest == u"resume next") {
                    if (proc->ErrorHandling == 0) proc->ErrorHandling = 1;
                } else if (rest.starts_with(u"goto ") && rest != u"goto 0" && Trim(rest.substr(5)) != u"0" &&
                           Trim(rest.substr(5)) != u"-1") {
                    proc->ErrorHandling = 3;
                }
            }
            CountKeyword(walk, Keyword::OnError);
            return;
        }
        case Keyword::Resume: {
            if (!start) return;
            CountKeyword(walk, Keyword::Resume);
            const std::u16string_view word = PeekNextWord(walk);
            const std::u16string_view next = NextWordWritten(walk, word);
            if (word.empty() || word == u"next" || word == u"0") {
                walk.CodeFlow->AddGotoUnknown(walk.LineNr);
            } else {
                walk.CodeFlow->AddGoto(walk.LineNr, next, false);
                Shield(walk);
            }
            flags.SkipNumberChecks = true;
            return;
        }
        default:
            return;
    }
}

}  // namespace codrovan
