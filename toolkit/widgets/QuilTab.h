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
    // Captions given from now on mark their access key with "&" ("&&" shows one "&"), as the
    // tab strips of dialogs have them: the key's character is drawn underlined and Alt with it
    // selects the tab. Without it a caption is drawn as it stands (the panels' strips).
    void ShowAccessKeys(bool on) { accessKeys_ = on; }
    bool ShowsAccessKeys() const { return accessKeys_; }
    // Sets the captions and with them the number of tabs.
    void SetCaptions(const std::vector<std::u16string>& captions);
    // Sets the caption of tab 1..30.
    void SetTabCaption(int32_t tab, std::u16string_view caption);
    // The client area in pixels of this widget.
    QRect ClientRect() const;
    // The drawing as it stands.
    const QImage& Buffer() const { return buffer_; }

  protected:
    bool event(QEvent* event) override;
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
    // The Alt shortcuts of the tabs' access keys, grabbed again whenever a caption changes.
    void GrabAccessKeys();

    bool accessKeys_ = false;
    std::vector<int> shortcutIds_;

    QuilTabLogic logic_;
    QImage buffer_;
};

}  // namespace codrovan
