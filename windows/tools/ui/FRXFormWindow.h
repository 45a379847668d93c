#pragma once
// The form-resource viewer window over FRXForm: the entry list with its tab stops, "&Save...",
// the text box and the picture box. Pictures load through QImageReader under an allocation limit.
#include <QWidget>

#include "windows/tools/FRXForm.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace codrovan {

class FRXFormWindow final : public QWidget, public FRXFormView {
  public:
    explicit FRXFormWindow(PictureViewerOpener& pictureViewer, QWidget* parent = nullptr);

    FRXForm& Logic() { return logic_; }
    QListWidget* List() const { return list_; }
    QPushButton* SaveButton() const { return save_; }
    QPlainTextEdit* TextBox() const { return text_; }
    QLabel* PictureBox() const { return picture_; }

    // FRXFormView
    void SetWindowCaption(std::u16string_view caption) override;
    void ClearList() override;
    void AddListLine(std::u16string_view line) override;
    void SelectLine(int32_t index) override;
    void SetSaveEnabled(bool enabled) override;
    std::optional<FRXPictureInfo> LoadPicture(std::u16string_view path) override;
    void HidePicture() override;
    void ShowText(std::optional<std::u16string> text) override;
    void SetBusy(bool busy) override;
    void ShowModeless(void* parentForm) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FRXForm logic_;
    QListWidget* list_;
    QPushButton* save_;
    QPlainTextEdit* text_;
    QLabel* picture_;
};

// Opens a form's binary property file as the project tree does on a double-click: when its owner's
// code was parsed, a new reader lists the entries in a new viewer window owned by `owner` (the
// window deletes itself, and the reader with its files, when it closes); otherwise a warning says
// that the owner has not been analyzed. Answers the window, or null.
FRXFormWindow* OpenBinaryPropertyFile(int32_t fileNr, PictureViewerOpener& pictureViewer, QWidget* owner);

}  // namespace codrovan
