/*
 * Decides whether a Sub merely looks like an event handler. The constructor gathers lower-case
 * event names, built-in and declared, into one sorted list, so an instance knows the events that
 * were in the procedure table at that moment. A query first drops procedures that are no Sub, have
 * a role or are linked to an event, then tests VB.NET code by its parameters and other code by its
 * name. The name test works through a callback that shares members with it, so an instance serves
 * one query at a time.
 */
#include "phase2/semantics/EventOrphan.h"

#include <string>
#include <vector>

#include "tables/IdentInfo.h"
#include "tables/ParamInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The adjacent pieces join into one text, so a name must keep its CR LF: without it two names
// would fuse into one that matches neither. Case is free here, as the constructor lowers the text.
constexpr std::u16string_view kBuiltInEvents =
    u"AccessKeyPress\r\nActivate\r\nActiveRowChanged\r\nAfterColEdit\r\nAfterColUpdate\r\nAfterDelete\r\n"
    u"AfterInsert\r\nAfterLabelEdit\r\nAfterUpdate\r\nAmbientChanged\r\nApplyChanges\r\nAsyncProgress\r\n"
    u"AsyncReadComplete\r\nAsyncReadProgress\r\nBeforeClick\r\nBeforeColEdit\r\nBeforeColUpdate\r\n"
    u"BeforeDelete\r\nBeforeInsert\r\nBeforeLabelEdit\r\nBeforeUpdate\r\nBeginTransComplete\r\nButtonClick\r"
    u"\n"
    u"ButtonDropDown\r\nButtonMenuClick\r\nChange\r\nChanged\r\nClick\r\nColEdit\r\nCollapse\r\nColResize\r\n"
    u"ColumnClick\r\nCommitTransComplete\r\nCompare\r\nConnectComplete\r\nCurrentRecordChanged\r\n"
    u"DataUpdate\r\nDblClick\r\nDeactivate\r\nDisconnect\r\nDragDrop\r\nDragOver\r\nDropDown\r\n"
    u"EditProperty\r\nEndOfRecordset\r\nEnterCell\r\nEnterFocus\r\nError\r\nExecuteComplete\r\nExitFocus\r\n"
    u"Expand\r\nFetchComplete\r\nFetchProgress\r\nFieldChangeComplete\r\nFontChanged\r\nFormat\r\n"
    u"GetDataMember\r\nGotFocus\r\nHeadClick\r\nHide\r\nHitTest\r\nInfoMessage\r\nInitialize\r\n"
    u"InitProperties\r\nItemCheck\r\nItemClick\r\nKeyDown\r\nKeyPress\r\nKeyUp\r\nLeaveCell\r\nLinkClose\r\n"
    u"LinkError\r\nLinkExecute\r\nLinkNotify\r\nLinkOpen\r\nLoad\r\nLostFocus\r\nMouseDown\r\nMouseMove\r\n"
    u"MouseUp\r\nMoveComplete\r\nNodeCheck\r\nNodeClick\r\nObjectEvent\r\nObjectMove\r\nOLECompleteDrag\r\n"
    u"OLEDragDrop\r\nOLEDragOver\r\nOLEGiveFeedback\r\nOLESetData\r\nOLEStartDrag\r\nOnAddNew\r\nPaint\r\n"
    u"PanelClick\r\nPanelDblClick\r\nPathChange\r\nPatternChange\r\nProcessingTimeout\r\nQueryUnload\r\n"
    u"ReadProperties\r\nRecordChangeComplete\r\nRecordsetChangeComplete\r\nRepeatedControlLoaded\r\n"
    u"RepeatedControlUnload\r\nReposition\r\nResize\r\nRollbackTransComplete\r\nRowColChange\r\nRowResize\r\n"
    u"Scroll\r\nSelChange\r\nSelectionChanged\r\nShow\r\nSplitChange\r\nTerminate\r\nTimer\r\nUnFormat\r\n"
    u"Unload\r\nUpdated\r\nValidate\r\nWillChangeField\r\nWillChangeRecord\r\nWillChangeRecordset\r\n"
    u"WillConnect\r\nWillExecute\r\nWillMove\r\nVisibleRecordsChanged\r\nWriteProperties\r\n";

bool IsByVal(PassingMode mode) {
    return mode == PassingMode::ByVal || mode == PassingMode::ByValByDefault;
}

}  // namespace

std::u16string_view EventOrphan::BuiltInEventNames() {
    return kBuiltInEvents;
}

EventOrphan::EventOrphan() {
    const std::u16string names = TextView::Lower(kBuiltInEvents);
    // A second list with just the built-in names, so that declared events can be tested against it
    // while Events is still being filled.
    StringList<int64_t> builtIn;
    std::u16string_view rest = names;
    // The text's last line break leaves one empty entry, which matches no event.
    for (;;) {
        const size_t end = rest.find(u"\r\n");
        const std::u16string_view line = rest.substr(0, end);
        Events.Add(std::u16string(line), 0);
        builtIn.Add(std::u16string(line), 0);
        if (end == std::u16string_view::npos) break;
        rest.remove_prefix(end + 2);
    }
    builtIn.Sort(StringListSortMode::TextThenBinary);
    // A declared event with a built-in name is matched by the name alone.
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        if (!proc.IsEvent) continue;
        std::u16string name = TextView::Lower(proc.Name);
        // Events declared under the same name in several classes get an entry each, told apart
        // later by signature.
        if (builtIn.Find(name) == 0) Events.Add(std::move(name), p);
    }
    Events.Sort(StringListSortMode::TextThenBinary);
}

bool EventOrphan::IsOrphanedEventHandler(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    if (ProcModule::GetProcKind(procNr) != ProcKind::Sub || proc.Role != ProcRole::None ||
        proc.IsEventHandler)
        return false;
    if (LogModules().IsValid(proc.LogModuleNr) && LogModules()[proc.LogModuleNr].IsNet)
        return MatchesNetHandlerSignature(procNr);
    return MatchesKnownEvent(procNr);
}

bool EventOrphan::MatchesKnownEvent(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    // The last underscore splits off the event, as control names may hold underscores too:
    // txt_Old_Change yields change. Names such as _Click or Form_ lack one half and are refused.
    const size_t underscore = proc.Name.rfind(u'_');
    if (underscore == std::u16string::npos || underscore == 0 || underscore + 1 >= proc.Name.size())
        return false;
    if (proc.IsImplementation) return false;
    if (!Files().IsValid(proc.FileNr) || !Files()[proc.FileNr].IsFormLike) return false;
    // Reset for every search: the callback only ever sets found_ to true, so an earlier hit would
    // otherwise carry over.
    found_ = false;
    procNr_ = procNr;
    Events.Find(TextView::Lower(std::u16string_view(proc.Name).substr(underscore + 1)),
                [this](int32_t index, bool& fetchDuplicates) { Events_Found(index, fetchDuplicates); });
    return found_;
}

// Called for an entry with the wanted name. Data 0 accepts at once; a declared event must also
// have the signature of procNr_. On a mismatch the search is asked for the next entry of that
// name, so with two events Done, a handler that fits only the second is still found.
void EventOrphan::Events_Found(int32_t foundIndex, bool& fetchDuplicates) {
    const int64_t eventNr = Events.Data(foundIndex);
    if (eventNr == 0 || ProcInfo(static_cast<int32_t>(eventNr)).IsEqualSignature(ProcInfo(procNr_))) {
        found_ = true;
        fetchDuplicates = false;
        return;
    }
    fetchDuplicates = true;
}

bool EventOrphan::MatchesNetHandlerSignature(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    if (proc.ParamCount != 2) return false;
    const std::optional<ParamInfo> sender = ProcInfo(procNr).FirstParamInfo();
    if (!sender || !IsByVal(sender->ParamType()) || sender->IdentInfo().Name() != u"sender") return false;
    const std::u16string type = sender->IdentInfo().Typename();
    // A sender without a written type passes like Object, while a narrower type such as Button is
    // refused. The type of e is not looked at.
    if (!type.empty() && !TextView::EqualsNoCase(type, u"object") &&
        !TextView::EqualsNoCase(type, u"system.object"))
        return false;
    const std::optional<ParamInfo> e = sender->NextParamInfo();
    return e && IsByVal(e->ParamType()) && e->IdentInfo().Name() == u"e";
}

}  // namespace codrovan
