/*
 * Shows one picture in a scrollable, zoomable area and turns keys, mouse input and menu commands
 * into zoom, scroll and selection changes. The full picture is kept beside the copy on show, which
 * is made again on a zoom change; that step also lays out the scroll bars and puts the chosen
 * centre point back under its pixel. Layout comes before scrolling, because the bar limits it sets
 * bound the scroll values. Painting returns a list of operations built from the last layout and
 * does no drawing itself. The site supplies sizes, cursor and repainting, while the owner hears of
 * zoom, position and selection requests.
 */
#include "windows/pictures/PictView.h"

#include <algorithm>
#include <cmath>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Ico2Bmp.h"
#include "toolkit/drawing/Rounding.h"
#include "toolkit/drawing/ScalePict.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/logic/Keyboard.h"

namespace codrovan {

namespace {

// Pictures above this HIMETRIC size take long enough to reduce that the user is told.
constexpr int32_t kLargePicture = 50000;
// Scroll units moved by one arrow step or one unpaged wheel step.
constexpr int32_t kLine = 10;

int32_t Round(double v) {
    return NearestInt(v);
}

// The shift state that comes with the virtual key is thrown away, so the caller can compare only
// the key code.
uint8_t KeyOf(char c) {
    uint8_t shift = 0;
    return Keyboard::GetVirtualKey(static_cast<uint8_t>(c), shift);
}

// Gives whole percents, so a factor of 0.25 becomes "25%". Widening char by char works because the
// digits are ASCII.
std::u16string Percent(float factor) {
    const std::string digits = std::to_string(Round(double(factor) * 100));
    return std::u16string(digits.begin(), digits.end()) + u"%";
}

}  // namespace

// With a null owner the notifications go to noOwner_, so the calls below need no null test of
// their own.
PictView::PictView(PictViewSite& site, PictViewOwner* owner) : site_(site), owner_(owner) {
    // The reduction sits behind a replaceable function; RescaleShown copes with one that throws or
    // returns nothing.
    scaler_ = [](const StdPicture& picture, float factor) {
        return ScalePict::ScaleByFactor(picture, factor, nullptr, 0, 0);
    };
    plusKey_ = KeyOf('+');
    minusKey_ = KeyOf('-');
    // MenuEntries later sets visible and enabled on these same entries, finding them by item and
    // not by position. The order here is thus only the order in the menu.
    menu_ = {{PictMenuItem::Copy, u"&Copy"},
             {PictMenuItem::ZoomSep, u"-"},
             {PictMenuItem::ZoomIn, u"Zoom &in"},
             {PictMenuItem::ZoomOut, u"Zoom &out"},
             {PictMenuItem::Zoom1, u"&Actual size"},
             {PictMenuItem::Width, u"Fit to &width/height"},
             {PictMenuItem::Fit, u"&Fit in window"},
             {PictMenuItem::Sep2, u"-"},
             {PictMenuItem::Pop, u"Pop"},
             {PictMenuItem::Save, u"&Save as..."},
             {PictMenuItem::Preview, u"&Print preview..."}};
}

// ---- Zoom -----------------------------------------------------------------------------------

void PictView::ZoomFactor(float NewZoomFactor) {
    float v = NewZoomFactor;
    if (v >= 0.98f) v = 1.0f;
    if (v < 0.01f) v = 0.01f;
    SetZoom(v, 0);
}

void PictView::SetZoom(float factor, int32_t mode) {
    // Written as a negation so that NaN is turned away along with zero and negative factors.
    // ComputeFitFactor can go negative for a control less than 1 mm high or wide, and the zoom and
    // fit mode then stay as they were.
    if (!(factor > 0)) return;
    // The costly rescale is skipped for an unchanged factor, but the owner is still told below,
    // since the fit mode may have changed. SetPicture has to allow for this skip.
    if (factor != zoomFactor_) {
        zoomFactor_ = factor;
        RescaleShown();
        UpdatePointer();
    }
    fitMode_ = mode;
    (owner_ ? *owner_ : noOwner_).Zoomed(zoomFactor_, fitMode_);
    NotifyPosition();
}

// The step size follows the starting zoom and is then multiplied by Steps, so it does not shrink
// on the way. From 0.3, two steps down give 0.1; from 0.25, three steps down would give -0.05,
// which ZoomFactor raises to 0.01.
void PictView::ZoomSteps(int16_t Steps) {
    // Rounded to whole percents so that float noise, such as 0.2f being slightly above 0.2, does
    // not pick the wrong band.
    const double r = std::nearbyint(double(zoomFactor_) * 100) / 100;
    float step = 0;
    if (Steps > 0) {
        if (r < 0.1)
            step = 0.01f;
        else if (r < 0.2)
            step = 0.02f;
        else if (r < 1)
            step = 0.1f;
        else
            return;
    } else if (Steps < 0) {
        // The bounds belong to the other band than when zooming in: at exactly 0.2 a step down is
        // 0.02 and gives 0.18, while a step up is 0.1 and gives 0.3.
        if (r > 0.2)
            step = 0.1f;
        else if (r > 0.1)
            step = 0.02f;
        else if (r > 0.01)
            step = 0.01f;
        else
            return;
    } else {
        return;
    }
    ZoomFactor(zoomFactor_ + step * float(Steps));
}

// Actions are 0 zoom in, 1 zoom out, 2 full size, 3 fit entirely and 4 fit one dimension. Actions
// 3 and 4 are refused only while that fit mode is already on. Full size stays available in a fit
// mode even at factor 1, because choosing it also ends the fit mode.
bool PictView::IsZoomEnabled(int32_t ZoomAction) const {
    switch (ZoomAction) {
        case 0:
            return zoomFactor_ < 1;
        case 1:
            return std::nearbyint(double(zoomFactor_) * 100) / 100 > 0.01;
        case 2:
            return fitMode_ != 0 || zoomFactor_ != 1.0f;
        case 3:
            return fitMode_ != 1;
        case 4:
            return fitMode_ != 2;
        default:
            return false;
    }
}

// Mode 1 shows the whole picture; mode 2 fills one dimension and lets the other scroll.
void PictView::ZoomToFit(bool FitEntirely) {
    // Without a picture the mode is only remembered; SetPicture computes the factor for it when a
    // picture arrives.
    if (!picture_) {
        fitMode_ = FitEntirely ? 1 : 2;
        (owner_ ? *owner_ : noOwner_).Zoomed(zoomFactor_, fitMode_);
        return;
    }
    SetZoom(ComputeFitFactor(FitEntirely), FitEntirely ? 1 : 2);
}

// Works in millimetres: HIMETRIC sizes are hundredths of a millimetre. With room in the control
// the result is at most 1, so fitting never enlarges.
float PictView::ComputeFitFactor(bool FitEntirely) const {
    if (!picture_ || picture_->Width() == 0) return 1;
    const double w = PxToMMX(site_.OuterWidthPixels());
    const double h = PxToMMY(site_.OuterHeightPixels());
    const double pw = picture_->Width() / 100.0;
    const double ph = picture_->Height() / 100.0;
    if (FitEntirely) {
        // a is the width the reduced picture may take, with 1 mm kept free. For a picture of 200 x
        // 100 mm in a control of 101 x 31 mm, a starts at 100, but the height would be 50 against
        // 30 available, so a becomes 60 and the factor 0.3.
        double a = std::min(pw, w - 1);
        if (a * ph / pw > h - 1) a = ph > 0 ? (h - 1) * pw / ph : a;
        return static_cast<float>(a / pw);
    }
    // Room for a scroll bar is set aside both ways, since the larger factor taken below usually
    // leaves one dimension overflowing.
    const double roomX = w - 2 - PxToMMX(site_.SystemScrollBarPixels());
    const double roomY = h - 2 - PxToMMY(site_.SystemScrollBarPixels());
    const double fx = pw > roomX ? roomX / pw : 1;
    const double fy = ph > roomY && ph > 0 ? roomY / ph : 1;
    // The larger factor wins. With 0.5 for the width and 0.2 for the height the result is 0.5: the
    // width just fits and the height scrolls. A picture that already fits in either dimension
    // therefore stays at 1.
    return static_cast<float>(std::max(fx, fy));
}

// Rebuilds the shown picture for the current zoom and keeps the zoom centre in place.
// previousZoom_ still holds the factor that the scroll values belong to, so it may be updated only
// after they have been converted.
void PictView::RescaleShown() {
    const float previous = previousZoom_ == 0 ? 1.0f : previousZoom_;
    // From 1 up, the full picture is used and stretched while painting; below 1, a reduced copy is
    // made and painted unstretched. With a screen scale of 1.5, zoom 0.8 gives 1.2 and a stretch
    // of 1.2, while zoom 0.5 gives 0.75 and a copy at 0.75.
    const float s = float(site_.ScreenScaleFactor()) * zoomFactor_;
    paintScale_ = std::max(s, 1.0f);
    if (s >= 1) {
        shown_ = picture_;
    } else if (!picture_) {
        shown_ = nullptr;
    } else {
        site_.SetPointer(PictPointer::Hourglass);
        if (picture_->Height() > kLargePicture || picture_->Width() > kLargePicture) {
            text_ = u"Zooming to " + Percent(zoomFactor_) + u"...";
            // The refresh puts the message up before the reduction starts.
            site_.Refresh();
        }
        StdPicture reduced;
        try {
            reduced = scaler_(picture_, s);
        } catch (...) {
            InternalError::PassOverInHandler("PictView.RescaleShown");
            reduced = nullptr;
        }
        ++reductions_;
        // A failed or empty reduction falls back to the full picture, so the view does not go
        // blank.
        shown_ = reduced ? reduced : picture_;
        // Emptied without a repaint: a text the host had set goes too.
        text_.clear();
        site_.SetPointer(PictPointer::Default);
    }
    // A mouse zoom sets the centre to the clicked point beforehand; other zooms keep the middle of
    // the visible area in place.
    if (!zoomCentreSet_) {
        double vw = 0, vh = 0;
        GetVisibleSize(vw, vh);
        zoomCentreX_ = vw / 2;
        zoomCentreY_ = vh / 2;
        zoomCentreSet_ = true;
    }
    // Converts the centre to picture pixels at zoom 1 and then to the new zoom. With scroll 100,
    // centre 200 and zoom 0.5 to 1, (100 + 200) / 0.5 is 600, so the new scroll value is 600 - 200
    // = 400. The scroll values must be read here, before LayoutControls clamps them to the new
    // limits.
    const int32_t px = Round((h_.Value + zoomCentreX_) / previous);
    const int32_t py = Round((v_.Value + zoomCentreY_) / previous);
    const int32_t nx = Round(double(zoomFactor_) * px);
    const int32_t ny = Round(double(zoomFactor_) * py);
    LayoutControls();
    if (zoomCentreSet_) {
        const int32_t hv = std::clamp(Round(nx - zoomCentreX_), h_.Min, std::max(h_.Min, h_.Max));
        const int32_t vv = std::clamp(Round(ny - zoomCentreY_), v_.Min, std::max(v_.Min, v_.Max));
        ScrollTo(hv, vv);
        // The centre serves for one zoom; the next one picks its own unless a click sets it again.
        zoomCentreSet_ = false;
    }
    previousZoom_ = zoomFactor_;
    site_.Refresh();
}

void PictView::SetPicture(const StdPicture& NewPicture) {
    // Clearing a view that is already empty does nothing and tells the owner nothing.
    if (!picture_ && !NewPicture) return;
    StdPicture picture = NewPicture;
    if (picture && picture->Type() == PictureType::Icon) picture = Ico2Bmp::IconToPicture(picture, 0xFFFFFF);
    picture_ = picture;
    // Dropped before scrolling so that ScrollTo reports no position for the outgoing picture;
    // NotifyPosition returns at once when nothing is shown.
    shown_ = nullptr;
    selectionActive_ = false;
    selectionDrawn_ = false;
    ScrollTo(h_.Min, v_.Min);
    if (fitMode_ == 1 || fitMode_ == 2) {
        ZoomToFit(fitMode_ == 1);
        // SetZoom skips the rescale if the new picture needs the same factor as the old one, and
        // ZoomToFit does none for a null picture. In both cases shown_ is still null here and must
        // be brought up to date.
        if (!shown_) RescaleShown();
    } else {
        RescaleShown();
    }
    (owner_ ? *owner_ : noOwner_).PictureChanged(picture_);
    NotifyPosition();
}

// ---- Scrolling --------------------------------------------------------------------------------

int32_t PictView::ComputeScrollMax(int32_t content, int32_t view) {
    return std::clamp(content - view, 0, 32767);
}

// A page is nine tenths of the view, converted from pixels to bar units. For content 100000, view
// 1000, small change 10 and maximum 32767, one unit is about 3.02 pixels, so the 900 pixel page
// becomes 298 units. The result is never below the small change.
int32_t PictView::ComputeLargeChange(int32_t content, int32_t view, int32_t smallChange, int32_t maximum) {
    const int32_t e = Round(0.9 * view);
    double x = maximum == smallChange ? 1 : double(content - view) / double(maximum - smallChange);
    if (x < 1) x = 1;
    const int32_t g = std::min(Round(e / x), maximum);
    return std::max(g, smallChange);
}

// A bar with no range counts as being at the start, which also avoids dividing by zero.
float PictView::ScrollFraction(int32_t value, int32_t maximum) {
    return maximum <= 0 ? 0.0f : float(value) / float(maximum);
}

// Does not check the range: callers clamp first. An unchanged value causes neither a repaint nor a
// notification.
void PictView::SetBarValue(PictScrollBar& bar, int32_t value) {
    if (bar.Value == value) return;
    bar.Value = value;
    if (suppressScroll_) return;
    site_.Repaint();
    NotifyPosition();
}

// Out-of-range targets are clamped, so callers may pass raw arithmetic. The upper bound is taken
// as at least Min because std::clamp needs ordered bounds.
void PictView::ScrollTo(int32_t h, int32_t v) {
    h = std::clamp(h, h_.Min, std::max(h_.Min, h_.Max));
    v = std::clamp(v, v_.Min, std::max(v_.Min, v_.Max));
    const bool hd = h != h_.Value, vd = v != v_.Value;
    if (hd && vd) {
        // When both bars move, the first change is made silently. The second then repaints and
        // notifies once, with both values already in place.
        suppressScroll_ = true;
        SetBarValue(h_, h);
        suppressScroll_ = false;
        SetBarValue(v_, v);
    } else if (hd) {
        SetBarValue(h_, h);
    } else if (vd) {
        SetBarValue(v_, v);
    }
}

void PictView::ScrollBarChanged(bool horizontal, int32_t value) {
    PictScrollBar& bar = horizontal ? h_ : v_;
    SetBarValue(bar, std::clamp(value, bar.Min, std::max(bar.Min, bar.Max)));
}

void PictView::ScrollHorizontalBy(int32_t step) {
    SetBarValue(h_, std::clamp(h_.Value + step, h_.Min, std::max(h_.Min, h_.Max)));
}

void PictView::ScrollVerticalBy(int32_t step) {
    SetBarValue(v_, std::clamp(v_.Value + step, v_.Min, std::max(v_.Min, v_.Max)));
}

// Direction runs in groups: 0 to 3 move one line up, down, left, right; 4 to 7 a page and 8 to 11
// two pages in the same order. 12 and 14 go to the left and right ends, 13 and 15 to the first and
// last corners, 16 to the middle, 17 and 18 to the bottom and top. ProcessKeyDown relies on these
// numbers; unknown ones are ignored.
void PictView::Pan(int32_t Direction) {
    const int32_t hp = h_.LargeChange, vp = v_.LargeChange;
    switch (Direction) {
        case 0:
            ScrollVerticalBy(-kLine);
            break;
        case 1:
            ScrollVerticalBy(kLine);
            break;
        case 2:
            ScrollHorizontalBy(-kLine);
            break;
        case 3:
            ScrollHorizontalBy(kLine);
            break;
        case 4:
            ScrollVerticalBy(-vp);
            break;
        case 5:
            ScrollVerticalBy(vp);
            break;
        case 6:
            ScrollHorizontalBy(-hp);
            break;
        case 7:
            ScrollHorizontalBy(hp);
            break;
        case 8:
            ScrollVerticalBy(-2 * vp);
            break;
        case 9:
            ScrollVerticalBy(2 * vp);
            break;
        case 10:
            ScrollHorizontalBy(-2 * hp);
            break;
        case 11:
            ScrollHorizontalBy(2 * hp);
            break;
        case 12:
            SetBarValue(h_, h_.Min);
            break;
        case 13:
            ScrollTo(h_.Min, v_.Min);
            break;
        case 14:
            SetBarValue(h_, std::max(h_.Min, h_.Max));
            break;
        case 15:
            ScrollTo(h_.Max, v_.Max);
            break;
        case 16:
            ScrollTo(Round(h_.Max / 2.0), Round(v_.Max / 2.0));
            break;
        case 17:
            ScrollTo(h_.Value, v_.Max);
            break;
        case 18:
            ScrollTo(h_.Value, v_.Min);
            break;
        default:
            break;
    }
}

// Reports left, top, width and height of the visible part as fractions of the picture. For a
// picture 1000 wide, a view of 400 and the bar halfway, left is 600 * 0.5 / 1000 = 0.3 and width
// 0.4. The width or height exceeds 1 when the picture is smaller than the view.
void PictView::NotifyPosition() {
    if (!shown_) return;
    int32_t pw = 0, ph = 0;
    GetDisplayPixelSize(pw, ph);
    if (pw <= 0 || ph <= 0) return;
    double vw = 0, vh = 0;
    GetVisibleSize(vw, vh);
    const double fh = ScrollFraction(h_.Value, h_.Max), fv = ScrollFraction(v_.Value, v_.Max);
    (owner_ ? *owner_ : noOwner_)
        .PositionChanged(float((pw - vw) * fh / pw), float((ph - vh) * fv / ph), float(vw / pw),
                         float(vh / ph));
}

// Reverses NotifyPosition: left 0.3 with 0.4 visible is 0.3 / 0.6 = 0.5 of the bar's range.
// Negative input is caught by the clamp in ScrollTo.
void PictView::SetPosition(float LeftPercentage, float TopPercentage) {
    double fw = 0, fh = 0;
    if (shown_) {
        int32_t pw = 0, ph = 0;
        GetDisplayPixelSize(pw, ph);
        double vw = 0, vh = 0;
        GetVisibleSize(vw, vh);
        if (pw > 0) fw = std::min(1.0, vw / pw);
        if (ph > 0) fh = std::min(1.0, vh / ph);
    }
    double left = LeftPercentage, top = TopPercentage;
    // When the whole dimension is visible the divisor would be 0, so the value is left undivided.
    if (fw < 1) left /= 1 - fw;
    if (fh < 1) top /= 1 - fh;
    ScrollTo(Round(h_.Max * std::min(left, 1.0)), Round(v_.Max * std::min(top, 1.0)));
}

// ---- Selection --------------------------------------------------------------------------------

void PictView::SetSelection(float LeftPercentage, float TopPercentage, float WidthPercentage,
                            float HeightPercentage) {
    selLeft_ = LeftPercentage;
    selTop_ = TopPercentage;
    selRight_ = std::min(selLeft_ + WidthPercentage, 1.0f);
    selBottom_ = std::min(selTop_ + HeightPercentage, 1.0f);
    // A selection of the whole picture counts as none. The exact comparison with 1 works because
    // right and bottom are capped at exactly 1.
    selectionActive_ = !(selLeft_ == 0 && selTop_ == 0 && selRight_ == 1 && selBottom_ == 1);
    DrawSelection();
}

void PictView::Selection(float& left, float& top, float& right, float& bottom) const {
    left = selLeft_;
    top = selTop_;
    right = selRight_;
    bottom = selBottom_;
}

// Only asks: the owner receives the wanted corner, and the stored selection changes when
// SetSelection is called. The point becomes the centre of the selection, so a click at 0.5 with a
// selection 0.2 wide reports left 0.4.
void PictView::MoveSelectionTo(double X, double Y) {
    if (!IsCursorOverPicture()) return;
    int32_t pw = 0, ph = 0;
    GetDisplayPixelSize(pw, ph);
    if (pw <= 0 || ph <= 0) return;
    double ox = 0, oy = 0;
    GetPictureOffset(ox, oy);
    const double fx = (X - ox) / pw, fy = (Y - oy) / ph;
    const float left = float(std::clamp(fx - (selRight_ - selLeft_) / 2, 0.0, 1.0));
    const float top = float(std::clamp(fy - (selBottom_ - selTop_) / 2, 0.0, 1.0));
    (owner_ ? *owner_ : noOwner_).SelectionMoved(left, top);
}

// Takes the cursor from the site and not from event coordinates, so it can also be used where no
// mouse event is at hand. The right and bottom edges count as inside.
bool PictView::IsCursorOverPicture() const {
    if (!shown_) return false;
    int32_t cx = 0, cy = 0;
    site_.CursorInControl(cx, cy);
    double ox = 0, oy = 0;
    GetPictureOffset(ox, oy);
    int32_t pw = 0, ph = 0;
    GetDisplayPixelSize(pw, ph);
    const double x = cx - ox, y = cy - oy;
    return x >= 0 && x <= pw && y >= 0 && y <= ph;
}

// Works out the frame in control pixels and keeps it for DrawnSelection. The fractions apply to
// the part of the display that fits the view, and the colour tells whether the control is active.
// It does not notify the site; DrawSelection adds that.
void PictView::UpdateSelection() {
    selectionDrawn_ = false;
    if (!selectionActive_) return;
    int32_t pw = 0, ph = 0;
    if (shown_) GetDisplayPixelSize(pw, ph);
    double vw = 0, vh = 0;
    GetVisibleSize(vw, vh);
    const double dw = std::min<double>(pw, vw), dh = std::min<double>(ph, vh);
    double ox = 0, oy = 0;
    GetPictureOffset(ox, oy);
    drawnX1_ = dw * selLeft_ + ox;
    drawnY1_ = dh * selTop_ + oy;
    drawnX2_ = dw * selRight_ + ox;
    drawnY2_ = dh * selBottom_ + oy;
    selColor_ = site_.IsActiveControl() ? PictColor::Red : PictColor::Highlight;
    selectionDrawn_ = true;
}

void PictView::DrawSelection() {
    UpdateSelection();
    site_.SelectionChanged();
}

// Returns false and leaves the arguments untouched when there is no frame to draw.
bool PictView::DrawnSelection(double& x1, double& y1, double& x2, double& y2, uint32_t& color) const {
    if (!selectionDrawn_) return false;
    x1 = drawnX1_;
    y1 = drawnY1_;
    x2 = drawnX2_;
    y2 = drawnY2_;
    color = selColor_;
    return true;
}

// ---- Members and properties ---------------------------------------------------------------------

void PictView::Copy() {
    site_.SetPointer(PictPointer::Hourglass);
    try {
        if (picture_) {
            TheHost().TheClipboard().SetItems({});
            StdPict::CopyToClipboard(picture_);
        }
    } catch (...) {
        // The copy is a convenience: a failure leaves the clipboard as it is.
        InternalError::PassOverInHandler("PictView.Copy");
    }
    site_.SetPointer(PictPointer::Default);
    UpdatePointer();
}

void PictView::HostKeyDownNotify(int16_t& KeyCode, int16_t Shift) {
    // While KeyDownEvent runs, the owner may pass the same key back through here. Ignoring it
    // keeps the key from being processed twice.
    if (inKeyDown_) return;
    ProcessKeyDown(KeyCode, Shift);
}

void PictView::HostKeyUpNotify(int16_t& KeyCode, int16_t Shift) {
    ProcessKeyUp(KeyCode, Shift);
}

// Switching on records the cursor and both scroll values as the anchor from which MouseMove
// computes every later position. Calling it again while on takes a new anchor. If there is nothing
// to scroll, the request leaves the state unchanged.
void PictView::MousePan(bool SetOnOff) {
    if (!SetOnOff) {
        mousePan_ = false;
    } else if (CanPan()) {
        mousePan_ = true;
        site_.CursorOnScreen(panCursorX_, panCursorY_);
        panStartH_ = h_.Value;
        panStartV_ = v_.Value;
    }
    UpdatePointer();
}

// Looks at the range and not at whether a bar is visible: a bar hidden for lack of space still
// allows panning. With scroll bars disabled the range is empty, so panning is off as well.
bool PictView::CanPan() const {
    return shown_ && (h_.Min < h_.Max || v_.Min < v_.Max);
}

void PictView::Text(const std::u16string& v) {
    if (designMode_) throw VBError(382, "PictView.Text", "The text cannot be set while the host is designed");
    // Setting the same text again costs no repaint.
    if (v == text_) return;
    text_ = v;
    site_.Refresh();
}

void PictView::BackColor(uint32_t v) {
    backColor_ = v;
    site_.Refresh();
}

// Can be changed only at design time; ReadProperties writes the field directly and so is not
// stopped by this check.
void PictView::Centered(bool v) {
    if (!designMode_)
        throw VBError(393, "PictView.Centered", "Centered can be set only while the host is designed");
    centered_ = v;
}

void PictView::Font(const PropertyFont& v) {
    font_ = v;
    // The font matters only to the text, so without text no repaint is needed.
    if (!text_.empty()) site_.Refresh();
}

void PictView::Placeholder(bool v) {
    placeholder_ = v;
    site_.Refresh();
}

namespace {
// The system's application-workspace colour as a stored colour value (system colour 12).
constexpr int32_t kStoredAppWorkspace = static_cast<int32_t>(0x8000000Cu);

// Translates only the application-workspace colour; other values keep their 32 bits through the
// cast. ColorOf is the inverse, and the two must change together or saved colours come back
// altered.
int32_t StoredColor(uint32_t color) {
    return color == PictColor::AppWorkspace ? kStoredAppWorkspace : static_cast<int32_t>(color);
}

uint32_t ColorOf(int32_t stored) {
    return stored == kStoredAppWorkspace ? PictColor::AppWorkspace : static_cast<uint32_t>(stored);
}
}  // namespace

// Names and defaults match those in ReadProperties and must be changed in both places. The picture
// is not written here; the reader receives it as a separate argument.
void PictView::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(u"EnablePop", enablePop_, false);
    bag.WriteProperty(u"EnableSave", enableSave_, false);
    bag.WriteProperty(u"EnablePreview", enablePreview_, false);
    bag.WriteProperty(u"Text", text_, std::u16string());
    bag.WriteProperty(u"EnableZoom", enableZoom_, true);
    bag.WriteProperty(u"EnablePopupMenu", enablePopupMenu_, true);
    bag.WriteProperty(u"EnableScrollBars", enableScrollBars_, true);
    bag.WriteProperty(u"BackColor", StoredColor(backColor_), kStoredAppWorkspace);
    bag.WriteProperty(u"Centered", centered_, false);
    bag.WriteProperty(u"BorderStyle", int32_t{borderStyle_}, int32_t{1});
    bag.WriteProperty(u"Font", font_, ambientFont_);
    bag.WriteProperty(u"Placeholder", placeholder_, false);
}

void PictView::ReadProperties(const PropertyBag& bag, const StdPicture& picture) {
    // Set before the stored font is read because SetPicture below can already cause painting.
    font_ = ambientFont_;
    enablePop_ = bag.Read(u"EnablePop", false);
    enableSave_ = bag.Read(u"EnableSave", false);
    enablePreview_ = bag.Read(u"EnablePreview", false);
    text_ = bag.Read(u"Text", std::u16string());
    if (picture) SetPicture(picture);
    enableZoom_ = bag.Read(u"EnableZoom", true);
    enablePopupMenu_ = bag.Read(u"EnablePopupMenu", true);
    enableScrollBars_ = bag.Read(u"EnableScrollBars", true);
    backColor_ = ColorOf(bag.Read(u"BackColor", kStoredAppWorkspace));
    centered_ = bag.Read(u"Centered", false);
    borderStyle_ = static_cast<int16_t>(bag.Read(u"BorderStyle", int32_t{1}));
    font_ = bag.Read(u"Font", ambientFont_);
    placeholder_ = bag.Read(u"Placeholder", false);
    site_.Refresh();
}

// ---- Layout -------------------------------------------------------------------------------------

void PictView::GetDisplayPixelSize(int32_t& width, int32_t& height) const {
    width = height = 0;
    if (!shown_) return;
    const int32_t w = Round(double(shown_->Width()) * site_.DpiX() / 2540);
    const int32_t h = Round(double(shown_->Height()) * site_.DpiY() / 2540);
    width = Round(double(w) * paintScale_);
    height = Round(double(h) * paintScale_);
}

// Depends on the bar visibility and sizes left by the last LayoutControls, so a call made during a
// relayout still sees the earlier state.
void PictView::GetVisibleSize(double& width, double& height) const {
    width = site_.OuterWidthPixels() - (v_.Visible ? v_.Width : 0);
    height = site_.OuterHeightPixels() - (h_.Visible ? h_.Height : 0);
}

// Without centered_ the offset is zero. With it, the picture goes to the right edge less 1 mm, and
// only vertically to the middle. If 1 mm were 4 pixels, a picture 300 wide in a view of 500 would
// start at 196. The space left over on the left or above can hold the text.
void PictView::GetPictureOffset(double& xPixels, double& yPixels) const {
    xPixels = yPixels = 0;
    if (!shown_ || !centered_) return;
    int32_t pw = 0, ph = 0;
    GetDisplayPixelSize(pw, ph);
    double vw = 0, vh = 0;
    GetVisibleSize(vw, vh);
    const double oneX = MMToPxX(1), oneY = MMToPxY(1);
    double x = vw - oneX > pw ? vw - pw - oneX : 0;
    // Keeps 1 mm below the picture when space is short: with 4 pixels to the mm, 106 for a picture
    // of 100 gives min(3, 2) = 2. A view of 102 gives -2, which is raised to 0 below.
    double y = vh > ph ? std::min((vh - ph) / 2, vh - ph - oneY) : 0;
    xPixels = Round(x);
    yPixels = std::max(0, Round(y));
}

// One pixel at 96 dpi, two at 192. The doubling for an active centered control serves as its focus
// mark, which is why FocusChanged repaints in that case.
int32_t PictView::ShadowPixels() const {
    int32_t s = std::max(1, Round(site_.DpiX() / 96));
    if (centered_ && site_.IsActiveControl()) s *= 2;
    return s;
}

// Shrinks both bars by one common ratio until each takes at most a fifth of the control, but not
// below 11 pixels, or the system size if that is under 12. With a system size of 17 and a control
// of 40 x 200, the ratio gives 8 and the minimum lifts it to 11. That exceeds a fifth of 40, so
// the vertical bar is too big, while the horizontal one is allowed.
void PictView::SizeScrollBars(int32_t& bwOut, int32_t& bhOut, bool& hTooBig, bool& vTooBig) const {
    const double outerW = site_.OuterWidthPixels(), outerH = site_.OuterHeightPixels();
    const double system = std::max(1, site_.SystemScrollBarPixels());
    double bw = system, bh = system;
    const double minW = system >= 12 ? 11 : system, minH = minW;
    const double k = std::min(0.2 * outerW / bw, 0.2 * outerH / bh);
    if (k < 1) {
        bw *= k;
        bh *= k;
    }
    bw = std::max(bw, minW);
    bh = std::max(bh, minH);
    hTooBig = bh > 0.2 * outerH;
    vTooBig = bw > 0.2 * outerW;
    // Whole pixels, cut down so that a bar that fits stays within its fifth.
    bwOut = static_cast<int32_t>(bw);
    bhOut = static_cast<int32_t>(bh);
}

// Sets range, size and visibility of the bars, then the focus box and the corner button. Scroll
// values are changed directly here, without repaint or position report, so callers do both
// afterwards.
void PictView::LayoutControls() {
    const int32_t outerW = site_.OuterWidthPixels(), outerH = site_.OuterHeightPixels();
    bool hNeed = false, vNeed = false, hVis = false, vVis = false;
    if (!shown_) {
        h_.Visible = v_.Visible = false;
    } else if (!enableScrollBars_) {
        h_.Visible = v_.Visible = false;
        // An empty range holds the picture at its start and makes CanPan false.
        h_.Max = h_.Min;
        v_.Max = v_.Min;
        h_.Value = std::min(h_.Value, h_.Max);
        v_.Value = std::min(v_.Value, v_.Max);
    } else {
        int32_t bw = 0, bh = 0;
        bool hTooBig = false, vTooBig = false;
        SizeScrollBars(bw, bh, hTooBig, vTooBig);
        const int32_t b = BorderThickness();
        const int32_t roomX = outerW - 2 * b, roomY = outerH - 2 * b;
        int32_t pw = 0, ph = 0;
        GetDisplayPixelSize(pw, ph);
        hNeed = roomX < pw;
        vNeed = roomY < ph;
        // One bar takes room from the other direction. With 500 pixels of room, a picture 490 wide
        // fits until a vertical bar of 17 leaves 483, and then a horizontal bar is needed too.
        if (vNeed && roomX - bw < pw)
            hNeed = true;
        else if (hNeed && roomY - bh < ph)
            vNeed = true;
        hVis = hNeed && !hTooBig;
        vVis = vNeed && !vTooBig;
        const int32_t viewW = outerW - (vVis ? bw : 0) - 2 * b;
        const int32_t viewH = outerH - (hVis ? bh : 0) - 2 * b;
        // Set even for hidden bars, because the corner button takes its size from both.
        v_.Width = bw;
        h_.Height = bh;
        // The range follows the need for scrolling and not the visibility, so keys and dragging
        // still work when a bar is too big to show.
        if (vNeed) {
            v_.Max = ComputeScrollMax(ph, viewH);
            v_.LargeChange = ComputeLargeChange(ph, viewH, v_.SmallChange, v_.Max);
            if (outerW - bw - 2 * b > 0) v_.Left = outerW - bw - 2 * b;
            v_.Top = 0;
            v_.Height = hVis ? outerH - bh - 2 * b : outerH - 2 * b;
            if (v_.Height <= 0) vVis = false;
        } else {
            v_.Max = v_.Min;
        }
        if (hNeed) {
            h_.Max = ComputeScrollMax(pw, viewW);
            h_.LargeChange = ComputeLargeChange(pw, viewW, h_.SmallChange, h_.Max);
            h_.Left = 0;
            if (outerH - bh - 2 * b > 0) h_.Top = outerH - bh - 2 * b;
            const int32_t width = vVis ? outerW - bw - 2 * b : outerW - 2 * b;
            if (width > 0) h_.Width = width;
        } else {
            h_.Max = h_.Min;
        }
        h_.Value = std::clamp(h_.Value, h_.Min, std::max(h_.Min, h_.Max));
        v_.Value = std::clamp(v_.Value, v_.Min, std::max(v_.Min, v_.Max));
        h_.Visible = hVis;
        v_.Visible = vVis;
    }
    if (h_.Visible && v_.Visible) {
        // The box fills the square where both bars meet. With fewer than two bars it is parked,
        // empty, at the lower right corner.
        focusBox_ = {v_.Left, h_.Top, v_.Width, h_.Height, true};
    } else {
        focusBox_ = {outerW, outerH, 0, 0, false};
    }
    corner_.Visible = false;
    if (enablePop_ && (h_.Visible || v_.Visible)) {
        const int32_t bw = v_.Width, bh = h_.Height;
        corner_ = {outerW - bw, outerH - bh, bw, bh, false};
        const bool hidden =
            corner_.Height > bh || corner_.Width > bw || corner_.Height < 3.5 || corner_.Width < 3.5;
        if (!hidden) {
            corner_.Visible = true;
            // With a single bar the button would lie on its end, so the bar is shortened. With two
            // bars the button uses the square between them.
            if (h_.Visible && !v_.Visible)
                h_.Width -= corner_.Width;
            else if (v_.Visible && !h_.Visible)
                v_.Height -= corner_.Height;
        }
    }
    // The range may have changed, and with it whether the crosshair applies.
    UpdatePointer();
    site_.LayoutChanged();
}

// ---- Painting -----------------------------------------------------------------------------------

std::vector<PictPaintOp> PictView::DrawView() {
    using Op = PictPaintOp;
    using K = PictPaintOp::Kind;
    // Operations are listed back to front, so later ones cover earlier ones. The selection frame
    // is not among them; it is refreshed at the end and fetched through DrawnSelection.
    std::vector<Op> ops;
    auto box = [&](K kind, uint32_t color, double x1, double y1, double x2, double y2) {
        Op op;
        op.kind = kind;
        op.color = color;
        op.x1 = x1;
        op.y1 = y1;
        op.x2 = x2;
        op.y2 = y2;
        ops.push_back(op);
    };
    const double outerW = site_.OuterWidthPixels(), outerH = site_.OuterHeightPixels();
    const int32_t s = ShadowPixels();
    double x = 0, y = 0;
    GetPictureOffset(x, y);
    int32_t pw = 0, ph = 0;
    placeholderDrawn_ = false;
    if (!shown_) {
        if (placeholder_) {
            // A frame 1 mm inside the right and bottom edges with a drop shadow.
            const double w = Round(MMToPxX(PxToMMX(outerW) - 1)), h = Round(MMToPxY(PxToMMY(outerH) - 1));
            // Boxes drawn from corner to corner take both corners.
            box(K::FillBox, PictColor::DarkShadow, w, s, w + s + 1, s + h + 1);
            box(K::FillBox, PictColor::DarkShadow, s, h, s + w + 1, s + h + 1);
            box(K::Outline, PictColor::Black, 0, 0, w, h);
            placeholderDrawn_ = true;
        }
    } else {
        selectionDrawn_ = false;
        GetDisplayPixelSize(pw, ph);
        // Metafiles and icons can leave parts of their area unpainted, so they get a white ground.
        // A bitmap covers its own area, and only the space right of it and below it is filled.
        if (shown_->Type() != PictureType::Bitmap) {
            box(K::FillBox, PictColor::White, x, y, x + pw, y + ph);
        } else {
            box(K::FillBox, backColor_, x + pw, 0, 1.2 * outerW, 1.2 * outerH);
            box(K::FillBox, backColor_, 0, y + ph, 1.2 * outerW, 1.2 * outerH);
        }
        box(K::FillBox, PictColor::DarkShadow, x + pw, y + s, x + pw + s, y + s + ph);
        box(K::FillBox, PictColor::DarkShadow, x + s, y + ph, x + s + pw, y + ph + s);
        double vw = 0, vh = 0;
        GetVisibleSize(vw, vh);
        Op picture;
        picture.kind = K::Picture;
        picture.x1 = x;
        picture.y1 = y;
        picture.x2 = x + pw;
        picture.y2 = y + ph;
        // The source position is in unstretched pixels, hence the division. With a picture of 1200
        // in a view of 600, the bar halfway and a stretch of 1.5, sx is 600 * 0.5 / 1.5 = 200 and
        // sw is 800.
        picture.sx = Round((pw - vw) * ScrollFraction(h_.Value, h_.Max) / paintScale_);
        picture.sy = Round((ph - vh) * ScrollFraction(v_.Value, v_.Max) / paintScale_);
        picture.sw = pw / paintScale_;
        picture.sh = ph / paintScale_;
        ops.push_back(picture);
        const bool border = borderStyle_ != 0;
        // With a control border, a picture edge gets its own line only where it lies away from the
        // control's edge. Without a border all four are drawn.
        const bool right = !border || vw > pw, left = !border || x > 0;
        const bool bottom = !border || vh > ph, top = !border || y > 0;
        if (right) box(K::Line, PictColor::WindowText, x + pw, y, x + pw, y + ph);
        if (left) box(K::Line, PictColor::WindowText, x, y, x, y + ph);
        if (bottom) box(K::Line, PictColor::WindowText, x, y + ph, x + pw, y + ph);
        if (top) box(K::Line, PictColor::WindowText, x, y, x + pw, y);
        if (right && bottom) box(K::Pixel, PictColor::WindowText, x + pw, y + ph, x + pw, y + ph);
        if (left && top) box(K::Pixel, PictColor::WindowText, x, y, x, y);
    }
    // Text is left out when neither picture, placeholder nor border is there to go with it.
    if (!text_.empty() && !(!shown_ && !placeholder_ && borderStyle_ == 0)) {
        int32_t tw = 0, th = 0;
        site_.TextSize(text_, tw, th);
        if (!shown_ && !centered_) box(K::FillBox, PictColor::White, 0, y, outerW, y + th + 2);
        Op text;
        text.kind = K::Text;
        text.color = PictColor::AmbientFore;
        text.text = text_;
        if (x > 0) {
            // Turned by 90 degrees, reading upwards, left of the picture: its width is the text's
            // height and its height the text's length.
            const int32_t px = Round(x), py = Round(y + 1);
            // If the turned text does not fit beside the picture it is omitted and not moved
            // elsewhere.
            if (px - th >= 1 && py + tw < outerH) {
                text.rotated = true;
                text.x1 = px - th;
                text.y1 = py + tw;
                ops.push_back(text);
            }
        } else {
            bool print = true;
            // There is room above the picture, so the text goes there; otherwise it is written
            // over the top of the picture.
            if (th < y) {
                text.x1 = x + 1;
                text.y1 = y - th;
            } else {
                text.y1 = y + 1;
                if (centered_) {
                    const double width =
                        shown_ ? pw : (placeholderDrawn_ ? Round(MMToPxX(PxToMMX(outerW) - 1)) : 0);
                    int32_t sw = 0, sh = 0;
                    // The leading space is only measured, to keep a gap between the text and the
                    // right edge it is aligned to.
                    site_.TextSize(u" " + text_, sw, sh);
                    text.x1 = x + width - sw;
                    // Right-aligned text that would start left of the picture is not printed at
                    // all.
                    print = text.x1 + tw < outerW && text.x1 >= x;
                } else {
                    text.x1 = x + 2;
                }
            }
            if (print) ops.push_back(text);
        }
    }
    UpdateSelection();
    return ops;
}

// A zoom pointer outranks panning, and panning outranks the hover pointers. At the smallest zoom
// it shows only zooming in, at full size only zooming out. Over the picture, the crosshair for
// scrolling replaces the selection pointer.
void PictView::UpdatePointer() {
    PictPointer pointer = PictPointer::Default;
    if (zoomPointer_) {
        pointer = zoomFactor_ <= 0.01f ? PictPointer::ZoomIn
                  : zoomFactor_ >= 1   ? PictPointer::ZoomOut
                                       : PictPointer::Zoom;
    } else if (mousePan_) {
        pointer = PictPointer::Pan;
    } else {
        const bool over = IsCursorOverPicture();
        if (selectionActive_ && over) pointer = PictPointer::MoveSelection;
        if (CanPan() && over) pointer = PictPointer::Crosshair;
    }
    site_.SetPointer(pointer);
}

// ---- Input --------------------------------------------------------------------------------------

void PictView::KeyDownEvent(int16_t& KeyCode, int16_t Shift) {
    // Set around the owner's handler so that a key it hands back through HostKeyDownNotify is
    // ignored. The owner sees the key first and by reference, so a change it makes decides what is
    // processed afterwards.
    inKeyDown_ = true;
    try {
        (owner_ ? *owner_ : noOwner_).KeyDown(KeyCode, Shift);
        ProcessKeyDown(KeyCode, Shift);
    } catch (...) {
        // Key handling must never take the host down.
        InternalError::PassOverInHandler("PictView.KeyDownEvent");
    }
    inKeyDown_ = false;
}

void PictView::KeyUpEvent(int16_t& KeyCode, int16_t Shift) {
    try {
        (owner_ ? *owner_ : noOwner_).KeyUp(KeyCode, Shift);
        ProcessKeyUp(KeyCode, Shift);
    } catch (...) {
        InternalError::PassOverInHandler("PictView.KeyUpEvent");
    }
}

// Codes are Windows virtual keys. Setting KeyCode to 0 tells the caller that the key has been used
// up. Movement keys come first and work even with zoom disabled; the context menu key follows,
// then the zoom keys.
void PictView::ProcessKeyDown(int16_t& KeyCode, int16_t Shift) {
    // The Shift key starts mouse panning, and any other key ends it.
    MousePan(KeyCode == 16);
    const bool shift = Shift & 1, ctrl = Shift & 2, alt = Shift & 4;
    const bool both = shift && ctrl, either = shift || ctrl;
    // Keys may be passed on by the host while another control is active. The typing keys + and -
    // then zoom only with Ctrl, so that ordinary typing does not change the zoom.
    const bool active = site_.IsActiveControl() || ctrl;
    // Arrows move a line alone, a page with Shift or Ctrl, and to the end with both.
    auto pan = [&](int32_t none, int32_t one, int32_t two) {
        Pan(both ? two : either ? one : none);
        KeyCode = 0;
    };
    switch (KeyCode) {
        case 38:
        case 104:
            pan(0, 4, 18);
            return;
        case 40:
        case 98:
            pan(1, 5, 17);
            return;
        case 37:
        case 100:
            pan(2, 6, 12);
            return;
        case 39:
        case 102:
            pan(3, 7, 14);
            return;
        case 33:
            Pan(both ? 18 : shift ? 8 : ctrl ? 6 : 4);
            KeyCode = 0;
            return;
        case 34:
            Pan(both ? 17 : shift ? 9 : ctrl ? 7 : 5);
            KeyCode = 0;
            return;
        case 36:
            Pan(ctrl ? 13 : 12);
            KeyCode = 0;
            return;
        case 35:
            Pan(ctrl ? 15 : 14);
            KeyCode = 0;
            return;
        case 103:
            // The corner keys of the numeric pad move along both axes, as two separate scrolls.
            Pan(either ? 6 : 2);
            Pan(either ? 4 : 0);
            KeyCode = 0;
            return;
        case 105:
            Pan(either ? 7 : 3);
            Pan(either ? 4 : 0);
            KeyCode = 0;
            return;
        case 97:
            Pan(either ? 6 : 2);
            Pan(either ? 5 : 1);
            KeyCode = 0;
            return;
        case 99:
            Pan(either ? 7 : 3);
            Pan(either ? 5 : 1);
            KeyCode = 0;
            return;
        case 12:
        case 101:
            if (ctrl) {
                if (enableZoom_) CycleZoom();
            } else {
                Pan(16);
            }
            KeyCode = 0;
            return;
        default:
            break;
    }
    if (Keyboard::IsContextMenuKey(KeyCode, Shift) && site_.IsActiveControl()) {
        int32_t cx = 0, cy = 0;
        site_.CursorInControl(cx, cy);
        // The key is used up even when no picture is shown and therefore no menu appears.
        if (enablePopupMenu_) {
            if (shown_) ShowPopupMenu(cx, cy);
        } else {
            // The owner expects container units, the site reports pixels.
            const double u = site_.ContainerUnitsPerPixel();
            (owner_ ? *owner_ : noOwner_).OnPopupMenu(float(cx * u), float(cy * u));
        }
        KeyCode = 0;
        return;
    }
    if (!enableZoom_) return;
    const int16_t steps = shift ? 2 : 1;
    if (KeyCode == 107 && !alt) {
        ZoomSteps(steps);
        KeyCode = 0;
    } else if (KeyCode == plusKey_) {
        // Windows reports AltGr as Ctrl with Alt, and that combination types characters, so it is
        // left alone.
        if (active && !(ctrl && alt)) {
            ZoomSteps(steps);
            KeyCode = 0;
        }
    } else if (KeyCode == 109 && !alt) {
        ZoomSteps(static_cast<int16_t>(-steps));
        KeyCode = 0;
    } else if (KeyCode == minusKey_) {
        if (active && !(ctrl && alt)) {
            ZoomSteps(static_cast<int16_t>(-steps));
            KeyCode = 0;
        }
    } else if (KeyCode == 17) {
        zoomPointer_ = true;
        UpdatePointer();
    } else if ((KeyCode == 48 || KeyCode == 49) && Shift == 2) {
        ZoomFactor(1.0f);
        KeyCode = 0;
    } else if (KeyCode == 50 && Shift == 2) {
        ZoomToFit(false);
        KeyCode = 0;
    } else if (KeyCode == 51 && Shift == 2) {
        ZoomToFit(true);
        KeyCode = 0;
    } else if (KeyCode >= 52 && KeyCode <= 57 && Shift == 2) {
        // Ctrl with 4 to 9 selects 40 to 90 percent: code 53 gives 5 * 0.1 = 0.5.
        ZoomFactor(float(KeyCode - 48) * 0.1f);
    } else if (KeyCode == 73 && both) {
        ZoomFactor(1.0f);
        KeyCode = 0;
    } else if (KeyCode == 106) {
        ZoomToFit(shift);
        KeyCode = 0;
    } else if (KeyCode == 111) {
        ZoomFactor(1.0f);
        KeyCode = 0;
    } else if (KeyCode == 117 && alt) {
        ZoomSteps(shift ? -1 : 1);
        KeyCode = 0;
    }
}

void PictView::ProcessKeyUp(int16_t& KeyCode, int16_t /*Shift*/) {
    if (KeyCode == 16) {
        MousePan(false);
        KeyCode = 0;
    } else if (KeyCode == 17) {
        zoomPointer_ = false;
        UpdatePointer();
    }
}

void PictView::MouseDown(int16_t Button, int16_t Shift, double X, double Y) {
    // Any button press first ends a pan in progress; the middle button may start a new one below.
    MousePan(false);
    const bool ctrl = Shift & 2;
    if (Button & 1) {
        if (ctrl && enableZoom_) {
            // The centre must be stored before zooming, because RescaleShown uses it to keep the
            // clicked point under the cursor.
            zoomCentreX_ = X;
            zoomCentreY_ = Y;
            zoomCentreSet_ = true;
            ZoomSteps(1);
        } else if (CanPan()) {
            // The drag works from this start point and these scroll values, which DragPan reads on
            // each move. A selection is moved by clicking only when there is nothing to drag.
            dragStartX_ = X;
            dragStartY_ = Y;
            dragStartH_ = h_.Value;
            dragStartV_ = v_.Value;
            site_.StartDragPan(Round(X), Round(Y));
        } else if (selectionActive_) {
            MoveSelectionTo(X, Y);
        }
    } else if (Button & 2) {
        if (ctrl && enableZoom_) {
            zoomCentreX_ = X;
            zoomCentreY_ = Y;
            zoomCentreSet_ = true;
            ZoomSteps(-1);
        } else if (!enablePopupMenu_) {
            const double u = site_.ContainerUnitsPerPixel();
            (owner_ ? *owner_ : noOwner_).OnPopupMenu(float(X * u), float(Y * u));
        } else if (shown_) {
            ShowPopupMenu(X, Y);
        }
    } else if (Button & 4) {
        if (ctrl && enableZoom_)
            CycleZoom();
        else if ((Shift & 7) == 0)
            MousePan(true);
    }
}

// Ctrl shows the zoom pointer and suspends everything else. Otherwise Shift starts a pan, and a
// pan goes on only while Shift or the middle button is held.
void PictView::MouseMove(int16_t Button, int16_t Shift, double X, double Y) {
    if ((Shift & 2) && enableZoom_) {
        zoomPointer_ = true;
        UpdatePointer();
        return;
    }
    zoomPointer_ = false;
    UpdatePointer();
    if (!mousePan_) {
        if (Shift & 1) MousePan(true);
        if (!mousePan_) {
            if ((Button & 1) && selectionActive_) MoveSelectionTo(X, Y);
            return;
        }
    }
    if ((Shift & 1) || (site_.MouseButtons() & 4)) {
        int32_t cx = 0, cy = 0;
        site_.CursorOnScreen(cx, cy);
        // Ten scroll units per pixel, always measured from the anchor, so rounding and clamping do
        // not add up. With the anchor at 400, the cursor at 405 and a start value of 100, the
        // target is 150.
        ScrollTo(panStartH_ + 10 * (cx - panCursorX_), panStartV_ + 10 * (cy - panCursorY_));
    } else {
        MousePan(false);
    }
}

void PictView::MouseUp(int16_t Button, int16_t /*Shift*/, double /*X*/, double /*Y*/) {
    if (Button & 4) mousePan_ = false;
}

// The picture follows the mouse, so moving right lowers the scroll value. Pixels are converted to
// bar units: with 600 hidden pixels, a maximum of 600 and a start at 300, a move of 60 gives 300 -
// 60 / 600 * 601, which is 240.
void PictView::DragPan(double X, double Y) {
    if (!shown_) return;
    int32_t pw = 0, ph = 0;
    GetDisplayPixelSize(pw, ph);
    double vw = 0, vh = 0;
    GetVisibleSize(vw, vh);
    const double dx = X - dragStartX_, dy = Y - dragStartY_;
    int32_t h = h_.Value, v = v_.Value;
    if (pw - vw > 0) h = Round(dragStartH_ - dx / (pw - vw) * (h_.Max + 1));
    if (ph - vh > 0) v = Round(dragStartV_ - dy / (ph - vh) * (v_.Max + 1));
    ScrollTo(h, v);
}

// Goes from full size to filling one dimension, then to the whole picture, then back to full size.
// From a free zoom it takes the next smaller fit, or full size if the zoom is already below both.
void PictView::CycleZoom() {
    if (fitMode_ == 2) {
        ZoomToFit(true);
    } else if (fitMode_ == 1) {
        ZoomFactor(1.0f);
    } else if (zoomFactor_ > ComputeFitFactor(false)) {
        ZoomToFit(false);
    } else if (zoomFactor_ > ComputeFitFactor(true)) {
        ZoomToFit(true);
    } else {
        ZoomFactor(1.0f);
    }
}

std::vector<PictMenuEntry> PictView::MenuEntries() {
    for (PictMenuEntry& e : menu_) {
        switch (e.item) {
            case PictMenuItem::ZoomSep:
                e.visible = enableZoom_;
                break;
            case PictMenuItem::ZoomIn:
            case PictMenuItem::ZoomOut:
            case PictMenuItem::Zoom1:
            case PictMenuItem::Width:
            case PictMenuItem::Fit: {
                e.visible = enableZoom_;
                // Maps the items from ZoomIn to Fit to the action numbers of IsZoomEnabled. The
                // last two are swapped, since Width is action 4 and Fit is 3. The five enum values
                // must stay consecutive and in this order.
                static constexpr int32_t kAction[] = {0, 1, 2, 4, 3};
                if (enableZoom_) e.enabled = IsZoomEnabled(kAction[int(e.item) - int(PictMenuItem::ZoomIn)]);
                break;
            }
            case PictMenuItem::Sep2:
                e.visible = enablePop_ || enableSave_ || enablePreview_;
                break;
            case PictMenuItem::Pop:
                e.visible = enablePop_;
                break;
            case PictMenuItem::Save:
                e.visible = enableSave_;
                break;
            case PictMenuItem::Preview:
                e.visible = enablePreview_;
                break;
            default:
                break;
        }
    }
    return menu_;
}

void PictView::ShowPopupMenu(double X, double Y) {
    const double w = site_.OuterWidthPixels(), h = site_.OuterHeightPixels();
    // A menu called up by key can have the cursor outside the control; it then opens in the
    // middle.
    if (X < 0 || X > w) X = w / 2;
    if (Y < 0 || Y > h) Y = h / 2;
    site_.ShowMenu(MenuEntries(), Round(X), Round(Y));
}

void PictView::MenuCommand(PictMenuItem item) {
    PictViewOwner& owner = owner_ ? *owner_ : noOwner_;
    switch (item) {
        case PictMenuItem::Copy:
            Copy();
            break;
        case PictMenuItem::ZoomIn:
            ZoomSteps(1);
            break;
        case PictMenuItem::ZoomOut:
            ZoomSteps(-1);
            break;
        case PictMenuItem::Zoom1:
            ZoomFactor(1.0f);
            break;
        case PictMenuItem::Width:
            ZoomToFit(false);
            break;
        case PictMenuItem::Fit:
            ZoomToFit(true);
            break;
        case PictMenuItem::Pop:
            owner.Pop();
            break;
        case PictMenuItem::Save:
            owner.Save();
            break;
        case PictMenuItem::Preview:
            owner.PrintPreview();
            break;
        default:
            break;
    }
}

void PictView::CornerButtonClick() {
    // Focus goes to the box before the owner acts.
    site_.FocusBox();
    (owner_ ? *owner_ : noOwner_).Pop();
}

void PictView::OLEDragDrop(int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y) {
    // Zero means that no drop takes place, so a drag is refused unless the owner sets an effect.
    Effect = 0;
    (owner_ ? *owner_ : noOwner_).OLEDragDrop(Effect, Button, Shift, X, Y);
}

void PictView::OLEDragOver(int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y,
                           int16_t& State) {
    Effect = 0;
    (owner_ ? *owner_ : noOwner_).OLEDragOver(Effect, Button, Shift, X, Y, State);
}

void PictView::Resize() {
    // Laying out notifies the site, which may lead to another resize; the flag stops that
    // recursion.
    if (inResize_) return;
    inResize_ = true;
    LayoutControls();
    NotifyPosition();
    site_.Refresh();
    inResize_ = false;
}

void PictView::FocusChanged(bool gained) {
    if (!gained) MousePan(false);
    // The shadow width of a centered control depends on whether it is active.
    if (centered_) site_.Refresh();
}

// With a selection the steps go to the owner and the picture stays put. Horizontal steps take
// precedence, so YSteps counts only when XSteps is 0.
void PictView::Scroll(int32_t XSteps, int32_t YSteps, bool ScrollPage) {
    if (selectionActive_) {
        (owner_ ? *owner_ : noOwner_).SelectionScrolled(XSteps, YSteps);
        return;
    }
    if (XSteps != 0) {
        ScrollHorizontalBy(XSteps * (ScrollPage ? h_.LargeChange : kLine));
        MousePan(false);
    } else if (YSteps != 0) {
        ScrollVerticalBy(YSteps * (ScrollPage ? v_.LargeChange : kLine));
    }
}

void PictView::Zoom(int32_t Steps) {
    // Notches that arrive before the collected zoom runs only add to it: one zoom by the sum.
    const bool running = pendingZoomSteps_ != 0;
    pendingZoomSteps_ += Steps;
    // Scheduling happens only when the sum leaves zero. Steps of +1 and -1 cancel out, and the
    // next one schedules again; a run that finds the sum at zero simply returns.
    if (!running && pendingZoomSteps_ != 0) site_.SchedulePendingZoom();
}

void PictView::ApplyPendingZoom() {
    const int32_t steps = pendingZoomSteps_;
    if (steps == 0) return;
    // With zooming disabled the owner receives the steps instead and can apply them to the
    // selection.
    if (!enableZoom_)
        (owner_ ? *owner_ : noOwner_).SelectionZoomed(steps);
    else
        ZoomSteps(static_cast<int16_t>(std::clamp(steps, -32768, 32767)));
    // Cleared only after the zoom, so that steps arriving during it see a run in progress and do
    // not schedule another.
    pendingZoomSteps_ = 0;
}

// Moves sideways by whole pages, or passes the steps to the owner while a selection is active.
void PictView::BackwardForwardClick(int32_t Steps) {
    if (selectionActive_) {
        (owner_ ? *owner_ : noOwner_).SelectionBackwardForwardClick(Steps);
        return;
    }
    ScrollHorizontalBy(Steps * h_.LargeChange);
}

}  // namespace codrovan
