#pragma once
// The per-user settings store that stands in for the program's registry key
// "Software\VB and VBA Program Settings\Codrovan\<section>". One file under
// $XDG_CONFIG_HOME/codrovan/ (default ~/.config/codrovan/). Sections are key paths with "\"
// between levels ("Options\Problems", "AnalysisOptions\1"); names and section paths compare
// without regard to letter case, as registry keys do. Every change is written atomically
// (temporary file, fsync, rename) under a lock, so neither a crash nor a second process
// leaves a torn file; reads see changes other processes made.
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

    explicit SettingsStore(std::string filePath);

    std::optional<std::u16string> Read(std::u16string_view section, std::u16string_view name) const;
    void Write(std::u16string_view section, std::u16string_view name, std::u16string_view value);
    void DeleteValue(std::u16string_view section, std::u16string_view name);
    // Removes the section with all its values and every subsection below it.
    void DeleteSection(std::u16string_view section);
    // Names of the direct subsections of a section ("" = the top), in the order first written.
    std::vector<std::u16string> EnumSubKeys(std::u16string_view section) const;
    // Every value of one section, in the order first written.
    std::vector<std::pair<std::u16string, std::u16string>> ReadSection(std::u16string_view section) const;

    const std::string& FilePath() const { return path_; }

private:
    std::string path_;
};

}  // namespace codrovan
