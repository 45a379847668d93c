#pragma once
// The owner-drawn grid on screen: a thin widget around the model (tallyscope/grid/OwnerGrid.h) with
// its two scroll bars and the corner square, a retained picture that the model paints through a
// QPainter device, the hand pointer, the automatic pop-up through UserPrompts, the wheel hook, and
// keys and mouse passed on as virtual-key codes, shift bits and button bits.
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "tallyscope/grid/OwnerGrid.h"

class QScrollBar;

namespace codrovan {

class Mouse;
class UserPrompts;

class OwnerGridWidget final : public QWidget {
    Q_OBJECT
  public:
    // colorCount: the colours the screen shows; none: asked of the widget's device.
    explicit OwnerGridWidget(QWidget* parent = nullptr, std::optional<double> colorCount = std::nullopt);
    ~OwnerGridWidget() override;

    OwnerGrid& Grid() { return *grid_; }
    void SetOwner(GridOwner* owner) { grid_->SetOwner(owner); }
    // The automatic pop-up's message box and its title (the program's).
    void SetPrompts(UserPrompts* prompts, std::u16string title) {
        prompts_ = prompts;
        title_ = std::move(title);
    }
    QScrollBar& VScroll() { return *vScroll_; }
    QScrollBar& HScroll() { return *hScroll_; }
    QWidget& Corner() { return *corner_; }
    const QImage& Picture() const { return picture_; }
    // Whether the wheel hook exists (made when the grid is first shown).
    bool WheelHooked() const { return mouse_ != nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Device;
    class Host;
    class Wheel;
    friend class Device;
    friend class Host;

    void SyncScrollBars();
    void ResizeGrid();
    int Border() const;

    QScrollBar* vScroll_;
    QScrollBar* hScroll_;
    QWidget* corner_;
    QImage picture_;
    bool dirty_ = true;
    bool painting_ = false;
    UserPrompts* prompts_ = nullptr;
    std::u16string title_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Wheel> wheel_;
    std::unique_ptr<Mouse> mouse_;
    std::unique_ptr<OwnerGrid> grid_;
};

}  // namespace codrovan
