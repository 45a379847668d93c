#pragma once
// The zoomable chart viewer window without its window: sizes in twips, the layout of the toolbar
// band and the view, the floor of the window's height, the wheel zoom, the keys and the toolbar
// buttons. The widget (tallyscope/charts/ui/MetaForm) answers the site; the view inside is a
// MetaViewModel with zoom switched off.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/logic/Mouse.h"

namespace codrovan {

class DrawingSurface;
class MetaViewModel;

struct MetaFormButton {
    std::u16string key;
    std::u16string toolTip;
    int32_t image = 0;  // 1-based in the toolbar's image list
};

// What the window model asks of its window; every length in twips.
class MetaFormSite {
  public:
    virtual ~MetaFormSite() = default;
    virtual int32_t OuterWidth() const = 0;
    virtual int32_t OuterHeight() const = 0;
    virtual void SetOuterSize(int32_t width, int32_t height) = 0;
    virtual int32_t InnerWidth() const = 0;
    virtual int32_t InnerHeight() const = 0;
    virtual bool Minimised() const { return false; }
    virtual double TwipsPerPixelX() const { return 15; }
    virtual double TwipsPerPixelY() const { return 15; }
    virtual int32_t ToolbarTop() const = 0;
    virtual int32_t ToolbarHeight() const = 0;
    virtual int32_t ToolbarButtonHeight() const = 0;
    virtual void SetToolbarHeight(int32_t height) = 0;
    virtual void MoveToolbar(int32_t left, int32_t top, int32_t width) = 0;
    virtual int32_t ViewLeft() const = 0;
    virtual void MoveView(int32_t left, int32_t top, int32_t width, int32_t height) = 0;
    virtual void SetCaption(const std::u16string& caption) = 0;
    virtual void ShowModeless() = 0;
    virtual void Close() = 0;
};

class MetaFormModel : public MouseEvents {
  public:
    static constexpr const char16_t* kDesignCaption = u"Picture viewer";
    static constexpr int32_t kMinimumHeight = 2000;

    MetaFormModel(MetaFormSite& site, MetaViewModel& view) : site_(site), view_(view) {}

    // The toolbar's buttons in their order.
    static const std::vector<MetaFormButton>& Buttons();

    void Load();
    void Display(DrawingSurface* FromMetaFile);
    void Layout();
    void Resize();
    // The wheel hook's zoom: the window grows or shrinks by a tenth per step.
    void Zoom(int32_t Steps) override;
    void Mouse_Zoom(int32_t Steps) { Zoom(Steps); }
    // Key codes and the shift state (2: Ctrl), seen before the controls.
    void KeyDown(int16_t KeyCode, int16_t Shift);
    // A typed character; set to 0 when discarded.
    void KeyPress(int16_t& KeyAscii);
    void ButtonClick(std::u16string_view key);

  private:
    MetaFormSite& site_;
    MetaViewModel& view_;
};

}  // namespace codrovan
