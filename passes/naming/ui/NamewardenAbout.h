#pragma once
// The naming feature's about box and the picture of the feature in the add-in images.
#include <QPixmap>

class QWidget;

namespace codrovan::Namewarden {

// The add-in picture of the naming feature (its key among the add-in images is "NW").
QPixmap AddInPicture();
// Shows the feature's about box, centred over ownerForm when that is visible.
void ShowAbout(QWidget* ownerForm);

}  // namespace codrovan::Namewarden
