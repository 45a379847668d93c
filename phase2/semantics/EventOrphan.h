#pragma once
// Recognises a Sub that looks like an event handler but handles no event: cmdOld_Click left
// behind after the button cmdOld was deleted from its form, or a VB.NET (sender, e) Sub that is
// neither in a Handles clause nor wired up by AddHandler. Built once from the procedure table at
// the end of an analysis, for one pass of checks.
#include <cstdint>
#include <string_view>

#include "vbruntime/StringList.h"

namespace codrovan {

class EventOrphan {
  public:
    // The event names of the controls and forms, and the events declared in the analysed code.
    EventOrphan();

    // The procedure is a Sub without a role, linked to no event, that looks like a handler.
    bool IsOrphanedEventHandler(int32_t procNr);

    // The common control and form events, one name a line (CR LF).
    static std::u16string_view BuiltInEventNames();

  private:
    // Classic code: the part of the name after its last "_" is a known event.
    bool MatchesKnownEvent(int32_t procNr);
    // VB.NET code: two ByVal parameters, sender As Object and e.
    static bool MatchesNetHandlerSignature(int32_t procNr);
    void Events_Found(int32_t foundIndex, bool& fetchDuplicates);

    // Lower-case names: a built-in name has data 0, a declared event its procedure number.
    StringList<int64_t> Events;
    int32_t procNr_ = 0;
    bool found_ = false;
};

}  // namespace codrovan
