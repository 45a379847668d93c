#pragma once
// A window's command (a menu item, a button, a key) runs inside Qt's event delivery, which cannot
// carry an error further: an error that escaped there would end the program. RunCommand ends the
// command at the error instead and shows it in a message box, as a VB program shows an unhandled
// error of an event, and the program goes on.
#include <exception>
#include <utility>

namespace codrovan {

// The message box of an error that ended a command: "Error <number>: <description>" for the
// program's own errors, the error's text otherwise; the program's title, the critical icon.
void ReportCommandError(const std::exception& error);

template <class Command>
void RunCommand(Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const std::exception& error) {
        ReportCommandError(error);
    }
}

}  // namespace codrovan
