#pragma once
// The problem marks of a code view's margin drawn with Qt: the margin's painter and font, and the
// severity icons that fit the font.
#include <QFont>

#include "passes/problems/Problems.h"
#include "toolkit/widgets/Resources.h"

class QPainter;

namespace codrovan {

class ProblemMargin final : public ProblemMarginPainter {
  public:
    // Icons of the line height less 4 pixels, as the problem list takes them.
    ProblemMargin(QPainter& painter, const QFont& font);
    double LineHeight() const override { return lineHeight_; }
    double IconHeight() const override { return icons_.Size; }
    void DrawImage(int32_t image, int32_t x, int32_t y) override;

  private:
    QPainter& painter_;
    int lineHeight_ = 0;
    const ProblemImageList& icons_;
};

}  // namespace codrovan
