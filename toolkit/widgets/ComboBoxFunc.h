#pragma once
// Combo box routines of the program's dialogs.
class QComboBox;
class QString;

namespace codrovan {

namespace ComboBoxFunc {
// Opens the combo box's list.
void DropDown(QComboBox& combo);
// Selects the item with exactly that text; adds it as an item first when it is absent.
void SelectOrAddText(QComboBox& combo, const QString& text);
}  // namespace ComboBoxFunc

}  // namespace codrovan
