#pragma once
// System icons drawn into picture boxes, and the windows' own icons. The system identifiers are
// those of the Windows stock icons (IDI_HAND 32513, IDI_QUESTION 32514, IDI_EXCLAMATION 32515,
// IDI_ASTERISK 32516, IDI_APPLICATION 32512); the style's standard icons stand in for them.
class QIcon;
class QLabel;
class QWidget;

namespace codrovan::IconLib {

inline constexpr int kIdiApplication = 32512;
inline constexpr int kIdiHand = 32513;
inline constexpr int kIdiQuestion = 32514;
inline constexpr int kIdiExclamation = 32515;
inline constexpr int kIdiAsterisk = 32516;
inline constexpr int kIdiWarning = kIdiExclamation;
inline constexpr int kIdiError = kIdiHand;
inline constexpr int kIdiInformation = kIdiAsterisk;

struct IconRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const IconRect&) const = default;
};
// Where an icon of the system size goes in a box: centred (to the nearest pixel, halves to even)
// at its own size, or stretched over the whole box when the box is narrower or lower than it.
IconRect PlaceIcon(int boxWidth, int boxHeight, int iconWidth, int iconHeight);

// Draws the system icon into the box (its picture becomes the box with the icon); an unknown
// identifier draws nothing. The system size is the style's large icon size.
void DrawSystemIcon(QLabel& box, int iconId);

// The program whose icon resources a window takes: each carries its own numbers (the analyzer's
// main window 101, its super project window 102, its graph window 104; the metrics viewer's 2;
// the macro exporter's 101), drawn by tools/draw-program-icons.py and compiled in.
enum class Program { Analyzer, Tallyscope, Plugvale };

// The icon resource in its small, big and desktop sizes. A number the program does not carry is
// an internal fault (InternalFault): a window asking for it was given the wrong number.
QIcon ProgramIcon(Program program, int iconResource);
// Gives the window the big and small icons of the resource; with alsoTopOwner, the window's top
// owner (the window itself when it has none) gets them too.
void SetFormIcons(QWidget& window, Program program, int iconResource, bool alsoTopOwner);
// The program's icon for every window that sets none of its own (dialogs, tool windows, message
// boxes): set once by the program's start.
void SetProgramIcon(Program program, int iconResource);

}  // namespace codrovan::IconLib
