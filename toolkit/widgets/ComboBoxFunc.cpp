/*
 * Opens a combo box's popup and sets its current item by text.
 */
#include "toolkit/widgets/ComboBoxFunc.h"

#include <QComboBox>

namespace codrovan {

namespace ComboBoxFunc {

void DropDown(QComboBox& combo) {
    combo.showPopup();
}

void SelectOrAddText(QComboBox& combo, const QString& text) {
    int index = combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        combo.addItem(text);
        // The item was appended, so its index is the last one.
        index = combo.count() - 1;
    }
    combo.setCurrentIndex(index);
}

}  // namespace ComboBoxFunc

}  // namespace codrovan
