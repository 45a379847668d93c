#pragma once
// What tests see inside a name lookup table: the run files, the names and entries in table order,
// and the limits they lower to reach runs and failing growth with few names.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "phase2/resolution/NameLookUp.h"
#include "platform/UserYield.h"

namespace codrovan {

class NameLookUpTestAccess {
  public:
    static void SetMaxRawInMemory(NameLookUp& table, int32_t entries) { table.maxRawInMemory_ = entries; }
    static void FailGrowthFrom(NameLookUp& table, int32_t allocation) { table.failGrowthFrom_ = allocation; }
    static const std::vector<std::string>& RunFiles(const NameLookUp& table) { return table.runFiles_; }
    // The distinct names of the sorted table, in table order.
    static std::vector<std::u16string> Names(const NameLookUp& table) {
        // The finished table keeps where each name's text is in its index only.
        std::vector<std::u16string> names(table.names_.size() - 1);
        for (const auto& slot : table.nameSlots_) {
            if (slot.Key == NameLookUp::kFreeSlot) continue;
            names[static_cast<size_t>(slot.NameNr) - 1].assign(table.dataNames_.data() + slot.NameStart,
                                                               static_cast<size_t>(slot.Key >> 32));
        }
        return names;
    }
    // One entry of the sorted table with its name.
    struct Entry {
        std::u16string name;
        int32_t location, scope, type, refNr;
        bool operator==(const Entry&) const = default;
    };
    // Every entry of the sorted table, in table order.
    static std::vector<Entry> Entries(const NameLookUp& table) {
        const std::vector<std::u16string> names = Names(table);
        std::vector<Entry> entries;
        for (size_t nr = 1; nr < table.names_.size(); ++nr) {
            // A name's entries stand in one run, its scopes' one after the other.
            const auto& record = table.names_[nr];
            int32_t first = 0, last = -1;
            for (const uint8_t bounds : record.Bounds) {
                if (bounds == 0) continue;
                const auto& scope = table.scopeBounds_[record.Base + bounds];
                if (first == 0 || scope.First < first) first = scope.First;
                last = std::max(last, scope.Last);
            }
            for (int32_t i = first; i != 0 && i <= last; ++i) {
                const LookUpDataRefRecord& target = table.dataRef_[static_cast<size_t>(i)];
                entries.push_back(
                    {names[nr - 1], target.LocationNr, target.Scope, target.DataRefType, target.RefNr});
            }
        }
        return entries;
    }
};

// Notes every run file a table lists while it fills and sorts (the table yields often), in list
// order, and lets a test act on the list.
class RunFileWatch {
  public:
    explicit RunFileWatch(const NameLookUp& table)
        : hook_([this, &table] {
              const auto& runs = NameLookUpTestAccess::RunFiles(table);
              for (const auto& path : runs) {
                  if (std::find(seen.begin(), seen.end(), path) == seen.end()) seen.push_back(path);
              }
              if (onYield) onYield(runs);
              return false;
          }) {}
    std::vector<std::string> seen;
    std::function<void(const std::vector<std::string>&)> onYield;

  private:
    ScopedYieldHook hook_;
};

}  // namespace codrovan
