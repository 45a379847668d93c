#pragma once
// The main window's commands as a table: every command that a menu item, a toolbar button, a key
// or a button of the details panel runs has one row, which names its handler, and the window runs
// a command by looking its row up. The rows are the window's own (Dazavaz::CommandRows in ui/,
// grouped by the menu whose windows and reports they open); this part, without a widget, gives the
// shape of a row, the look-up, and the commands that each source runs, so that a test without a
// display checks that each has exactly one row.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/InternalFault.h"
#include "windows/main/DazavazMenus.h"
#include "windows/main/DazavazState.h"

namespace codrovan::DazavazMenus {

inline constexpr int32_t kCommandCount = static_cast<int32_t>(Command::DeadCodeStatistics) + 1;

template <class Owner>
struct CommandRow {
    Command Run = Command::None;
    // The command is passed on for the handlers that serve a range (the lists, the formats).
    void (*Handler)(Owner&, Command) = nullptr;
};

// Whether a menu item runs a command of its own: separators, submenus and the recent files do not,
// and a report page is run by its item with the page's key.
bool RunsCommand(Command command);

// The command a toolbar click runs, the same as the button's menu twin; None for the buttons that
// act on their own (the two reports and the report type's menu).
Command ToolbarCommand(DazavazState::Button button);

// The commands that the window's keys and the details panel's buttons run beside the menus.
const std::vector<Command>& KeyAndPanelCommands();

// Every command that an item, a button or a key runs, each once.
std::vector<Command> CommandsRun();

// The rows' handlers by command. A command named by two rows is an internal fault when the table is
// built; running one that no row names is an internal fault when it runs.
template <class Owner>
class CommandLookup {
  public:
    using Handler = void (*)(Owner&, Command);
    explicit CommandLookup(const std::vector<CommandRow<Owner>>& rows) : handlers_(kCommandCount) {
        for (const CommandRow<Owner>& row : rows) {
            Handler& slot = handlers_.at(static_cast<size_t>(row.Run));
            if (slot)
                throw InternalFault("DazavazCommandTable",
                                    "two rows for command " + std::to_string(static_cast<int32_t>(row.Run)));
            slot = row.Handler;
        }
    }
    void Run(Owner& owner, Command command) const {
        const auto index = static_cast<size_t>(command);
        if (index >= handlers_.size() || !handlers_[index])
            throw InternalFault("Dazavaz.RunCommand",
                                "no command " + std::to_string(static_cast<int32_t>(command)));
        handlers_[index](owner, command);
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace codrovan::DazavazMenus
