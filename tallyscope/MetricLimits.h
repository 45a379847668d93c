#pragma once
// Metric limit sets: named lists of rules that say which values of a metric are acceptable (at
// most, at least, within a range, or no outlier of its series). Five sets are built in (IDs -4 to
// 0, read-only); user sets live in Tallyscope's settings store under "Limits\<ID>" and travel as
// ".mtl" files. The views ask the current set whether a value keeps its metric's rule and how many
// values of a series do not.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tallyscope/MetricDefinitions.h"

namespace codrovan {

class CStats;
class ListTarget;
class SettingsStore;

enum class LimitType : int32_t {
    MaxLimit = 0,            // value <= LimitMin
    RangeLimit = 1,          // LimitMin <= value <= LimitMax
    MinLimit = 2,            // value >= LimitMin
    OutlierLimit = 3,        // no outlier of its series
    ExtremeOutlierLimit = 4  // no extreme outlier of its series
};

struct LimitRule {
    int32_t Metric = 0;
    int32_t LimitType = 0;  // a LimitType value; others are dropped when a set is loaded
    double LimitMin = 0;    // the lower limit of a range, the only limit of a maximum or minimum
    double LimitMax = 0;    // the upper limit of a range
    bool operator==(const LimitRule&) const = default;
};

// The limit set editor window as a set drives it; the editor window implements it.
class LimitSetEditor {
  public:
    virtual ~LimitSetEditor() = default;
    // Appends a rule to the window's own list (before Display).
    virtual void AddRule(const LimitRule& rule) = 0;
    // Shows the window modally; True when editable and the user accepted.
    virtual bool Display(std::u16string_view name, bool editable) = 0;
    virtual int32_t GetRules() const = 0;
    virtual LimitRule GetRule(int32_t position) const = 0;  // 1 to GetRules()
    // The text of the name field after Display.
    virtual std::u16string Name() const = 0;
};

// Makes the editor window Edit and View open, a new one for each call (null: none, and nothing
// changes); the program's host provides it.
class LimitSetEditors {
  public:
    virtual ~LimitSetEditors() = default;
    virtual std::unique_ptr<LimitSetEditor> NewEditor() = 0;
};

class MetricLimits {
  public:
    explicit MetricLimits(SettingsStore& store);

    // The reason of the last failed load ("Unsupported version number"); loads that succeed
    // leave it as it was.
    std::u16string ErrorMessage;

    const std::u16string& GetName() const { return name_; }
    int16_t ID() const { return id_; }
    const std::vector<LimitRule>& Rules() const { return rules_; }

    // Built-in sets (-4 to 0) always load; a user set is read from the store, and when that fails
    // the object becomes a new set (Generate) and the answer is False.
    bool Load(int16_t id);
    // Lets the user change a copy of the rules and the name; when accepted, takes them and saves.
    // False when cancelled or when the store could not be written (the stored set then stays).
    bool Edit();
    // Shows the rules without letting them change.
    void View();
    // Writes a user set in one change of the store: the old set is replaced whole, or, when the
    // store cannot be written, stays as it was (False). Read-only sets write nothing (True).
    bool Save();
    // Writes the set to an .mtl file; failures are told in message boxes.
    void Export(std::u16string_view filename);
    // Stores the set of an .mtl file as a new user set under a name the user confirms; its ID, or
    // 0 when nothing was imported.
    int16_t Import(std::u16string_view filename);
    // The built-in sets, then the stored ones; the current set selected.
    void FillList(ListTarget& list);
    int16_t GetCurrentLimitID();
    void SetCurrentLimitID(int16_t id);
    // A new, unsaved user set "New limits" with the first free ID.
    void Generate();
    // Removes a user set (ID above 0) from the store; the object's rules stay.
    void Delete(int16_t id);

    // Values of a computed series outside the first rule of the metric; 0 without a rule.
    int32_t CalcOutsideLimits(const CStats& series, int32_t metric) const;
    // "<= 66", "[1, 50]", ">= .2", "Outliers"; with the name "CC <= 10", "WMC in [1, 50]".
    std::u16string GetRuleString(int32_t metric, bool includeName) const;
    bool RuleExists(int32_t metric) const { return FirstRule(metric) != nullptr; }
    // The type of the metric's first rule; 0 without one.
    int32_t GetLimitType(int32_t metric) const;
    bool ReadOnly() const { return id_ < 1; }
    bool IsInsideLimits(int32_t metric, double value, const CStats& series) const;

    // A limit as the store and the .mtl files write it: ".2", "-.5", "66".
    static std::u16string NumberText(double value);

  private:
    const LimitRule* FirstRule(int32_t metric) const;
    bool LoadFromStore();
    void RemoveInvalidRules();
    std::u16string GetStoredName(int16_t id) const;
    void AppendRule(int32_t metric, ::codrovan::LimitType type, double limitMin, double limitMax = 0);
    void SetBuiltInRules(int16_t id);
    int16_t FindFreeID() const;

    SettingsStore& store_;
    MetricDefinitions definitions_;
    std::vector<LimitRule> rules_;
    std::u16string name_;
    int16_t id_ = 0;
};

}  // namespace codrovan
