/*
 * Maps a Windows version code to a cursor identifier and that identifier to the Qt shape set on a
 * widget.
 */
#include "toolkit/widgets/Cursor.h"

#include <QWidget>

#include "vbruntime/WinVersion.h"

namespace codrovan::Cursor {

int HandCursorFor(int windowsVersion) {
    // 1 Windows 95, 4 NT 3, 5 NT 4 have no hand cursor.
    return windowsVersion == 1 || windowsVersion == 4 || windowsVersion == 5 ? kIdcUpArrow : kIdcHand;
}

int HandCursorId() {
    // The static runs HandCursorFor once; later calls return the stored result.
    static const int chosen = HandCursorFor(WinVersion::GetWindowsVersion());
    return chosen;
}

void SetHandCursor(QWidget& area) {
    area.setCursor(HandCursorId() == kIdcHand ? Qt::PointingHandCursor : Qt::UpArrowCursor);
}

}  // namespace codrovan::Cursor
