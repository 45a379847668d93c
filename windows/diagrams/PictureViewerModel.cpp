/*
 * Keeps the state and rules of a picture viewer window, while the site does the window work and
 * the picture control does the drawing and zooming. DisplayPicture measures the picture, places or
 * maximises the window, hands over the picture and shows the window; DisplayFilename loads a file
 * and ends there too. A fit for a maximised window is left pending until the next Resize. Combo
 * box, keys and toolbar send zoom requests to the control, and its Zoomed event brings the
 * resulting text, list entry and button states back into the model. After changes the model calls
 * the site's Changed, so that the window can mirror it.
 */
#include "windows/diagrams/PictureViewerModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/Host.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/ScaleConvert.h"
#include "vbruntime/VBBuiltins.h"
#include "windows/diagrams/WGVSupport_Config.h"
#include "windows/pictures/ZoomCombo.h"

namespace codrovan {

namespace {

// Data 0 marks a fixed entry; Zoomed adds its passing entry with -1. The percentages must stay
// ascending for FindZoomAddPosition, and "100%" must stay last, because the constructor selects
// the last entry to go with the initial zoom text.
const std::vector<ZoomListEntry>& FixedZoomList() {
    static const std::vector<ZoomListEntry> list = {{u"Fit", 0}, {u"Width", 0}, {u"50%", 0}, {u"70%", 0},
                                                    {u"80%", 0}, {u"90%", 0},   {u"100%", 0}};
    return list;
}

// Changes only A to Z, which is enough for comparing with "fit" and "width".
std::u16string Lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

}  // namespace

void DotOutput::ViewDiagram(const std::u16string& DotText, const std::u16string& Caption) {
    PictureViewerOpener& opener = TheHost().PictureViewers();
    StdPicture picture = WGVSupport_Config::RenderDotPicture(DotText);
    // Comes before the test for a picture, so the hourglass also goes when rendering gave nothing.
    opener.RestoreMousePointer();
    if (!picture) return;
    opener.DisplayPicture(picture, Caption, 0, false);
}

PictureViewerModel::PictureViewerModel(PictureViewerSite& site, PictView& pict)
    : site_(site), pict_(pict), zoomList_(FixedZoomList()) {
    // The control gets a pointer to this model for its events, so the model has to stay alive as
    // long as the control may raise them.
    pict_.SetOwner(this);
    pict_.EnablePreview(true);
    zoomIndex_ = static_cast<int32_t>(zoomList_.size()) - 1;
}

void PictureViewerModel::DisplayFilename(const std::u16string& PictFilename, const std::u16string& Caption,
                                         int Modal, bool EnableSave, const std::u16string& SaveExtension) {
    // Stored before loading. From now on Save copies this file instead of writing out the shown
    // picture.
    pictFilename_ = PictFilename;
    saveExtension_ = SaveExtension;
    StdPicture picture;
    try {
        picture = site_.LoadPicture(PictFilename);
    } catch (const VBError& e) {
        site_.Warning(FromUtf8(e.Description()) + u"\r\n" + PictFilename, kCannotDisplay);
        return;
    }
    // A picture without a handle ends the call silently, and no window is shown.
    if (!picture || !picture->Handle()) return;
    try {
        DisplayPicture(picture, Caption, Modal, EnableSave);
    } catch (const VBError&) {
        // Errors of showing a loaded file are ignored, as the caller cannot do more about them.
    }
}

// Converts the picture from HIMETRIC (2540 to the inch) to twips (1440 to the inch) and adds
// margins, borders and 8 pixels of slack. A picture 5080 wide is 2880 twips; with 15 twips per
// pixel the width is 2880 + 60 + 120 = 3060 plus both borders. No picture counts as size 0.
void PictureViewerModel::NeededSize(const StdPicture& picture, int32_t& width, int32_t& height) const {
    const double tppX = site_.TwipsPerPixelX();
    const double tppY = site_.TwipsPerPixelY();
    const double w = picture ? ScaleConvert::ConvertScale(picture->Width(), ScaleConvert::kHimetric,
                                                          ScaleConvert::kTwips, tppX)
                             : 0;
    const double h = picture ? ScaleConvert::ConvertScale(picture->Height(), ScaleConvert::kHimetric,
                                                          ScaleConvert::kTwips, tppY)
                             : 0;
    width = static_cast<int32_t>(std::nearbyint(2.0 * kPictLeft + w + 2 * site_.BorderWidth() + 8 * tppX));
    // kPictLeft serves as the margin below the picture too.
    height = static_cast<int32_t>(std::nearbyint(double(kPictTop) + kPictLeft + h + 2 * site_.BorderHeight() +
                                                 site_.CaptionHeight() + 8 * tppY));
}

void PictureViewerModel::DisplayPicture(const StdPicture& StdPict, const std::u16string& Caption, int Modal,
                                        bool EnableSave) {
    int32_t neededWidth = 0, neededHeight = 0;
    NeededSize(StdPict, neededWidth, neededHeight);
    // The window moves before WorkArea is asked, since the answer is for the monitor it is on at
    // that moment.
    site_.MoveToActiveForm();
    site_.RestorePlacement();
    int32_t left = 0, top = 0, width = 0, height = 0;
    site_.WorkArea(left, top, width, height);
    // A window too wide is maximised without looking at the height.
    if (width < neededWidth) {
        site_.SetWindowState(2);
        // The scale that fits depends on the size after maximising, so Resize does the fitting.
        fitAfterResize_ = true;
    } else {
        // Centres in the work area: with left 0, width 28800 and a needed width of 6000, the
        // window starts at 14400 - 3000 = 11400.
        site_.SetHorizontal(width / 2 + left - neededWidth / 2, neededWidth);
        pict_.ZoomFactor(1.0f);
        if (height < neededHeight) {
            site_.SetWindowState(2);
            fitAfterResize_ = true;
        } else {
            site_.SetVertical(height / 2 + top - neededHeight / 2, neededHeight);
            pict_.ZoomFactor(1.0f);
        }
    }
    // A picture object without a handle is treated like none, which switches off saving and
    // zooming below.
    StdPicture picture = StdPict && StdPict->Handle() ? StdPict : nullptr;
    pict_.SetPicture(picture);
    bool enableSave = EnableSave;
    zoomVisible_ = true;
    if (!picture) {
        enableSave = false;
        zoomVisible_ = false;
    } else {
        const double px = ScaleConvert::ConvertScale(picture->Width(), ScaleConvert::kHimetric,
                                                     ScaleConvert::kPixels, site_.TwipsPerPixelX());
        const double py = ScaleConvert::ConvertScale(picture->Height(), ScaleConvert::kHimetric,
                                                     ScaleConvert::kPixels, site_.TwipsPerPixelY());
        // Zooming is dropped only when both sides are below 200 pixels: 150 by 150 loses the
        // controls, 150 by 250 keeps them.
        if (px < 200 && py < 200) zoomVisible_ = false;
    }
    if (!zoomVisible_) pict_.EnableZoom(false);
    saveVisible_ = enableSave;
    pict_.EnableSave(enableSave);
    caption_ = Caption;
    // The window mirrors caption and buttons before it appears.
    site_.Changed();
    site_.Show(Modal == 1);
}

// A minimised window keeps its last layout, and a pending fit stays pending. Otherwise the picture
// starts below the combo box with the same gap as above it plus one pixel: top 30, height 315 and
// 15 twips per pixel give 60 + 315 + 15 = 390. Sizes never go below 0, however small the window
// gets.
void PictureViewerModel::Resize(int32_t innerWidth, int32_t innerHeight, int32_t comboTop,
                                int32_t comboHeight, bool minimized) {
    if (minimized) return;
    pictTop_ = static_cast<int32_t>(std::nearbyint(2.0 * comboTop + comboHeight + site_.TwipsPerPixelY()));
    pictWidth_ = std::max(0, innerWidth - 2 * kPictLeft);
    pictHeight_ = std::max(0, innerHeight - pictTop_ - kPictLeft);
    // The window takes over the new layout first, so that the fit below works with the new size.
    site_.Changed();
    UpdateZoomButtons();
    if (fitAfterResize_) {
        // Cleared before the call, so a Resize that arrives during the fit does not start another
        // one.
        fitAfterResize_ = false;
        pict_.ZoomToFit(true);
    }
}

// The checked button follows from the exact zoom text, so the text must be set before this runs. A
// checked button also stays enabled when the control reports that zoom as not available.
void PictureViewerModel::UpdateZoomButtons() {
    zoomIn_.enabled = pict_.IsZoomEnabled(0);
    zoomOut_.enabled = pict_.IsZoomEnabled(1);
    zoom1_.checked = zoomText_ == u"100%";
    zoomWidth_.checked = zoomText_ == u"Width";
    zoomFit_.checked = zoomText_ == u"Fit";
    zoom1_.enabled = pict_.IsZoomEnabled(2) || zoom1_.checked;
    zoomFit_.enabled = pict_.IsZoomEnabled(3) || zoomFit_.checked;
    zoomWidth_.enabled = pict_.IsZoomEnabled(4) || zoomWidth_.checked;
    site_.Changed();
}

// Returns the index of the first entry with a larger number, else the end of the list. In the
// fixed list "75%" goes to index 4, before "80%", and "150%" to index 7. The list must be in
// ascending order.
int16_t PictureViewerModel::FindZoomAddPosition(const std::vector<ZoomListEntry>& entries,
                                                std::u16string_view Perc) {
    const double value = ZoomCombo::LeadingNumber(Perc);
    for (size_t i = 0; i < entries.size(); ++i)
        if (ZoomCombo::LeadingNumber(entries[i].text) > value) return static_cast<int16_t>(i);
    return static_cast<int16_t>(entries.size());
}

void PictureViewerModel::SetZoomText(const std::u16string& text, int32_t index) {
    zoomText_ = text;
    zoomIndex_ = index;
}

void PictureViewerModel::Zoomed(float Factor, int32_t Mode) {
    updatingZoom_ = true;
    std::u16string text;
    if (Mode == 0)
        text = FromUtf8(std::to_string(static_cast<long>(std::nearbyint(double(Factor) * 100)))) + u"%";
    else if (Mode == 1)
        text = u"Fit";
    else if (Mode == 2)
        text = u"Width";
    auto found = std::find_if(zoomList_.begin(), zoomList_.end(),
                              [&](const ZoomListEntry& e) { return e.text == text; });
    if (found != zoomList_.end()) {
        SetZoomText(text, static_cast<int32_t>(found - zoomList_.begin()));
    } else {
        // Removes the passing entry of an earlier zoom, so the list holds at most one. Going
        // backwards keeps the remaining indexes valid, and the insert position is looked up only
        // afterwards because erasing shifts the entries.
        for (size_t i = zoomList_.size(); i-- > 0;)
            if (zoomList_[i].data == -1) zoomList_.erase(zoomList_.begin() + static_cast<std::ptrdiff_t>(i));
        const int16_t at = FindZoomAddPosition(zoomList_, text);
        zoomList_.insert(zoomList_.begin() + at, ZoomListEntry{text, -1});
        SetZoomText(text, at);
    }
    updatingZoom_ = false;
    UpdateZoomButtons();
}

// An index outside the list, such as -1 for no selection, is ignored. The text is set first
// because ApplyZoomText reads it from the model.
void PictureViewerModel::ComboClick(int32_t index) {
    if (updatingZoom_ || index < 0 || index >= static_cast<int32_t>(zoomList_.size())) return;
    SetZoomText(zoomList_[static_cast<size_t>(index)].text, index);
    ApplyZoomText();
}

void PictureViewerModel::ComboChange(const std::u16string& text) {
    if (updatingZoom_) return;
    zoomText_ = text;
    // Text that matches no entry leaves the index at -1. A typed number waits for Enter; only a
    // lone F or W acts at once.
    zoomIndex_ = -1;
    for (size_t i = 0; i < zoomList_.size(); ++i)
        if (zoomList_[i].text == text) zoomIndex_ = static_cast<int32_t>(i);
    if (text == u"F" || text == u"f")
        pict_.ZoomToFit(true);
    else if (text == u"W" || text == u"w")
        pict_.ZoomToFit(false);
}

char16_t PictureViewerModel::ComboKeyPress(char16_t key, int32_t selStart, int32_t selLength) {
    if (key == ViewerKey::Back || key == u'%' || (key >= u'0' && key <= u'9')) return key;
    if (key == ViewerKey::Enter) {
        ApplyZoomText();
        return 0;
    }
    if (key == u'F' || key == u'W' || key == u'f' || key == u'w') {
        // F and W pass only when the whole text is selected, so that the letter replaces it and
        // ComboChange sees that letter alone. With "100%" this takes a selection from 0 with
        // length 4.
        const bool whole = selStart == 0 && selLength == static_cast<int32_t>(zoomText_.size());
        return whole ? key : 0;
    }
    return 0;
}

// Typed numbers are percentages, so "75" becomes the factor 0.75.
void PictureViewerModel::ApplyZoomText() {
    if (updatingZoom_) return;
    const std::u16string lower = Lower(zoomText_);
    if (lower == u"fit") {
        pict_.ZoomToFit(true);
    } else if (lower == u"width") {
        pict_.ZoomToFit(false);
    } else {
        double value = 0;
        bool overflow = false;
        try {
            value = VBBuiltins::Val(zoomText_) / 100;
        } catch (const VBError&) {
            overflow = true;
        }
        // A value beyond a Single is the overflow VB would raise; the window shows 100 % then.
        if (overflow || !std::isfinite(value) || std::fabs(value) > FLT_MAX) value = 1.0;
        // The range test above must come before this cast, since converting a double beyond the
        // range of float is undefined in C++.
        pict_.ZoomFactor(static_cast<float>(value));
    }
}

// Shift is compared as a whole, so Ctrl+Shift+S is not taken for Ctrl+S. Keys that are not handled
// keep their KeyCode, and so does Ctrl+S while saving is hidden.
void PictureViewerModel::FormKeyDown(int16_t& KeyCode, int16_t Shift) {
    const bool ctrl = Shift == 2;
    const bool alt = Shift == 4;
    if (ctrl && KeyCode == 'S') {
        if (saveVisible_) {
            Save();
            KeyCode = 0;
        }
    } else if (ctrl && KeyCode == 'P') {
        PrintPreview();
        KeyCode = 0;
    } else if (ctrl && (KeyCode == 'C' || KeyCode == ViewerKey::Insert)) {
        CopyPicture();
        KeyCode = 0;
    } else if (Shift == 0 && KeyCode == ViewerKey::Escape) {
        KeyCode = 0;
        site_.Close();
    } else if (Shift == 0 && KeyCode == ViewerKey::F4) {
        // A combo box that has the focus opens its own list on F4, so the site is asked only when
        // it is not active.
        if (!site_.ComboIsActive()) site_.DropDownZoom();
    } else if (alt && KeyCode == ViewerKey::F5) {
        site_.SetWindowState(0);
        KeyCode = 0;
    } else if (alt && KeyCode == ViewerKey::F10) {
        site_.SetWindowState(2);
        KeyCode = 0;
    } else if ((Shift == 1 && KeyCode == ViewerKey::F10) || KeyCode == ViewerKey::Apps) {
        // KeyCode stays as it is, so the key can still open the context menu.
        site_.ReleaseHoverButtons();
    }
}

// A viewer opened from a file copies that file, so its contents are not converted. The given
// extension wins over the one in the path.
void PictureViewerModel::Save() {
    if (pictFilename_.empty()) {
        site_.SavePictureAs(pict_.Picture());
        return;
    }
    site_.SaveFileCopyAs(pictFilename_,
                         saveExtension_.empty() ? Filename::GetExtension(pictFilename_) : saveExtension_);
}

void PictureViewerModel::PrintPreview() {
    site_.OpenPreview(DazavazMainModule::ProgramTitle());
}

// Counterpart of PrintPreview: the picture and caption are read when the preview asks, not when it
// is opened.
void PictureViewerModel::RequireImage(StdPicture& Pict, std::u16string& Title) const {
    Pict = pict_.Picture();
    Title = caption_;
}

}  // namespace codrovan
