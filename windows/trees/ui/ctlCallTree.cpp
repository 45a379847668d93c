/*
 * Connects a tree view to the call tree logic: mouse, keyboard and drag events are translated into
 * calls on logic_, which decides what they mean and calls back to select, highlight, set the
 * pointer or open the popup. The logic measures in twips from the corner of the control, whereas
 * Qt delivers viewport pixels, so positions are shifted by the viewport's offset and scaled on the
 * way in, and the reverse on the way out. The flag syncing_ marks selection changes that the logic
 * already knows about, so that they are not reported to it again. The item model observes the
 * logic's tree and therefore has to be deleted before the logic.
 */
#include "windows/trees/ui/ctlCallTree.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/MouseFunctions.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/tools/ui/IconList.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {

namespace {

// Packs the modifiers into bits: Shift 1, Ctrl 2, Alt 4. Ctrl+Shift gives 3, so a comparison with
// 2 means Ctrl alone.
int32_t ShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

QAction* Item(QMenu* menu, const char* name, const QString& text, const QString& shortcutText = {}) {
    // Qt draws the text after a tab in the menu's shortcut column. It is only shown there and
    // installs no key.
    QAction* action =
        menu->addAction(shortcutText.isEmpty() ? text : text + QLatin1Char('\t') + shortcutText);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

}  // namespace

ctlCallTree::ctlCallTree(QWidget* parent) : QTreeView(parent) {
    events_.self = this;
    setObjectName(QStringLiteral("ctlCallTree"));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new TreeItemModel(logic_.Tree(), this);
    model_->SetImages(Images::ProgramIcons());
    model_->Bind(this);
    // Has to come after Bind, because setting the model gives the view a new selection model.
    // Changes made under syncing_ are skipped; others, such as moves with the arrow keys, are
    // passed on to the logic.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!syncing_) logic_.SetSelectedNode(model_->NodeOf(current));
    });
    connect(this, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { logic_.NodeClicked(model_->NodeOf(index)); });

    // The object names given to the entries are the keys by which ShowPopup finds them again.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    QAction* browse = Item(popup_, "mBrowse", QStringLiteral("&Browse"));
    QAction* expand = Item(popup_, "mExpand", QStringLiteral("&Expand"));
    popup_->addSeparator()->setObjectName(QStringLiteral("mPopupSep"));
    QAction* report = Item(popup_, "mPopupReport", QStringLiteral("&Report tree"), QStringLiteral("Ctrl+R"));
    QAction* copy = Item(popup_, "mPopupCopy", QStringLiteral("&Copy tree"), QStringLiteral("Ctrl+C"));
    connect(browse, &QAction::triggered, this, [this] { logic_.BrowseSelected(); });
    connect(expand, &QAction::triggered, this, [this] { logic_.ExpandSelected(); });
    connect(report, &QAction::triggered, this, [this] { logic_.ReportTree(); });
    connect(copy, &QAction::triggered, this, [this] { logic_.CopyToClipboard(); });

    // The logic receives its owner and view before Initialize, which is also handed the callback
    // that applies the fonts.
    logic_.SetOwner(&events_);
    logic_.SetView(this);
    logic_.Initialize([this] { UpdateFonts(); });
    // Without tracking, Qt sends move events only while a button is held, and the link cursor
    // could not follow a hovering mouse.
    setMouseTracking(true);
}

ctlCallTree::~ctlCallTree() {
    // Detaches the logic first, so that it holds no pointer to a control that is being taken down.
    logic_.SetView(nullptr);
    logic_.SetOwner(nullptr);
    // The model observes the logic's tree, which as a member goes after the model.
    setModel(nullptr);
    // Deleted by hand because Qt would delete this child only in the base destructor, after logic_
    // is gone, and the model's destructor still unregisters from the logic's tree.
    delete model_;
}

void ctlCallTree::UpdateFonts() {
    FontSettings::Show(1, *this, 0);
}

void ctlCallTree::InitImageList(const QList<QIcon>& images) {
    model_->SetImages(images);
}

QModelIndex ctlCallTree::IndexOf(NodeId node) const {
    return model_->IndexOf(node);
}

// Selects from code: the logic is told directly, and the view then follows without reporting the
// change back. No click is reported, unlike a selection made with the mouse.
void ctlCallTree::SelectNode(NodeId node) {
    logic_.SetSelectedNode(node);
    ShowSelection(node);
}

// ---- the view ----

float ctlCallTree::Twips(int pixels, bool vertical) const {
    // At 15 twips per pixel, 20 pixels become 300 twips. The two directions have separate factors.
    return static_cast<float>(pixels * (vertical ? VISUALFX::TwipsPerPixelY() : VISUALFX::TwipsPerPixelX()));
}

// Expects viewport coordinates, as indexAt does; a point below the last row gives kNoNode.
ctlCallTree::NodeId ctlCallTree::NodeAtPixel(const QPoint& point) const {
    return model_->NodeOf(indexAt(point));
}

void ctlCallTree::SetHourglass(bool on) {
    if (on)
        VISUALFX::ShowHourglass();
    else
        VISUALFX::RestoreMousePointer();
}

void ctlCallTree::ShowSelection(NodeId node) {
    syncing_ = true;
    // For kNoNode the index is invalid, which clears the view's current item.
    setCurrentIndex(model_->IndexOf(node));
    syncing_ = false;
}

void ctlCallTree::ShowPopup(const CallTreePopup& state, float xTwips, float yTwips) {
    // Finds an entry by object name; the separator is an action too and is switched the same way.
    const auto set = [this](const char* name, bool visible, bool enabled) {
        for (QAction* action : popup_->actions())
            if (action->objectName() == QLatin1String(name)) {
                action->setVisible(visible);
                action->setEnabled(enabled);
            }
    };
    set("mBrowse", state.BrowseVisible, true);
    set("mExpand", state.ExpandVisible, true);
    set("mPopupSep", state.SeparatorVisible, true);
    set("mPopupReport", true, state.ReportEnabled);
    set("mPopupCopy", true, state.CopyEnabled);
    const QPoint at(static_cast<int>(xTwips / VISUALFX::TwipsPerPixelX()),
                    static_cast<int>(yTwips / VISUALFX::TwipsPerPixelY()));
    // Returns at once without waiting for a choice; the chosen entry arrives later through its
    // triggered signal.
    popup_->popup(mapToGlobal(at));
}

void ctlCallTree::SetPointer(Pointer pointer) {
    if (pointer == Pointer::Hand)
        Cursor::SetHandCursor(*viewport());
    else
        viewport()->unsetCursor();
}

ctlCallTree::NodeId ctlCallTree::NodeAt(float xTwips, float yTwips) const {
    const QPoint inTree(static_cast<int>(xTwips / VISUALFX::TwipsPerPixelX()),
                        static_cast<int>(yTwips / VISUALFX::TwipsPerPixelY()));
    // Undoes the conversion of the mouse handlers. At 15 twips per pixel and a viewport offset of
    // (1, 1), the twips (165, 315) are pixel (11, 21) of the control and (10, 20) of the viewport.
    return NodeAtPixel(inTree - viewport()->pos());
}

float ctlCallTree::ScaleWidth() const {
    // Measures the whole control with its frame, matching the origin that the twip positions use.
    return Twips(width(), false);
}

float ctlCallTree::ScaleHeight() const {
    return Twips(height(), true);
}

void ctlCallTree::CursorPosition(float& x, float& y) const {
    MouseFunctions::GetCursorPosInWindow(x, y, this);
}

void ctlCallTree::SetDragAndDrop(bool on) {
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void ctlCallTree::SetDropHighlight(NodeId node) {
    // Drag moves arrive in quick succession; an unchanged target is not repainted.
    if (dropHighlight_ == node) return;
    dropHighlight_ = node;
    viewport()->update();
}

void ctlCallTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    // The row is painted first and the translucent colour laid over it, so the text stays readable
    // under the highlight.
    QTreeView::drawRow(painter, option, index);
    if (dropHighlight_ != KeyedTree::kNoNode && model_->NodeOf(index) == dropHighlight_) {
        QColor highlight = palette().highlight().color();
        highlight.setAlpha(90);
        painter->fillRect(option.rect, highlight);
    }
}

// ---- mouse and keys ----

void ctlCallTree::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The logic hears of the press and its node before the view reacts to it.
    logic_.MouseDown(event->button() == Qt::LeftButton, ShiftState(event->modifiers()), NodeAtPixel(at));
    // The right button never reaches the view, so it does not move the current item; the popup
    // follows on release.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    // The view's own handling moves the current item to the pressed node, which MouseDown has
    // already been given, so the change is not reported a second time.
    syncing_ = true;
    QTreeView::mousePressEvent(event);
    syncing_ = false;
}

void ctlCallTree::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QPoint at = event->position().toPoint() + viewport()->pos();
        logic_.RightButtonUp(Twips(at.x(), false), Twips(at.y(), true));
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void ctlCallTree::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double clicks with other buttons are swallowed and reach neither the view nor the logic.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    logic_.DblClick();
}

void ctlCallTree::mouseMoveEvent(QMouseEvent* event) {
    // The event position is relative to the viewport; adding the viewport's offset makes it
    // relative to the control.
    const QPoint at = event->position().toPoint() + viewport()->pos();
    logic_.UpdateLinkCursor((event->modifiers() & Qt::ShiftModifier) != 0, Twips(at.x(), false),
                            Twips(at.y(), true));
    QTreeView::mouseMoveEvent(event);
}

void ctlCallTree::keyPressEvent(QKeyEvent* event) {
    const int32_t shift = ShiftState(event->modifiers());
    // Ctrl+R is passed as its control character, 18, R being the 18th letter. If the logic
    // declines it, the key goes on to the view like any other.
    if (event->key() == Qt::Key_R && shift == 2 && logic_.KeyPress(18)) {
        event->accept();
        return;
    }
    // Only the menu key and F10 are offered to KeyDown, as codes 93 and 121; 0 marks every other
    // key and skips the call.
    const int32_t key = event->key() == Qt::Key_Menu ? 93 : event->key() == Qt::Key_F10 ? 121 : 0;
    if (key != 0 && logic_.KeyDown(key, shift)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ctlCallTree::contextMenuEvent(QContextMenuEvent* event) {
    // The right button's release and the menu keys open the control's own menu.
    event->accept();
}

// ---- drag and drop ----

void ctlCallTree::startDrag(Qt::DropActions) {
    // The logic may refuse the drag, and its data is fetched only after it has agreed.
    if (!logic_.StartDrag()) return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(logic_.DragData()));
    // The drag takes ownership of the data, and Qt disposes of the drag object itself once the
    // operation is over.
    drag->setMimeData(data);
    // Blocks until the drop or cancel. Only copying is offered, so a target cannot turn the drag
    // into a move.
    drag->exec(Qt::CopyAction);
}

ctlCallTree::NodeId ctlCallTree::FindDropTarget(const QString& data, const QPoint& point) const {
    const QPoint inTree = point + viewport()->pos();
    return logic_.FindDropTarget(data.toStdU16String(), Twips(inTree.x(), false), Twips(inTree.y(), true));
}

bool ctlCallTree::DropData(const QString& data, const QPoint& point) {
    const QPoint inTree = point + viewport()->pos();
    return logic_.Drop(data.toStdU16String(), Twips(inTree.x(), false), Twips(inTree.y(), true));
}

void ctlCallTree::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts whatever enters, since Qt sends no move events after a refused enter; dragMoveEvent
    // then decides position by position.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ctlCallTree::dragMoveEvent(QDragMoveEvent* event) {
    const QPoint at = event->position().toPoint() + viewport()->pos();
    // The verdict can differ from one position to the next, so the logic is asked on every move.
    // The base handler is not called, which keeps the view's own drop indicator out of play.
    const bool valid = logic_.DragOver(event->mimeData()->text().toStdU16String(), Twips(at.x(), false),
                                       Twips(at.y(), true));
    if (valid) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ctlCallTree::dragLeaveEvent(QDragLeaveEvent* event) {
    SetDropHighlight(KeyedTree::kNoNode);
    event->accept();
}

void ctlCallTree::dropEvent(QDropEvent* event) {
    const bool added = DropData(event->mimeData()->text(), event->position().toPoint());
    // The action set here is what the drag source gets back: IgnoreAction tells it that nothing
    // was added.
    event->setDropAction(added ? Qt::CopyAction : Qt::IgnoreAction);
    event->accept();
}

}  // namespace codrovan
