/*
 * Keeps a working copy of the hypertext colours for the user to try out; the stored settings and
 * the live options change only in Save. Pick, SetSelectedColor and ToDefault change that copy for
 * the class SelectedClass gives, and MarkedCell finds its colour in the palette. Palette colours
 * are computed from the cell number on each call, so a click goes through CellAt to a cell and
 * through Pick to a colour.
 */
#include "toolkit/logic/HypertextOptionsLogic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "vbruntime/Colors.h"

namespace codrovan {

using Colors::RGB;

HypertextOptionsLogic::HypertextOptionsLogic(const HypertextSettings& current) : working_(current) {}

const std::array<HypertextOptionsLogic::TypeEntry, HypertextOptionsLogic::kTypeCount>&
HypertextOptionsLogic::TypeList() {
    // The number is the colour class, which SampleLine and SelMarkRow use too, not the position in
    // the list: "Comment" is at index 12 but has class 11.
    static const std::array<TypeEntry, kTypeCount> list = {{
        {u"Background color", -1},
        {u"Normal code", 0},
        {u"Local variable, 'in' parameter", 17},
        {u"Global variable, 'out' parameter", 3},
        {u"Type [VB 3-6]", 7},
        {u"Constant", 4},
        {u"Procedure", 1},
        {u"Enum", 8},
        {u"Module, Class, Interface, Structure", 5},
        {u"Namespace [.NET]", 16},
        {u"Control [VB 3-6]", 6},
        {u"Highlight", 13},
        {u"Comment", 11},
        {u"Disabled code", 12},
        {u"Line number", 18},
    }};
    return list;
}

int32_t HypertextOptionsLogic::PaletteColor(int cell) {
    // The cell must not be negative, or the column would point before the start of the table.
    const int column = cell % kPaletteColumns;
    const int row = cell / kPaletteColumns;
    static constexpr int32_t kBase[kPaletteColumns] = {
        RGB(128, 128, 128), 0xFFFFFF,         0xFFFF00, 0xFF00,   RGB(64, 128, 64),
        RGB(96, 192, 0),    0xFFFF,           0x5EAEFF, 0xFF,     0xFF00FF,
        0xC000C0,           RGB(92, 92, 255), 0xFF0000, 0x915F36, 0xBD814F,
        RGB(192, 192, 255)};
    int32_t base = kBase[column];
    // The two grey columns start one shade darker in the lower row (black and grey).
    if (row >= 1 && column == 0) base = 0;
    if (row >= 1 && column == 1) base = RGB(128, 128, 128);
    // The base is mixed with black: row 0 keeps it whole, rows 1 and 2 take half, and rows further
    // down turn black.
    const float weight = row == 0 ? 1.0f : row <= 2 ? 0.5f : 0.0f;
    int red = 0, green = 0, blue = 0;
    Colors::SplitRGB(Colors::BlendColorsWeighted(base, weight, 0, 1.0f - weight), red, green, blue);
    // Channels in steps of 4, except full intensity, so screens at 16 bits per pixel show them.
    const auto step = [](int c) { return c == 255 ? c : 4 * ((c + 1) / 4); };
    // Both 127 and 128 give 128, and 94 gives 92. Without its exception 255 would give 256, which
    // does not fit in a channel.
    return RGB(step(red), step(green), step(blue));
}

int HypertextOptionsLogic::CellAt(double x, double y, double width, double height) {
    const auto whole = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    // At least 1, so a very small control does not cause a division by zero.
    const int cellWidth = std::max(1, whole(width / kPaletteColumns));
    const int cellHeight = std::max(1, whole(height / 2));
    const int column = whole(x) / cellWidth;
    const int row = whole(y) / cellHeight;
    // Wraps the result into 0 to 255; the remainder of a negative number is negative in C++, so -1
    // becomes 255. With cells of 20 by 20, the point (50, 25) lies in column 2 of the second row.
    const int cell = (column + kPaletteColumns * row) % 256;
    return cell < 0 ? cell + 256 : cell;
}

// Rows count from 0 while SampleLine counts from 1: class 4 gives row 4, and SampleLine(5) is the
// line with MyConstant. Classes 3 and 16 share a row because one sample line shows both.
int HypertextOptionsLogic::SelMarkRow(int32_t linkType) {
    switch (linkType) {
        case 0:
            return 17;
        case 1:
            return 0;
        case 3:
        case 16:
            return 7;
        case 4:
            return 4;
        case 5:
        case 6:
        case 10:
        case 13:
            return 10;
        case 7:
            return 3;
        case 8:
            return 9;
        case 11:
            return 12;
        case 12:
            return 14;
        case 17:
            return 2;
        case 18:
            return 1;
        case -1:
            // The row after "End Sub", which is row 17.
            return 18;
        default:
            return 0;
    }
}

const std::vector<HypertextOptionsLogic::SamplePiece>& HypertextOptionsLogic::SampleLine(int line) {
    static const std::array<std::vector<SamplePiece>, kSampleLines> lines = {{
        {{u"Sub ", 0},
         {u"SampleSub", 1},
         {u"(ByVal ", 0},
         {u"x_in", 17},
         {u", ByRef ", 0},
         {u"y_out", 3},
         {u")", 0}},
        {},
        {{u"Dim ", 0}, {u"LocalVariable", 17}, {u" As ", 0}, {u"MyClass", 5, true}},
        {{u"Dim ", 0}, {u"DeadVar", 17, false, true}, {u" As ", 0}, {u"TOptions", 7, true}},
        {{u"Const ", 0}, {u"MyConstant", 4}, {u" = 1", 0}},
        {},
        {{u"y_out", 3}, {u" = ", 0}, {u"MyFunction", 1, true}, {u"()", 0}},
        {{u"MyNamespace", 16}, {u".", 0}, {u"GlobalVariable", 3, true}, {u" = ", 0}, {u"x_in", 17}},
        {},
        {{u"LocalVariable", 17}, {u" = ", 0}, {u"MyEnum", 8, true}, {u".", 0}, {u"meValue", 9, true}},
        {{u"Form1", 5, true}, {u".", 0}, {u"Label1", 6, true}, {u".Caption = ", 0}, {u"Highlight", 13}},
        {},
        {{u"' The following code is disabled", 11}},
        {{u"#If IsDebug Then", 20}},
        {{u"   Debug.Print \"Hello, world!\"", 12}},
        {{u"#End If", 20}},
        {},
        {{u"End Sub", 0}},
    }};
    static const std::vector<SamplePiece> none;
    // Lines outside the sample give a shared empty line, so the returned reference is valid for
    // every number.
    if (line < 1 || line > kSampleLines) return none;
    return lines[static_cast<size_t>(line - 1)];
}

// Pads to three characters and adds a space: 7 becomes two spaces, the digit and a space. Longer
// numbers are not cut, so 1000 takes five characters.
std::u16string HypertextOptionsLogic::LineNumberText(int line) {
    std::u16string number;
    for (char c : std::to_string(line)) number += static_cast<char16_t>(c);
    while (number.size() < 3) number.insert(number.begin(), u' ');
    return number + u' ';
}

bool HypertextOptionsLogic::MarkIsBlack(int32_t color) {
    // The mask keeps the top two bits of each byte, so a grey of 0x404040 gives true and 0x3F3F3F
    // gives false.
    return (Colors::ToGray(color) & 0xC0C0C0) != 0;
}

void HypertextOptionsLogic::Select(int listIndex) {
    // An index outside the list, such as -1, leaves the earlier selection in place.
    if (listIndex >= 0 && listIndex < kTypeCount) selected_ = listIndex;
}

int32_t HypertextOptionsLogic::SampleTextColor() const {
    const int32_t type = SelectedClass();
    // For the background entry the sample text takes the normal code colour, as text in the
    // background's own colour would be invisible.
    return working_.Color(type == -1 ? 0 : type);
}

void HypertextOptionsLogic::Pick(int cell) {
    working_.Color(SelectedClass()) = PaletteColor(cell);
    // Classes 9 and 10 have no entry in TypeList and follow 8 and 5. The copies come after the
    // assignment, so a colour just picked for 8 or 5 reaches them.
    working_.Color(9) = working_.Color(8);
    working_.Color(10) = working_.Color(5);
}

void HypertextOptionsLogic::SetSelectedColor(int32_t color) {
    working_.Color(SelectedClass()) = color;
}

void HypertextOptionsLogic::ToDefault() {
    working_.Color(SelectedClass()) = OptionsModule::DefaultHypertextOptions().Color(SelectedClass());
}

int HypertextOptionsLogic::MarkedCell() const {
    const int32_t color = working_.Color(SelectedClass());
    int marked = -1;
    for (int cell = 0; cell < kPaletteCells; ++cell)
        if (PaletteColor(cell) == color) marked = cell;
    return marked;
}

void HypertextOptionsLogic::Save() {
    // Storing comes first: if it throws, the live options and the applied flag stay as they were.
    OptionsModule::SaveHypertextOptions(working_);
    OptionsModule::Options().Hypertext = working_;
    applied_ = true;
}

}  // namespace codrovan
