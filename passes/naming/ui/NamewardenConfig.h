#pragma once
// The editor of one naming standard: the prefixes and suffixes per scope, type, control class,
// module kind and special case, the names to ignore and the switches of the check. It edits a
// working copy and writes it to the settings only on Save.
#include <QDialog>
#include <array>
#include <string>
#include <string_view>

#include "passes/naming/Standards.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace codrovan {

class QuilTabPages;

class NamewardenConfig : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kRecordPages = 5;

    explicit NamewardenConfig(QWidget* owner = nullptr);

    // A new standard from the defaults the user picks; its name once saved, else empty.
    static std::u16string DisplayAdd(QWidget* owner);
    // The stored standard of that name; the name it carries afterwards (saved or loaded).
    static std::u16string DisplayReg(std::u16string_view name, QWidget* owner);

    // The style of defaults the user picks in the list; -1 when cancelled.
    int ChooseDefaults();

    const Standards& WorkingCopy() const { return standard_; }
    QuilTabPages* Tabs() const { return tabs_; }
    QListWidget* MainList(int kind) const { return mainList_[kind]; }
    QLineEdit* Prefix(int kind) const { return prefix_[kind]; }
    QLineEdit* Suffix(int kind) const { return suffix_[kind]; }
    QPushButton* AddRecord(int kind) const { return addRecord_[kind]; }
    QPushButton* RemoveRecord(int kind) const { return removeRecord_[kind]; }
    QListWidget* IgnoreList() const { return ignoreList_; }
    QLabel* OrderSample() const { return lblOrderSample_; }
    QPushButton* SaveButton() const { return bSave_; }
    // The help topic context of the page in front.
    int HelpContext() const { return helpContext_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* RecordPage(int kind);
    QWidget* IgnorePage();
    QWidget* MiscPage();
    void SetUp();
    void FillAllPages();
    void FillList(QListWidget& list, NamingRecordKind kind);
    void ShowRecord(int kind);
    void StoreRecord(int kind);
    void AddNewRecord(QListWidget& list, NamingRecordKind kind, const std::u16string& title);
    void RemoveSelected(QListWidget& list, NamingRecordKind kind);
    void UpdateOrderSample();
    void SetHelpContext(int page);
    void DisplayMisc();
    void StoreMisc();
    void RestoreDefaults();
    void TryStandard();
    void Save();

    Standards standard_;
    QuilTabPages* tabs_ = nullptr;
    bool suppressChange_ = false;
    int helpContext_ = 661;
    std::array<QListWidget*, kRecordPages> mainList_{};
    std::array<QLineEdit*, kRecordPages> prefix_{};
    std::array<QLineEdit*, kRecordPages> suffix_{};
    std::array<QPushButton*, kRecordPages> addRecord_{};
    std::array<QPushButton*, kRecordPages> removeRecord_{};
    QListWidget* ignoreList_ = nullptr;
    QPushButton* removeIgnore_ = nullptr;
    QCheckBox* chkScope_ = nullptr;
    QCheckBox* chkType_ = nullptr;
    std::array<QRadioButton*, 2> optScopeType_{};
    QLabel* lblOrderSample_ = nullptr;
    QCheckBox* chkIgnoreStructScope_ = nullptr;
    QCheckBox* chkIgnoreConstScope_ = nullptr;
    QCheckBox* chkIgnoreArrayType_ = nullptr;
    std::array<QComboBox*, 9> levels_{};
    QCheckBox* chkCONSTCAPS_ = nullptr;
    QCheckBox* chkProperCase_ = nullptr;
    QCheckBox* chkMenuCumu_ = nullptr;
    QPushButton* bSave_ = nullptr;
};

}  // namespace codrovan
