#pragma once
// A checkable list of file names that shows a ChooseFiles: one item per listed file in the
// chooser's order, its check box the selection. Ticking an item, double-clicking it or Ctrl+A
// changes the chooser, which raises its own events.
#include <QListWidget>
#include <cstdint>
#include <functional>
#include <string_view>

#include "phase1/input/ChooseFiles.h"

namespace codrovan {

class ChooseFilesList : public QListWidget {
    Q_OBJECT
  public:
    ChooseFilesList(ChooseFiles& files, QWidget* parent = nullptr);

    // Shows the chooser's items and ticks as they are now.
    void Sync();
    ChooseFiles& Files() { return files_; }

    // The properties a host keeps in its form data, as Windows colours (system colours allowed)
    // and the border style (0 none, 1 fixed single). Each write tells the host which one changed.
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t color);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);
    int16_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int16_t style);
    std::function<void(std::u16string_view property)> PropertyChanged;
    // Gives the list the font of code in dialog fields (font role 1); called when made and after the
    // user changes fonts.
    void UpdateFonts();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ChooseFiles& files_;
    void ApplyColors();
    void Changed(std::u16string_view property);

    bool syncing_ = false;
    int32_t backColor_ = int32_t(0x80000005u);  // the system window colour
    int32_t foreColor_ = int32_t(0x80000008u);  // the system window-text colour
    int16_t borderStyle_ = 0;
};

}  // namespace codrovan
