#pragma once
// Placing and sizing windows, the dialog font, the hourglass pointer and screen questions, for
// every window of the program. Lengths are twips (1440 an inch) unless a name says pixels; the
// screen's twips per pixel convert (1440 / logical dots per inch: 15 on a 96 dpi screen).
//
// The loaded windows form one list in load order: the program's top-level windows in the order
// they were first shown or asked for, windows never seen before last. The active window is
// Qt's active window, or the active MDI child when that window holds an MDI area. An MDI parent
// is a window with an MDI area; an MDI child is a sub-window of one.
#include <QMargins>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "toolkit/widgets/Screens.h"

class QPaintDevice;

namespace codrovan::VISUALFX {

// The loaded windows in load order.
std::vector<QWidget*> LoadedForms();
// The active window (an MDI child when one is active inside the active MDI parent), or null.
QWidget* ActiveForm();

// Index of the first loaded window whose object name is the text (case-sensitive); -1 when none.
int16_t FindLoadedForm(const QString& name);
// Index of the first loaded MDI parent; -1 when none.
int16_t FindMDIFormIndex();
// The window whose pointer the hourglass sets and over which dialogs centre: the first MDI parent
// when the window is an MDI child or the active window belongs to MDI, else the active window; 0
// when nothing matches.
int16_t FindPointerFormIndex(const QWidget* window);
// 2 for an MDI parent, 1 for an MDI child, 0 otherwise.
int16_t GetMDIKind(const QWidget& window);
// The active window; null stands for the desktop.
QWidget* GetActiveWindowHandle();

// The frame a top-level window not shown yet is going to get: the one of a framed window on
// screen (the window manager frames every window alike); none for a window on screen, a frameless
// one, or while no window on screen has a frame.
QMargins ExpectedFrame(const QWidget& window);

// The window's outer rectangle in twips (frame included for top-level windows, the expected frame
// for one not shown yet; relative to the MDI area for MDI children).
double FormLeft(const QWidget& window);
double FormTop(const QWidget& window);
double FormWidth(const QWidget& window);
double FormHeight(const QWidget& window);

void CenterFormOver(const QWidget& reference, QWidget& window);
// Centres a window over its pointer window, or on the screen when it is the only or the active
// window (not an MDI child).
void CenterForm(QWidget& window);
// Centres on the whole primary screen, without regard to work areas.
void CenterOnScreen(QWidget& window);
// Limits a window in normal state to the sizes (0 or less: no limit); a minimum greater than the
// maximum wins.
void LimitFormSize(QWidget& window, float minWidth, float maxWidth, float minHeight, float maxHeight);
// Moves a window in normal state, keeping it inside the work area of its monitor (an MDI child:
// inside its MDI area); width or height below 0 keep the current one. A window larger than the
// work area keeps the given position on that axis.
void MoveFormOnScreen(QWidget& window, int32_t left, int32_t top, int32_t width, int32_t height);
// The work area of the monitor nearest to the pixel rectangle (right and bottom exclusive); the
// whole primary screen (right and bottom inclusive) without screens.
PixelRect GetMonitorWorkArea(const PixelRect& rect);

// Logical dots per inch of a device (LOGPIXELSX); of the primary screen.
int32_t GetDeviceDPI(const QPaintDevice& device);
float GetScreenDPI();
// Windows scales old programs on high-dpi screens; Qt programs know their dpi: always false, so
// controls are moved once.
bool IsDPIVirtualized();
// The screen's twips per pixel, and twips as whole pixels (to the nearest).
double TwipsPerPixelX();
double TwipsPerPixelY();
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);

// Resizes or moves a control (twips relative to its parent; below 0 keeps the current value).
void ResizeControl(QWidget& control, float width, float height);
void MoveControl(QWidget& control, float left, float top, float width, float height);
// Gives every control in "MS Sans Serif" the application's dialog font ("MS Shell Dlg") at its
// default size; a check box 255 twips high then grows by one pixel so that its text is not cut.
// Controls in other fonts stay as they are.
void SetDialogFont(QWidget& form);

// The hourglass on the pointer window, and the default pointer again. Nothing happens without an
// active window; there is no nesting: one restore clears any number of hourglasses.
void ShowHourglass();
void RestoreMousePointer();

// Suspends drawing of the window; null resumes the window locked before.
void LockWindow(QWidget* window);

// Bits per pixel of a device (null: the screen), 0 when unknown; 2 to that power.
int32_t GetColorBits(const QPaintDevice* device);
double GetColorCount(const QPaintDevice* device);

}  // namespace codrovan::VISUALFX
