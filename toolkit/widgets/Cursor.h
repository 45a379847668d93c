#pragma once
// The pointer over hyperlink-like areas: the hand, which every supported system has. Windows
// versions before 98 and NT 4 lacked it and showed the up arrow; the choice is made on the first
// call and kept for the run.
class QWidget;

namespace codrovan::Cursor {

inline constexpr int kIdcHand = 32649;
inline constexpr int kIdcUpArrow = 32516;

// The cursor identifier for a Windows version code of WinVersion.
int HandCursorFor(int windowsVersion);
// The identifier chosen on the first call of the run.
int HandCursorId();
// Gives the area the hand pointer (the up arrow where the choice was that).
void SetHandCursor(QWidget& area);

}  // namespace codrovan::Cursor
