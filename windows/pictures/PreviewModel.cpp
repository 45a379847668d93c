/*
 * Lays a picture over a grid of printer pages, describes the preview as a list of paint operations
 * and sends the pages to a print job. Display loads the printer's page size, then the image, then
 * the zoom, and shows the window. Zoom, page count, offsets and screen scale depend on each other
 * in that order, so changes end in UpdatePageCount, ClampOffsets and Layout before the site is
 * told to repaint. DrawPages also decides which pages are empty, and the print functions skip
 * pages by those flags. Lengths are millimetres unless pixels are named.
 */
#include "windows/pictures/PreviewModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "devices/formats/PrinterMod.h"
#include "platform/InternalError.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Ico2Bmp.h"
#include "toolkit/drawing/Rounding.h"
#include "toolkit/drawing/ScalePict.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "toolkit/logic/Keyboard.h"
#include "toolkit/printing/Preview.h"
#include "toolkit/printing/PrintDialog.h"
#include "windows/pictures/PicturePos.h"
#include "windows/pictures/ZoomCombo.h"

namespace codrovan {

namespace {

constexpr char16_t kCaption[] = u"Print preview";

std::u16string Num(int64_t v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

std::u16string Utf16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// The print-out zoom is a fixed-point value of four decimals.
double Currency(double v) {
    return std::nearbyint(v * 10000) / 10000;
}

// The small addend keeps binary fractions from losing a percent: 100 * 0.29 is 28.999999999999996,
// which a bare floor would turn into 28.
int32_t Percent(double zoom) {
    return int32_t(std::floor(100 * zoom + 1e-9));
}

// Writes the low byte first, the byte order of a bitmap header, whatever the machine's own order
// is.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// A section as drawing calls take a bitmap: its info block and pixel lines.
bool Pack(const DibSection& section, PackedDib& dib) {
    dib.info.clear();
    Put32(dib.info, 40);
    Put32(dib.info, uint32_t(section.Width()));
    // A negative height tells the drawing call that the first line in memory is the top one.
    Put32(dib.info, uint32_t(section.TopDown() ? -section.Height() : section.Height()));
    Put16(dib.info, 1);
    Put16(dib.info, section.BitsPerPixel());
    Put32(dib.info, 0);
    Put32(dib.info, uint32_t(section.ImageSize()));
    Put32(dib.info, 0);
    Put32(dib.info, 0);
    // The colour count must match the entries appended below. Sections above 8 bits carry no table
    // and say 0.
    Put32(dib.info, uint32_t(section.BitsPerPixel() <= 8 ? section.ColorTable().size() : 0));
    Put32(dib.info, 0);
    if (section.BitsPerPixel() <= 8)
        for (RgbQuad q : section.ColorTable()) Put32(dib.info, q);
    dib.bits.assign(section.Bits(), section.Bits() + section.ImageSize());
    return !dib.bits.empty();
}

}  // namespace

PreviewModel::PreviewModel(PreviewSite& site, PrintDialog& printer, PreviewOwner* owner)
    : site_(site), printer_(printer), owner_(owner) {
    scaler_ = [](const StdPicture& picture, float factor) {
        return ScalePict::ScaleByFactor(picture, factor, nullptr, 0, 0);
    };
}

int32_t PreviewModel::PagesReq(float ImgSize, float PageSize) {
    // A page size of 0 asks for one page instead of dividing by zero. Otherwise a started page
    // counts in full: 421 over 210 gives 3, 420 over 210 gives 2.
    if (PageSize == 0) return 1;
    return int32_t(std::ceil(float(ImgSize / PageSize)));
}

void PreviewModel::SetCaption(const std::u16string& caption) {
    caption_ = caption;
    site_.SetCaption(caption);
}

// ---- Display ------------------------------------------------------------------------------------

void PreviewModel::Display(bool MultiPage, const std::u16string& AppTitleVersion, const StdPicture& Picture,
                           const std::u16string& PictureTitle, bool EnableRelayout) {
    // Names the step in progress, so that the message of a caught error can say where it happened.
    std::u16string status = u"Init 1";
    site_.SetHourglass(true);
    try {
        titleText_ = AppTitleVersion;
        status = u"Init 2";
        screenFactor_ = 1;
        status = u"Init 3";
        relayout_ = EnableRelayout;
        status = u"Init 4";
        status = u"UpdatePrinter";
        UpdatePrinter();
        status = u"SetZoomFactor";
        // SetImage counts pages with the current zoom, so a value left from an earlier display has
        // to go first.
        SetZoomFactor(1);
        if (!Picture) {
            status = u"GetImage";
            GetImage(MultiPage);
        } else {
            status = u"SetImage";
            SetImage(Picture, PictureTitle, MultiPage);
        }
        if (!MultiPage) {
            status = u"SetZoomFactor";
            // Only now is the picture size known. SetImage has centred the picture for this same
            // fit zoom, so zoom and offsets belong together.
            SetZoomFactor(FitZoom(1, 1));
        }
        site_.SetHourglass(false);
        status = u"Showing form";
        if (picture_ && picture_->Width() != 0 && picture_->Height() != 0) {
            site_.Changed();
            site_.ShowModal();
        }
    } catch (const VBError& e) {
        site_.SetHourglass(false);
        site_.Message(u"Error #" + Num(e.Number()) + u" in Preview.Display\r\n" + Utf16(e.Description()) +
                          u"\r\nStatus: " + status,
                      PreviewIcon::Critical);
    } catch (const std::exception&) {
        const InternalError::Caught caught = InternalError::TranslateAndLog("Preview.Display");
        site_.SetHourglass(false);
        site_.Message(u"Error #" + Num(caught.Number) + u" in Preview.Display\r\n" +
                          Utf16(caught.Description) + u"\r\nStatus: " + status,
                      PreviewIcon::Critical);
    }
    // Reached after the modal window closes and after an error alike; both the picture and its
    // scaled copy are released.
    picture_ = nullptr;
    display_ = nullptr;
    site_.SetHourglass(false);
}

// Asks the owner for a picture and title, passing the current zoom so it can lay out for it. If
// the owner supplies nothing, the present picture, title and offsets stay as they are.
void PreviewModel::GetImage(bool multiPage) {
    StdPicture picture;
    std::u16string title = pictureTitle_;
    if (owner_) owner_->RequireImage(picture, title, float(zoom_));
    if (picture) SetImage(picture, title, multiPage);
}

// Takes over a picture and rebuilds what depends on it. Old metafiles become enhanced ones and
// icons become bitmaps on white, so the drawing and printing code meets fewer types. An empty
// picture is reported and then handled as none. Page count, layout, placement and zoom list follow
// in this order, since each uses the result before it.
void PreviewModel::SetImage(const StdPicture& given, const std::u16string& title, bool multiPage) {
    StdPicture picture = given;
    if (picture && (picture->Width() == 0 || picture->Height() == 0)) {
        site_.Message(u"Print-out is empty. There is nothing to print.", PreviewIcon::Information);
        picture = nullptr;
    } else if (picture && picture->Type() == PictureType::Metafile) {
        picture = WMF2EMF::ConvertPicture(picture);
    } else if (picture && picture->Type() == PictureType::Icon) {
        picture = Ico2Bmp::IconToPicture(picture, 0xFFFFFF);
    }
    picture_ = picture;
    // The scaled copy belongs to the old picture. DisplayPicture compares only the factor, so
    // without this it could return the old image.
    display_ = nullptr;
    displayFactor_ = 0;
    pictureTitle_ = title;
    if (!picture_) {
        // A size of 1 by 1 keeps the divisions by the picture size valid while there is no
        // picture.
        picW_ = picH_ = 1;
    } else {
        screenFactor_ = picture_->Type() == PictureType::EnhMetafile ? 1 : site_.AreaDpi() / 96;
        // Picture sizes come in hundredths of a millimetre: 21000 is 210 mm. At 192 dpi a bitmap
        // has factor 2 and counts as 420 mm.
        picW_ = picture_->Width() / 100.0 * screenFactor_;
        picH_ = picture_->Height() / 100.0 * screenFactor_;
    }
    SetCaption(pictureTitle_.empty() ? std::u16string(kCaption)
                                     : kCaption + std::u16string(u" - ") + pictureTitle_);
    UpdatePageCount();
    Layout();
    if (multiPage) {
        // The search for cut lines needs pixels, so only a picture given as a bitmap is placed by
        // it; others start at the top left corner.
        if (given && given->Type() == PictureType::Bitmap) {
            PlacePicture();
        } else {
            offX_ = offY_ = 0;
        }
    }
    UpdatePrintEnabled();
    FillZoomList();
    if (!multiPage) {
        const double fit = FitZoom(1, 1);
        // Centres the picture on the first page at the zoom that fits it there. A page 200 wide
        // and a fitted width of 150 give an offset of 25.
        offX_ = pageW_ / 2 - fit * picW_ / 2;
        offY_ = pageH_ / 2 - fit * picH_ / 2;
    }
}

// Reads the printable area and its margin from the printer. The page size here is the printable
// part alone; a sheet on screen is that plus the margin on both sides, so the fallback without a
// printer shows 230 by 317 mm.
void PreviewModel::UpdatePrinter() {
    PrinterContext* dc = printer_.GetPrinterDC();
    if (dc) {
        float w = 0, h = 0, mx = 0, my = 0;
        PrinterMod::GetPrintableSizeMM(dc, w, h);
        PrinterMod::PrintableOffsetMM(dc, mx, my);
        pageW_ = w;
        pageH_ = h;
        marginX_ = mx;
        marginY_ = my;
    } else {
        pageW_ = 210;
        pageH_ = 297;
        marginX_ = marginY_ = 10;
    }
    UpdateOrientationList();
}

void PreviewModel::UpdateOrientationList() {
    // OrientationClicked returns at once while this is set, so refilling the list cannot change
    // the printer.
    suppressOrientation_ = true;
    const int32_t orientation = printer_.GetPrinterDC() ? printer_.Orientation() : 0;
    orientationIndex_ = orientation == 2 ? 1 : 0;
    const std::u16string paper = printer_.GetPrinterDC() ? printer_.PaperSizeName() : std::u16string();
    if (paper.empty())
        orientations_ = {u"Portrait", u"Landscape"};
    else
        orientations_ = {paper + u" - Portrait", paper + u" - Landscape"};
    suppressOrientation_ = false;
}

// Counts the pages the zoomed picture needs. The 1e-9 absorbs rounding noise, so a picture of
// exactly two page widths does not ask for a third. Hidden and empty flags go by page number,
// which means another place once the grid changes, so they are cleared then and kept otherwise.
void PreviewModel::UpdatePageCount() {
    int32_t across = 0, down = 0;
    if (pageW_ != 0 && pageH_ != 0) {
        across = int32_t(std::ceil(zoom_ * picW_ / pageW_ - 1e-9));
        down = int32_t(std::ceil(zoom_ * picH_ / pageH_ - 1e-9));
    }
    if (across != pagesX_ || down != pagesY_ || hidden_.size() != size_t(std::max(0, across * down))) {
        pagesX_ = across;
        pagesY_ = down;
        hidden_.assign(size_t(std::max(0, across * down)), false);
        empty_.assign(hidden_.size(), false);
        UpdatePrintEnabled();
    }
}

// Finds the scale at which the whole grid, margins included, fits the area with 2 mm left on each
// side, and centres it on the other axis. An area of 204 by 104 and one sheet of 230 by 317 is
// limited by height: the scale is 100 / 317, about 0.315, and the left origin about 65.7.
void PreviewModel::Layout() {
    const double innerW = site_.AreaWidthMM(), innerH = site_.AreaHeightMM();
    const double availW = std::nearbyint(innerW - 4), availH = std::nearbyint(innerH - 4);
    const double gridW = std::nearbyint((pageW_ + 2 * marginX_) * pagesX_);
    const double gridH = std::nearbyint((pageH_ + 2 * marginY_) * pagesY_);
    if (gridH <= 0 || gridW <= 0 || availH <= 0) {
        // Without a usable grid or area there is nothing to fit. The scale must still be a
        // positive number, as others divide by it; the origin keeps its last value.
        scale_ = 1;
        return;
    }
    if (availW / availH > gridW / gridH) {
        originY_ = 2;
        scale_ = availH / gridH;
        originX_ = (innerW - scale_ * gridW) / 2;
    } else {
        originX_ = 2;
        scale_ = availW / gridW;
        originY_ = (innerH - scale_ * gridH) / 2;
    }
}

// Keeps the picture inside the grid. It relies on a current page count, since only then is the
// grid at least as large as the picture. With 300 mm of picture on two pages of 200, the offset
// may run from 0 to 100.
void PreviewModel::ClampOffsets() {
    offX_ = std::max(0.0, offX_);
    offY_ = std::max(0.0, offY_);
    if (zoom_ * picW_ + offX_ > pageW_ * pagesX_) offX_ = pageW_ * pagesX_ - zoom_ * picW_;
    if (zoom_ * picH_ + offY_ > pageH_ * pagesY_) offY_ = pageH_ * pagesY_ - zoom_ * picH_;
}

double PreviewModel::FitZoom(int32_t across, int32_t down) const {
    if (picW_ == 0 || picH_ == 0) return 1;
    double v = std::min(pageW_ * across / picW_, pageH_ * down / picH_);
    // Rounds down to a whole percent, because rounding up could spill onto another page: a page of
    // 210 and a picture of 320 give 0.65625 and so 0.65. The result is never above 1, so small
    // pictures are not enlarged.
    v = std::floor(100 * v + 1e-9) / 100;
    return v > 1 ? 1 : v;
}

// ---- The zoom list ------------------------------------------------------------------------------

namespace {
std::vector<std::u16string> Texts(const std::vector<ZoomEntry>& list) {
    std::vector<std::u16string> texts;
    texts.reserve(list.size());
    for (const ZoomEntry& e : list) texts.push_back(e.text);
    return texts;
}
}  // namespace

// Adds the entry for a grid of a by b pages, or renames the one with the same percent.
// FillZoomList goes from many pages to few, so the smallest grid for a percent gives the final
// text.
void PreviewModel::AddPagesEntry(int32_t a, int32_t b, double zoom) {
    const int32_t percent = Percent(zoom);
    const std::u16string text =
        Num(percent) + u"%" +
        (a == 1 && b == 1 ? std::u16string(u" 1 page") : u" " + Num(a) + u"x" + Num(b) + u" pages");
    for (ZoomEntry& e : zoomList_) {
        if (e.data == percent) {
            e.text = text;
            return;
        }
    }
    const int16_t at = ZoomCombo::FindZoomPosition(Texts(zoomList_), text);
    zoomList_.insert(zoomList_.begin() + at, ZoomEntry{text, percent});
}

void PreviewModel::FillZoomList() {
    zoomList_.clear();
    selected_ = -1;
    // Starts with the grid needed at 100 percent and removes one row or column at a time down to a
    // single page, choosing the removal that leaves the larger zoom. A picture of 400 by 500 on
    // pages of 200 by 250 goes 2x2, 2x1, 1x1. The last two both come to 50 percent, so that entry
    // ends as 1 page.
    int32_t a = PagesReq(float(picW_), float(pageW_)), b = PagesReq(float(picH_), float(pageH_));
    if (a > 0 && b > 0) {
        for (;;) {
            AddPagesEntry(a, b, FitZoom(a, b));
            if (a > 1 && b == 1) {
                --a;
            } else if (a > 1 && b > 1) {
                if (FitZoom(a - 1, b) > FitZoom(a, b - 1))
                    --a;
                else
                    --b;
            } else if (b == 1) {
                break;
            } else {
                --b;
            }
        }
    }
    for (int32_t v = 50; v <= 100; v += 5) {
        const std::u16string text = Num(v) + u"%";
        const std::vector<std::u16string> texts = Texts(zoomList_);
        const int16_t p = ZoomCombo::FindZoomPosition(texts, text);
        // Far sentinels stand in for a missing neighbour, so the distance test passes at both ends
        // of the list.
        const double before = p > 0 ? ZoomCombo::LeadingNumber(texts[p - 1]) : -1000000;
        const double after = size_t(p) < texts.size() ? ZoomCombo::LeadingNumber(texts[p]) : 1000000;
        // A round value too close to a page entry would only clutter the list: next to 64% the 65%
        // is left out, while 60% is kept.
        if (std::abs(v - before) > 2 && std::abs(v - after) > 2)
            zoomList_.insert(zoomList_.begin() + p, ZoomEntry{text, v});
    }
    // The list was rebuilt, so the current zoom has to be selected again, or inserted if it has no
    // entry. This also refreshes page count, offsets and layout.
    SetZoomFactor(zoom_);
}

// Sets the zoom by way of the list: finds the entry with the same whole percent or inserts one,
// then selects it. Selecting runs ApplyZoomFromList, which does the actual updating, so callers
// need not do it themselves.
void PreviewModel::SetZoomFactor(double zoom) {
    zoom_ = Currency(zoom);
    const int32_t percent = Percent(zoom_);
    const std::u16string text = Num(percent) + u"%";
    int32_t found = -1;
    for (size_t i = 0; i < zoomList_.size(); ++i)
        if (ZoomCombo::LeadingNumber(zoomList_[i].text) == percent) found = int32_t(i);
    if (found < 0) {
        found = ZoomCombo::FindZoomPosition(Texts(zoomList_), text);
        // Data 0 marks an entry without a stored percent; ApplyZoomFromList then reads the number
        // from its text.
        zoomList_.insert(zoomList_.begin() + found, ZoomEntry{text, 0});
    }
    SelectZoomEntry(found);
}

void PreviewModel::SelectZoomEntry(int32_t index) {
    if (index < 0 || size_t(index) >= zoomList_.size()) return;
    selected_ = index;
    zoomText_ = zoomList_[index].text;
    ApplyZoomFromList();
}

// Turns the selected entry or the text in the box into the zoom. An entry with data gives its
// percent directly. Text is parsed and limited to 5 to 1000 percent: 3 becomes 5, 1200 becomes
// 1000, and 0 or less becomes 100.
void PreviewModel::ApplyZoomFromList() {
    if (selected_ >= 0 && size_t(selected_) < zoomList_.size() && zoomList_[selected_].data != 0) {
        zoom_ = Currency(zoomList_[selected_].data / 100.0);
    } else {
        const double number = ZoomCombo::LeadingNumber(zoomText_);
        double v = number / 100;
        bool apply = true;
        if (!std::isfinite(number) || number > 1e12)
            v = 10;
        else if (v <= 0)
            v = 1;
        else if (v < 0.05)
            v = 0.05;
        else if (v > 10)
            v = 10;
        // Equal whole percents count as unchanged. This ends the recursion: SetZoomFactor below
        // comes back here, finds the value it has just set and goes on to the updates.
        if (std::nearbyint(v * 100) == std::nearbyint(zoom_ * 100)) apply = false;
        if (apply) {
            zoom_ = Currency(v);
            // Shows the applied value in the box, selected in the list.
            SetZoomFactor(zoom_);
            // The nested call has already updated the pages and notified the site.
            return;
        }
    }
    UpdatePageCount();
    ClampOffsets();
    Layout();
    site_.Changed();
}

void PreviewModel::ZoomBy(double delta) {
    const double z = zoom_ + delta;
    // The tolerance catches sums of 0.1 that land a hair beside the limits. From 0.1 a step down
    // gives about 0 and so 0.05; the next step up gives 0.15.
    SetZoomFactor(z <= 0.05 + 1e-9 ? 0.05 : z >= 10 - 1e-9 ? 10 : z);
}

bool PreviewModel::ZoomKeyAccepted(char16_t c) {
    // Backspace arrives as character 8 and must pass, or typed text could not be corrected.
    return c == 8 || (c >= u'0' && c <= u'9') || c == u'%';
}

// Carries out the zoom and window keys and returns true when it has acted on one; false leaves the
// key to the caller. Modifiers are bits: 2 is Ctrl and 4 is Alt.
bool PreviewModel::KeyDown(int16_t keyCode, int16_t shift, bool comboFocused) {
    const bool ctrl = shift & 2, alt = shift & 4;
    // The keys that type "+" and "-" on the keyboard layout.
    uint8_t held = 0;
    const int16_t kPlusKey = Keyboard::GetVirtualKey('+', held),
                  kMinusKey = Keyboard::GetVirtualKey('-', held);
    if (keyCode == 109)
        ZoomBy(-0.1);
    else if (keyCode == 107)
        ZoomBy(0.1);
    else if (ctrl && keyCode == kPlusKey)
        ZoomBy(0.1);
    else if (ctrl && keyCode == kMinusKey)
        ZoomBy(-0.1);
    else if ((ctrl && (keyCode == 48 || keyCode == 49)) || keyCode == 111)
        SetZoomFactor(1);
    else if (ctrl && keyCode >= 50 && keyCode <= 57)
        SetZoomFactor((keyCode - 48) * 0.1);
    else if (keyCode == 115 && (shift & 7) == 0 && !comboFocused)
        site_.DropDownZoom();
    else if (keyCode == 116 && alt)
        site_.SetWindowState(0);
    else if (keyCode == 121 && alt)
        site_.SetWindowState(2);
    else
        return false;
    return true;
}

void PreviewModel::OrientationClicked(int32_t index) {
    if (suppressOrientation_) return;
    // The second entry is landscape, which the printer knows as 2. UpdateAll reads the orientation
    // back, so the index ends up showing what the printer reports.
    printer_.Orientation(index == 1 ? 2 : 1);
    orientationIndex_ = index == 1 ? 1 : 0;
    UpdateAll();
}

void PreviewModel::SetupClicked() {
    site_.SetHourglass(true);
    if (site_.ShowPrintSetup()) {
        UpdateOrientationList();
        UpdateAll();
    }
    site_.SetHourglass(false);
}

void PreviewModel::RelayoutClicked() {
    GetImage(false);
    // SetImage does not run when the owner supplies no picture, so the repaint is asked for here
    // in either case.
    site_.Changed();
}

// Brings everything in line with a changed printer or paper. The page size comes first, as the
// count depends on it, the offsets on the count, and the page entries of the zoom list on the page
// size.
void PreviewModel::UpdateAll() {
    UpdatePrinter();
    UpdatePageCount();
    ClampOffsets();
    Layout();
    FillZoomList();
    UpdatePrintEnabled();
    site_.Changed();
}

// Printing needs a printer and at least one page that Printable accepts. Hence the calls after the
// grid, the hidden flags or the empty flags have changed.
void PreviewModel::UpdatePrintEnabled() {
    bool any = false;
    for (int32_t n = 1; n <= pagesX_ * pagesY_ && !any; ++n) any = Printable(n);
    printEnabled_ = printer_.GetPrinterDC() != nullptr && any;
}

// Looks for the offsets with the fewest cut lines on the scaled copy, so picture and pages are
// passed in screen pixels and the result is converted back. At scale 0.5 and screen factor 1, an
// offset of 40 pixels stands for 80 at full size. If the pixels cannot be read, PicturePos leaves
// 0,0.
void PreviewModel::PlacePicture() {
    const double widthPx = std::floor(zoom_ * MMToPx(picW_ * scale_) * screenFactor_);
    const double heightPx = std::floor(zoom_ * MMToPx(picH_ * scale_) * screenFactor_);
    const int32_t pageWPx = NearestInt(MMToPx(pageW_ * scale_)),
                  pageHPx = NearestInt(MMToPx(pageH_ * scale_));
    PicturePos pos;
    pos.Position2(DisplayPicture(), int32_t(widthPx), int32_t(heightPx), pageWPx, pageHPx, pagesX_, pagesY_);
    int32_t bx = 0, by = 0;
    pos.GetBestOffset(bx, by);
    offX_ = PxToMM(bx / scale_ / screenFactor_);
    offY_ = PxToMM(by / scale_ / screenFactor_);
}

// ---- Pages on screen ----------------------------------------------------------------------------

StdPicture PreviewModel::DisplayPicture() {
    if (!picture_) return nullptr;
    const double factor = zoom_ * scale_ * screenFactor_;
    // Scaling is repeated only when zoom, layout scale or screen factor has changed; an exact
    // comparison suffices, as unchanged inputs give the same product.
    if (display_ && displayFactor_ == factor) return display_;
    ++scalings_;
    display_ = scaler_(picture_, float(factor));
    displayFactor_ = factor;
    return display_;
}

void PreviewModel::PictureRect(double& left, double& top, double& right, double& bottom) const {
    left = (offX_ + marginX_) * scale_ + originX_;
    top = (offY_ + marginY_) * scale_ + originY_;
    // The picture is interrupted at each inner page border by the margins of both sheets, so its
    // extent on screen grows by two margins per border: 20 mm for two pages with margins of 10.
    right = left + (zoom_ * picW_ + marginX_ * (pagesX_ - 1) * 2) * scale_;
    bottom = top + (zoom_ * picH_ + marginY_ * (pagesY_ - 1) * 2) * scale_;
}

// Gives the part of the unscaled picture that falls on column c and row r, with px and py as
// pixels per millimetre. The first page loses the offset, inner pages take a full page and the
// last takes the rest. With page width 200, offset 50, zoom 0.5 and px 1, column 0 is 300 wide and
// column 1 starts at 300.
PageSource PreviewModel::PageSourceRect(int32_t c, int32_t r, double px, double py) const {
    PageSource s;
    const double z = zoom_ > 0 ? zoom_ : 1;
    s.x = c == 0 ? 0 : NearestInt(std::nearbyint((pageW_ * c - offX_) / z) * px);
    s.width =
        c < pagesX_ - 1 ? NearestInt(px * (pageW_ - (c == 0 ? offX_ : 0)) / z) : NearestInt(px * picW_ - s.x);
    s.y = r == 0 ? 0 : NearestInt(std::nearbyint((pageH_ * r - offY_) / z) * py);
    s.height =
        r < pagesY_ - 1 ? NearestInt(py * (pageH_ - (r == 0 ? offY_ : 0)) / z) : NearestInt(py * picH_ - s.y);
    return s;
}

// Tells whether an area, right and bottom included, is wholly white. An area without extent is
// empty. A picture whose pixels cannot be read counts as not empty, so its pages are not dropped.
bool PreviewModel::IsEmptyArea(const StdPicture& picture, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
    const int32_t w = right + 1 - left, h = bottom + 1 - top;
    const int32_t t = std::min({32, w, h});
    if (t <= 0) return true;
    if (!picture || picture->Type() != PictureType::Bitmap || !picture->Bitmap()) return false;
    const DibSection& dib = *picture->Bitmap();
    // The area folded onto one tile by AND: a pixel that is not white anywhere stays not white.
    std::vector<uint32_t> tile(size_t(t) * t, 0xFFFFFF);
    for (int32_t y = top; y <= bottom; ++y) {
        if (y < 0 || y >= dib.Height()) continue;
        const int32_t line = dib.MemoryLine(y);
        uint32_t* row = &tile[size_t((y - top) % t) * t];
        for (int32_t x = std::max(left, 0); x <= std::min(right, dib.Width() - 1); ++x)
            row[(x - left) % t] &= dib.PixelRgb(x, line);
    }
    inspected_ += int64_t(t) * t;
    for (uint32_t v : tile)
        if ((v & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
}

// Returns false when the page cannot be judged, and the caller then keeps the flag it has. Bitmaps
// are tested in their original pixels; other types only through the scaled copy, and only if that
// is a bitmap.
bool PreviewModel::EmptyTest(int32_t c, int32_t r, double sourceX, double sourceY, double width,
                             double height, bool& empty) {
    if (!picture_) return false;
    constexpr double p = 96 / 25.4;
    if (picture_->Type() == PictureType::Bitmap) {
        const PageSource s = PageSourceRect(c, r, p, p);
        empty = IsEmptyArea(picture_, s.x, s.y, s.x + s.width - 1, s.y + s.height - 1);
        return true;
    }
    const StdPicture display = DisplayPicture();
    if (!display || display->Type() != PictureType::Bitmap) return false;
    empty = IsEmptyArea(display, NearestInt(sourceX * p), NearestInt(sourceY * p),
                        NearestInt(sourceX * p + width * p - 1), NearestInt(sourceY * p + height * p - 1));
    return true;
}

// Builds the paint list sheet by sheet, and later entries cover earlier ones: white sheet,
// picture, grey over an empty page, outlines, then the red cross of a hidden page. It also
// refreshes the empty flags and with them the print state, so it changes the model and does not
// just read it.
std::vector<PreviewPaintOp> PreviewModel::DrawPages() {
    using K = PreviewPaintOp::Kind;
    std::vector<PreviewPaintOp> ops;
    auto add = [&](K kind, uint32_t color, double x1, double y1, double x2, double y2) {
        PreviewPaintOp op;
        op.kind = kind;
        op.color = color;
        op.x1 = x1;
        op.y1 = y1;
        op.x2 = x2;
        op.y2 = y2;
        ops.push_back(op);
        // An index stays valid when later additions move the vector's storage; a reference to the
        // entry would not.
        return ops.size() - 1;
    };
    Layout();
    if (!picture_) return ops;
    DisplayPicture();
    const double s = scale_, cellW = pageW_ + 2 * marginX_, cellH = pageH_ + 2 * marginY_;
    for (int32_t r = 0; r < pagesY_; ++r) {
        for (int32_t c = 0; c < pagesX_; ++c) {
            const int32_t n = c + 1 + r * pagesX_;
            const double sl = originX_ + cellW * c * s, st = originY_ + cellH * r * s;
            const double sr = sl + cellW * s, sb = st + cellH * s;
            const double pl = originX_ + (marginX_ + cellW * c) * s,
                         pt = originY_ + (marginY_ + cellH * r) * s;
            const double pr = pl + pageW_ * s, pb = pt + pageH_ * s;
            add(K::Fill, 0xFFFFFF, sl, st, sr, sb);
            const double x = pl + (c == 0 ? offX_ * s : 0), y = pt + (r == 0 ? offY_ * s : 0);
            // The last column gets what the earlier ones left over. With a picture of 300, pages
            // of 200 and offset 50, at zoom and scale 1, page one shows 150 and page two 300 - 200
            // + 50, again 150.
            const double w = c == pagesX_ - 1 ? (c == 0 ? zoom_ * picW_ * s
                                                        : zoom_ * picW_ * s - pageW_ * c * s + offX_ * s)
                                              : pr - x;
            const double h = r == pagesY_ - 1 ? (r == 0 ? zoom_ * picH_ * s
                                                        : zoom_ * picH_ * s - pageH_ * r * s + offY_ * s)
                                              : pb - y;
            const double srcX = c == 0 ? 0 : (pageW_ * c - offX_) * s,
                         srcY = r == 0 ? 0 : (pageH_ * r - offY_) * s;
            const size_t picture = add(K::Picture, 0, x, y, x + w, y + h);
            ops[picture].sx = srcX;
            ops[picture].sy = srcY;
            ops[picture].sw = w;
            ops[picture].sh = h;
            bool empty = false;
            // The flag must be set before the next line reads it, so the grey cover fits the
            // current position of the picture.
            if (EmptyTest(c, r, srcX, srcY, w, h, empty)) SetEmpty(n, empty);
            if (Empty(n)) add(K::Fill, 0xCCCCCC, sl, st, sr, sb);
            add(K::Outline, 0xCCCCCC, pl, pt, pr, pb);
            add(K::Outline, 0x000000, sl, st, sr, sb);
            if (Hidden(n)) {
                add(K::Line, 0x0000FF, sl, st, sr, sb);
                add(K::Line, 0x0000FF, sl, sb, sr, st);
            }
        }
    }
    // A drop shadow two pixels deep along the bottom and up the right edge.
    double left = originX_, top = originY_, right = originX_ + cellW * pagesX_ * s,
           bottom = originY_ + cellH * pagesY_ * s;
    const double pixel = PxToMM(1);
    for (int i = 0; i < 2; ++i) {
        left += pixel;
        top += pixel;
        right += pixel;
        bottom += pixel;
        add(K::Line, PreviewPaintOp::kShadow, left, bottom, right, bottom);
        add(K::Line, PreviewPaintOp::kShadow, right, bottom, right, top);
    }
    UpdatePrintEnabled();
    return ops;
}

// Hides or shows the page under the point. With a single page this does nothing, as there would be
// nothing left to print.
void PreviewModel::RightClick(double x, double y) {
    if (pagesX_ == 1 && pagesY_ == 1) return;
    if (scale_ <= 0) return;
    const double px = std::max(0.0, (x - originX_) / scale_), py = std::max(0.0, (y - originY_) / scale_);
    const int64_t cellW = std::max<int64_t>(1, NearestInt(pageW_ + 2 * marginX_));
    const int64_t cellH = std::max<int64_t>(1, NearestInt(pageH_ + 2 * marginY_));
    // Left of or above the grid counts as outside, not as the first page.
    if (x < originX_ || y < originY_) return;
    // Whole cells to the left give the column: with sheets of 230 mm, 231 lies in column 2. The
    // margins belong to their sheet.
    const int64_t column = NearestInt(px) / cellW + 1, row = NearestInt(py) / cellH + 1;
    if (column < 1 || column > pagesX_ || row < 1 || row > pagesY_) return;
    const int32_t n = int32_t(column + (row - 1) * pagesX_);
    // An empty page is skipped anyway and cannot be hidden, but one hidden earlier can still be
    // shown again.
    if (Empty(n) && !Hidden(n)) return;
    SetHidden(n, !Hidden(n));
    UpdatePrintEnabled();
    site_.Changed();
}

// Accepts a drag that begins on the picture and notes the grab point relative to its top left
// corner, so that Drop can put the same spot under the pointer.
bool PreviewModel::StartDrag(double x, double y) {
    double l, t, r, b;
    PictureRect(l, t, r, b);
    if (!picture_ || x < l || x > r || y < t || y > b) return false;
    grabX_ = x - l;
    grabY_ = y - t;
    return true;
}

void PreviewModel::Drop(double x, double y) {
    if (scale_ <= 0) return;
    // Reverses the formula in PictureRect. Dropping beyond the grid is allowed, since ClampOffsets
    // pulls the picture back.
    offX_ = (x - originX_ - grabX_) / scale_ - marginX_;
    offY_ = (y - originY_ - grabY_) / scale_ - marginY_;
    ClampOffsets();
    site_.Changed();
}

// ---- Printing -----------------------------------------------------------------------------------

void PreviewModel::PrintClicked() {
    bool any = false;
    for (int32_t n = 1; n <= pagesX_ * pagesY_ && !any; ++n) any = Printable(n);
    if (!any) {
        site_.Message(u"Nothing to print, all pages are hidden.", PreviewIcon::Exclamation);
        return;
    }
    site_.SetHourglass(true);
    PrintPages();
    site_.SetHourglass(false);
}

// Opens the job, sends the pages and closes it. The caption shows the state throughout, and every
// way out after the job was opened leaves a final one.
void PreviewModel::PrintPages() {
    if (!picture_) return;
    const std::u16string caption = kCaption;
    SetCaption(caption + u" - Printing");
    std::unique_ptr<PrintContext> job = site_.OpenPrintJob();
    if (!job || job->StartDoc(titleText_ + u" - " + pictureTitle_) <= 0) {
        SetCaption(caption + u" - Cannot start print job");
        site_.Message(u"Cannot start print job", PreviewIcon::Exclamation);
        return;
    }
    int32_t total = 0;
    // Counted beforehand, for the "page 2/5" caption and for the decision on badges.
    for (int32_t n = 1; n <= pagesX_ * pagesY_; ++n) total += Printable(n);
    std::u16string failure;
    const bool printed = picture_->Type() == PictureType::EnhMetafile
                             ? PrintMetafilePages(*job, total, failure)
                             : PrintBitmapPages(*job, total, failure);
    // A failed page or a failed end never reads "Printed": the job is aborted and said so.
    if (printed && job->EndDoc()) {
        SetCaption(caption + u" - Printed");
        return;
    }
    // Also reached when all pages went out but EndDoc failed. There is no failure text then, so
    // the caption alone reports it.
    job->AbortDoc();
    if (!failure.empty()) site_.Message(failure, PreviewIcon::Exclamation);
    SetCaption(caption + u" - Printing aborted");
}

namespace {
// Pages go out column by column, each from the top, skipping hidden and empty ones.
template <class Draw>
bool EachPage(PrintContext& job, int32_t across, int32_t down, int32_t total,
              const std::function<bool(int32_t)>& printable,
              const std::function<void(const std::u16string&)>& caption, std::u16string& failure, Draw draw) {
    int32_t number = 0;
    for (int32_t c = 0; c < across; ++c) {
        for (int32_t r = 0; r < down; ++r) {
            // Page numbers run row by row while printing runs by column, so a grid of 2 by 2 goes
            // out as 1, 3, 2, 4.
            if (!printable(c + 1 + r * across)) continue;
            if (!job.StartPage()) {
                failure = u"Call to StartPage failed.";
                return false;
            }
            ++number;
            caption(u"Print preview - Printing page " + Num(number) + u"/" + Num(total));
            const bool drawn = draw(c, r);
            (void)drawn;
            if (!job.EndPage()) {
                failure = u"Call to EndPage failed.";
                return false;
            }
        }
    }
    return true;
}
}  // namespace

bool PreviewModel::PrintBitmapPages(PrintContext& job, int32_t total, std::u16string& failure) {
    PackedDib dib;
    // Checked before the first page is started, so a picture without pixels leaves no blank sheets
    // behind.
    if (!picture_->Bitmap() || !Pack(*picture_->Bitmap(), dib)) {
        failure = u"Print: Error in call to SelectObject.";
        return false;
    }
    DeviceContext& dc = job.Context();
    const double lx = job.Caps().LogPixelsX / 25.4, ly = job.Caps().LogPixelsY / 25.4;
    // Sheets get a position mark only where sorting them is hard: a grid of at least 3x2 or 2x3
    // with five or more pages to print.
    const bool badges = ((pagesX_ >= 3 && pagesY_ >= 2) || (pagesX_ >= 2 && pagesY_ >= 3)) && total >= 5;
    return EachPage(
        job, pagesX_, pagesY_, total, [this](int32_t n) { return Printable(n); },
        [this](const std::u16string& c) { SetCaption(c); }, failure,
        [&](int32_t c, int32_t r) {
            DeviceContext& page = job.Context();
            // Printer coordinates start at the printable area, so the offset applies without the
            // margin, unlike on screen. At 600 dpi an offset of 50 mm is 1181 dots.
            const double x = c == 0 ? offX_ : 0, y = r == 0 ? offY_ : 0;
            const double w =
                c < pagesX_ - 1 ? pageW_ - x : (c == 0 ? zoom_ * picW_ : zoom_ * picW_ - pageW_ * c + offX_);
            const double h =
                r < pagesY_ - 1 ? pageH_ - y : (r == 0 ? zoom_ * picH_ : zoom_ * picH_ - pageH_ * r + offY_);
            const PageSource s = PageSourceRect(c, r, 96 / 25.4, 96 / 25.4);
            if (PrinterContext* printer = printer_.GetPrinterDC()) {
                Preview::SetStretchMode(*printer);
                page.SetStretchBltMode(printer->GetStretchMode());
            }
            const double dx = NearestInt(x * lx), dy = NearestInt(y * ly);
            page.StretchDIBits({dx, dy, dx + NearestInt(w * lx), dy + NearestInt(h * ly)},
                               {double(s.x), double(s.y), double(s.x + s.width), double(s.y + s.height)}, dib,
                               kSrcCopy);
            if (badges) DrawBadge(page, c, r);
            (void)dc;
            return true;
        });
}

// Plays the whole metafile on every page, shifted so that the wanted part falls on the sheet; the
// device cuts off the rest. This keeps the drawing as vectors at printer resolution.
bool PreviewModel::PrintMetafilePages(PrintContext& job, int32_t total, std::u16string& failure) {
    const double tx = job.Caps().LogPixelsX / 25.4, ty = job.Caps().LogPixelsY / 25.4;
    const bool badges = ((pagesX_ >= 3 && pagesY_ >= 2) || (pagesX_ >= 2 && pagesY_ >= 3)) && total >= 5;
    return EachPage(
        job, pagesX_, pagesY_, total, [this](int32_t n) { return Printable(n); },
        [this](const std::u16string& c) { SetCaption(c); }, failure,
        [&](int32_t c, int32_t r) {
            DeviceContext& page = job.Context();
            const PageSource s = PageSourceRect(c, r, tx, ty);
            const double x = c == 0 ? NearestInt(offX_ * tx) : 0, y = r == 0 ? NearestInt(offY_ * ty) : 0;
            // The source position is in dots of the unscaled picture, hence the zoom. At 10 dots
            // per mm, page width 200, offset 50 and zoom 1, column 1 starts at 1500, so the
            // picture begins at -1500.
            const double left = NearestInt(x - Currency(s.x * zoom_)),
                         top = NearestInt(y - Currency(s.y * zoom_));
            const LRect rect{left, top, double(NearestInt(left + zoom_ * tx * picW_)),
                             double(NearestInt(top + zoom_ * ty * picH_))};
            if (picture_->EnhMetafile()) picture_->EnhMetafile()->Play(page, rect);
            if (badges) DrawBadge(page, c, r);
            return true;
        });
}

// Prints the sheet's column and row, such as "2,1", in a white circle near the lower left corner,
// for putting the sheets together.
void PreviewModel::DrawBadge(DeviceContext& dc, int32_t c, int32_t r) {
    const double ly = dc.GetDeviceCaps(DeviceCapsIndex::LogPixelsY);
    const double H = NearestInt(pageH_ * ly / 25.4);
    LogFont font;
    font.charSet = 0;
    // A negative height asks for the character height without internal leading; 8 points at 600
    // dpi are 67 dots.
    font.height = -NearestInt(8.0 * ly / 72);
    font.weight = 400;
    font.faceName = u"Liberation Serif";
    const GdiHandle created = dc.CreateFontIndirect(font);
    const GdiHandle previousFont = dc.SelectObject(created);
    // Measures the highest column and row instead of the own label, so the circle has the same
    // size on every sheet.
    const LPoint size1 = dc.GetTextExtent(Num(pagesX_) + u"," + Num(pagesY_));
    const double diameter = 1.3 * std::max(size1.x, size1.y);
    const double h1 = size1.y;
    const GdiHandle previousBrush = dc.SelectObject(DeviceContext::GetStockObject(StockObject::WhiteBrush));
    dc.Ellipse(2 * h1, H - 3 * h1, 2 * h1 + diameter, H - 3 * h1 + diameter);
    dc.SelectObject(previousBrush);
    const std::u16string label = Num(c + 1) + u"," + Num(r + 1);
    const LPoint size2 = dc.GetTextExtent(label);
    dc.SetTextColor(0);
    const int previousMode = dc.SetBkMode(kBkTransparent);
    dc.ExtTextOut(NearestInt(2 * h1 + diameter / 2 - size2.x / 2),
                  NearestInt(H - 3 * h1 + diameter / 2 - size2.y / 2), 0, nullptr, label);
    dc.SetBkMode(previousMode);
    // The font has to be deselected before it is deleted, as a device context must not hold a
    // deleted object.
    dc.SelectObject(previousFont);
    dc.DeleteObject(created);
}

}  // namespace codrovan
