#pragma once
// Services of the analysis windows that the reader windows use: the folder picker and the saving
// of window placements. The defaults below are the folder dialog of UserPrompts and the program's
// window placement; tests give their own.
#include <cstdint>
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
    // Position, size and state of a window, kept under the window's object name (see CoordSave).
    virtual void RestoreWindowPlacement(QWidget& form, bool restoreMinimizedAsNormal, int defaultWindowState,
                                        std::int16_t instance = -1, bool sizeOnly = false) = 0;
    virtual void SaveWindowPlacement(QWidget& form, std::int16_t instance = -1) = 0;
};

ISelectFolder& DefaultSelectFolder();
ICoordSave& DefaultCoordSave();

}  // namespace codrovan
