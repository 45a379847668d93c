/*
 * Checks how rows of mixed values are appended and sorted by one column, once by text and once by
 * value. Column reads a column back as texts, so the new row order can be compared as a plain
 * list.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "vbruntime/VarTable.h"

namespace codrovan {
namespace {

std::vector<std::u16string> Column(const VarRows& rows, size_t column) {
    std::vector<std::u16string> out;
    for (const VarRow& row : rows) out.push_back(VarTable::Text(row[column]));
    return out;
}

TEST(VarTable, SortByTextIgnoresCaseAndKeepsTiesInOrder) {
    VarRows rows;
    EXPECT_EQ(VarTable::AddRow(rows, {u"beta", int64_t{1}}), 0);
    VarTable::AddRow(rows, {u"Alpha", int64_t{2}});
    VarTable::AddRow(rows, {u"BETA", int64_t{3}});
    EXPECT_EQ(VarTable::AddRow(rows, {u"alpha", int64_t{4}}), 3);
    // The second column tells equal names apart: 2 and 4 were added in that order, as were 1 and
    // 3. A sort by character code would give 2, 3, 4, 1.
    VarTable::SortByText(rows, 0);
    EXPECT_EQ(Column(rows, 1), (std::vector<std::u16string>{u"2", u"4", u"1", u"3"}));
}

TEST(VarTable, SortByValueEmptyFirstNumbersByValueTextsByCode) {
    VarRows rows;
    VarTable::AddRow(rows, {u"b"});
    VarTable::AddRow(rows, {int64_t{10}});
    VarTable::AddRow(rows, {2.5});
    VarTable::AddRow(rows, {VarValue{}});
    VarTable::AddRow(rows, {u"B"});
    VarTable::AddRow(rows, {int64_t{9}});
    // Whole and fractional numbers are compared together by size; as texts, "10" would come before
    // "2.5". "B" (66) precedes "b" (98), so case counts here.
    VarTable::SortByValue(rows, 0);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::u16string>{u"", u"2.5", u"9", u"10", u"B", u"b"}));
}

}  // namespace
}  // namespace codrovan
