#pragma once
// The picture viewer window without its widgets: one picture on the picture view control, sized
// to the picture and centred on its monitor (or maximised and fitted when too large), with the
// zoom combo box, the zoom buttons, the typing and key rules, saving, copying and the print
// preview. The window in ui/PictureViewer mirrors the state kept here and answers the site.
// Lengths are twips.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/drawing/Picture.h"
#include "windows/pictures/PictView.h"

namespace codrovan {

// Opens pictures in a new viewer window each time: the host's PictureViewers, which callers in
// earlier folders (the form-resource viewer, the main window, the diagram window) reach through
// the host, since the windows are made in a later folder.
class PictureViewerOpener {
  public:
    virtual ~PictureViewerOpener() = default;
    // Modal: 1 shown modally, 0 modeless.
    virtual void DisplayPicture(const StdPicture& picture, std::u16string_view caption, int modal,
                                bool enableSave) = 0;
    virtual void DisplayFilename(std::u16string_view path, std::u16string_view caption, bool modal,
                                 bool allowSave, std::u16string_view saveExtension) = 0;
    // The hourglass of a rendering goes before the picture is shown (or nothing is).
    virtual void RestoreMousePointer() {}
};

// What the model asks of its window.
class PictureViewerSite {
  public:
    virtual ~PictureViewerSite() = default;
    // Step 3 of the placement: to the active form's left and top, kept on its work area.
    virtual void MoveToActiveForm() {}
    // CoordSave under "PictureViewer", without the window state.
    virtual void RestorePlacement() = 0;
    // The work area of the monitor the window is on now.
    virtual void WorkArea(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const = 0;
    virtual double BorderWidth() const = 0;
    virtual double BorderHeight() const = 0;
    virtual double CaptionHeight() const = 0;
    virtual double TwipsPerPixelX() const { return 15; }
    virtual double TwipsPerPixelY() const { return 15; }
    // 0 normal, 2 maximised.
    virtual void SetWindowState(int state) = 0;
    virtual void SetHorizontal(int32_t left, int32_t width) = 0;
    virtual void SetVertical(int32_t top, int32_t height) = 0;
    virtual void Show(bool modal) = 0;
    virtual void Close() = 0;
    // The model's state changed: mirror the caption, the list, the buttons and the layout.
    virtual void Changed() = 0;
    // A warning box.
    virtual void Warning(const std::u16string& text, const std::u16string& title) = 0;
    virtual void SavePictureAs(const StdPicture& picture) = 0;
    virtual void SaveFileCopyAs(const std::u16string& path, const std::u16string& extension) = 0;
    // The modal print preview in its mode where this window supplies the image.
    virtual void OpenPreview(const std::u16string& titleText) = 0;
    virtual bool ComboIsActive() const = 0;
    virtual void DropDownZoom() {}
    virtual void ReleaseHoverButtons() {}
    virtual StdPicture LoadPicture(const std::u16string& path) = 0;
};

struct ZoomListEntry {
    std::u16string text;
    int32_t data = 0;
};

// Key codes the window handles (VB's).
namespace ViewerKey {
inline constexpr int16_t Back = 8, Enter = 13, Escape = 27, Insert = 45, F4 = 115, F5 = 116, F10 = 121,
                         Apps = 93;
}

namespace DotOutput {
// Renders the DOT text and shows the picture in a new modeless viewer without saving, captioned
// with the diagram window's caption, " - " and the diagram's title; nothing when rendering failed
// (the renderer has reported it).
void ViewDiagram(const std::u16string& DotText, const std::u16string& Caption);
}  // namespace DotOutput

class PictureViewerModel : public PictViewOwner {
  public:
    // The control's design place.
    static constexpr int32_t kPictLeft = 30;
    static constexpr int32_t kPictTop = 375;
    static constexpr int32_t kMinWidth = 5000;
    static constexpr int32_t kMinHeight = 3000;
    static constexpr char16_t kCannotDisplay[] = u"Cannot display picture";

    PictureViewerModel(PictureViewerSite& site, PictView& pict);

    // Errors of loading are shown; those of DisplayPicture from here are ignored.
    void DisplayFilename(const std::u16string& PictFilename, const std::u16string& Caption, int Modal,
                         bool EnableSave, const std::u16string& SaveExtension);
    void DisplayPicture(const StdPicture& StdPict, const std::u16string& Caption, int Modal, bool EnableSave);
    // Needed outer size for a picture (steps 1 and 2).
    void NeededSize(const StdPicture& picture, int32_t& width, int32_t& height) const;

    // Window events. Resize gets the inner size and the combo box's top and height.
    void Resize(int32_t innerWidth, int32_t innerHeight, int32_t comboTop, int32_t comboHeight,
                bool minimized);
    void UpdateZoomButtons();
    static int16_t FindZoomAddPosition(const std::vector<ZoomListEntry>& entries, std::u16string_view Perc);

    // Combo box: a choice from the list, the text changed, a typed character (0 when swallowed),
    // and Enter's application of the text.
    void ComboClick(int32_t index);
    void ComboChange(const std::u16string& text);
    char16_t ComboKeyPress(char16_t key, int32_t selStart, int32_t selLength);
    void ApplyZoomText();
    // Window keys (key preview): KeyCode becomes 0 when swallowed. Shift: 1 shift, 2 ctrl, 4 alt.
    void FormKeyDown(int16_t& KeyCode, int16_t Shift);

    // Toolbar (Save and PrintPreview are also the control's events).
    void PrintPreview() override;
    void CopyPicture() { pict_.Copy(); }
    void ZoomIn() { pict_.ZoomSteps(1); }
    void ZoomOut() { pict_.ZoomSteps(-1); }
    void Zoom1() { pict_.ZoomFactor(1.0f); }
    void ZoomFit() { pict_.ZoomToFit(true); }
    void ZoomWidth() { pict_.ZoomToFit(false); }
    // The preview's image request: the shown picture and the caption.
    void RequireImage(StdPicture& Pict, std::u16string& Title) const;

    // PictViewOwner.
    void Zoomed(float Factor, int32_t Mode) override;
    void Save() override;

    // State the window mirrors.
    const std::u16string& Caption() const { return caption_; }
    const std::vector<ZoomListEntry>& ZoomList() const { return zoomList_; }
    int32_t ZoomIndex() const { return zoomIndex_; }
    const std::u16string& ZoomText() const { return zoomText_; }
    bool ZoomControlsVisible() const { return zoomVisible_; }
    bool SaveVisible() const { return saveVisible_; }
    bool FitAfterResize() const { return fitAfterResize_; }
    const std::u16string& PictFilename() const { return pictFilename_; }
    const std::u16string& SaveExtension() const { return saveExtension_; }
    struct Button {
        bool enabled = true;
        bool checked = false;
    };
    Button ZoomInButton() const { return zoomIn_; }
    Button ZoomOutButton() const { return zoomOut_; }
    Button Zoom1Button() const { return zoom1_; }
    Button ZoomWidthButton() const { return zoomWidth_; }
    Button ZoomFitButton() const { return zoomFit_; }
    // The control's place from the last resize.
    int32_t PictTop() const { return pictTop_; }
    int32_t PictWidth() const { return pictWidth_; }
    int32_t PictHeight() const { return pictHeight_; }

  private:
    void SetZoomText(const std::u16string& text, int32_t index);

    PictureViewerSite& site_;
    PictView& pict_;
    bool updatingZoom_ = false;
    std::u16string pictFilename_;
    std::u16string saveExtension_;
    bool fitAfterResize_ = false;
    std::u16string caption_;
    std::vector<ZoomListEntry> zoomList_;
    int32_t zoomIndex_ = -1;
    std::u16string zoomText_ = u"100%";
    bool zoomVisible_ = true;
    bool saveVisible_ = true;
    Button zoomIn_, zoomOut_, zoom1_{true, true}, zoomWidth_, zoomFit_;
    int32_t pictTop_ = kPictTop, pictWidth_ = 0, pictHeight_ = 0;
};

}  // namespace codrovan
