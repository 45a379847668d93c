#pragma once
// Word macros named after Word's own commands: Word runs such a macro in place of its built-in
// command, so the macro is called although no code of the project calls it. The command names are
// built into the program (phase2/resolution/data/WordCommands.txt).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class WordCmd {
  public:
    // Reads the built-in list: lower-cased, one entry a line.
    WordCmd();

    // Marks the Word command macros of the projects whose host is Word as run by the host.
    void CheckWordCommands();
    // The ordinal comparison (-1, 0 or 1) of the list entry at the 1-based position with the name
    // being searched.
    int BinarySearch_Compare(int32_t index) const;

    // Position (1-based) of the lower-cased name in the list; 0 when it is no command.
    int32_t Find(std::u16string_view lowerName);
    const std::vector<std::u16string>& Commands() const { return commands_; }

    // The built-in list as stored: ANSI text, names separated by CR LF, ascending by lower-cased
    // name.
    static std::string_view Resource();

  private:
    std::vector<std::u16string> commands_;
    std::u16string sought_;
};

}  // namespace codrovan
