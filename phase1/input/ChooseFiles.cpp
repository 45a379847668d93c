#include "phase1/input/ChooseFiles.h"

#include <algorithm>

#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/TextView.h"

namespace codrovan {

void ChooseFiles::Populate(bool newSelectedValue) {
    const int32_t fileCount = Files().Count();
    std::vector<uint8_t> offered(static_cast<size_t>(fileCount) + 1, 0);
    std::vector<Item> added;
    for (int32_t nr = 1; nr <= fileCount; ++nr) {
        bool cancel = false;
        if (OnAddFile) OnAddFile(nr, cancel);
        if (cancel) continue;
        offered[static_cast<size_t>(nr)] = 1;
        if (!Contains(nr)) added.push_back(Item{nr, FileModule::GetShortName(nr), newSelectedValue});
    }
    bool changed = !added.empty();
    size_t before = items_.size();
    std::erase_if(items_, [&](const Item& item) {
        return item.FileNr > fileCount || !offered[static_cast<size_t>(item.FileNr)];
    });
    changed = changed || items_.size() != before;
    for (Item& item : items_) {
        std::u16string text = FileModule::GetShortName(item.FileNr);
        if (text != item.Text) {
            item.Text = std::move(text);
            changed = true;
        }
    }
    std::stable_sort(added.begin(), added.end(), [](const Item& a, const Item& b) {
        int c = TextView::CompareNoCase(a.Text, b.Text);
        return c != 0 ? c < 0 : a.FileNr < b.FileNr;
    });
    items_.insert(items_.end(), added.begin(), added.end());
    Reindex();
    if (changed && ItemsChanged) ItemsChanged();
    RaiseSelectionChanged();
}

void ChooseFiles::SelectAll() {
    for (Item& item : items_) item.Selected = true;
    RaiseSelectionChanged();
}

void ChooseFiles::DeselectAll() {
    for (Item& item : items_) item.Selected = false;
    RaiseSelectionChanged();
}

bool ChooseFiles::Selected(int32_t fileNr) const {
    auto it = index_.find(fileNr);
    return it != index_.end() && items_[it->second].Selected;
}

void ChooseFiles::Selected(int32_t fileNr, bool selected) {
    auto it = index_.find(fileNr);
    if (it == index_.end()) return;
    items_[it->second].Selected = selected;
    RaiseSelectionChanged();
}

void ChooseFiles::SetItemSelected(size_t index, bool selected) {
    if (index >= items_.size()) return;
    items_[index].Selected = selected;
    RaiseSelectionChanged();
}

bool ChooseFiles::Contains(int32_t fileNr) const {
    return index_.count(fileNr) != 0;
}

int32_t ChooseFiles::SelectedCount() const {
    return static_cast<int32_t>(
        std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.Selected; }));
}

std::u16string ChooseFiles::Filename(int32_t fileNr) const {
    auto it = index_.find(fileNr);
    return it == index_.end() ? std::u16string() : items_[it->second].Text;
}

void ChooseFiles::Cache() {
    const size_t size = static_cast<size_t>(Files().Count()) + 1;
    cachedSelected_.assign(size, 0);
    cachedContains_.assign(size, 0);
    for (const Item& item : items_) {
        if (item.FileNr < 1 || static_cast<size_t>(item.FileNr) >= size) continue;
        cachedSelected_[static_cast<size_t>(item.FileNr)] = item.Selected;
        cachedContains_[static_cast<size_t>(item.FileNr)] = 1;
    }
}

bool ChooseFiles::CachedSelected(int32_t fileNr) const {
    return fileNr >= 1 && static_cast<size_t>(fileNr) < cachedSelected_.size() &&
           cachedSelected_[static_cast<size_t>(fileNr)];
}

bool ChooseFiles::CachedContains(int32_t fileNr) const {
    return fileNr >= 1 && static_cast<size_t>(fileNr) < cachedContains_.size() &&
           cachedContains_[static_cast<size_t>(fileNr)];
}

void ChooseFiles::RaiseSelectionChanged() {
    if (SelectionChanged) SelectionChanged();
}

void ChooseFiles::Reindex() {
    index_.clear();
    for (size_t i = 0; i < items_.size(); ++i) index_[items_[i].FileNr] = i;
}

}  // namespace codrovan
