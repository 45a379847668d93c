#pragma once
// The window that keeps the metric limit sets ("Metric limits"): lists the built-in and the
// user's sets, adds, edits or views, deletes, exports and imports them, and makes the chosen one
// the set the viewer applies. All work on the sets is MetricLimits'; this drives it and decides
// the list and the buttons, which the thin window shows.
#include <cstdint>
#include <string>

#include "tallyscope/ListModel.h"
#include "tallyscope/MetricLimits.h"

namespace codrovan {

class SettingsStore;

class LimitMaintenance {
  public:
    struct Buttons {
        bool Add = true, Edit = false, Remove = false, Export = false, Import = true, Select = false;
        std::u16string EditCaption = u"&Edit...";
        bool operator==(const Buttons&) const = default;
    };

    // The dialogs' filters and flags, so the window and its tests share them.
    static constexpr std::u16string_view kExportTitle = u"Export to file";
    static constexpr std::u16string_view kExportFilter = u"Metric limits (*.mtl)|*.mtl";
    static constexpr std::u16string_view kImportFilter = u"Metric limits (*.mtl)|*.mtl|All files|*.*";
    static const uint32_t kExportFlags;
    static const uint32_t kImportFlags;

    // Loads the window: the sets listed with the current one chosen.
    explicit LimitMaintenance(SettingsStore& store);

    const ListModel& List() const { return list_; }
    const Buttons& GetButtons() const { return buttons_; }
    // How often an action gave the list the focus (the window moves it when this grows).
    int32_t ListFocusRequests() const { return focusRequests_; }
    // Select or Close ended the window.
    bool Closed() const { return closed_; }

    void Choose(int32_t index);
    void Add();
    void EditOrView();
    void Remove();
    void Export();
    void Import();
    void Select();
    void Close() { closed_ = true; }

  private:
    void Refill();
    void UpdateButtons();
    void Done();

    MetricLimits limits_;
    ListModel list_;
    Buttons buttons_;
    int32_t focusRequests_ = 0;
    bool closed_ = false;
};

}  // namespace codrovan
