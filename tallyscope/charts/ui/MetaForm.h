#pragma once
// The zoomable chart viewer window: a toolbar (save, print, copy) over a MetaView that fills the
// window, sized in twips by tallyscope/charts/MetaFormModel.h, resized by the wheel's zoom.
#include <QWidget>
#include <memory>

#include "tallyscope/charts/MetaFormModel.h"
#include "toolkit/logic/Mouse.h"

class QToolBar;

namespace codrovan {

class MetaView;

class MetaForm : public QWidget, public MetaFormSite {
    Q_OBJECT

  public:
    // A window of its own, owned by OwnerForm (deleted when closed).
    explicit MetaForm(QWidget* OwnerForm = nullptr);
    ~MetaForm() override;

    void Display(DrawingSurface* FromMetaFile) { model_.Display(FromMetaFile); }
    MetaFormModel& Model() { return model_; }
    MetaView& View() { return *view_; }
    QToolBar& Toolbar() { return *toolbar_; }
    Mouse& WheelMouse() { return mouse_; }

    // Site.
    int32_t OuterWidth() const override;
    int32_t OuterHeight() const override;
    void SetOuterSize(int32_t width, int32_t height) override;
    int32_t InnerWidth() const override { return width() * 15; }
    int32_t InnerHeight() const override { return height() * 15; }
    bool Minimised() const override { return isMinimized(); }
    int32_t ToolbarTop() const override;
    int32_t ToolbarHeight() const override;
    int32_t ToolbarButtonHeight() const override;
    void SetToolbarHeight(int32_t height) override;
    void MoveToolbar(int32_t left, int32_t top, int32_t width) override;
    int32_t ViewLeft() const override;
    void MoveView(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void SetCaption(const std::u16string& caption) override;
    void ShowModeless() override { show(); }
    void Close() override { close(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The key, seen before the controls; true when it was taken.
    bool HandleKey(QKeyEvent& event);

    QToolBar* toolbar_ = nullptr;
    MetaView* view_ = nullptr;
    MetaFormModel model_;
    Mouse mouse_;
    bool hooked_ = false;
};

}  // namespace codrovan
