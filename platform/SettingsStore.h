#pragma once
// The per-user settings store that stands in for the program's registry key
// "Software\VB and VBA Program Settings\Codrovan\<section>". One file under
// $XDG_CONFIG_HOME/codrovan/ (default ~/.config/codrovan/). Sections are key paths with "\"
// between levels ("Options\Problems", "AnalysisOptions\1"); names and section paths compare
// without regard to letter case, as registry keys do. Every change is written atomically
// (temporary file, fsync, rename) under a lock, so neither a crash nor a second process
// leaves a torn file; reads see changes other processes made.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

class SettingsStore {
  public:
    // The store of the current user, opened on first use.
    static SettingsStore& Instance();
    // The file Instance() uses: $XDG_CONFIG_HOME/codrovan/settings.ini.
    static std::string DefaultPath();
    // The store of another application of the product (the registry's application name, in
    // lower case: "tallyscope" for the metrics viewer), opened on first use and shared by every
    // program that uses it: $XDG_CONFIG_HOME/<application>/settings.ini.
    static SettingsStore& ForApplication(std::string_view application);
    static std::string ApplicationPath(std::string_view application);

    explicit SettingsStore(std::string filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::optional<std::u16string> Read(std::u16string_view section, std::u16string_view name) const;
    void Write(std::u16string_view section, std::u16string_view name, std::u16string_view value);
    // Several values of one section in one atomic change (one file written, not one a value); the
    // other values of the section stay.
    void WriteValues(std::u16string_view section,
                     const std::vector<std::pair<std::u16string, std::u16string>>& values);
    void DeleteValue(std::u16string_view section, std::u16string_view name);
    // Removes the section with all its values and every subsection below it.
    void DeleteSection(std::u16string_view section);
    // Replaces every value of one section by the given values (its subsections stay) in one
    // atomic change: when it fails, the section holds its old values. A name given twice keeps
    // its first place and its last value, as two writes would.
    void ReplaceSection(std::u16string_view section,
                        const std::vector<std::pair<std::u16string, std::u16string>>& values);
    // Replaces a section and everything below it by the given sections (paths relative to it, ""
    // for the section itself, "Rule1" for "<section>\Rule1") in one atomic change: afterwards
    // exactly these exist below it, or, when the change fails (VBError), what was there before.
    void ReplaceTree(
        std::u16string_view section,
        const std::vector<std::pair<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>>&
            sections);
    // Names of the direct subsections of a section ("" = the top), in the order first written.
    std::vector<std::u16string> EnumSubKeys(std::u16string_view section) const;
    // Every value of one section, in the order first written.
    std::vector<std::pair<std::u16string, std::u16string>> ReadSection(std::u16string_view section) const;

    const std::string& FilePath() const { return path_; }
    // The work done so far: a step for each line read and indexed and each name looked up, so
    // that a test can see how reads and changes grow with the size of a section.
    std::int64_t Steps() const { return steps_.load(); }

    // Letter-case folding used for names and section paths (ASCII and Latin-1 letters).
    static std::u16string FoldCase(std::u16string_view text);

    // The parsed file; opaque outside the source.
    struct Content;

  private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

    // The content as the file holds it now; re-read when another process replaced the file.
    std::shared_ptr<const Content> Current() const;
    // Runs one change under the lock file on the freshly read content and writes it back atomically.
    template <class Change>
    void Modify(const char* operation, Change&& change);

    std::string path_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const Content> cache_;
    mutable Stamp cacheStamp_;
    mutable std::atomic<std::int64_t> steps_{0};
};

}  // namespace codrovan
