#pragma once
// The pick-one list dialog: the caller fills the sorted list, sets the caption, shows it modally
// and then reads Tag() ("OK" after OK, empty after Cancel, Esc or the close box) and the selected
// entry. It sizes itself to its entries when first shown.
#include <QDialog>
#include <QString>
#include <cstdint>

class QListWidget;
class QPushButton;

namespace codrovan {

class ListSelect : public QDialog {
    Q_OBJECT
  public:
    explicit ListSelect(QWidget* owner = nullptr);

    void AddItemWithData(const QString& text, int data);
    // Item data of the selected item; 0 when none.
    int GetSelectedItemData() const;
    // One tab stop at the dialog-unit position; call before showing for the width to count it.
    void SetTabStops(std::int16_t tab1);
    const QString& Tag() const { return tag_; }
    QListWidget* List() const { return list_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Confirm();
    void SizeToEntries();
    void ArrangeControls();

    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString tag_;
    std::int16_t tabStopUnits_ = 0;
    std::int32_t tabStopTwips_ = 0;
    bool initialized_ = false;
    bool inResize_ = false;
};

}  // namespace codrovan
