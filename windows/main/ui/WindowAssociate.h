#pragma once
// The file type association window as the start-up routine's Associate: the routine's types go to
// the window with their commands written as class command lines, and a save that changed any
// registration is projected into the desktop's entries (MIME package, desktop entries, defaults).
#include <string>

#include "startup/FileAssociations.h"
#include "toolkit/widgets/AssociateWindow.h"

namespace codrovan {

class WindowAssociate final : public Associate {
  public:
    // configHome: the folder of the mimeapps.list the defaults go to.
    WindowAssociate(QWidget* owner, Init::Environment environment, FreedesktopAssociations writer,
                    std::string configHome);

    void AddFiletype(const FileTypeEntry& entry) override;
    void AutoVerifyVisible(bool visible) override { window_.SetAutoVerifyVisible(visible); }
    // Registers the types the setting names; the desktop is not told (nothing shows).
    void AutoAssociate() override { window_.Logic().AutoAssociate(); }
    void ShowModal() override { window_.exec(); }

    AssociateWindow& Window() { return window_; }

  private:
    AssociateWindow window_;
    Init::Environment environment_;
    FreedesktopAssociations writer_;
    std::string configHome_;
};

// "File &associations...": the program's types in the window, shown modally with its check box.
void ShowFileAssociations(QWidget* owner);

}  // namespace codrovan
