#pragma once
// The picture view control on screen: the model of windows/pictures/PictView.h with two scroll bars, the
// corner button, the focus box and the popup menu. Everything the control decides is the model's;
// this widget mirrors the scroll bars, measures text, turns Qt input into the model's key codes,
// buttons and pixel positions, and paints the model's plan with the selection as an overlay.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "toolkit/logic/Mouse.h"
#include "windows/pictures/PictView.h"

class QScrollBar;
class QToolButton;
#include <QMenu>

namespace codrovan {

class PictViewWidget : public QWidget, public PictViewSite {
    Q_OBJECT

  public:
    explicit PictViewWidget(QWidget* parent = nullptr, PictViewOwner* owner = nullptr);
    ~PictViewWidget() override;

    PictView& View() { return view_; }
    QScrollBar& HorizontalBar() { return *hBar_; }
    QScrollBar& VerticalBar() { return *vBar_; }
    QToolButton& CornerButtonWidget() { return *corner_; }
    // The menu shown last (for the tests; it is built on each request).
    QMenu* LastMenu() const { return lastMenu_; }
    // Repaints over the existing surface and full refreshes asked for (the performance counter).
    int Repaints() const { return repaints_; }
    int Refreshes() const { return refreshes_; }

    // PictViewSite.
    int32_t OuterWidthPixels() const override { return width(); }
    int32_t OuterHeightPixels() const override { return height(); }
    double DpiX() const override;
    double DpiY() const override;
    int32_t SystemScrollBarPixels() const override;
    void CursorInControl(int32_t& x, int32_t& y) const override;
    void CursorOnScreen(int32_t& x, int32_t& y) const override;
    int32_t MouseButtons() const override;
    bool IsActiveControl() const override;
    void Refresh() override;
    void Repaint() override;
    void SelectionChanged() override { update(); }
    void SetPointer(PictPointer pointer) override;
    void LayoutChanged() override;
    void ShowMenu(const std::vector<PictMenuEntry>& entries, int32_t x, int32_t y) override;
    void StartDragPan(int32_t x, int32_t y) override;
    void FocusBox() override;
    void SchedulePendingZoom() override;
    int32_t ScreenScaleFactor() const override;
    void TextSize(const std::u16string& text, int32_t& width, int32_t& height) const override;

    // The mouse position tests and the mouse-pan mode read instead of the global cursor, which
    // Wayland and offscreen platforms do not report reliably.
    void SetCursorOverride(bool on, QPoint inControl = {}) {
        cursorOverride_ = on;
        cursor_ = inControl;
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int Border() const { return view_.BorderStyle() == 1 ? 2 : 0; }
    QPoint Client(QPointF p) const { return (p - QPointF(Border(), Border())).toPoint(); }
    QColor ColorOf(uint32_t color) const;
    const QImage& ShownImage(int width, int height);
    void SyncBars();

    PictView view_;
    QScrollBar* hBar_;
    QScrollBar* vBar_;
    QToolButton* corner_;
    QWidget* focusBox_;
    QPointer<QMenu> lastMenu_;
    Mouse mouse_;
    bool syncing_ = false;
    bool dragging_ = false;
    bool zoomQueued_ = false;
    bool cursorOverride_ = false;
    QPoint cursor_;
    int repaints_ = 0, refreshes_ = 0;
    // The shown picture as an image of the display size, made again when either changes.
    const Picture* cachedFor_ = nullptr;
    QSize cachedSize_;
    QImage cached_;
};

}  // namespace codrovan
