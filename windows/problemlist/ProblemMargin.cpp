/*
 * Draws the severity icons numbered 1 to 4 at positions the caller gives.
 */
#include "windows/problemlist/ProblemMargin.h"

#include <QFontMetrics>
#include <QPainter>

namespace codrovan {

// lineHeight_ is declared before icons_, so it is ready here: height 20 asks for 16.
ProblemMargin::ProblemMargin(QPainter& painter, const QFont& font)
    : painter_(painter),
      lineHeight_(QFontMetrics(font).height()),
      icons_(Resources::GetProblemImages(lineHeight_ - 4)) {}

void ProblemMargin::DrawImage(int32_t image, int32_t x, int32_t y) {
    if (image < 1 || image > 4) return;
    painter_.drawPixmap(x, y, icons_.Images[static_cast<size_t>(image - 1)]);
}

}  // namespace codrovan
