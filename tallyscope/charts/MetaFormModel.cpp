#include "tallyscope/charts/MetaFormModel.h"

#include <algorithm>
#include <cmath>

#include "tallyscope/charts/MetaViewModel.h"
#include "toolkit/drawing/DrawingSurface.h"

namespace codrovan {

namespace {

int32_t Whole(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

}  // namespace

const std::vector<MetaFormButton>& MetaFormModel::Buttons() {
    static const std::vector<MetaFormButton> buttons = {{u"Save", u"Save as...  (Ctrl+S)", 3},
                                                        {u"Print", u"Print... (Ctrl+P)", 2},
                                                        {u"Copy", u"Copy to Clipboard (Ctrl+C)", 1}};
    return buttons;
}

void MetaFormModel::Load() {
    // A click in the picture offers no zoom inside the viewer; its Copy copies at the view's size.
    view_.CanZoom(false);
    site_.SetToolbarHeight(site_.ToolbarButtonHeight());
    Layout();
}

void MetaFormModel::Display(DrawingSurface* FromMetaFile) {
    view_.Metafile(FromMetaFile);
    int32_t w = 0, h = 0;
    // A size that cannot be read leaves the window at its design size.
    if (FromMetaFile && FromMetaFile->GetSize(w, h))
        site_.SetOuterSize(Whole(w * site_.TwipsPerPixelX()),
                           site_.ToolbarHeight() + Whole(h * site_.TwipsPerPixelY()));
    site_.SetCaption(FromMetaFile && !FromMetaFile->Title().empty() ? FromMetaFile->Title()
                                                                    : std::u16string(kDesignCaption));
    site_.ShowModeless();
}

void MetaFormModel::Layout() {
    const int32_t t = site_.ToolbarTop();
    site_.MoveToolbar(45, t, site_.InnerWidth());
    const int32_t b = site_.ToolbarHeight() + 2 * t;
    const int32_t left = site_.ViewLeft();
    // A window smaller than the band gives the view no room rather than a negative size.
    site_.MoveView(left, b, std::max(0, site_.InnerWidth() - 2 * left),
                   std::max(0, site_.InnerHeight() - b - t));
}

void MetaFormModel::Resize() {
    if (!site_.Minimised() && site_.OuterHeight() < kMinimumHeight) {
        site_.SetOuterSize(site_.OuterWidth(), kMinimumHeight);
    }
    Layout();
}

void MetaFormModel::Zoom(int32_t Steps) {
    const double f = Steps / 10.0 + 1;
    // Ten or more notches down at once would make the window vanish or turn inside out.
    if (f <= 0) return;
    site_.SetOuterSize(Whole(f * site_.OuterWidth()), Whole(f * site_.OuterHeight()));
}

void MetaFormModel::KeyDown(int16_t KeyCode, int16_t Shift) {
    if ((KeyCode == 67 || KeyCode == 45) && (Shift & 2) && view_.Metafile()) view_.CopyToClipboard(true);
}

void MetaFormModel::KeyPress(int16_t& KeyAscii) {
    switch (KeyAscii) {
        case 27:
            KeyAscii = 0;
            site_.Close();
            break;
        case 16:
            if (view_.Metafile()) {
                view_.PrintOut();
                KeyAscii = 0;
            }
            break;
        case 19:
            if (view_.Metafile()) {
                view_.Save();
                KeyAscii = 0;
            }
            break;
        default:
            break;
    }
}

void MetaFormModel::ButtonClick(std::u16string_view key) {
    if (key == u"Print")
        view_.PrintOut();
    else if (key == u"Save")
        view_.Save();
    else if (key == u"Copy")
        view_.CopyToClipboard(true);
}

}  // namespace codrovan
