#pragma once
// The print preview without its window: one picture spread over a grid of printer pages at a
// print-out zoom of 5 to 1000 percent, the zoom list with its page-grid entries, the placement of
// a bitmap over several pages, the pages as they are drawn in the preview area (empty pages grey,
// hidden pages crossed), hiding pages, dragging the picture, and the print job on the printer of
// the program-wide printer object. Lengths are millimetres unless named otherwise. The window
// (windows/pictures/ui/PreviewWindow) shows the state, mirrors the zoom and orientation lists and paints
// the plan this model gives.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/drawing/Picture.h"
#include "toolkit/drawing/PrintContext.h"

namespace codrovan {

class PrintDialog;

// The owner of a preview (the picture window): asked for the picture when none was given.
class PreviewOwner {
  public:
    virtual ~PreviewOwner() = default;
    virtual void RequireImage(StdPicture& /*picture*/, std::u16string& /*title*/, float /*zoom*/) {}
};

enum class PreviewIcon { Information, Exclamation, Critical };

// What the model asks of its window.
class PreviewSite {
  public:
    virtual ~PreviewSite() = default;
    // The preview area's inner size in millimetres and its horizontal pixels per inch.
    virtual double AreaWidthMM() const = 0;
    virtual double AreaHeightMM() const = 0;
    virtual double AreaDpi() const { return 96; }
    virtual void Message(const std::u16string& text, PreviewIcon icon) = 0;
    virtual void SetCaption(const std::u16string& caption) = 0;
    // The state changed: mirror the lists and buttons and repaint the preview area.
    virtual void Changed() = 0;
    // Shows the window modally; returns when it is closed.
    virtual void ShowModal() {}
    virtual void SetHourglass(bool /*on*/) {}
    // Opens the zoom list (F4).
    virtual void DropDownZoom() {}
    // Alt+F5 and Alt+F10: 0 normal, 2 maximised.
    virtual void SetWindowState(int /*state*/) {}
    // A print job on the printer object's current printer; null when none can be had.
    virtual std::unique_ptr<PrintContext> OpenPrintJob() = 0;
    // Shows the printer object's Print Setup dialog; true when confirmed.
    virtual bool ShowPrintSetup() { return false; }
};

struct ZoomEntry {
    std::u16string text;
    int32_t data = 0;
};

// The page source rectangle: the part of the picture on one page, in picture pixels.
struct PageSource {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// What the preview area shows, in the area's millimetres.
struct PreviewPaintOp {
    enum class Kind { Fill, Outline, Line, Picture };
    Kind kind = Kind::Fill;
    uint32_t color = 0;  // 0x00BBGGRR; kShadow for the system's dark 3-D shadow colour
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Picture: the source rectangle in the display picture's millimetres.
    double sx = 0, sy = 0, sw = 0, sh = 0;
    static constexpr uint32_t kShadow = 0x80000015u;
};

class PreviewModel {
  public:
    using Scaler = std::function<StdPicture(const StdPicture&, float)>;

    PreviewModel(PreviewSite& site, PrintDialog& printer, PreviewOwner* owner = nullptr);
    void SetScaler(Scaler scaler) { scaler_ = std::move(scaler); }

    // Shows the preview modally (see the window's operations).
    void Display(bool MultiPage, const std::u16string& AppTitleVersion, const StdPicture& Picture,
                 const std::u16string& PictureTitle, bool EnableRelayout);
    static int32_t PagesReq(float ImgSize, float PageSize);
    void Mouse_Zoom(int32_t steps) { ZoomBy(0.1 * steps); }

    void GetImage(bool multiPage);
    void SetImage(const StdPicture& picture, const std::u16string& title, bool multiPage);
    void UpdatePrinter();
    // The printable page and the unprintable margins, as UpdatePrinter sets them.
    void SetPageGeometry(double width, double height, double marginX, double marginY) {
        pageW_ = width;
        pageH_ = height;
        marginX_ = marginX;
        marginY_ = marginY;
    }
    void UpdateOrientationList();
    void UpdatePageCount();
    void Layout();
    void ClampOffsets();
    double FitZoom(int32_t across, int32_t down) const;
    void FillZoomList();
    void AddPagesEntry(int32_t a, int32_t b, double zoom);
    void SetZoomFactor(double zoom);
    // The zoom combo's click or Enter: selected is the entry chosen (-1: the typed text).
    void ApplyZoomFromList();
    void ZoomBy(double delta);
    // The zoom combo's typed text; Enter applies it.
    void SetZoomText(const std::u16string& text) {
        zoomText_ = text;
        selected_ = -1;
    }
    void SelectZoomEntry(int32_t index);
    // Characters the zoom combo takes: Backspace, digits and the percent sign.
    static bool ZoomKeyAccepted(char16_t c);
    // The window's keys (key preview); true when consumed. comboFocused: a combo box has the focus.
    bool KeyDown(int16_t keyCode, int16_t shift, bool comboFocused = false);
    void OrientationClicked(int32_t index);
    void SetupClicked();
    void RelayoutClicked();
    void PlacePicture();
    // Print button.
    void PrintClicked();
    void PrintPages();

    // Pages on screen.
    std::vector<PreviewPaintOp> DrawPages();
    // Right click on the preview area at (x, y) mm.
    void RightClick(double x, double y);
    // Left button down: true when the point lies on the picture and a drag starts.
    bool StartDrag(double x, double y);
    void Drop(double x, double y);
    // The picture's rectangle on screen.
    void PictureRect(double& left, double& top, double& right, double& bottom) const;
    PageSource PageSourceRect(int32_t c, int32_t r, double px, double py) const;
    // Whether the area (inclusive pixels) of a bitmap picture is pure white, folded onto a tile.
    bool IsEmptyArea(const StdPicture& picture, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The picture scaled for the screen, made once per factor.
    StdPicture DisplayPicture();

    // State.
    double Zoom() const { return zoom_; }
    double PageWidth() const { return pageW_; }
    double PageHeight() const { return pageH_; }
    double MarginX() const { return marginX_; }
    double MarginY() const { return marginY_; }
    int32_t PagesAcross() const { return pagesX_; }
    int32_t PagesDown() const { return pagesY_; }
    double OffsetX() const { return offX_; }
    double OffsetY() const { return offY_; }
    void SetOffsets(double x, double y) {
        offX_ = x;
        offY_ = y;
    }
    double PictureWidth() const { return picW_; }
    double PictureHeight() const { return picH_; }
    double DisplayScale() const { return scale_; }
    double OriginX() const { return originX_; }
    double OriginY() const { return originY_; }
    const StdPicture& CurrentPicture() const { return picture_; }
    bool Hidden(int32_t page) const {
        return page >= 1 && size_t(page) <= hidden_.size() && hidden_[page - 1];
    }
    bool Empty(int32_t page) const { return page >= 1 && size_t(page) <= empty_.size() && empty_[page - 1]; }
    void SetHidden(int32_t page, bool on) {
        if (page >= 1 && size_t(page) <= hidden_.size()) hidden_[page - 1] = on;
    }
    void SetEmpty(int32_t page, bool on) {
        if (page >= 1 && size_t(page) <= empty_.size()) empty_[page - 1] = on;
    }
    bool PrintEnabled() const { return printEnabled_; }
    bool RelayoutVisible() const { return relayout_; }
    const std::vector<ZoomEntry>& ZoomList() const { return zoomList_; }
    int32_t SelectedZoom() const { return selected_; }
    const std::u16string& ZoomText() const { return zoomText_; }
    const std::vector<std::u16string>& OrientationList() const { return orientations_; }
    int32_t OrientationIndex() const { return orientationIndex_; }
    const std::u16string& Caption() const { return caption_; }
    // Counters: screen scalings made and pixels of tiles inspected.
    int64_t Scalings() const { return scalings_; }
    int64_t InspectedPixels() const { return inspected_; }

  private:
    void UpdateAll();
    void UpdatePrintEnabled();
    void SetCaption(const std::u16string& caption);
    bool EmptyTest(int32_t c, int32_t r, double sourceX, double sourceY, double width, double height,
                   bool& empty);
    bool PrintBitmapPages(PrintContext& job, int32_t total, std::u16string& failure);
    bool PrintMetafilePages(PrintContext& job, int32_t total, std::u16string& failure);
    void DrawBadge(DeviceContext& dc, int32_t c, int32_t r);
    bool Printable(int32_t page) const { return !Hidden(page) && !Empty(page); }
    double MMToPx(double mm) const { return mm * site_.AreaDpi() / 25.4; }
    double PxToMM(double px) const { return px * 25.4 / site_.AreaDpi(); }

    PreviewSite& site_;
    PrintDialog& printer_;
    PreviewOwner* owner_;
    Scaler scaler_;
    std::u16string titleText_, pictureTitle_, caption_;
    StdPicture picture_;
    double picW_ = 1, picH_ = 1, screenFactor_ = 1;
    double zoom_ = 1;
    double pageW_ = 0, pageH_ = 0, marginX_ = 0, marginY_ = 0;
    int32_t pagesX_ = 0, pagesY_ = 0;
    std::vector<bool> hidden_, empty_;
    double offX_ = 0, offY_ = 0, scale_ = 1, originX_ = 0, originY_ = 0, grabX_ = 0, grabY_ = 0;
    StdPicture display_;
    double displayFactor_ = 0;
    bool suppressOrientation_ = false;
    bool relayout_ = false;
    bool printEnabled_ = false;
    std::vector<ZoomEntry> zoomList_;
    int32_t selected_ = -1;
    std::u16string zoomText_;
    std::vector<std::u16string> orientations_{u"Portrait", u"Landscape"};
    int32_t orientationIndex_ = 0;
    int64_t scalings_ = 0, inspected_ = 0;
};

}  // namespace codrovan
