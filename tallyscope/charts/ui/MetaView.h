#pragma once
// The chart view control on screen: the model of tallyscope/charts/MetaViewModel.h painted into a
// widget, its popup menu as a Qt menu, the hand pointer, and zoom opening a MetaForm.
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "tallyscope/charts/MetaViewModel.h"

namespace codrovan {

class MetaView : public QWidget, public MetaViewSite {
    Q_OBJECT

  public:
    explicit MetaView(QWidget* parent = nullptr);
    ~MetaView() override;

    MetaViewModel& Model() { return model_; }
    // The popup menu last shown (null before the first); it stays until the next one.
    QMenu* Menu() const { return menu_; }
    // The pointer the model chose last.
    MetaViewPointer Pointer() const { return pointer_; }

    // Site.
    double ScaleWidth() const override { return width(); }
    double ScaleHeight() const override { return height(); }
    void Repaint() override { update(); }
    void SetPointer(MetaViewPointer pointer) override;
    void ShowMenu(const std::vector<MetaViewMenuEntry>& entries, double x, double y) override;
    void OpenViewer(DrawingSurface& surface) override;
    void ShowHourglass() override;
    void RestoreMousePointer() override;
    bool SaveGIF(DrawingSurface& surface, const std::u16string& fileName, int32_t width,
                 int32_t height) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    MetaViewModel model_;
    QPointer<QMenu> menu_;
    MetaViewPointer pointer_ = MetaViewPointer::Default;
};

}  // namespace codrovan
