#pragma once
// The exporter's settings: the base folder of automatic output folders and the compiler
// constants assumed true in exported projects; and the numbered folder each automatic export
// gets.
#include <cstdint>
#include <string>

namespace codrovan {
class SettingsStore;

class ExporterOptions {
  public:
    // Constant 0 is "Win64", 1 is "Mac".
    static constexpr int kConstantCount = 2;
    static std::u16string ConstantName(int cc);

    explicit ExporterOptions(SettingsStore& settings) : settings_(settings) {}

    // "General"/"AutoDir": empty means the temporary folder.
    std::u16string AutoDirName() const;
    void SetAutoDirName(const std::u16string& value);
    // "Constants"/<name>: True is written, False deletes the value.
    bool CompilerConstant(int cc) const;
    void SetCompilerConstant(int cc, bool value);
    // "Win64=True:Mac=True" for the constants that are set, joined with ":".
    std::u16string CompilerConstants() const;

  private:
    SettingsStore& settings_;
};

// Creates a new folder prefix + number + extension under the base folder (a relative, missing or
// empty base: the temporary folder), its missing parents too: prefix, prefix2, prefix3... (a
// prefix ending in a digit gets "-" before the number), up to 9999. Only a name that is taken
// moves to the next number; any other failure shows one message and gives an empty result.
std::u16string NewNumberedFolder(std::u16string prefix, std::u16string extension,
                                 const std::u16string& baseFolder);

// The dialog "Automatic output directory" without its window.
class AutoDirLogic {
  public:
    static constexpr std::uint32_t kWindowText = 0x80000008;
    static constexpr std::uint32_t kRed = 255;

    AutoDirLogic(ExporterOptions& options, std::u16string temporaryFolder);

    const std::u16string& TempDirName() const { return tempDir_; }
    bool SpecificSelected() const { return specific_; }
    void SelectTemporary() { specific_ = false; }
    void SelectSpecific() { specific_ = true; }
    const std::u16string& Text() const { return text_; }
    // The text as typed; its colour says whether it is an absolute path of an existing folder.
    void SetText(std::u16string text);
    std::uint32_t TextColour() const { return colour_; }
    void GotFocus() { specific_ = true; }
    // A folder chosen in the picker (empty: cancelled).
    void FolderChosen(const std::u16string& folder);
    void Ok();
    void Cancel() {}

  private:
    ExporterOptions& options_;
    std::u16string tempDir_;
    std::u16string text_;
    bool specific_ = false;
    std::uint32_t colour_ = kWindowText;
};

}  // namespace codrovan
