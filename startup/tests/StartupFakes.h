/*
 * Runs the program start against memory instead of the real registry, windows and dialogs, so that
 * a test can compare what happened afterwards. The service object and its main window append their
 * call texts to one shared vector, which makes the order of calls across both visible. The usage
 * counter writes through to the same settings map that the start reads, so a second counter object
 * over those settings continues the count after its Load. Tests steer the outcome through public
 * flags and through errors planted in the main window.
 */
#pragma once
// Recording fakes of the services the program start calls.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "startup/StartupServices.h"

namespace codrovan {

// Settings kept in memory; section names compare exactly (the tests spell them one way).
class MemorySettings final : public StartupSettings {
  public:
    std::optional<std::u16string> Read(std::u16string_view section, std::u16string_view name) const override {
        // The view is copied into a string because the map's default comparison looks up by its
        // own key type.
        auto found = sections_.find(std::u16string(section));
        if (found == sections_.end()) return std::nullopt;
        // A stored empty value comes back as an empty string, which differs from the nullopt of a
        // missing name.
        for (const auto& [key, value] : found->second)
            if (key == name) return value;
        return std::nullopt;
    }
    void Write(std::u16string_view section, std::u16string_view name, std::u16string_view value) override {
        // The first write creates the section, so a section in the map holds at least one value.
        auto& values = sections_[std::u16string(section)];
        for (auto& [key, existing] : values)
            if (key == name) {
                // Overwriting in place keeps the order in which the names were first written.
                existing = value;
                return;
            }
        values.emplace_back(name, value);
    }
    void DeleteSection(std::u16string_view section) override {
        // The added backslash limits the match to real subsections: deleting "A" removes "A" and
        // "A\B" but leaves "AB".
        std::u16string prefix = std::u16string(section) + u"\\";
        // The loop header has no increment because erase already returns the next iterator;
        // advancing an erased one would be undefined.
        for (auto it = sections_.begin(); it != sections_.end();)
            it = it->first == section || it->first.starts_with(prefix) ? sections_.erase(it) : std::next(it);
    }
    // Returns the direct children only, including levels that exist merely as part of a longer
    // name: with "A\B\C" and "A\B\D" stored, asking for "A" gives "B" once.
    std::vector<std::u16string> EnumSubKeys(std::u16string_view section) const override {
        std::u16string prefix = std::u16string(section) + u"\\";
        std::vector<std::u16string> keys;
        for (const auto& [name, values] : sections_)
            if (name.starts_with(prefix)) {
                std::u16string key = name.substr(prefix.size());
                // Without a further backslash find returns npos, and substr then keeps the whole
                // rest.
                key = key.substr(0, key.find(u'\\'));
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
            }
        return keys;
    }
    std::vector<std::pair<std::u16string, std::u16string>> ReadSection(
        std::u16string_view section) const override {
        auto found = sections_.find(std::u16string(section));
        return found == sections_.end() ? std::vector<std::pair<std::u16string, std::u16string>>()
                                        : found->second;
    }
    // Exact match only: a section known just through its subsections gives false.
    bool HasSection(std::u16string_view section) const {
        return sections_.count(std::u16string(section)) != 0;
    }

  private:
    std::map<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>> sections_;
};

// Usage counters kept in memory, the start counter stored in the settings so two starts share it.
class MemoryUsage final : public UsageCounters {
  public:
    explicit MemoryUsage(StartupSettings& settings) : settings_(settings) {}
    void Load() override {
        loaded_ = true;
        // A missing entry counts as 0, while text that does not start with a number makes
        // std::stoi throw. Only slot 1 is restored; the other slots keep their values.
        auto text = settings_.Read(u"General", u"UD");
        values_[1] = text ? std::stoi(ToUtf8(*text)) : 0;
    }
    std::int32_t Value(UsageCounter counter) const override { return values_[int(counter)]; }
    void Add(UsageCounter counter, std::int32_t amount) override {
        // Adding before Load would start from 0 and overwrite the stored count.
        if (!loaded_) throw std::logic_error("usage counters used before Load");
        values_[int(counter)] += amount;
        // Slot 1 is written whichever counter was raised, so the settings keep up with it after
        // each Add.
        settings_.Write(u"General", u"UD", FromUtf8(std::to_string(values_[1])));
    }
    void SetMax(UsageCounter counter, std::int32_t value) override {
        // The value can only rise: 5 stays 5 after SetMax with 3. Nothing is written to the
        // settings here.
        values_[int(counter)] = std::max(values_[int(counter)], value);
    }

  private:
    StartupSettings& settings_;
    bool loaded_ = false;
    // Indexed by the numeric value of the enumerator, which must therefore lie between 0 and 8.
    std::int32_t values_[9] = {};
};

class FakeMenuItem final : public MenuItemHandle {
  public:
    void Enabled(bool) override {}
    void Checked(bool) override {}
};

// A main window that records what the start-up does with it, in one call log shared with the
// services.
class FakeMainWindow final : public MainWindowHost {
  public:
    // Keeps a reference to the caller's log, which must outlive the window.
    explicit FakeMainWindow(std::vector<std::string>& log) : log_(log) {}
    void Load() override { Record("Load main"); }
    void EnableProbView() override {
        // Recorded before the flag is set, so a planted error leaves the view disabled.
        Record("EnableProbView");
        probViewEnabled_ = true;
    }
    bool ProbViewEnabled() const override { return probViewEnabled_; }
    void Show() override { Record("Show"); }
    void Refresh() override { Record("Refresh"); }
    void InitImages() override { Record("InitImages"); }
    std::u16string Caption() const override { return u"Codrovan"; }
    MenuItemHandle& HelpTutorialMenuItem() override { return menuItem_; }
    int StartAnalysis(std::u16string_view file) override {
        // The file name is part of the recorded text, so FailNext must be given the same full text
        // to hit this call.
        Record("StartAnalysis " + ToUtf8(file));
        return 3;
    }
    void ShowAbout() override { Record("ShowAbout"); }

    // The named call fails this many times with the error before it works.
    void FailNext(std::string call, int times, VBError error) {
        // One failure is planted at a time; a second FailNext replaces the first.
        failCall_ = std::move(call);
        failTimes_ = times;
        failError_ = std::move(error);
    }

  private:
    void Record(const std::string& call) {
        // Logged before the failure check, so failed attempts show up too: after FailNext("Show",
        // 2, error) the first two calls throw, the third works, and the log holds "Show" three
        // times.
        log_.push_back(call);
        if (call == failCall_ && failTimes_ > 0) {
            --failTimes_;
            throw failError_;
        }
    }
    std::vector<std::string>& log_;
    bool probViewEnabled_ = false;
    FakeMenuItem menuItem_;
    std::string failCall_;
    int failTimes_ = 0;
    VBError failError_{0, "", ""};
};

// Every service of the start recorded in a log; the main window, the settings and the usage
// counters come from the class that derives.
class RecordingServices : public StartupServices {
  public:
    void LoadOptions() override { log.push_back("LoadOptions"); }
    bool TipOfTheDayShowAtStartup(bool) override { return tipAtStartup; }
    void ShowTipOfTheDay() override { log.push_back("TipOfTheDay"); }
    void ShowTutorial(MainWindowHost&) override { log.push_back("Tutorial"); }
    void ShowTabMessage(const TabMessage& message) override { tabMessages.push_back(message); }
    void ShowErrorStarting(const std::u16string& description) override {
        log.push_back("ErrorStarting " + ToUtf8(description));
    }
    // Only logs and returns, so the code after the call still runs in a test.
    void EndProgram(bool forced) override { log.push_back(forced ? "EndProgram forced" : "EndProgram"); }
    void CreateProblemStore() override { log.push_back("CreateProblemStore"); }
    void ImportProblemFilter(const std::u16string& path) override {
        log.push_back("ImportFilter " + ToUtf8(path));
    }
    bool LoadNamingStandard(const std::u16string& path) override {
        // The attempt is logged even when the flag makes it fail.
        log.push_back("LoadStandard " + ToUtf8(path));
        return standardLoads;
    }
    bool SaveNamingStandard(const std::u16string& name, bool ignoreIncompatibility) override {
        log.push_back("SaveStandard " + ToUtf8(name) + (ignoreIncompatibility ? " anyway" : ""));
        return standardSaves;
    }
    void ShowConfigWindow() override { log.push_back("Config"); }
    void RegisterWinGraphviz() override { log.push_back("RegWinGraphviz"); }
    void StartSuperProject(MainWindowHost&) override { log.push_back("Super.Start"); }
    void LoadSuperProjectDefinition(const std::u16string& path) override {
        log.push_back("Super.LoadSUP " + ToUtf8(path));
    }
    void LoadSuperProjectData(const std::u16string& path) override {
        log.push_back("Super.LoadSUD " + ToUtf8(path));
    }
    void InitSymbols() override { log.push_back("InitSymbols"); }

    std::vector<std::string> log;
    std::vector<TabMessage> tabMessages;
    bool standardSaves = true;
    bool tipAtStartup = false;
    bool standardLoads = true;
};

class FakeServices final : public RecordingServices {
  public:
    // The log belongs to the base class and settings is declared before usage, so both exist when
    // the references to them are bound.
    FakeServices() : usage(settings), main(log) {}

    MainWindowHost& MainWindow() override { return main; }
    StartupSettings& Settings() override { return settings; }
    UsageCounters& Usage() override { return usage; }

    MemorySettings settings;
    MemoryUsage usage;
    FakeMainWindow main;
};

}  // namespace codrovan
