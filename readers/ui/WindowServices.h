#pragma once
// Services of the analysis windows that the reader windows use: the folder picker and the saving
// of window placements. The windows of the program bring the real ones; until then the defaults
// below serve (the folder dialog of UserPrompts; placements in the settings section
// "WindowPlacement").
#include <string>

class QWidget;

namespace codrovan {

class ISelectFolder {
  public:
    virtual ~ISelectFolder() = default;
    // Modal folder picker; the chosen folder, or empty when cancelled.
    virtual std::u16string GetAnyFolder(const std::u16string& defaultPath, const std::u16string& caption,
                                        bool requireWritable, bool suggestNewDirectory) = 0;
};

class ICoordSave {
  public:
    virtual ~ICoordSave() = default;
    // Position, size and state of a window, kept under the window's object name.
    virtual void RestoreWindowPlacement(QWidget& form) = 0;
    virtual void SaveWindowPlacement(QWidget& form) = 0;
};

ISelectFolder& DefaultSelectFolder();
ICoordSave& DefaultCoordSave();

}  // namespace codrovan
