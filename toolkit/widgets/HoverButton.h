#pragma once
// The toolbar button: one picture with a transparent colour, sized to the picture plus a margin,
// highlighted while the mouse is over it, pressed while the left button is held, checked as a
// toggle button, washed out when disabled. Its look is drawn into a kept image whenever something
// changes; painting only shows that image. The logic lives in HoverButtonLogic.
#include <QImage>
#include <QWidget>
#include <cstdint>

#include "toolkit/widgets/HoverButtonLogic.h"

namespace codrovan {

class HoverButton : public QWidget {
    Q_OBJECT

  public:
    // The scale factor is fixed at creation: the screen's (ScaleIconBitmap::GetScaleFactor) unless
    // given.
    explicit HoverButton(QWidget* parent = nullptr, int scaleFactor = 0);

    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color);
    bool Enabled() const { return logic_.Enabled(); }
    void SetEnabled(bool enabled);
    // Shows the kept drawing again.
    void Refresh();
    void ReleaseCapture();
    // Sizes the button to its picture plus the margin; a margin of 0 or more becomes the new one.
    Q_INVOKABLE void Size(int margin = -1);
    // Pictures: a picture with an alpha channel is an icon, drawn with its own transparency;
    // any other is a bitmap whose MaskColor pixels are transparent.
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    const QImage& PictureDisabled() const { return pictureDisabled_; }
    void SetPictureDisabled(const QImage& picture);
    int32_t MaskColor() const { return maskColor_; }
    void SetMaskColor(int32_t color);
    bool Shadowed = true;
    bool Dimmed() const { return dimmed_; }
    void SetDimmed(bool dimmed);
    int32_t Style() const { return logic_.Style; }
    void SetStyle(int32_t style) { logic_.Style = style; }
    int32_t HighlightMode = 0;
    bool Checked() const { return logic_.Checked(); }
    void SetChecked(bool checked) { logic_.SetChecked(checked); }

    // The text the host gives for the tooltip; it is attached once, when the button is first shown,
    // and later changes do not reach it.
    void SetToolTipText(const QString& text) { toolTipText_ = text; }

    int32_t State() const { return logic_.State(); }
    void SetState(int32_t state) { logic_.SetState(state); }
    bool HasCapture() const { return logic_.HasCapture(); }
    int RedrawCount() const { return logic_.RedrawCount(); }
    int ScaleFactor() const { return scale_; }
    const QImage& Drawing() const { return drawing_; }

    // Layouts give the button the size of its picture plus the margin.
    QSize sizeHint() const override;

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

  private:
    void Draw();
    void DrawBackground(QImage& image);
    void DrawPicture(QImage& image, const QImage& picture, int x, int y, int32_t mask);
    int MarginPx() const;
    QImage WorkingPicture(const QImage& picture) const;
    QImage Washed() const;
    QImage Shadow() const;
    void DrawShadow(QImage& image, int x, int y);

    HoverButtonLogic logic_;
    int32_t backColor_ = static_cast<int32_t>(0x8000000F);
    int32_t maskColor_ = 0xFFFF00;
    bool dimmed_ = true;
    int margin_ = 3;
    int scale_ = 1;
    QImage picture_, pictureDisabled_, working_, workingDisabled_;
    QImage drawing_;
    QString toolTipText_;
    bool toolTipCreated_ = false;
};

namespace ToolTip {
// Attaches the text as the window's tooltip.
void Create(QWidget& window, const QString& text);
}  // namespace ToolTip

}  // namespace codrovan
