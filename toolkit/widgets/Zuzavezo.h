#pragma once
// The maker's logo comes in four sizes, for 100, 150, 200 and 300 percent of the normal screen
// resolution (100 x 30 pixels at 96 dots per inch and its multiples).
class QPixmap;

namespace codrovan::Zuzavezo {

// The index (0 to 3) of the logo size for a screen resolution in dots per inch: the largest size
// whose percentage the screen reaches.
int LogoIndexForDpi(double dpi);
// The index for the primary screen.
int GetZuzavezoIndex();
// The logo in the size for the primary screen.
QPixmap GetZuzavezo();

}  // namespace codrovan::Zuzavezo
