#pragma once
// One list of the super project window: the files, the procedures, or the variables, constants,
// types and enums of the super project, with the projects that include or use each entry, the
// heading of the list and the count and shared share below it. The window shows the rows in the
// order they stand here, which a column click changes; the report of "what you see" prints them
// in that order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {

enum class SuperListType : int32_t { Files = 0, Procedures = 1, Variables = 2 };

struct SuperList {
    struct Row {
        // The entry number of the row's file, procedure, identifier or type; in the variable list
        // identifiers and types both count from 1, `isType` tells them apart.
        int32_t entry = 0;
        bool isType = false;
        std::array<std::u16string, 3> cells;
    };
    SuperListType type = SuperListType::Files;
    std::array<std::u16string, 3> columns;
    // 0 left, 1 right.
    std::array<int32_t, 3> alignments{0, 0, 0};
    std::u16string listName;
    std::u16string moduleCount;
    std::u16string moduleReuse;
    std::vector<Row> rows;
};

}  // namespace codrovan
