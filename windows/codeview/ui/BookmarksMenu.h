#pragma once
// The "&Bookmarks" menu over a Qt menu: "&Add" (Ctrl+B), "&Delete...", the separator and the
// bookmark items below it, as the bookmarks fill them. Disabled until the first listing.
#include <QString>

#include "toolkit/widgets/MenuControlArray.h"
#include "windows/codeview/Bookmarks.h"

class QAction;
class QMenu;

namespace codrovan {

class BookmarksMenu final : public BookmarkMenu {
  public:
    // Fills menu, which should be empty, with the items of the bookmark menu.
    explicit BookmarksMenu(QMenu& menu);

    MenuItemArray& BookmarkItems() override { return items_; }
    void SetSeparatorVisible(bool visible) override;
    void SetDeleteEnabled(bool enabled) override;
    void SetMenuEnabled(bool enabled) override;

    QMenu& Menu() const { return menu_; }
    QAction* AddItem() const { return add_; }
    QAction* DeleteItem() const { return delete_; }
    QAction* Separator() const { return separator_; }
    // The bookmark items; Clicked gives the element's index, whose tag is the bookmark's position.
    MenuControlArray& Items() { return items_; }

  private:
    QMenu& menu_;
    QAction* add_;
    QAction* delete_;
    QAction* separator_;
    MenuControlArray items_;
};

}  // namespace codrovan
