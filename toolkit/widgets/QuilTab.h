#pragma once
// The owner-drawn tab strip control. Its logic, geometry and drawing plan are the QuilTabLogic it
// holds; this widget measures captions in its font, carries the drawing out on a buffer that keeps
// it between repaints (so a host that disables refreshing sees the old picture), and hands mouse,
// key and focus events over. Hosts place their pages over ClientRect() and follow TabSelected.
#include <QImage>
#include <QWidget>

#include "toolkit/logic/QuilTabLogic.h"

namespace codrovan {

class QuilTab final : public QWidget, private TabSurface {
  public:
    explicit QuilTab(int32_t style = QuilTabLogic::kLeftColumn, QWidget* parent = nullptr);
    ~QuilTab() override;

    QuilTabLogic& Logic() { return logic_; }
    const QuilTabLogic& Logic() const { return logic_; }
    // Sets the captions and with them the number of tabs.
    void SetCaptions(const std::vector<std::u16string>& captions);
    // The client area in pixels of this widget.
    QRect ClientRect() const;
    // The drawing as it stands.
    const QImage& Buffer() const { return buffer_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int32_t WidthPixels() const override { return width(); }
    int32_t HeightPixels() const override { return height(); }
    int32_t TextWidth(std::u16string_view text, bool bold) const override;
    int32_t TextHeight(std::u16string_view text, bool bold) const override;
    void Paint(const std::vector<TabPaintOp>& ops) override;
    void CaptureMouse(bool on) override;
    QFont FontOf(bool bold, bool underline) const;

    QuilTabLogic logic_;
    QImage buffer_;
};

}  // namespace codrovan
