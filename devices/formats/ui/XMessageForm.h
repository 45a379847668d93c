#pragma once
// The report window: one screen report document on a canvas with its own scroll bars, and the
// save, print and copy commands on toolbar buttons, a popup menu and keys. The logic is in
// XMessageFormController; the window paints the kept canvas image and forwards its events.
#include <QWidget>
#include <memory>

#include "devices/formats/XMessageFormController.h"
#include "devices/formats/ui/ImageCanvas.h"
#include "toolkit/logic/Mouse.h"

class QMenu;
class QScrollBar;

namespace codrovan {

class HoverButton;
class XDisplay;

class XMessageForm final : public QWidget, public XMessageFormHost, private MouseEvents {
    Q_OBJECT
  public:
    explicit XMessageForm(QWidget* parent = nullptr);
    ~XMessageForm() override;

    // Sets the window up for the document and shows it without blocking the caller.
    void Display(const std::shared_ptr<XDisplay>& document);

    XMessageFormController& Controller() { return controller_; }
    ImageCanvas& Canvas() { return canvas_; }
    QWidget* CanvasWidget() const { return canvasWidget_; }
    QScrollBar* VScrollBar() const { return vScroll_; }
    QScrollBar* HScrollBar() const { return hScroll_; }
    QMenu* PopupMenu() const { return popup_; }
    // The lines the last paint went through.
    int32_t LinesPainted() const { return linesPainted_; }

    // XMessageFormHost
    void CloseWindow() override;
    void ShowPopupMenu() override;
    void SetWindowState(int state) override;
    void Repaint() override;
    void SetBusy(bool busy) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Scroll(int32_t XSteps, int32_t YSteps, bool ScrollPage) override;
    void Load();
    void LayoutControls();
    void SyncBars();
    bool HandleKey(QKeyEvent* event);

    XMessageFormController controller_;
    ImageCanvas canvas_;
    QWidget* canvasWidget_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QWidget* corner_ = nullptr;
    HoverButton* hbSave_ = nullptr;
    HoverButton* hbPrint_ = nullptr;
    HoverButton* hbCopy_ = nullptr;
    QMenu* popup_ = nullptr;
    Mouse mouse_;
    bool syncing_ = false;
    int32_t linesPainted_ = 0;
};

}  // namespace codrovan
