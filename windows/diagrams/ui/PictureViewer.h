#pragma once
// The picture viewer window: the toolbar of hover buttons and the zoom combo box over the picture
// view control, all decided by the model of windows/diagrams/PictureViewerModel.h; the window
// mirrors it, feeds it its keys (it sees them before its controls) and answers its site with the
// screen, the placement store, the dialogs and the print preview. Each picture gets a new window,
// which deletes itself when closed.
#include <QDialog>
#include <functional>
#include <memory>

#include "windows/diagrams/PictureViewerModel.h"
#include "windows/pictures/PreviewModel.h"

class QComboBox;

namespace codrovan {

class HoverButton;
class PictViewWidget;
class PreviewWindow;

class PictureViewer : public QDialog, public PictureViewerSite, public PreviewOwner {
    Q_OBJECT

  public:
    explicit PictureViewer(QWidget* parent = nullptr);
    ~PictureViewer() override;

    PictureViewerModel& Model() { return *model_; }
    void DisplayFilename(const std::u16string& path, const std::u16string& caption, int modal,
                         bool enableSave, const std::u16string& saveExtension = {}) {
        model_->DisplayFilename(path, caption, modal, enableSave, saveExtension);
    }
    void DisplayPicture(const StdPicture& picture, const std::u16string& caption, int modal,
                        bool enableSave) {
        model_->DisplayPicture(picture, caption, modal, enableSave);
    }

    PictViewWidget& Pict() { return *pict_; }
    QComboBox& ZoomBox() { return *cboZoom_; }
    HoverButton& SaveButton() { return *hbSave_; }
    HoverButton& PreviewButton() { return *hbPreview_; }
    HoverButton& ZoomInButton() { return *hbZoomIn_; }
    HoverButton& ZoomOutButton() { return *hbZoomOut_; }
    HoverButton& Zoom1Button() { return *hbZoom1_; }
    HoverButton& ZoomWidthButton() { return *hbZoomWidth_; }
    HoverButton& ZoomFitButton() { return *hbZoomFit_; }

    // Test seams: the work area in twips instead of the monitor's, the dialogs and the preview.
    void SetWorkAreaOverride(std::function<void(int32_t&, int32_t&, int32_t&, int32_t&)> area) {
        workArea_ = std::move(area);
    }
    void SetSaveFileCopy(std::function<void(const std::u16string&, const std::u16string&)> save) {
        saveCopy_ = std::move(save);
    }
    void SetWarning(std::function<void(const std::u16string&, const std::u16string&)> warn) {
        warn_ = std::move(warn);
    }
    // Runs the preview window modally (the tests look at it and close it).
    void SetPreviewRunner(std::function<void(PreviewWindow&)> runner) { previewRunner_ = std::move(runner); }
    // Whether Show runs its own loop for a modal viewer (tests show it without one).
    void SetModalLoop(bool loop) { modalLoop_ = loop; }

    // PictureViewerSite.
    void MoveToActiveForm() override;
    void RestorePlacement() override;
    void WorkArea(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const override;
    double BorderWidth() const override;
    double BorderHeight() const override;
    double CaptionHeight() const override;
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;
    void SetWindowState(int state) override;
    void SetHorizontal(int32_t left, int32_t width) override;
    void SetVertical(int32_t top, int32_t height) override;
    void Show(bool modal) override;
    void Close() override { close(); }
    void Changed() override;
    void Warning(const std::u16string& text, const std::u16string& title) override;
    void SavePictureAs(const StdPicture& picture) override;
    void SaveFileCopyAs(const std::u16string& path, const std::u16string& extension) override;
    void OpenPreview(const std::u16string& titleText) override;
    bool ComboIsActive() const override;
    void DropDownZoom() override;
    void ReleaseHoverButtons() override;
    StdPicture LoadPicture(const std::u16string& path) override;

    // PreviewOwner.
    void RequireImage(StdPicture& picture, std::u16string& title, float zoom) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Arrange();
    void Mirror();

    PictViewWidget* pict_;
    std::unique_ptr<PictureViewerModel> model_;
    HoverButton* hbSave_;
    HoverButton* hbPreview_;
    HoverButton* hbCopy_;
    HoverButton* hbZoomOut_;
    QComboBox* cboZoom_;
    HoverButton* hbZoomIn_;
    HoverButton* hbZoom1_;
    HoverButton* hbZoomWidth_;
    HoverButton* hbZoomFit_;
    struct SeenKey {
        const QEvent* event = nullptr;
        int key = 0;
        QString text;
        quint64 time = 0;
    } seen_;
    bool mirroring_ = false;
    bool modalLoop_ = true;
    int32_t pendingLeft_ = -1, pendingWidth_ = -1, pendingTop_ = -1, pendingHeight_ = -1;
    std::function<void(int32_t&, int32_t&, int32_t&, int32_t&)> workArea_;
    std::function<void(const std::u16string&, const std::u16string&)> saveCopy_;
    std::function<void(const std::u16string&, const std::u16string&)> warn_;
    std::function<void(PreviewWindow&)> previewRunner_;
};

// The opener the program installs: a new viewer window for each picture.
class PictureViewerWindows final : public PictureViewerOpener {
  public:
    void DisplayPicture(const StdPicture& picture, std::u16string_view caption, int modal,
                        bool enableSave) override;
    void DisplayFilename(std::u16string_view path, std::u16string_view caption, bool modal, bool allowSave,
                         std::u16string_view saveExtension) override;
    void RestoreMousePointer() override;
};

}  // namespace codrovan
