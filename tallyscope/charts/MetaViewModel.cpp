/*
 * Shows one borrowed drawing surface in a control and runs the zoom, copy, save and print commands
 * on it. Mouse and key input comes in through the model, which either opens the popup menu or
 * zooms, and a chosen menu item comes back through MenuCommand to the same public methods that a
 * host can call directly. Whatever needs the window goes out through the site. The commands and
 * Paint do nothing until a surface is set.
 */
#include "tallyscope/charts/MetaViewModel.h"

#include <cmath>

#include "platform/InternalError.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/drawing/DrawingSurface.h"
#include "toolkit/drawing/PrintContext.h"
#include "toolkit/printing/PrintDialog.h"

namespace codrovan {

namespace {

// Rounds to the nearest whole number; in the default rounding mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Whole(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// The hourglass until the end of the command, also when the command throws.
class SiteHourglass {
  public:
    explicit SiteHourglass(MetaViewSite& site) : site_(site) { site_.ShowHourglass(); }
    ~SiteHourglass() { site_.RestoreMousePointer(); }
    // Not copyable, since each copy would restore the pointer once more on its destruction.
    SiteHourglass(const SiteHourglass&) = delete;
    SiteHourglass& operator=(const SiteHourglass&) = delete;

  private:
    MetaViewSite& site_;
};

}  // namespace

// Needs a surface: it dereferences surface_ unchecked, so callers test for null first. w and h go
// into GetSizeFit as the control's size and come back fitted.
void MetaViewModel::FitSize(int32_t& w, int32_t& h) const {
    w = Whole(site_.ScaleWidth());
    h = Whole(site_.ScaleHeight());
    surface_->GetSizeFit(w, h);
}

void MetaViewModel::CopyToClipboard(bool UseCurrentSize) {
    if (!surface_) return;
    int32_t w = 0, h = 0;
    if (UseCurrentSize) FitSize(w, h);
    surface_->CopyToClipboard(site_.ReferenceDC(), w, h);
}

void MetaViewModel::Metafile(DrawingSurface* vNewValue) {
    // Stored before the repaint is asked for, so that a site painting at once already draws the
    // new picture, or nothing after null.
    surface_ = vNewValue;
    site_.Repaint();
}

void MetaViewModel::CanZoom(bool New_CanZoom) {
    canZoom_ = New_CanZoom;
    site_.PropertyChanged(u"CanZoom");
}

void MetaViewModel::Centered(bool New_Centered) {
    centered_ = New_Centered;
    site_.PropertyChanged(u"Centered");
}

void MetaViewModel::WriteProperties(PropertyBag& bag) const {
    // The defaults here must match those in ReadProperties: a value equal to its default is not
    // stored and comes back only through the default given there.
    bag.WriteProperty(u"CanZoom", canZoom_, true);
    bag.WriteProperty(u"Centered", centered_, false);
}

void MetaViewModel::ReadProperties(const PropertyBag& bag) {
    // Sets the fields directly, so loading raises no PropertyChanged, unlike the setters.
    canZoom_ = bag.Read(u"CanZoom", true);
    centered_ = bag.Read(u"Centered", false);
}

void MetaViewModel::PrintOut() {
    if (!surface_) return;
    int32_t minPage = 0, maxPage = 0;
    if (!PrintDialog::Instance().ShowPrintDialog(minPage, maxPage)) return;
    // The printer chosen in the dialog; the surface reports its own failures.
    std::unique_ptr<PrintContext> dc = PrintContext::CurrentPrinter();
    surface_->PrintOut(dc.get());
}

void MetaViewModel::Save() {
    if (!surface_) return;
    // Covers the file dialog as well, and the early return on an empty name restores the pointer
    // too.
    SiteHourglass hourglass(site_);
    uint32_t flags = kSaveFlags;
    const std::u16string name =
        FileDlg::GetSaveFilename(u"", kSaveFilter, filterIndex_, u"", u"", flags, u"");
    if (name.empty()) return;
    int32_t w = 0, h = 0;
    FitSize(w, h);
    // The chosen filter decides the format, whatever the name's extension; the savers write
    // through a temporary file and report their own failures.
    switch (filterIndex_) {
        case 1:
            surface_->SavePlaceableWMF(name, 1, site_.ReferenceDC());
            break;
        case 2:
            surface_->SaveEMF(name);
            break;
        case 3:
            // The pixel formats take the fitted size; the two metafile savers above are given
            // none.
            surface_->SaveBMP(name, w, h, 0, true);
            break;
        case 4:
            site_.SaveGIF(*surface_, name, w, h);
            break;
        default:
            break;
    }
}

void MetaViewModel::Paint(DeviceContext& hDC) {
    if (!surface_) return;
    try {
        if (centered_)
            surface_->PlayCentered(hDC, 0, 0, float(site_.ScaleWidth()), float(site_.ScaleHeight()));
        else
            surface_->Play(hDC, 0, 0, float(site_.ScaleWidth()), float(site_.ScaleHeight()), false);
    } catch (...) {
        // A picture that cannot be played leaves the control blank.
        InternalError::PassOverInHandler("MetaViewModel.Paint");
    }
}

void MetaViewModel::MouseDown(int16_t Button, double X, double Y) {
    if (Button == 2)
        PopupMenu(X, Y);
    else if (Button == 1)
        Zoom();
}

void MetaViewModel::MouseMove() {
    site_.SetPointer(surface_ && canZoom_ ? MetaViewPointer::Hand : MetaViewPointer::Default);
}

void MetaViewModel::KeyDown(int16_t KeyCode) {
    // A key press carries no position, so the menu opens at the middle: 200, 150 in a control of
    // 400 by 300.
    if (KeyCode == 93) PopupMenu(site_.ScaleWidth() / 2, site_.ScaleHeight() / 2);
}

std::vector<MetaViewMenuEntry> MetaViewModel::MenuEntries() const {
    return {{MetaViewMenuItem::Zoom, u"&Zoom", canZoom_, canZoom_},
            {MetaViewMenuItem::Copy, u"&Copy", true, false},
            {MetaViewMenuItem::Save, u"&Save as...", true, false},
            {MetaViewMenuItem::Print, u"&Print...", true, false}};
}

void MetaViewModel::PopupMenu(double X, double Y) {
    if (!surface_) return;
    site_.ShowMenu(MenuEntries(), X, Y);
}

void MetaViewModel::MenuCommand(MetaViewMenuItem item) {
    switch (item) {
        case MetaViewMenuItem::Zoom:
            Zoom();
            break;
        case MetaViewMenuItem::Copy:
            // With zoom on, the copy passes 0 by 0 as its size; with zoom off, it passes the size
            // fitted to the control.
            CopyToClipboard(!canZoom_);
            break;
        case MetaViewMenuItem::Save:
            Save();
            break;
        case MetaViewMenuItem::Print:
            PrintOut();
            break;
    }
}

void MetaViewModel::Zoom() {
    if (canZoom_ && surface_) site_.OpenViewer(*surface_);
}

}  // namespace codrovan
