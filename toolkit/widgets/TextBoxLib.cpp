/*
 * Switches a line edit between editable and read-only.
 */
#include "toolkit/widgets/TextBoxLib.h"

#include <QLineEdit>

namespace codrovan::TextBoxLib {

void SetReadOnly(QLineEdit& textBox, bool readOnly) {
    textBox.setReadOnly(readOnly);
}

}  // namespace codrovan::TextBoxLib
