#pragma once
// The file, module and procedure info panels of the problem panel's pages 2 to 4: the members the
// problem panel uses (the info panel protocol) and how it obtains the panels. The real panels are
// built by the project tree's layer, which comes after this one; the program's composition root
// installs their makers before the problem panel is created (InstallInfoPanels there). The
// problem panel's own tests choose the stand-ins (InstallStandInInfoPanels): plain labels that
// name the shown object. A page without a maker is an internal fault of the program.
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;

namespace codrovan {

// The program's icon images that the panels show beside their entries (slot n is element n - 1).
using PanelImages = std::vector<QPixmap>;

class InfoPanelPage : public QWidget {
  public:
    explicit InfoPanelPage(QWidget* parent) : QWidget(parent) {}
    virtual void KeyDownNotify(int keyCode, int shift) {}
    virtual void KeyUpNotify(int keyCode, int shift) {}
    virtual bool CopyToClipboardEnabled() const { return false; }
    virtual void CopyToClipboard() {}
    virtual void InitImages(const PanelImages& images) {}
    virtual void UpdateFonts() {}
    // Shows the first page and focuses its list.
    virtual void JumpInfo() {}
};

class FileInfoPanel : public InfoPanelPage {
  public:
    using InfoPanelPage::InfoPanelPage;
    virtual int16_t FileNr() const = 0;
    // 0: none; a changed number rebuilds the panel.
    virtual void FileNr(int16_t fileNr) = 0;
    // Shows the file-dependency trees page.
    virtual void JumpUseTrees() {}
    // The user asks to show a file.
    std::function<void(int32_t fileNr)> OnShowFile;
};

class ModuleInfoPanel : public InfoPanelPage {
  public:
    using InfoPanelPage::InfoPanelPage;
    virtual int32_t ModuleNr() const = 0;
    // A physical module; 0: none.
    virtual void ModuleNr(int32_t moduleNr) = 0;
    virtual void JumpCtrl(int32_t ctrlNr) {}
    virtual void JumpIdent(int32_t identNr) {}
    virtual void JumpStruct(int32_t structNr) {}
    // The top left of the panel's lists inside the panel, in pixels.
    virtual void GetPanelCoord(int& x, int& y) const {
        x = 0;
        y = 0;
    }
    std::function<void(int32_t procNr)> OnShowProc;
    std::function<void(int32_t identNr)> OnShowIdent;
    std::function<void(int32_t logModuleNr)> OnShowLogModule;
    std::function<void(int32_t structNr)> OnShowStruct;
};

class ProcInfoPanel : public InfoPanelPage {
  public:
    using InfoPanelPage::InfoPanelPage;
    virtual int32_t ProcNr() const = 0;
    // 0: none.
    virtual void ProcNr(int32_t procNr) = 0;
    // Shows the call-trees page.
    virtual void JumpCallTrees() {}
    std::function<void(int32_t procNr)> OnShowProc;
    std::function<void(int32_t identNr)> OnShowIdent;
    std::function<void(int32_t localIdentNr)> OnShowLocalIdent;
};

// How the problem panel creates its three pages; every maker must be set.
struct InfoPanelMakerSet {
    std::function<FileInfoPanel*()> File;
    std::function<ModuleInfoPanel*()> Module;
    std::function<ProcInfoPanel*()> Proc;
};
InfoPanelMakerSet& InfoPanelMakers();
// Makes the stand-in pages below the makers of the problem panel.
void InstallStandInInfoPanels();

// The stand-in pages.
class FileInfoStandIn final : public FileInfoPanel {
  public:
    explicit FileInfoStandIn(QWidget* parent = nullptr);
    int16_t FileNr() const override { return fileNr_; }
    void FileNr(int16_t fileNr) override;

  private:
    QLabel* label_ = nullptr;
    int16_t fileNr_ = 0;
};

class ModuleInfoStandIn final : public ModuleInfoPanel {
  public:
    explicit ModuleInfoStandIn(QWidget* parent = nullptr);
    int32_t ModuleNr() const override { return moduleNr_; }
    void ModuleNr(int32_t moduleNr) override;

  private:
    QLabel* label_ = nullptr;
    int32_t moduleNr_ = 0;
};

class ProcInfoStandIn final : public ProcInfoPanel {
  public:
    explicit ProcInfoStandIn(QWidget* parent = nullptr);
    int32_t ProcNr() const override { return procNr_; }
    void ProcNr(int32_t procNr) override;

  private:
    QLabel* label_ = nullptr;
    int32_t procNr_ = 0;
};

}  // namespace codrovan
