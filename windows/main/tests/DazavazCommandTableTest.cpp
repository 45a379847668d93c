// The main window's command table without a display: the rows are only read, no window is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/InternalFault.h"
#include "windows/main/DazavazCommandTable.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {
namespace {

using namespace DazavazMenus;

// Counts the table's rows per command, so a missing command is absent from the map and a doubled
// one stands at 2. The null-handler check does not stop the count, so one bad row still leaves the
// callers a full map.
std::map<Command, int32_t> RowsByCommand() {
    std::map<Command, int32_t> counts;
    for (const Dazavaz::CommandRow& row : Dazavaz::CommandRows()) {
        EXPECT_NE(row.Handler, nullptr) << static_cast<int32_t>(row.Run);
        ++counts[row.Run];
    }
    return counts;
}

// The test is a range, both ends included, so it holds only while the ten format commands stand
// next to each other in the enum.
bool IsReportFormat(Command command) {
    return command >= Command::ReportFormat0 && command <= Command::ReportFormat9;
}

TEST(DazavazCommandTableTest, EveryItemButtonAndKeyHasExactlyOneHandler) {
    const std::map<Command, int32_t> counts = RowsByCommand();
    for (const Menu& menu : Menus())
        for (const Item& item : menu.Items) {
            if (!RunsCommand(item.Run)) continue;
            // A lookup with find keeps the two failures apart from a crash: no row gives end(), a
            // second row gives a count of 2, and both fail the same check.
            const auto found = counts.find(item.Run);
            EXPECT_TRUE(found != counts.end() && found->second == 1) << menu.Name << " " << item.Name;
        }
    for (int32_t index = 0; index < DazavazState::kButtonCount; ++index) {
        const auto button = static_cast<DazavazState::Button>(index);
        const Command command = ToolbarCommand(button);
        // A button without a command of its own yields None, which needs no row.
        if (command == Command::None) continue;
        const auto found = counts.find(command);
        EXPECT_TRUE(found != counts.end() && found->second == 1) << "button " << index;
    }
    for (Command command : KeyAndPanelCommands()) {
        const auto found = counts.find(command);
        EXPECT_TRUE(found != counts.end() && found->second == 1) << "key " << static_cast<int32_t>(command);
    }
}

TEST(DazavazCommandTableTest, EveryRowServesAnItemAButtonOrAKey) {
    // The format switch has a row for each of its ten places, the two separators among them.
    const std::vector<Command> run = CommandsRun();
    for (const auto& [command, count] : RowsByCommand()) {
        EXPECT_TRUE(RunsCommand(command)) << static_cast<int32_t>(command);
        // The skip comes after the RunsCommand check, so format rows must still be runnable
        // commands; only the search among the used commands is waived for them.
        if (IsReportFormat(command)) continue;
        EXPECT_NE(std::find(run.begin(), run.end(), command), run.end()) << static_cast<int32_t>(command);
    }
}

TEST(DazavazCommandTableTest, TheLookUpRefusesTwoRowsAndRunsOnlyItsRows) {
    struct Owner {
        std::vector<Command> ran;
    };
    // Both rows share this handler, so what ran records is the command the lookup passed on, not
    // merely that some handler was called.
    auto record = [](Owner& owner, Command command) { owner.ran.push_back(command); };
    const std::vector<CommandRow<Owner>> rows{{Command::Find, record}, {Command::About, record}};
    const CommandLookup<Owner> lookup(rows);
    Owner owner;
    lookup.Run(owner, Command::About);
    EXPECT_EQ(owner.ran, std::vector<Command>{Command::About});
    // Neither command has a row here. The lookup has to throw, since a quiet return would look
    // like a command that ran.
    EXPECT_THROW(lookup.Run(owner, Command::Exit), InternalFault);
    EXPECT_THROW(lookup.Run(owner, Command::ReportPage), InternalFault);

    const std::vector<CommandRow<Owner>> twice{{Command::Find, record}, {Command::Find, record}};
    // The throw is expected from the constructor itself, before any Run, so a doubled row shows up
    // as soon as a lookup is built.
    EXPECT_THROW(CommandLookup<Owner>{twice}, InternalFault);
}

}  // namespace
}  // namespace codrovan
