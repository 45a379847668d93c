#pragma once
// The picture view control without its window: one picture shown at a zoom of 1 to 100 percent
// with two scroll bars, panning by keys and mouse, an own popup menu, an overlay text, a
// placeholder frame and a selection rectangle that lets one view act as the overview of another.
// The model holds the zoom, fit, scroll, selection and layout arithmetic, the key and mouse tables
// and what is painted where; the widget (windows/pictures/ui/PictViewWidget) only mirrors the scroll bars,
// measures text and paints the plan the model gives. Lengths the user sees are millimetres (the
// control's own scale); scroll values are pixels of the displayed picture.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/drawing/Picture.h"
#include "toolkit/logic/Mouse.h"
#include "toolkit/logic/PropertyBag.h"

namespace codrovan {

// The events of the control, in the numbering of its event interface. Defaults ignore them.
class PictViewOwner {
  public:
    virtual ~PictViewOwner() = default;
    virtual void OnPopupMenu(float /*X*/, float /*Y*/) {}
    virtual void KeyDown(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
    virtual void Pop() {}
    virtual void Zoomed(float /*Factor*/, int32_t /*Mode*/) {}
    virtual void Save() {}
    virtual void PrintPreview() {}
    // The drag data stay with the widget; the host decides the effect (0 on entry).
    virtual void OLEDragDrop(int32_t& /*Effect*/, int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/,
                             float& /*Y*/) {}
    virtual void OLEDragOver(int32_t& /*Effect*/, int16_t& /*Button*/, int16_t& /*Shift*/, float& /*X*/,
                             float& /*Y*/, int16_t& /*State*/) {}
    virtual void PictureChanged(const StdPicture& /*Picture*/) {}
    virtual void PositionChanged(float /*Left*/, float /*Top*/, float /*Width*/, float /*Height*/) {}
    virtual void SelectionMoved(float /*Left*/, float /*Top*/) {}
    virtual void SelectionScrolled(int32_t /*XSteps*/, int32_t /*YSteps*/) {}
    virtual void SelectionZoomed(int32_t /*Steps*/) {}
    virtual void SelectionBackwardForwardClick(int32_t /*Steps*/) {}
    virtual void KeyUp(int16_t& /*KeyCode*/, int16_t& /*Shift*/) {}
};

// The pointers the control shows.
enum class PictPointer { Default, Arrow, Hourglass, ZoomIn, Zoom, ZoomOut, Pan, MoveSelection, Crosshair };

// The zoom items of the popup menu, in its order.
enum class PictMenuItem { Copy, ZoomSep, ZoomIn, ZoomOut, Zoom1, Width, Fit, Sep2, Pop, Save, Preview };

struct PictMenuEntry {
    PictMenuItem item;
    std::u16string caption;
    bool visible = true;
    bool enabled = true;
};

// What the model asks of the window around it. The widget answers from Qt; tests from a recorder.
class PictViewSite {
  public:
    virtual ~PictViewSite() = default;
    // The control's outer size in pixels and the screen's horizontal and vertical pixels per inch.
    virtual int32_t OuterWidthPixels() const = 0;
    virtual int32_t OuterHeightPixels() const = 0;
    virtual double DpiX() const { return 96; }
    virtual double DpiY() const { return 96; }
    // The style's scroll bar thickness in pixels.
    virtual int32_t SystemScrollBarPixels() const { return 17; }
    // The cursor in the control's pixels (it may lie outside) and on the screen.
    virtual void CursorInControl(int32_t& x, int32_t& y) const = 0;
    virtual void CursorOnScreen(int32_t& x, int32_t& y) const = 0;
    // Mouse buttons held now: 1 left, 2 right, 4 middle.
    virtual int32_t MouseButtons() const { return 0; }
    // The control or one of its children has the focus in the active window.
    virtual bool IsActiveControl() const = 0;
    // The container's units per control pixel (twips: 15 at 96 dpi).
    virtual double ContainerUnitsPerPixel() const { return 15; }
    // Painting: a full refresh (erased first) or a repaint over the existing surface.
    virtual void Refresh() = 0;
    virtual void Repaint() = 0;
    // The selection rectangle changed (the overlay the widget keeps on top).
    virtual void SelectionChanged() {}
    virtual void SetPointer(PictPointer /*pointer*/) {}
    // Children's layout (scroll bars, corner button, focus box) changed.
    virtual void LayoutChanged() {}
    virtual void ShowMenu(const std::vector<PictMenuEntry>& /*entries*/, int32_t /*x*/, int32_t /*y*/) {}
    // Starts the drag that pans the picture at the point (pixels).
    virtual void StartDragPan(int32_t /*x*/, int32_t /*y*/) {}
    // The focus box takes the focus (corner button click).
    virtual void FocusBox() {}
    // Runs ApplyPendingZoom from a zero-delay timer.
    virtual void SchedulePendingZoom() = 0;
    // The whole screen scale factor (ScaleIconBitmap.GetScaleFactor).
    virtual int32_t ScreenScaleFactor() const { return 1; }
    // Text measured in the control's font: width and height in pixels.
    virtual void TextSize(const std::u16string& text, int32_t& width, int32_t& height) const {
        width = static_cast<int32_t>(text.size()) * 7;
        height = 13;
    }
};

// One scroll bar as the model keeps it; the widget mirrors it.
struct PictScrollBar {
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Value = 0;
    int32_t SmallChange = 10;
    int32_t LargeChange = 1;
    bool Visible = false;
    // Placement in pixels.
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

struct PictBox {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = false;
};

// What DrawView paints, in pixels of the control, in this order.
struct PictPaintOp {
    enum class Kind { FillBox, Outline, Line, Pixel, Picture, Text };
    Kind kind = Kind::FillBox;
    // Colour as 0x00BBGGRR (red lowest) or a system colour code below.
    uint32_t color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Picture: the source rectangle in the shown picture's pixels.
    double sx = 0, sy = 0, sw = 0, sh = 0;
    std::u16string text;
    bool rotated = false;
};

// System colours the plan names: the widget takes them from its palette.
namespace PictColor {
inline constexpr uint32_t kSystem = 0x80000000u;
inline constexpr uint32_t DarkShadow = kSystem | 21;
inline constexpr uint32_t WindowText = kSystem | 8;
inline constexpr uint32_t Highlight = kSystem | 13;
inline constexpr uint32_t AppWorkspace = kSystem | 12;
inline constexpr uint32_t AmbientFore = kSystem | 18;
inline constexpr uint32_t White = 0xFFFFFF;
inline constexpr uint32_t Black = 0;
inline constexpr uint32_t Red = 0x0000FF;
}  // namespace PictColor

class PictView : public MouseEvents {
  public:
    // Makes a reduced copy of a picture (ScalePict.ScaleByFactor unless a test replaces it).
    using Scaler = std::function<StdPicture(const StdPicture&, float)>;

    PictView(PictViewSite& site, PictViewOwner* owner = nullptr);
    void SetOwner(PictViewOwner* owner) { owner_ = owner; }
    void SetScaler(Scaler scaler) { scaler_ = std::move(scaler); }
    // Qt has no design mode: the host says whether it is being designed.
    void SetDesignMode(bool design) { designMode_ = design; }
    // The container's font, the default of the Font property.
    void SetAmbientFont(const PropertyFont& font) { ambientFont_ = font; }

    // Public members.
    void Copy();
    void HostKeyDownNotify(int16_t& KeyCode, int16_t Shift);
    void HostKeyUpNotify(int16_t& KeyCode, int16_t Shift);
    void RequestPosition() { NotifyPosition(); }
    void SetPosition(float LeftPercentage, float TopPercentage);
    void SetSelection(float LeftPercentage, float TopPercentage, float WidthPercentage,
                      float HeightPercentage);
    float ZoomFactor() const { return zoomFactor_; }
    void ZoomFactor(float NewZoomFactor);
    bool IsZoomEnabled(int32_t ZoomAction) const;
    void ZoomSteps(int16_t Steps);
    void SetPicture(const StdPicture& NewPicture);
    void ZoomToFit(bool FitEntirely);
    void Pan(int32_t Direction);
    bool MousePan() const { return mousePan_; }
    void MousePan(bool SetOnOff);

    // Properties.
    const StdPicture& Picture() const { return picture_; }
    const StdPicture& PictureShown() const { return shown_; }
    bool EnablePop() const { return enablePop_; }
    void EnablePop(bool v) { enablePop_ = v; }
    bool EnableSave() const { return enableSave_; }
    void EnableSave(bool v) { enableSave_ = v; }
    bool EnablePreview() const { return enablePreview_; }
    void EnablePreview(bool v) { enablePreview_ = v; }
    const std::u16string& Text() const { return text_; }
    void Text(const std::u16string& v);
    bool EnableZoom() const { return enableZoom_; }
    void EnableZoom(bool v) { enableZoom_ = v; }
    bool EnablePopupMenu() const { return enablePopupMenu_; }
    void EnablePopupMenu(bool v) { enablePopupMenu_ = v; }
    bool EnableScrollBars() const { return enableScrollBars_; }
    void EnableScrollBars(bool v) { enableScrollBars_ = v; }
    // The back colour: a colour value or PictColor::AppWorkspace.
    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t v);
    bool Centered() const { return centered_; }
    void Centered(bool v);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t v) { borderStyle_ = v; }
    const PropertyFont& Font() const { return font_; }
    void Font(const PropertyFont& v);
    bool Placeholder() const { return placeholder_; }
    void Placeholder(bool v);

    // Persisted properties: only values that differ from their defaults, in the table's order.
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag, const StdPicture& picture = nullptr);

    // State for the widget and the tests.
    int32_t FitMode() const { return fitMode_; }
    float PaintScale() const { return paintScale_; }
    bool SelectionActive() const { return selectionActive_; }
    void Selection(float& left, float& top, float& right, float& bottom) const;
    int32_t PendingZoomSteps() const { return pendingZoomSteps_; }
    const PictScrollBar& HScroll() const { return h_; }
    const PictScrollBar& VScroll() const { return v_; }
    const PictBox& CornerButton() const { return corner_; }
    const PictBox& FocusBoxPlace() const { return focusBox_; }
    bool ZoomPointer() const { return zoomPointer_; }
    // Reduced copies made so far (the performance counter).
    int64_t Reductions() const { return reductions_; }

    // Scroll model.
    static int32_t ComputeScrollMax(int32_t content, int32_t view);
    static int32_t ComputeLargeChange(int32_t content, int32_t view, int32_t smallChange, int32_t maximum);
    static float ScrollFraction(int32_t value, int32_t maximum);
    void ScrollTo(int32_t h, int32_t v);
    // A scroll bar moved by the user (the widget's value change).
    void ScrollBarChanged(bool horizontal, int32_t value);
    float ComputeFitFactor(bool FitEntirely) const;

    // Layout and painting.
    void LayoutControls();
    void GetPictureOffset(double& xPixels, double& yPixels) const;
    void GetDisplayPixelSize(int32_t& width, int32_t& height) const;
    // Visible size in pixels.
    void GetVisibleSize(double& width, double& height) const;
    std::vector<PictPaintOp> DrawView();
    // Erases the last selection rectangle and draws the current one (the widget's overlay).
    void DrawSelection();
    // The rectangle on screen (pixels) and its colour; false when none is drawn.
    bool DrawnSelection(double& x1, double& y1, double& x2, double& y2, uint32_t& color) const;
    bool SelectionDrawn() const { return selectionDrawn_; }
    void UpdatePointer();
    bool CanPan() const;

    // Input. Positions are control pixels; buttons 1 left, 2 right, 4 middle; shift 1, 2, 4.
    void KeyDownEvent(int16_t& KeyCode, int16_t Shift);
    void KeyUpEvent(int16_t& KeyCode, int16_t Shift);
    void ProcessKeyDown(int16_t& KeyCode, int16_t Shift);
    void ProcessKeyUp(int16_t& KeyCode, int16_t Shift);
    void MouseDown(int16_t Button, int16_t Shift, double X, double Y);
    void MouseMove(int16_t Button, int16_t Shift, double X, double Y);
    void MouseUp(int16_t Button, int16_t Shift, double X, double Y);
    void DragPan(double X, double Y);
    void CycleZoom();
    std::vector<PictMenuEntry> MenuEntries();
    void ShowPopupMenu(double X, double Y);
    void MenuCommand(PictMenuItem item);
    void CornerButtonClick();
    void OLEDragDrop(int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void OLEDragOver(int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, int16_t& State);
    void Resize();
    void FocusChanged(bool gained);
    // The wheel hook's events.
    void Scroll(int32_t XSteps, int32_t YSteps, bool ScrollPage) override;
    void Zoom(int32_t Steps) override;
    void BackwardForwardClick(int32_t Steps) override;
    // The collected wheel zoom, run once from the site's timer.
    void ApplyPendingZoom();

  private:
    void SetZoom(float factor, int32_t mode);
    void RescaleShown();
    void NotifyPosition();
    void ScrollHorizontalBy(int32_t step);
    void ScrollVerticalBy(int32_t step);
    void SetBarValue(PictScrollBar& bar, int32_t value);
    void SizeScrollBars(int32_t& bw, int32_t& bh, bool& hTooBig, bool& vTooBig) const;
    void MoveSelectionTo(double X, double Y);
    bool IsCursorOverPicture() const;
    double PxToMMX(double px) const { return px * 25.4 / site_.DpiX(); }
    double PxToMMY(double px) const { return px * 25.4 / site_.DpiY(); }
    double MMToPxX(double mm) const { return mm * site_.DpiX() / 25.4; }
    double MMToPxY(double mm) const { return mm * site_.DpiY() / 25.4; }
    int32_t ShadowPixels() const;
    int32_t BorderThickness() const { return borderStyle_ == 1 ? 2 : 0; }
    void UpdateSelection();

    PictViewSite& site_;
    PictViewOwner* owner_ = nullptr;
    PictViewOwner noOwner_;
    Scaler scaler_;
    bool designMode_ = false;

    StdPicture shown_;
    StdPicture picture_;
    float zoomFactor_ = 1.0f;
    float paintScale_ = 1.0f;
    double dragStartX_ = 0, dragStartY_ = 0;
    int32_t dragStartH_ = 0, dragStartV_ = 0;
    bool mousePan_ = false;
    bool zoomPointer_ = false;
    int32_t panCursorX_ = 0, panCursorY_ = 0, panStartH_ = 0, panStartV_ = 0;
    int32_t fitMode_ = 0;
    uint8_t plusKey_ = 0, minusKey_ = 0;
    bool placeholder_ = false, centered_ = false, enableScrollBars_ = true, enablePopupMenu_ = true;
    bool enableZoom_ = true;
    std::u16string text_;
    bool enablePop_ = false, enableSave_ = false, enablePreview_ = false;
    bool inKeyDown_ = false;
    bool zoomCentreSet_ = false;
    double zoomCentreX_ = 0, zoomCentreY_ = 0;  // pixels
    float selLeft_ = 0, selTop_ = 0, selRight_ = 1, selBottom_ = 1;
    uint32_t selColor_ = 0;
    bool selectionActive_ = false, selectionDrawn_ = false, suppressScroll_ = false;
    double drawnX1_ = 0, drawnY1_ = 0, drawnX2_ = 0, drawnY2_ = 0;
    float previousZoom_ = 0;
    int32_t pendingZoomSteps_ = 0;
    bool inResize_ = false;
    uint32_t backColor_ = PictColor::AppWorkspace;
    int16_t borderStyle_ = 1;
    PropertyFont font_;
    PropertyFont ambientFont_;
    PictScrollBar h_, v_;
    PictBox corner_, focusBox_;
    bool placeholderDrawn_ = false;
    int64_t reductions_ = 0;
    std::vector<PictMenuEntry> menu_;
};

}  // namespace codrovan
