#include "windows/codeview/ui/BookmarksMenu.h"

#include <QAction>
#include <QMenu>

namespace codrovan {
namespace {

QAction* AddNamed(QMenu& menu, const QString& caption, const QString& name) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

BookmarksMenu::BookmarksMenu(QMenu& menu)
    : menu_(menu),
      add_(AddNamed(menu, QStringLiteral("&Add"), QStringLiteral("mViewBookmarksAdd"))),
      delete_(AddNamed(menu, QStringLiteral("&Delete..."), QStringLiteral("mViewBookmarksDelete"))),
      separator_(menu.addSeparator()),
      items_(menu, QStringLiteral("mViewBookmarksList"), 0, nullptr) {
    add_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    separator_->setObjectName(QStringLiteral("mViewBookmarksSep"));
    separator_->setVisible(false);
    delete_->setEnabled(false);
    // Element 0 of the layout holds no bookmark.
    items_.SetCaption(0, u".");
    items_.SetVisible(0, false);
    menu_.menuAction()->setEnabled(false);
}

void BookmarksMenu::SetSeparatorVisible(bool visible) {
    separator_->setVisible(visible);
}

void BookmarksMenu::SetDeleteEnabled(bool enabled) {
    delete_->setEnabled(enabled);
}

void BookmarksMenu::SetMenuEnabled(bool enabled) {
    menu_.menuAction()->setEnabled(enabled);
}

}  // namespace codrovan
