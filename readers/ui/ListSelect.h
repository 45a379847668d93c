#pragma once
// The list selection window: a caption, a list of items with item data, OK and Cancel. Shown
// modally; Tag() is "OK" after OK.
#include <QDialog>
#include <QString>

class QListWidget;

namespace codrovan {

class ListSelect : public QDialog {
    Q_OBJECT
  public:
    explicit ListSelect(QWidget* owner = nullptr);

    void AddItemWithData(const QString& text, int data);
    // Item data of the selected item; 0 when none.
    int GetSelectedItemData() const;
    const QString& Tag() const { return tag_; }
    QListWidget* List() const { return list_; }

  private:
    QListWidget* list_ = nullptr;
    QString tag_;
};

}  // namespace codrovan
