#include "toolkit/dialogs/ui/ColorDlg.h"

#include <QColorDialog>

namespace codrovan::ColorDlg {

bool SelectColor(QWidget* owner, int32_t& color) {
    // QColorDialog keeps its 16 custom colours for the process, so every dialog of the run shows
    // the user's earlier changes.
    const QColor initial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    QColorDialog dialog(initial, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    color = int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    return true;
}

}  // namespace codrovan::ColorDlg
