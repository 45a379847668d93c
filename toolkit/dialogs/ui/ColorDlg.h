#pragma once
// The colour dialog of the code-view colour options, with 16 custom colours kept for the run.
#include <cstdint>

class QWidget;

namespace codrovan::ColorDlg {

// color: a Windows colour 0x00BBGGRR, in and out. True when the user chose a colour; false (color
// unchanged) when cancelled.
bool SelectColor(QWidget* owner, int32_t& color);

}  // namespace codrovan::ColorDlg
