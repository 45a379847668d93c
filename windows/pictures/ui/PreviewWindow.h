#pragma once
// The print preview window: the buttons, the zoom and orientation lists and the preview area over
// the model of windows/pictures/PreviewModel.h, which decides everything; the window mirrors its lists and
// buttons and paints its page plan in millimetres.
#include <QDialog>
#include <QImage>
#include <functional>

#include "toolkit/logic/Mouse.h"
#include "windows/pictures/PreviewModel.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace codrovan {

class PreviewArea;

class PreviewWindow : public QDialog, public PreviewSite, public MouseEvents {
    Q_OBJECT

  public:
    PreviewWindow(PrintDialog& printer, PreviewOwner* owner = nullptr, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    PreviewModel& Model() { return model_; }
    // Preview.Display: shows the window modally.
    void Display(bool MultiPage, const std::u16string& AppTitleVersion, const StdPicture& Picture,
                 const std::u16string& PictureTitle, bool EnableRelayout);
    // What runs the modal window (tests look at it and close it); the dialog's exec by default.
    void SetModalRunner(std::function<void(PreviewWindow&)> runner) { runner_ = std::move(runner); }

    QPushButton& PrintButton() { return *print_; }
    QPushButton& RelayoutButton() { return *relayout_; }
    QComboBox& ZoomBox() { return *zoom_; }
    QComboBox& OrientationBox() { return *orientation_; }
    QWidget& Area();

    // PreviewSite.
    double AreaWidthMM() const override;
    double AreaHeightMM() const override;
    double AreaDpi() const override;
    void Message(const std::u16string& text, PreviewIcon icon) override;
    void SetCaption(const std::u16string& caption) override {
        setWindowTitle(QString::fromStdU16String(caption));
    }
    void Changed() override;
    void ShowModal() override;
    void SetHourglass(bool on) override;
    void DropDownZoom() override;
    void SetWindowState(int state) override;
    std::unique_ptr<PrintContext> OpenPrintJob() override;
    bool ShowPrintSetup() override;
    // The wheel hook's zoom.
    void Zoom(int32_t steps) override { model_.Mouse_Zoom(steps); }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Arrange();
    void Mirror();

    PrintDialog& printer_;
    PreviewModel model_;
    QPushButton* print_;
    QPushButton* setup_;
    QLabel* sizeLabel_;
    QComboBox* zoom_;
    QComboBox* orientation_;
    QPushButton* relayout_;
    QPushButton* close_;
    PreviewArea* area_;
    Mouse mouse_;
    bool mirroring_ = false;
    std::function<void(PreviewWindow&)> runner_;
};

}  // namespace codrovan
