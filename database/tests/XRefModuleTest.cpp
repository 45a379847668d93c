// Which reference kinds read and write their targets, strict and not.
#include <gtest/gtest.h>

#include <string>

#include "database/XRefModule.h"

namespace codrovan {
namespace {

// "R" read, "W" write, "X" real write, per kind; strict and lenient.
std::string Access(int32_t kind, bool strict) {
    bool read = false, write = false, realWrite = false;
    XRefModule::ReferenceKindAccess(kind, read, write, strict, realWrite);
    return std::string(read ? "R" : "") + (write ? "W" : "") + (realWrite ? "X" : "");
}

TEST(XRefModuleTest, ReferenceKindAccess) {
    const struct {
        int32_t kind;
        const char* strict;
        const char* lenient;
    } table[] = {
        {1, "WX", "WX"}, {2, "R", "R"},    {3, "R", "R"},      {4, "WX", "RWX"},   {5, "RWX", "RWX"},
        {6, "", "R"},    {7, "WX", "WX"},  {8, "", "R"},       {9, "W", "W"},      {10, "W", "W"},
        {11, "R", "R"},  {12, "R", "R"},   {13, "RWX", "RWX"}, {14, "RWX", "RWX"}, {15, "", "R"},
        {21, "", "R"},   {22, "R", "R"},   {23, "", "R"},      {24, "RWX", "RWX"}, {25, "", "R"},
        {29, "", "R"},   {30, "WX", "WX"}, {31, "R", "R"},     {0, "", "R"},       {32, "", "R"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Access(row.kind, true), row.strict) << row.kind;
        EXPECT_EQ(Access(row.kind, false), row.lenient) << row.kind;
    }
}

}  // namespace
}  // namespace codrovan
