#pragma once
// The pages of the problem filter editor as rows, without any window: each page's items in the order
// they stand (columns, group boxes, check boxes with what sits beside them, limit and number boxes,
// lists, labels), each control with the rules it shows by their names from tables/rules/Rules.def.
// The editor lays its pages out from these rows, the binding (FilterEditorBinding.cpp) moves a
// filter's values through the same rows, and FilterPagesTest checks them against the rule table.
#include <array>
#include <cstdint>
#include <span>

namespace codrovan::FilterPages {

enum class Item : uint8_t {
    Column,  // a new column beside the last one (of the page or of the group)
    Group,   // a group box (caption) with columns of its own, up to EndGroup
    EndGroup,
    Check,        // a check box on a row of its own, indented by `indent`
    Beside,       // a check box on the row of the one before
    Line,         // an indented row "caption ..." below a check box; the boxes after it stand on it
    TextBox,      // a text box of `maxLength` characters (tip, unit) on the current row
    Number,       // a number box from `minimum` to `maximum` starting at `value` (tip, unit)
    Label,        // a wrapped label in the column
    Combo,        // a list of `items` in the column
    Grid,         // a grid in the column; `value` >= 0 is the column that takes the spare width
    GridHeading,  // an underlined heading in the grid's first row, one column further each time
    GridCheck,    // a check box opening the grid's next row
    GridLabel,    // a label opening the grid's next row, the buddy of the list after it
    GridText,     // a text box of `maxLength` characters in the second column of the grid's row
    GridCombo,    // a list of `items` in the second column of the grid's row
};

// How a control moves a filter's values to the editor and back.
enum class Bind : uint8_t {
    None,
    Enabled,         // a check box shown from the first rule, saved into the Enabled of every rule
    EnabledExactly,  // the same, saved as on only when checked, not when grey
    EnabledFromAny,  // the same, shown on when any of its rules is on
    Flag,            // a check box bound to the rule's Flag
    LimitText,       // a text box showing the rule's limit, saved when the number is above a minimum
    LimitNumber,     // a number box showing and saving the rule's limit
    LimitIsOne,      // a check box on exactly when the rule's limit is 1
    LimitValue,      // a check box holding the rule's limit as its value (grey is 2)
    DeadCodeLimit,   // a check box on when the dead-code rules' limit is 1
    ClearingBit,     // a check box holding one bit (`bits`) of the clearing rule's limit
    Requirement,     // a list of clearing requirements of one declare location
    Finalize,        // the list of the three Finalize rules, one of them on or none
    Category,        // a check box switching every VB.NET upgrade rule of category `bits`
};

struct Binding {
    Bind bind = Bind::None;
    std::array<int32_t, 4> rules{};  // 0 ends the list
    bool zeroBelowThree = false;     // LimitText: shown empty below 3, saved as 0 unless above 2
    bool startBelowOne = false;      // LimitNumber: a limit below 1 shows the box's start value
    int32_t bits = 0;
};

struct ComboItem {
    const char16_t* text;
    int32_t data;
};

struct Row {
    Item item = Item::Column;
    const char16_t* caption = nullptr;  // caption, group title, line text, label or heading
    const char16_t* control = nullptr;  // the control's name on the form
    int32_t tag = 0;                    // a check box bound by its tag to this rule's Enabled
    int indent = 0;
    bool bold = false;
    const char16_t* text = nullptr;  // a text box's first text
    int value = 0, minimum = 0, maximum = 0, maxLength = 0;
    const char16_t* tip = nullptr;
    const char16_t* unit = nullptr;
    std::span<const ComboItem> items;
    Binding binding;

    constexpr Row Bound(Binding how) const {
        Row row = *this;
        row.binding = how;
        return row;
    }
    constexpr Row Bold() const {
        Row row = *this;
        row.bold = true;
        return row;
    }
    constexpr Row Text(const char16_t* first) const {
        Row row = *this;
        row.text = first;
        return row;
    }
};

struct Page {
    const char16_t* caption;  // the tab's caption with its access key
    int32_t helpTopic;
    std::span<const Row> rows;
};

// The eleven pages in tab order.
std::span<const Page> Pages();

// A rule without a box of its own: saved as the rule it goes with was saved, on the same page.
struct Follower {
    int32_t rule;
    int32_t leader;
    bool afterTags;  // follows a rule bound by its tag, so only once the tagged boxes are saved
};
std::span<const Follower> Followers();

}  // namespace codrovan::FilterPages
