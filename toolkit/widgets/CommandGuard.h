#pragma once
// A window's command (a menu item, a button, a key) runs inside Qt's event delivery, which cannot
// carry an error further: an error that escaped there would end the program. RunCommand ends the
// command at the error instead, and the program goes on: a VB error (out of memory included, as
// error 7) shows in a message box, as a VB program shows an unhandled error of an event; anything
// else is a fault of the program and is recorded as an internal error of the command's place,
// which the window shows as such, never with the exception's own text.
#include <string_view>
#include <utility>

namespace codrovan {

// Call inside a catch block: the message box "Error <number>: <description>" of the program's own
// errors (no title: the program's own, the critical icon), or the internal error of where.
void ReportCurrentCommandError(std::string_view where);

template <class Command>
void RunCommand(Command&& command, std::string_view where = "RunCommand") {
    try {
        std::forward<Command>(command)();
    } catch (...) {
        ReportCurrentCommandError(where);
    }
}

}  // namespace codrovan
