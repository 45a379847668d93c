#pragma once
// The main window's "&Bookmarks" submenu as the bookmark list fills it: a hidden separator, the
// items "mViewBookmarksList" (element 0 hidden, never a bookmark), "&Delete..." and the submenu.
#include <functional>
#include <memory>

#include "windows/codeview/Bookmarks.h"

class QAction;
class QMenu;

namespace codrovan {

class MenuControlArray;

class DazavazBookmarkMenu final : public BookmarkMenu {
  public:
    // deleteItem is "&Delete..."; a chosen bookmark is handed to jump with its position.
    DazavazBookmarkMenu(QMenu& menu, QAction* deleteItem, std::function<void(int32_t position)> jump);
    ~DazavazBookmarkMenu() override;

    MenuItemArray& BookmarkItems() override;
    void SetSeparatorVisible(bool visible) override;
    void SetDeleteEnabled(bool enabled) override;
    void SetMenuEnabled(bool enabled) override;

  private:
    QMenu& menu_;
    QAction* deleteItem_;
    QAction* separator_ = nullptr;
    std::unique_ptr<MenuControlArray> items_;
};

}  // namespace codrovan
