#pragma once
// The report window's canvas as a kept image: the document is painted into it, and the widget
// puts it on screen, so a repaint of the window does not draw the document again.
#include <QFont>
#include <QImage>

#include "devices/formats/ReportCanvas.h"

namespace codrovan {

class ImageCanvas final : public ReportCanvas {
  public:
    // The system window colour is the background.
    explicit ImageCanvas(int32_t background = static_cast<int32_t>(0x80000005u));

    // Makes the image that size (pixels), keeping nothing of the old one.
    void Resize(int width, int height);
    const QImage& Image() const { return image_; }

    // TextSurface
    bool SelectFont(std::u16string_view name, float size, bool bold, bool italic, int32_t charset) override;
    bool IsVariablePitch() const override;
    double TextWidth(std::u16string_view text) const override;
    // ReportCanvas
    int32_t Width() const override { return image_.width(); }
    int32_t Height() const override { return image_.height(); }
    void Clear() override;
    QColor BackgroundColor() const;
    double TextHeight(std::u16string_view text) const override;
    int32_t TextColor() const override { return textColor_; }
    void SetTextColor(int32_t color) override { textColor_ = color; }
    void DrawText(double x, double y, std::u16string_view text) override;
    void DrawLine(double x1, double y1, double x2, double y2, int32_t color) override;

    static QColor ToQColor(int32_t color);

  private:
    QImage image_;
    QFont font_;
    int32_t background_;
    int32_t textColor_ = 0;
};

}  // namespace codrovan
