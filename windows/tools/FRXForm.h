#pragma once
// The logic of the form-resource viewer: the list of a binary file's entries as the reader fills
// it, and for the entry picked its picture (with size and colour depth in the caption) or its
// text, list or property page names; pictures are saved or opened in the picture viewer. The
// window in ui/ implements FRXFormView and loads pictures; this class decides what it shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "readers/projects/FRXReader.h"
#include "windows/diagrams/PictureViewerModel.h"

namespace codrovan {

// What a loaded picture measures.
struct FRXPictureInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;  // bits per pixel of a bitmap; 0 when unknown or not a bitmap
};

// The window's controls as the logic drives them.
class FRXFormView {
  public:
    virtual ~FRXFormView() = default;
    virtual void SetWindowCaption(std::u16string_view caption) = 0;
    virtual void ClearList() = 0;
    virtual void AddListLine(std::u16string_view line) = 0;
    virtual void SelectLine(int32_t index) = 0;  // 0-based; the view then calls ShowEntry
    virtual void SetSaveEnabled(bool enabled) = 0;
    // Loads the file into the picture box and shows it; nullopt (picture box hidden and cleared)
    // when it is no picture this viewer reads.
    virtual std::optional<FRXPictureInfo> LoadPicture(std::u16string_view path) = 0;
    virtual void HidePicture() = 0;  // clears it too
    // Shows the text box with the text; nullopt hides it.
    virtual void ShowText(std::optional<std::u16string> text) = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual void ShowModeless(void* parentForm) = 0;
};

class FRXForm final : public FRXViewer {
  public:
    FRXForm(FRXFormView& view, PictureViewerOpener& pictureViewer)
        : view_(view), pictureViewer_(pictureViewer) {}

    // FRXViewer: the reader drives these while it fills the list.
    void SetReader(FRXReader* reader) override { reader_ = reader; }
    void ClearList() override { view_.ClearList(); }
    void AddListLine(std::u16string_view line) override { view_.AddListLine(line); }
    void HidePicture() override { view_.HidePicture(); }
    void SetCaption(std::u16string_view caption) override;
    void SetBusy(bool busy) override { view_.SetBusy(busy); }
    void SelectLine(int32_t index) override { view_.SelectLine(index); }
    void ShowModeless(void* parentForm) override { view_.ShowModeless(parentForm); }

    // Takes the reader over: releasing it (on unload or the next file) deletes its temporary files.
    void OwnReader(std::unique_ptr<FRXReader> reader);
    FRXReader* Reader() const { return reader_; }

    void ShowEntry(int32_t nr);  // 1-based list position
    std::u16string GetSaveExtension() const;
    void Save();          // "&Save..."
    void ShowInViewer();  // a click on the picture
    void DoubleClickLine(int32_t nr);
    void Unload();  // the window closes: the reader goes with its files

    const std::u16string& CaptionText() const { return captionText_; }
    int32_t CurrentEntry() const { return currentEntry_; }

  private:
    bool ShowPicture(int32_t nr);
    void ShowText(int32_t nr);
    void ShowList(int32_t nr);
    void ShowPropertyPages(int32_t nr);

    FRXFormView& view_;
    PictureViewerOpener& pictureViewer_;
    FRXReader* reader_ = nullptr;
    std::unique_ptr<FRXReader> owned_;
    std::u16string captionText_;
    std::u16string caption_;  // the caption shown now
    int32_t currentEntry_ = 0;
    bool pictureShown_ = false;
};

}  // namespace codrovan
