#pragma once
// The dialog in which the user picks bookmarks to delete: a list of the bookmarks, "&Delete" (or
// the Delete or minus key in the list) takes the selected ones out, "&Save" deletes what was taken
// out, "Cancel" deletes nothing.
#include <QDialog>
#include <vector>

#include "windows/codeview/Bookmarks.h"

class QListWidget;
class QPushButton;

namespace codrovan {

class Deletion final : public QDialog, public BookmarkDeletion {
    Q_OBJECT

  public:
    explicit Deletion(QWidget* owner = nullptr);

    void AddItem(std::u16string_view text, int32_t itemData) override;
    // Shows the dialog modally with the title; Delete is raised after it, on "&Save", for every
    // entry taken out, in the order taken out.
    void Display(std::u16string_view dialogTitle) override;

    QListWidget& List() const { return *list_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void DeleteSelected();
    void SaveClicked();

    QListWidget* list_;
    QPushButton* delete_;
    QPushButton* save_;
    QPushButton* cancel_;
    std::vector<int32_t> pending_;
};

}  // namespace codrovan
