#pragma once
// The name test: six rows, one per kind of declaration, each checking a sample name against a
// naming standard at once whenever an input of the row changes. The dialog is made on first use
// and afterwards only hidden, so the samples stay as the user left them for the next test.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace codrovan {

class Standards;

class NamewardenTry : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kRows = 6;

    // The dialog of the program run (made when first asked for).
    static NamewardenTry& Instance();
    // Ends the dialog of the run, for example before the application object goes.
    static void Unload();

    // Checks the rows against the standard and shows the dialog modally.
    void Try(const Standards& standard);
    // The font of code in dialog fields, at most 10 points, on every control.
    void UpdateFonts();

    QComboBox* ScopeList(int row) const { return comboScope_[row]; }
    QComboBox* TypeList() const { return comboType_; }
    QLineEdit* NameBox(int row) const { return txtName_[row]; }
    QLineEdit* TypeBox(int row) const { return txtType_[row]; }
    QCheckBox* ArrayBox(int row) const { return chkArray_[row]; }
    QLabel* Result(int row) const { return result_[row]; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    NamewardenTry();
    void Evaluate(int row);

    const Standards* standard_ = nullptr;
    std::array<QComboBox*, kRows> comboScope_{};
    QComboBox* comboType_ = nullptr;
    std::array<QLineEdit*, kRows> txtName_{};
    std::array<QLineEdit*, kRows> txtType_{};
    std::array<QCheckBox*, kRows> chkArray_{};
    std::array<QLabel*, kRows> result_{};
    QPushButton* bClose_ = nullptr;
};

}  // namespace codrovan
