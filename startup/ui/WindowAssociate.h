#pragma once
// The file type association window as the start-up routine's Associate: the routine's types go to
// the window with their commands written as class command lines. The analyzer's window and the
// exporter's are this one, over their own classes and settings.
#include <functional>
#include <string_view>

#include "startup/FileAssociations.h"
#include "toolkit/widgets/AssociateWindow.h"

namespace codrovan {

class WindowAssociate final : public Associate {
  public:
    // Over the registry's classes; changed: called after a save that changed registrations.
    WindowAssociate(QWidget* owner, std::function<void()> changed);
    // Over the logic's classes and settings, titled with programTitle.
    WindowAssociate(QWidget* owner, AssociateLogic logic, std::u16string_view programTitle,
                    std::function<void()> changed);

    void AddFiletype(const FileTypeEntry& entry) override;
    void AutoVerifyVisible(bool visible) override { window_.SetAutoVerifyVisible(visible); }
    // Registers the types the setting names; the desktop is not told (nothing shows).
    void AutoAssociate() override { window_.Logic().AutoAssociate(); }
    void ShowModal() override { window_.exec(); }

    AssociateWindow& Window() { return window_; }

  private:
    AssociateWindow window_;
};

}  // namespace codrovan
