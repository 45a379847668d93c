#pragma once
// The hypertext options dialog: the colour of each link class chosen from a palette, the colour
// dialog or its default, the code font, four switches, and a painted code sample. It edits a
// working copy (HypertextOptionsLogic); "&Save" stores it and makes it the program's settings.
#include <QDialog>
#include <functional>

#include "toolkit/logic/HypertextOptionsLogic.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace codrovan {

class HypertextOptions final : public QDialog {
    Q_OBJECT

  public:
    explicit HypertextOptions(QWidget* owner = nullptr);
    ~HypertextOptions() override;

    // Shows the dialog modally; True when the user saved (the settings are then applied).
    bool Display();
    // Gives the sample label and the sample the code-view font and places the selection mark.
    void UpdateFonts();

    HypertextOptionsLogic& Logic() { return logic_; }
    QListWidget& TypeList() const { return *typeList_; }
    QWidget& Palette() const { return *palette_; }
    QWidget& SamplePic() const { return *sample_; }
    QWidget& SelMark() const { return *selMark_; }
    QLabel& SampleLabel() const { return *sampleLabel_; }
    QCheckBox& StrikeOut() const { return *strikeOut_; }
    QCheckBox& Linenums() const { return *linenums_; }
    QCheckBox& Underlined() const { return *underlined_; }
    QCheckBox& CopyLinenums() const { return *copyLinenums_; }
    QPushButton& ColorsButton() const { return *colors_; }
    QPushButton& DefaultButton() const { return *toDefault_; }
    QPushButton& FontButton() const { return *selFont_; }
    QPushButton& SaveButton() const { return *save_; }
    QPushButton& CancelButton() const { return *cancel_; }
    // The sample row height in pixels (the height of "W" in the code font).
    int SampleRowHeight() const;
    // Replaces the colour dialog (tests): answers like ColorDlg::SelectColor.
    std::function<bool(int32_t&)> SelectColor;
    // Replaces the font picker (tests): stores a font and answers True, or answers False.
    std::function<bool()> SelectCodeFont;

    // Repaints the sample label, the palette and the sample after a change.
    void Refresh();
    // A pick of the palette at a point (pixels of the palette).
    void PickAt(QPoint point);

  private:
    class PaletteBox;
    class SampleBox;
    class MarkBox;
    void SaveClicked();

    HypertextOptionsLogic logic_;
    QListWidget* typeList_;
    QWidget* palette_;
    QPushButton* colors_;
    QPushButton* toDefault_;
    QLabel* sampleLabel_;
    QPushButton* selFont_;
    QCheckBox* strikeOut_;
    QCheckBox* linenums_;
    QCheckBox* underlined_;
    QCheckBox* copyLinenums_;
    QPushButton* save_;
    QPushButton* cancel_;
    QWidget* sample_;
    QWidget* selMark_;
};

}  // namespace codrovan
