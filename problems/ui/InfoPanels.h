#pragma once
// The file, module and procedure info panels of the problem panel's pages 2 to 4, with the members
// the problem panel uses. Until the project tree and its panels exist, each page is a plain label
// that names the shown object.
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;

namespace codrovan {

// The program's icon images that the panels show beside their entries.
using PanelImages = std::vector<QPixmap>;

class InfoPanelPage : public QWidget {
  public:
    explicit InfoPanelPage(QWidget* parent);
    void KeyDownNotify(int keyCode, int shift) {}
    void KeyUpNotify(int keyCode, int shift) {}
    bool CopyToClipboardEnabled() const { return false; }
    void CopyToClipboard() {}
    void InitImages(const PanelImages& images) {}
    void UpdateFonts() {}
    // Shows the first page and focuses its list.
    void JumpInfo() {}

  protected:
    void ShowText(const QString& text);

  private:
    QLabel* label_ = nullptr;
};

class ctlFileInfo : public InfoPanelPage {
  public:
    explicit ctlFileInfo(QWidget* parent = nullptr);
    int16_t FileNr() const { return fileNr_; }
    // 0: none; setting it rebuilds the panel.
    void FileNr(int16_t fileNr);
    // Shows the file-dependency trees page.
    void JumpUseTrees() {}
    // The user asks to show a file.
    std::function<void(int32_t fileNr)> OnShowFile;

  private:
    int16_t fileNr_ = 0;
};

class ctlModuleInfo : public InfoPanelPage {
  public:
    explicit ctlModuleInfo(QWidget* parent = nullptr);
    int32_t ModuleNr() const { return moduleNr_; }
    // A physical module; 0: none.
    void ModuleNr(int32_t moduleNr);
    void JumpCtrl(int32_t ctrlNr) {}
    void JumpIdent(int32_t identNr) {}
    void JumpStruct(int32_t structNr) {}
    // The top left of the panel's lists inside the panel.
    void GetPanelCoord(int& x, int& y) const;
    std::function<void(int32_t procNr)> OnShowProc;
    std::function<void(int32_t identNr)> OnShowIdent;
    std::function<void(int32_t logModuleNr)> OnShowLogModule;
    std::function<void(int32_t structNr)> OnShowStruct;

  private:
    int32_t moduleNr_ = 0;
};

class ctlProcInfo : public InfoPanelPage {
  public:
    explicit ctlProcInfo(QWidget* parent = nullptr);
    int32_t ProcNr() const { return procNr_; }
    // 0: none.
    void ProcNr(int32_t procNr);
    // Shows the call-trees page.
    void JumpCallTrees() {}
    std::function<void(int32_t procNr)> OnShowProc;
    std::function<void(int32_t identNr)> OnShowIdent;
    std::function<void(int32_t localIdentNr)> OnShowLocalIdent;

  private:
    int32_t procNr_ = 0;
};

}  // namespace codrovan
