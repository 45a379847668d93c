#pragma once
// Window placement for a real window: its object name is the key base, its normal geometry the
// stored rectangle, a window whose size the user can change (not fixed by equal minimum and
// maximum sizes) stores its right and bottom edges too, and the maximize and minimize hints are
// its maximise and minimise buttons.
#include <QWidget>
#include <cstdint>

#include "toolkit/dialogs/CoordSave.h"

namespace codrovan::CoordSave {

class WidgetPlacement final : public PlacementWindow {
  public:
    explicit WidgetPlacement(QWidget& form) : form_(form) {}
    std::u16string Name() const override;
    int WindowState() const override;
    void SetWindowState(int state) override;
    std::optional<Rect> NormalRect() const override;
    void SetNormalRect(const Rect& rect) override;
    bool Sizable() const override;
    bool MaxButton() const override;
    bool MinButton() const override;
    Rect NearestWorkArea(const Rect& rect) const override;

  private:
    QWidget& form_;
};

void SaveWindowPlacement(QWidget& form, std::int16_t instance = -1);
void RestoreWindowPlacement(QWidget& form, bool restoreMinimizedAsNormal, int defaultWindowState,
                            std::int16_t instance = -1, bool sizeOnly = false);

}  // namespace codrovan::CoordSave
