#pragma once
// Faults of the program, as opposed to errors of the user's code or input. The VB errors the
// program raises on purpose (VBError) are what they are; anything else that escapes a component
// (a standard exception of a bug, an exception of unknown type) is an internal error: it is
// recorded with where it happened, counted, written to standard error, listed in the probe's
// document and shown once to the user of the window, so that a fault is never a quietly missing
// answer. Out of memory is not an internal error: it ends the analysis with its message, so no
// handler turns it into a default (RethrowOutOfMemory).
//
// Failures of the user's code are never logged here: they are analysis errors or problems of their
// own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::InternalError {

// The one translation of "the exception being handled" (call inside a catch block): the VB number
// and description users know.
struct Caught {
    // A VBError's own number, 7 out of memory, 51 anything else.
    int Number = 51;
    // A VBError's description, "Out of memory", or "Internal error" for anything else: the text of a
    // standard exception is the program's, not the user's, and goes to the record (Text).
    std::string Description;
    // The whole text for the record: "Error #N: description", or the exception's own text.
    std::string Text;
    // Neither a VBError nor out of memory: a fault of the program.
    bool Internal = false;
    bool OutOfMemory = false;
};
Caught Translate();
// Translate() for a handler that goes on with the number and description it caught: a fault of the
// program (Internal) is recorded as an internal error of where as well, so that its own text goes
// to the record and the user sees "Internal error".
Caught TranslateAndLog(std::string_view where);

// Inside a catch block: rethrows the exception being handled when it is out of memory, so that a
// handler that goes on after other failures never swallows it.
void RethrowOutOfMemory();

// One recorded internal error.
struct Entry {
    std::string Where;
    std::string Text;
};

// Records the exception being handled (call it inside a catch block) as an internal error of where
// ("Module.Operation"): counted, listed, written to standard error and handed to the window's
// handler. A VBError is recorded with its number and description, any other exception with its
// text.
void LogCurrent(std::string_view where);
// The same for a fault found without an exception.
void Log(std::string_view where, std::string_view text);

// The number of internal errors logged since the program started.
int Count();
// The internal errors logged since the program started, from the first'th (0-based) on.
std::vector<Entry> Recorded(int first = 0);

// Inside a catch block of a handler that goes on after a failure: out of memory is rethrown, a
// VBError (the failure the handler is there for) is counted as passed over, anything else is
// recorded as an internal error of where.
void PassOver(std::string_view where);
// The same for a handler that must not throw (a window's event, a destructor): out of memory is
// recorded as an internal error too, so that it shows instead of ending the program there.
void PassOverInHandler(std::string_view where);

// Handlers that the Parts tell to go on after a failure (a condition the evaluator cannot read,
// an unreadable export table) count it here under their place, so that what was passed over can
// be told without being an internal error.
void CountPassedOver(std::string_view where);
int PassedOverCount();

// The window's way to show an internal error to its user: called once per recorded internal error
// (from the thread and the moment it was recorded; the window queues the message). None installed
// leaves standard error and the list.
using ShowHandler = std::function<void(const Entry&)>;
void SetShowHandler(ShowHandler handler);

}  // namespace codrovan::InternalError
