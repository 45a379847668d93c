/*
 * Shows the call tree in a Qt tool window and leaves the decisions to logic_. Clicks, keys, menu
 * items and combo picks go from the widgets to logic_, which answers through the view methods at
 * the end, such as ShowSelection and ShowPopup. The nodes live in the tree of logic_; model_
 * presents them to the Qt view. Two flags mark changes that do not come from the user: the loading
 * state during construction and syncing_ while a selection is being set by code.
 */
#include "windows/trees/ui/CallTree.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/MouseFunctions.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/ToolbarSupport.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/tools/ui/IconList.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {

namespace {

using QtText::Q;

// The pictures of the three buttons: an arrow into a page (browse), a page of lines (report) and
// two pages (copy).
QImage Glyph(int kind) {
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    switch (kind) {
        case 0:
            p.drawRect(6, 1, 8, 13);
            p.setBrush(QColor(30, 110, 30));
            p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(6, 6), QPoint(6, 3), QPoint(10, 8), QPoint(6, 12),
                                    QPoint(6, 9), QPoint(1, 9)}));
            break;
        case 1:
            p.drawRect(3, 1, 10, 13);
            for (int y = 4; y <= 11; y += 2) p.drawLine(5, y, 11, y);
            break;
        default:
            p.drawRect(1, 1, 8, 10);
            // The white brush fills this page, so it covers the corner of the page behind it.
            p.drawRect(6, 4, 8, 10);
            break;
    }
    return image;
}

}  // namespace

// The tree of the window: the right button, double clicks and Enter go to the window's logic.
class CallTreeView final : public QTreeView {
  public:
    CallTreeView(CallTreeLogic& logic, QWidget* parent) : QTreeView(parent), logic_(logic) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The window does not move the selection on a right click; the menu acts on the selected node.
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QTreeView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            // Mouse positions arrive relative to the viewport. Adding its offset makes them
            // relative to the whole tree widget, which is the origin ShowPopup maps from.
            const QPoint at = event->position().toPoint() + viewport()->pos();
            logic_.RightButtonUp(static_cast<float>(at.x() * VISUALFX::TwipsPerPixelX()),
                                 static_cast<float>(at.y() * VISUALFX::TwipsPerPixelY()));
            event->accept();
            return;
        }
        QTreeView::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // The base class runs first, so the usual handling of current node and expansion is done
        // before the logic looks at the node.
        QTreeView::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton) logic_.BrowseLeaf();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Both the main and the keypad Enter key end here and are not passed on, so QTreeView does
        // not act on them as well.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            logic_.BrowseLeaf();
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    // The menu is opened through the mouse release and the key handler. Accepting this event keeps
    // Qt from offering it to the parent window too.
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

  private:
    CallTreeLogic& logic_;
};

CallTree::CallTree(QWidget* owner) : QWidget(owner, Qt::Tool) {
    events_.self = this;
    setObjectName(QStringLiteral("CallTree"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Closing only hides the window, so its tree and settings are still there when it is shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(Q(CallTreeLogic::kCaption));
    logic_.SetLoading(true);

    cStyle_ = new QComboBox(this);
    cStyle_->setObjectName(QStringLiteral("cStyle"));
    // The item data, not the row, is the build type that ComboPicked receives and ShowBuildType
    // searches for. Rows can be moved as long as each keeps its number.
    cStyle_->addItem(QStringLiteral("File dependencies"), 0);
    cStyle_->addItem(QStringLiteral("Procedure calls"), 1);
    cStyle_->move(VISUALFX::TwipsToPixelsX(60), VISUALFX::TwipsToPixelsY(60));
    cStyle_->resize(VISUALFX::TwipsToPixelsX(2000), cStyle_->sizeHint().height());
    const auto button = [this](const char* name, int glyph, const char* tip) {
        auto* b = new HoverButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->SetPicture(Glyph(glyph));
        b->SetToolTipText(QString::fromUtf8(tip));
        b->resize(22, 22);
        return b;
    };
    hbBrowse_ = button("hbBrowse", 0, "Browse (Ctrl+B)");
    hbSourceReport_ = button("hbSourceReport", 1, "Report (Ctrl+R)");
    hbCopy_ = button("hbCopy", 2, "Copy (Ctrl+C)");
    hbBrowse_->SetEnabled(false);

    auto* tree = new CallTreeView(logic_, this);
    tree_ = tree;
    tree_->setObjectName(QStringLiteral("Tree"));
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new TreeItemModel(logic_.Tree(), this);
    model_->SetImages(Images::ProgramIcons());
    model_->Bind(tree_);
    // The selection model is fetched after Bind because QTreeView gets a new one whenever a model
    // is set; a connection to an earlier one would stay silent.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!syncing_) logic_.NodeClicked(model_->NodeOf(current));
            });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    // The object names matter, since ShowPopup finds the Browse item by its name. Text after a tab
    // is only displayed as a shortcut; the keys themselves are handled in HandleKey.
    const auto item = [this](const char* name, const QString& text) {
        QAction* action = popup_->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QAction* browse = item("mPopupBrowse", QStringLiteral("&Browse"));
    QAction* expand = item("mPopupExpand", QStringLiteral("&Expand branch"));
    popup_->addSeparator()->setObjectName(QStringLiteral("mPopupSep"));
    QAction* report = item("mPopupReport", QStringLiteral("&Report tree\tCtrl+R"));
    QAction* copy = item("mPopupCopy", QStringLiteral("&Copy tree\tCtrl+C"));
    connect(browse, &QAction::triggered, this, [this] { logic_.BrowseSelected(); });
    connect(expand, &QAction::triggered, this, [this] { logic_.ExpandBranch(); });
    connect(report, &QAction::triggered, this, [this] { logic_.ReportTree(); });
    connect(copy, &QAction::triggered, this, [this] { logic_.CopyTree(); });
    connect(hbBrowse_, &HoverButton::Click, this, [this] { logic_.BrowseSelected(); });
    connect(hbSourceReport_, &HoverButton::Click, this, [this] { logic_.ReportTree(); });
    connect(hbCopy_, &HoverButton::Click, this, [this] { logic_.CopyTree(); });
    // QComboBox sends activated for picks by the user only, so setting the index in ShowBuildType
    // does not come back as a pick.
    connect(cStyle_, &QComboBox::activated, this,
            [this](int index) { logic_.ComboPicked(cStyle_->itemData(index).toInt()); });

    // The logic gets its view once all widgets exist, because the view methods use tree_, model_,
    // popup_ and hbBrowse_ without testing them for null.
    logic_.SetOwner(&events_);
    logic_.SetView(this);
    // The window sees keys before its controls.
    for (QWidget* child : {static_cast<QWidget*>(cStyle_), static_cast<QWidget*>(tree_)})
        child->installEventFilter(this);
    VISUALFX::SetDialogFont(*this);
    // The font of the tree is set after the dialog font, so that the general font does not replace
    // it.
    UpdateFonts();
    resize(VISUALFX::TwipsToPixelsX(4800), VISUALFX::TwipsToPixelsY(6000));
    CoordSave::RestoreWindowPlacement(*this, false, -1);
    logic_.SetLoading(false);
}

// The logic is cut off first so that it makes no calls into a window being destroyed. The model is
// deleted here by hand: as a child object it would otherwise live until the QWidget destructor,
// after logic_ and the tree it presents are gone.
CallTree::~CallTree() {
    logic_.SetView(nullptr);
    logic_.SetOwner(nullptr);
    tree_->setModel(nullptr);
    delete model_;
}

void CallTree::UpdateFonts() {
    FontSettings::Show(1, *tree_, 0);
}

void CallTree::InitImageList(const QList<QIcon>& images) {
    model_->SetImages(images);
}

// ---- keys ----

bool CallTree::HandleKey(QKeyEvent* key) {
    // Shift counts 1, Ctrl 2 and Alt 4, so the tests for 2 below mean Ctrl alone; Ctrl+Shift gives
    // 3 and does not match.
    int32_t shift = (key->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                    (key->modifiers() & Qt::ControlModifier ? 2 : 0) |
                    (key->modifiers() & Qt::AltModifier ? 4 : 0);
    if (key->key() == Qt::Key_Escape) return logic_.KeyDown(27, shift);
    // KeyPress takes control characters, where Ctrl plus a letter is its place in the alphabet: R
    // gives 18 and B gives 2. KeyDown takes key codes with the modifier mask instead.
    if (shift == 2 && key->key() == Qt::Key_R) return logic_.KeyPress(18);
    if (shift == 2 && key->key() == Qt::Key_B) return logic_.KeyPress(2);
    if (shift == 2 && key->key() == Qt::Key_C) return logic_.KeyDown(67, shift);
    if (shift == 2 && key->key() == Qt::Key_Insert) return logic_.KeyDown(45, shift);
    if (key->key() == Qt::Key_Menu) return logic_.KeyDown(93, shift);
    if (key->key() == Qt::Key_F10) return logic_.KeyDown(121, shift);
    return false;
}

bool CallTree::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the key before the combo box or the tree sees it. A key that logic_
    // declines goes on to the child, and if that ignores it too, it reaches keyPressEvent below
    // and is offered to logic_ again.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void CallTree::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- layout and life cycle ----

void CallTree::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    VISUALFX::LimitFormSize(*this, 4000, 0, 3000, 0);
    ToolbarSupport::ArrangeButtons(cStyle_, {hbBrowse_, hbSourceReport_, hbCopy_});
    ToolbarSupport::CenterToolbarRow(*this, *cStyle_);
    const int left = cStyle_->x();
    // The gap above the combo box is repeated below it. With the box at x 4, y 4 and 24 high, the
    // tree starts at 32; a window of 300 by 400 gives it 292 by 364. The lower bound of 1 keeps
    // the size positive in a tiny window.
    const int top = 2 * cStyle_->y() + cStyle_->height();
    tree_->setGeometry(left, top, std::max(1, width() - 2 * left), std::max(1, height() - top - left));
}

void CallTree::closeEvent(QCloseEvent* event) {
    // The placement is stored before the base class handles the close, while the window is still
    // open.
    CoordSave::SaveWindowPlacement(*this);
    QWidget::closeEvent(event);
}

// ---- the view ----

void CallTree::SetHourglass(bool on) {
    if (on)
        VISUALFX::ShowHourglass();
    else
        VISUALFX::RestoreMousePointer();
}

void CallTree::LockDrawing(bool locked) {
    // Suspending the drawing of the tree while nodes arrive is the window system's lock of one
    // window; the tree's own update switch does the same here.
    tree_->setUpdatesEnabled(!locked);
}

void CallTree::SetCaption(std::u16string_view caption) {
    setWindowTitle(Q(caption));
}

void CallTree::ShowBuildType(int32_t buildType) {
    // An unknown build type gives -1 and leaves the combo box as it is.
    const int index = cStyle_->findData(buildType);
    if (index >= 0) cStyle_->setCurrentIndex(index);
}

void CallTree::ShowSelection(KeyedTree::NodeId node) {
    // Moving the current index fires currentChanged; the flag keeps that from reaching logic_ as a
    // click by the user.
    syncing_ = true;
    tree_->setCurrentIndex(model_->IndexOf(node));
    syncing_ = false;
}

void CallTree::ScrollIntoView(KeyedTree::NodeId node) {
    const QModelIndex at = model_->IndexOf(node);
    // A node without a valid index is skipped. For others, scrollTo also opens collapsed parents
    // so that the row can be seen.
    if (at.isValid()) tree_->scrollTo(at);
}

void CallTree::FocusTree() {
    tree_->setFocus();
}

void CallTree::SetBrowseEnabled(bool enabled) {
    hbBrowse_->SetEnabled(enabled);
}

void CallTree::ShowPopup(bool browseEnabled, float xTwips, float yTwips) {
    for (QAction* action : popup_->actions())
        if (action->objectName() == QLatin1String("mPopupBrowse")) action->setEnabled(browseEnabled);
    // This undoes the conversion made on mouse release: at 15 twips per pixel, 1500 becomes 100
    // again.
    const QPoint at(static_cast<int>(xTwips / VISUALFX::TwipsPerPixelX()),
                    static_cast<int>(yTwips / VISUALFX::TwipsPerPixelY()));
    // The call returns at once while the menu stays open; the choice arrives later through the
    // triggered connections.
    popup_->popup(tree_->mapToGlobal(at));
}

void CallTree::CursorPosition(float& x, float& y) const {
    MouseFunctions::GetCursorPosInWindow(x, y, tree_);
}

}  // namespace codrovan
