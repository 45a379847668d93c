#pragma once
// Metric selections: named sets of metric IDs that decide which metrics the viewer shows. Eleven
// are built in (IDs -11 to -1, read-only, as is the empty selection 0); the user's own (IDs 1 and
// above) live in Tallyscope's settings store under "Selections\<ID>", and "Selections" keeps the
// current one. An object holds one selection at a time; every Load, Current and FillList reads the
// store anew, so what one object saves the next read of any other sees.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tallyscope/MetricDefinitions.h"

namespace codrovan {

class ListTarget;
class SettingsStore;

class MetricSelection {
  public:
    // The project date and the days between versions: members of every loaded selection.
    static constexpr int32_t kDate = 1000;
    static constexpr int32_t kDays = 1001;
    // "<Starter metrics>", current until the user picks another.
    static constexpr int16_t kDefaultSelection = -11;

    struct BuiltIn {
        int16_t ID;
        std::u16string_view Name;
    };
    // The built-in selections in list order.
    static const std::vector<BuiltIn>& BuiltIns();

    explicit MetricSelection(SettingsStore& store);

    // Holds the selection of that ID, with DATE and DAYS appended where missing. A user selection
    // keeps only its stored members that are defined metrics; an ID below 1 that is no built-in
    // holds nothing but DATE and DAYS and keeps the name it had.
    void Load(int32_t selectionNr);
    // Appends without any test.
    void AddSelected(int32_t metricNr) { selected_.push_back(metricNr); }
    bool IsSelected(int32_t metricNr) const;
    // On a writable selection adds an absent ID or removes its first occurrence; nothing on a
    // read-only one. Nothing is written.
    void SetSelected(int32_t metricNr, bool selected);
    // The built-ins with their IDs as item data, then the named user selections in store order;
    // the loaded one chosen (none when it is not listed).
    void FillList(ListTarget& combo) const;
    bool ReadOnly() const { return id_ < 1; }
    void ClearSelected() { selected_.clear(); }
    // Replaces the stored selection by this one; nothing for a read-only selection.
    void Save();
    // Removes the stored selection; the object keeps its content. Nothing for a read-only one.
    void Delete();
    // A new, empty, unsaved user selection with the smallest positive ID no stored key uses.
    void Create(std::u16string_view newName);
    const std::u16string& GetName() const { return name_; }
    void Rename(std::u16string_view newName) { name_ = newName; }
    // The stored current selection: -11 when none is stored or the stored user selection has no
    // name any more; other values below 1 as stored.
    int32_t Current() const;
    void SetCurrent(int32_t id);
    int16_t GetID() const { return id_; }
    const std::vector<int32_t>& Selected() const { return selected_; }

  private:
    void LoadBuiltIn(int32_t selectionNr);
    void LoadUser(int16_t id);

    SettingsStore& store_;
    MetricDefinitions definitions_;
    int16_t id_ = 0;
    std::u16string name_;
    std::vector<int32_t> selected_;
};

}  // namespace codrovan
