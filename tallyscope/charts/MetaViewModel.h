#pragma once
// The chart view control without its window: one finished drawing surface painted into the
// control at the control's size in its own proportions, a popup menu (zoom into a viewer window,
// copy, save as a picture file, print) and the two saved options CanZoom and Centered. The widget
// (tallyscope/charts/ui/MetaView) answers the site from Qt; tests answer it from a recorder. Sizes are
// pixels of the control.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/logic/PropertyBag.h"

namespace codrovan {

class DeviceContext;
class DrawingSurface;

enum class MetaViewPointer { Default, Hand };

// The items of the popup menu, in its order.
enum class MetaViewMenuItem { Zoom, Copy, Save, Print };

struct MetaViewMenuEntry {
    MetaViewMenuItem item;
    std::u16string caption;
    bool visible = true;
    // The menu's default item, shown bold.
    bool isDefault = false;
};

// What the control asks of its window.
class MetaViewSite {
  public:
    virtual ~MetaViewSite() = default;
    // The inner size in pixels.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The control's device context as reference for metafile output; null: the screen's.
    virtual DeviceContext* ReferenceDC() { return nullptr; }
    virtual void Repaint() {}
    virtual void SetPointer(MetaViewPointer /*pointer*/) {}
    virtual void ShowMenu(const std::vector<MetaViewMenuEntry>& /*entries*/, double /*x*/, double /*y*/) {}
    // Zoom: a new viewer window shows this very surface, owned by the control's form.
    virtual void OpenViewer(DrawingSurface& /*surface*/) {}
    virtual void PropertyChanged(const std::u16string& /*name*/) {}
    virtual void ShowHourglass() {}
    virtual void RestoreMousePointer() {}
    // The GIF saver of the toolkit (it lives with the windows); false when it fails.
    virtual bool SaveGIF(DrawingSurface& /*surface*/, const std::u16string& /*fileName*/, int32_t /*width*/,
                         int32_t /*height*/) {
        return false;
    }
};

class MetaViewModel {
  public:
    static constexpr const char16_t* kSaveFilter =
        u"Windows Metafile (*.wmf)|*.wmf|Enhanced Metafile (*.emf)|*.emf|Bitmap (*.bmp)|*.bmp|GIF picture "
        u"(*.gif)|*.gif";
    // Ask before overwriting, no read-only box, the path must exist, no read-only result.
    static constexpr uint32_t kSaveFlags = 0x8806;

    explicit MetaViewModel(MetaViewSite& site) : site_(site) {}

    // Public members.
    void CopyToClipboard(bool UseCurrentSize);
    // The picture shown, not owned: the supplier (the chart) keeps it alive while it is shown.
    DrawingSurface* Metafile() const { return surface_; }
    void Metafile(DrawingSurface* vNewValue);
    bool CanZoom() const { return canZoom_; }
    void CanZoom(bool New_CanZoom);
    void PrintOut();
    void Save();
    bool Centered() const { return centered_; }
    void Centered(bool New_Centered);

    // Saved with the containing form: only values that differ from the defaults.
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

    // The file type of the last save dialog (0 before the first).
    int32_t SaveFilterIndex() const { return filterIndex_; }

    // Painting: every error is swallowed, a picture that cannot be played leaves the control blank.
    void Paint(DeviceContext& hDC);

    // Input. Buttons 1 left, 2 right; positions in control pixels.
    void MouseDown(int16_t Button, double X, double Y);
    void MouseMove();
    void KeyDown(int16_t KeyCode);
    std::vector<MetaViewMenuEntry> MenuEntries() const;
    void PopupMenu(double X, double Y);
    void MenuCommand(MetaViewMenuItem item);
    void Zoom();

  private:
    // The control's size shrunk to the picture's proportions.
    void FitSize(int32_t& w, int32_t& h) const;

    MetaViewSite& site_;
    DrawingSurface* surface_ = nullptr;
    bool canZoom_ = true;
    bool centered_ = false;
    int32_t filterIndex_ = 0;
};

}  // namespace codrovan
