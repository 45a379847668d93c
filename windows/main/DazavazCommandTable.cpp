// The sources of the main window's commands, for the check that each has exactly one row.
#include "windows/main/DazavazCommandTable.h"

#include <algorithm>
#include <array>

namespace codrovan::DazavazMenus {

using C = Command;

bool RunsCommand(Command command) {
    return command != C::None && command != C::Separator && command != C::Submenu &&
           command != C::RecentFiles && command != C::ReportPage;
}

Command ToolbarCommand(DazavazState::Button button) {
    static constexpr std::array<C, DazavazState::kButtonCount> kTwin{
        C::FileOpen,           C::Find,       C::ThingList0, C::ThingList1,
        C::ThingList2,         C::ThingList3, C::Constants,  C::CallTree,
        C::References,         C::None,       C::None,       C::None,
        C::SuperCodrovan,      C::Tomewright, C::Graphavel,  C::Namewarden,
        C::EnterpriseDiagrams, C::Tallyscope, C::Back,       C::Forward};
    return kTwin.at(static_cast<size_t>(button));
}

const std::vector<Command>& KeyAndPanelCommands() {
    // The key owner of the window (history, copy, the cross references of the tree, the lists)
    // and the tutorial's buttons.
    static const std::vector<Command> kCommands{
        C::Back,       C::Forward,    C::CopyHTML,           C::TreeReferences,
        C::Constants,  C::ThingList0, C::ThingList1,         C::ThingList2,
        C::ThingList3, C::References, C::EnterpriseDiagrams, C::ModuleMembers};
    return kCommands;
}

std::vector<Command> CommandsRun() {
    std::vector<Command> commands;
    auto add = [&commands](Command command) {
        if (RunsCommand(command) && std::find(commands.begin(), commands.end(), command) == commands.end())
            commands.push_back(command);
    };
    for (const Menu& menu : Menus())
        for (const Item& item : menu.Items) add(item.Run);
    for (int32_t button = 0; button < DazavazState::kButtonCount; ++button)
        add(ToolbarCommand(static_cast<DazavazState::Button>(button)));
    for (Command command : KeyAndPanelCommands()) add(command);
    return commands;
}

}  // namespace codrovan::DazavazMenus
