#pragma once
// The file chooser: which files of the File table are offered for a task and which of them are
// selected. The owner decides which files are offered by answering OnAddFile during Populate;
// every change of the selection raises SelectionChanged. A window shows the items in their
// order with a check box each; this class holds them, so the logic runs without a window.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace codrovan {

class ChooseFiles {
  public:
    struct Item {
        int32_t FileNr = 0;
        std::u16string Text;  // display name
        bool Selected = false;
    };

    // Asked once per file during Populate; setting cancel keeps the file out.
    std::function<void(int32_t fileNr, bool& cancel)> OnAddFile;
    // The set of selected files may have changed.
    std::function<void()> SelectionChanged;
    // The list of items changed (files added or removed, texts replaced): a window rebuilds.
    std::function<void()> ItemsChanged;

    // Offers every file for which OnAddFile leaves cancel false and removes files no longer
    // offered. Listed files keep their check state, order and place; new files are appended
    // sorted by display name (letter case ignored) with newSelectedValue. Raises SelectionChanged.
    void Populate(bool newSelectedValue);

    void SelectAll();
    void DeselectAll();
    // False for a file that is not listed.
    bool Selected(int32_t fileNr) const;
    // Nothing for a file that is not listed; raises SelectionChanged otherwise.
    void Selected(int32_t fileNr, bool selected);
    bool Contains(int32_t fileNr) const;
    int32_t SelectedCount() const;
    int32_t ListCount() const { return static_cast<int32_t>(items_.size()); }
    std::u16string Filename(int32_t fileNr) const;

    // Snapshot of the selection for long loops over all files.
    void Cache();
    bool CachedSelected(int32_t fileNr) const;
    bool CachedContains(int32_t fileNr) const;

    const std::vector<Item>& Items() const { return items_; }
    // Sets the check state of the item at a position, as a click on its check box does.
    void SetItemSelected(size_t index, bool selected);

  private:
    void RaiseSelectionChanged();
    void Reindex();

    std::vector<Item> items_;
    std::unordered_map<int32_t, size_t> index_;  // file number → position in items_
    std::vector<uint8_t> cachedSelected_, cachedContains_;
};

}  // namespace codrovan
