#pragma once
// System icons drawn into picture boxes. The identifiers are those of the Windows stock icons
// (IDI_HAND 32513, IDI_QUESTION 32514, IDI_EXCLAMATION 32515, IDI_ASTERISK 32516, IDI_APPLICATION
// 32512); the style's standard icons stand in for them.
class QLabel;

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

}  // namespace codrovan::IconLib
