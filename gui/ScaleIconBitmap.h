#pragma once
// Whole enlargement factors for icon pictures on high-resolution screens: toolbar pictures are
// drawn for 96 dots per inch and grow only by whole steps, so that their pixels stay sharp.
namespace codrovan::ScaleIconBitmap {

// The factor for a horizontal resolution in dots per inch: 1 up to 144 (a screen at 150 percent
// still shows the small pictures), above it the ceiling of dpi / 96 - 0.25.
int ScaleFactorForDpi(double dpi);
// The factor of the primary screen (VISUALFX::GetScreenDPI).
int GetScaleFactor();

}  // namespace codrovan::ScaleIconBitmap
