#pragma once
// Text box routines of the program's dialogs.
class QLineEdit;

namespace codrovan::TextBoxLib {

// Lets the user read and select the text but not change it.
void SetReadOnly(QLineEdit& textBox, bool readOnly);

}  // namespace codrovan::TextBoxLib
