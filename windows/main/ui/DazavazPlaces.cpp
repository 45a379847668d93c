// The View menu's remembered places: the History submenu's entries and the bookmark list, and the
// moves they cause in the code view.
#include <QAction>
#include <QMenu>

#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modVBModule.h"
#include "toolkit/widgets/MenuControlArray.h"
#include "windows/codeview/Bookmarks.h"
#include "windows/codeview/History.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/codeview/ui/Deletion.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/DazavazBookmarkMenu.h"

namespace codrovan {

namespace {

// Reads a menu item's tag as a decimal number: "42" gives 4, then 4 * 10 + 2 = 42. An empty tag,
// or one with any other character, such as "-3", gives 0.
int32_t TagNumber(const std::u16string& tag) {
    int32_t value = 0;
    for (char16_t c : tag) {
        if (c < u'0' || c > u'9') return 0;
        value = value * 10 + (c - u'0');
        // Keeps the arithmetic within int32_t: value is at most 100000000 when the next digit
        // comes, so the product and the digit still fit. Larger numbers give 0.
        if (value > 100000000) return 0;
    }
    return value;
}

}  // namespace

// deleteItem and jump may both be empty; each is tested before use. The menu is held by reference
// and must outlive this object.
DazavazBookmarkMenu::DazavazBookmarkMenu(QMenu& menu, QAction* deleteItem,
                                         std::function<void(int32_t position)> jump)
    : menu_(menu), deleteItem_(deleteItem) {
    separator_ = menu.addSeparator();
    separator_->setObjectName(QStringLiteral("mViewBookmarksSep"));
    separator_->setVisible(false);
    items_ = std::make_unique<MenuControlArray>(menu, QStringLiteral("mViewBookmarksList"), 0, nullptr);
    items_->SetCaption(0, u".");
    // Item 0 starts hidden with a placeholder caption, and the separator is hidden too, so an
    // empty list leaves no trace in the menu.
    items_->SetVisible(0, false);
    // The jump position comes from the clicked item's tag, not from its index in the menu.
    items_->Clicked = [this, jump = std::move(jump)](int32_t index) {
        if (jump) jump(TagNumber(items_->Tag(index)));
    };
}

DazavazBookmarkMenu::~DazavazBookmarkMenu() = default;

MenuItemArray& DazavazBookmarkMenu::BookmarkItems() {
    return *items_;
}

void DazavazBookmarkMenu::SetSeparatorVisible(bool visible) {
    separator_->setVisible(visible);
}

void DazavazBookmarkMenu::SetDeleteEnabled(bool enabled) {
    if (deleteItem_) deleteItem_->setEnabled(enabled);
}

void DazavazBookmarkMenu::SetMenuEnabled(bool enabled) {
    menu_.menuAction()->setEnabled(enabled);
}

// Each list is created only if its menu exists. The handlers test history_ and bookmarks_ when
// they run, so these may be set after this call.
void Dazavaz::CreatePlaceLists() {
    if (QMenu* history = Menu(QStringLiteral("mViewHistory"))) {
        history->addSeparator()->setObjectName(QStringLiteral("mHistorySep1"));
        historyItems_ = std::make_unique<MenuControlArray>(*history, QStringLiteral("mHistory"), 1, nullptr);
        historyItems_->Clicked = [this](int32_t index) {
            if (history_) history_->Move(TagNumber(historyItems_->Tag(index)));
        };
        // The entries are written each time the submenu opens.
        QObject::connect(history, &QMenu::aboutToShow, [this] {
            if (history_ && historyItems_) history_->List(*historyItems_);
        });
    }
    if (QMenu* bookmarks = Menu(QStringLiteral("mViewBookmarks")))
        bookmarkItems_ = std::make_unique<DazavazBookmarkMenu>(
            *bookmarks, Action(QStringLiteral("mViewBookmarksDelete")), [this](int32_t position) {
                if (bookmarks_) bookmarks_->Jump(position);
            });
}

// Call this once history_ and bookmarks_ exist, since one that is missing gets no handlers. view_
// may come later, because it is tested at each move.
void Dazavaz::ConnectPlaces() {
    // History moves and bookmark jumps show their place in the code view, which brings the tree
    // and the details panel along.
    if (history_)
        history_->OnMove = [this](int32_t number, int32_t viewType, int32_t lineNr) {
            if (view_) view_->HistoryMoved(number, viewType, lineNr);
        };
    if (bookmarks_) {
        bookmarks_->OnJump = [this](int32_t number, int32_t viewType, int32_t lineNr) {
            if (view_) view_->BookmarkJump(number, viewType, lineNr);
        };
        bookmarks_->CreateDeletion = [this] { return std::make_unique<Deletion>(Widget()); };
    }
}

void Dazavaz::ListBookmarks() {
    if (bookmarks_ && bookmarkItems_) bookmarks_->List(*bookmarkItems_);
}

void Dazavaz::AddBookmark() {
    if (!bookmarks_ || CurFile() <= 0 || CurFile() > Files().Count()) return;
    // The narrowest current place wins: with a procedure the type is 3, with only a module 2,
    // otherwise 1.
    const int32_t viewType = CurProc() ? 3 : CurModule() ? 2 : 1;
    // The range is tested before Procs() is indexed, so a procedure number outside the table
    // counts as no declarations section.
    const bool declarations =
        CurProc() > 0 && CurProc() <= Procs().Count() && Procs()[CurProc()].IsDeclarations;
    const auto target = DazavazMenus::Bookmark(viewType, declarations);
    // No target means that this place takes no bookmark, and the list stays unchanged.
    if (!target) return;
    const std::u16string module =
        target->WithModule ? modVBModule::VBModuleQualifiedName(CurModule()) : std::u16string();
    const std::u16string procedure =
        target->WithProcedure ? ProcModule::GetDisplayName(CurProc(), false, false) : std::u16string();
    // The place is handed over as path and names rather than table numbers. Without a code view
    // the line is 0.
    bookmarks_->Add(Files()[CurFile()].Path, module, procedure, browser_ ? browser_->GetCurrentLineNr() : 0);
    // The menu is written again at once so that it shows the new entry.
    ListBookmarks();
}

}  // namespace codrovan
