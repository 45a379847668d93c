/*
 * Lets the user move code between a tree of candidates on the left and a tree of selected code on
 * the right, and then report on it. The logic object owns both trees and decides what each key,
 * button and drop does, while the dialog forwards input and carries out the logic's requests as
 * its view. Each tree view reports its current node to the logic, so the commands need no node
 * passed to them. Display loads fonts and placement when needed, rebuilds the trees and blocks
 * until the dialog ends. Layout is computed in twips by the logic and converted to pixels here.
 */
#include "windows/trees/ui/NeedSelection.h"

#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>

#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {

using Side = NeedSelectionLogic::Side;

namespace {

// The designed size in twips.
constexpr int kDesignWidth = 8370, kDesignHeight = 6150;

// Packs the modifiers into bits: Shift 1, Ctrl 2, Alt 4. Ctrl+Shift gives 3.
int32_t ShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

QFont DesignFont() {
    // Designed in "MS Sans Serif" 8.25, which the dialog font replaces.
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

}  // namespace

// One of the two trees: keys, focus and drag and drop go to the dialog's logic.
class NeedTreeView final : public QTreeView {
  public:
    NeedTreeView(NeedSelection& dialog, Side side) : QTreeView(&dialog), dialog_(dialog), side_(side) {
        setDragEnabled(true);
        setAcceptDrops(true);
        // No insertion mark is drawn because the place of a drop within a tree does not count: the
        // logic is told just the side.
        setDropIndicatorShown(false);
        setDragDropMode(QAbstractItemView::DragDrop);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // Insert and Delete are passed as their Windows key codes. Zero marks any other key and is
        // not sent to KeyDown.
        const int32_t virtualKey = key == Qt::Key_Insert ? 0x2D : key == Qt::Key_Delete ? 0x2E : 0;
        if (virtualKey != 0 && dialog_.logic_.KeyDown(side_, virtualKey, ShiftState(event->modifiers()))) {
            event->accept();
            return;
        }
        // Enter is kept from the tree only when the logic takes it; otherwise it goes on to the
        // normal handling below.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && dialog_.logic_.KeyPress(side_, 13)) {
            event->accept();
            return;
        }
        QTreeView::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QTreeView::focusInEvent(event);
        // The logic must know of the focus change before ApplyDefaultButton asks it for the
        // default button.
        dialog_.logic_.FocusIn(side_);
        dialog_.ApplyDefaultButton();
    }

    void focusOutEvent(QFocusEvent* event) override {
        QTreeView::focusOutEvent(event);
        dialog_.logic_.FocusOut(side_);
        dialog_.ApplyDefaultButton();
    }

    // Starts a drag of the selected node if the logic agrees. The node's key travels as UTF-8 text
    // under the dialog's own format, but the receiving tree checks only that the format is there;
    // the logic itself remembers what is being dragged.
    void startDrag(Qt::DropActions) override {
        NeedSelectionLogic& logic = dialog_.logic_;
        if (!logic.StartDrag(side_)) return;
        const KeyedTree& tree = logic.Of(side_);
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(NeedSelection::kMimeType),
                      QString::fromStdU16String(tree.Key(logic.SelectedNode(side_))).toUtf8());
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // Blocks until the drag ends. The action offered has to match the one the other tree sets:
        // left to right is a move, right to left a copy.
        drag->exec(side_ == Side::Left ? Qt::MoveAction : Qt::CopyAction);
        // A drag that ended outside the trees leaves no state behind for a later drop.
        logic.CancelDrag();
    }

    void dragEnterEvent(QDragEnterEvent* event) override { Answer(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { Answer(event); }

    // Tests the drop again and hands it to the logic. The base class is not called, so Qt does not
    // put the dropped data into the model itself.
    void dropEvent(QDropEvent* event) override {
        if (!Acceptable(*event)) {
            event->ignore();
            return;
        }
        event->setDropAction(side_ == Side::Right ? Qt::MoveAction : Qt::CopyAction);
        event->accept();
        dialog_.DropOn(this);
    }

  private:
    // Needs both the format and the right source widget. The source is null for a drag from
    // another application, so such a drag is refused even if it carries the format.
    bool Acceptable(const QDropEvent& event) const {
        return event.mimeData()->hasFormat(QString::fromLatin1(NeedSelection::kMimeType)) &&
               dialog_.AcceptsDrop(this, event.source());
    }
    // Serves both entering and moving, so the pointer shows at once and throughout whether a drop
    // is possible.
    void Answer(QDragMoveEvent* event) {
        if (Acceptable(*event)) {
            event->setDropAction(side_ == Side::Right ? Qt::MoveAction : Qt::CopyAction);
            event->accept();
        } else {
            event->setDropAction(Qt::IgnoreAction);
            event->ignore();
        }
    }

    NeedSelection& dialog_;
    Side side_;
};

NeedSelection::NeedSelection(QWidget* owner, NeedSelectionLogic::ReportFactory factory)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      logic_(factory) {
    setObjectName(QStringLiteral("NeedSelection"));
    setWindowTitle(QStringLiteral("Select code to include in the Need report"));
    setModal(true);
    // From here on the logic can call back into the dialog; the destructor takes the pointer away
    // again.
    logic_.SetView(this);

    label2_ = new QLabel(QStringLiteral("&Code to select:"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    lblSelected_ = new QLabel(QStringLiteral("&Selected code:"), this);
    lblSelected_->setObjectName(QStringLiteral("lblSelected"));
    tree_ = new NeedTreeView(*this, Side::Left);
    tree_->setObjectName(QStringLiteral("Tree"));
    selected_ = new NeedTreeView(*this, Side::Right);
    selected_->setObjectName(QStringLiteral("Selected"));
    label2_->setBuddy(tree_);
    lblSelected_->setBuddy(selected_);
    // The models show trees that live inside logic_. They are bound before the connections further
    // down, which are made to each view's model and selection model.
    treeModel_ = new TreeItemModel(logic_.Tree(), this);
    treeModel_->Bind(tree_);
    selectedModel_ = new TreeItemModel(logic_.Selected(), this);
    selectedModel_->Bind(selected_);

    auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        // An auto-default button would become the default by getting the focus. Switching that off
        // leaves the choice to ApplyDefaultButton.
        b->setAutoDefault(false);
        b->setFont(DesignFont());
        return b;
    };
    add_ = button("Add", QStringLiteral(">"), QStringLiteral("Add (Insert)"));
    remove_ = button("Remove", QStringLiteral("<"), QStringLiteral("Remove (Delete)"));
    clear_ = button("Clear", QStringLiteral("<<"), QStringLiteral("Remove all (Ctrl+Delete)"));
    report_ = button("Report", QStringLiteral("&Report"), QStringLiteral("Report selected procedures"));
    closeMe_ = button("CloseMe", QStringLiteral("Cancel"), QString());
    for (QWidget* w : std::initializer_list<QWidget*>{label2_, lblSelected_, tree_, selected_})
        w->setFont(DesignFont());
    setTabOrder(tree_, add_);
    setTabOrder(add_, remove_);
    setTabOrder(remove_, clear_);
    setTabOrder(clear_, selected_);
    setTabOrder(selected_, report_);
    setTabOrder(report_, closeMe_);
    ApplyDefaultButton();

    // The view's selected node is the logic's; a press makes the node under the pointer current.
    for (NeedTreeView* view : {tree_, selected_}) {
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view](const QModelIndex&) { SyncSelection(SideOf(view)); });
        // Removed rows can take the current node with them, so the logic is given the view's node
        // again and does not keep one that is gone.
        connect(view->model(), &QAbstractItemModel::rowsRemoved, this,
                [this, view] { SyncSelection(SideOf(view)); });
        // A reset clears the current index without a currentChanged signal, so it needs its own
        // connection.
        connect(view->model(), &QAbstractItemModel::modelReset, this,
                [this, view] { SyncSelection(SideOf(view)); });
    }
    connect(add_, &QPushButton::clicked, this, [this] { logic_.AddSelected(); });
    connect(remove_, &QPushButton::clicked, this, [this] { logic_.RemoveSelected(); });
    connect(clear_, &QPushButton::clicked, this, [this] { logic_.ClearSelection(); });
    connect(report_, &QPushButton::clicked, this, [this] { logic_.Report(); });
    connect(closeMe_, &QPushButton::clicked, this, &QDialog::reject);

    resize(VISUALFX::TwipsToPixelsX(kDesignWidth), VISUALFX::TwipsToPixelsY(kDesignHeight));
}

NeedSelection::~NeedSelection() {
    // The views and models go before the trees they show, which are members.
    logic_.SetView(nullptr);
    // Left to the base class, these children would be deleted after logic_ and its trees. Each
    // view is deleted before the model it shows.
    delete tree_;
    delete selected_;
    delete treeModel_;
    delete selectedModel_;
}

QTreeView* NeedSelection::CodeTree() const {
    return tree_;
}

QTreeView* NeedSelection::SelectedTree() const {
    return selected_;
}

QPushButton* NeedSelection::Button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Any pointer other than the right tree counts as left, so AcceptsDrop first checks that the
// target is one of the two.
Side NeedSelection::SideOf(const QTreeView* tree) const {
    return tree == selected_ ? Side::Right : Side::Left;
}

// Copies the view's current node into the logic. AddSelected and RemoveSelected take no node and
// rely on this being up to date.
void NeedSelection::SyncSelection(Side side) {
    TreeItemModel* model = side == Side::Left ? treeModel_ : selectedModel_;
    QTreeView* view = side == Side::Left ? tree_ : selected_;
    logic_.SetSelectedNode(side, model->NodeOf(view->currentIndex()));
}

// Sets all three buttons each time, so the former default is cleared. For any other value none of
// them is the default.
void NeedSelection::ApplyDefaultButton() {
    using B = NeedSelectionLogic::DefaultButton;
    const B which = logic_.Default();
    add_->setDefault(which == B::Add);
    remove_->setDefault(which == B::Remove);
    report_->setDefault(which == B::Report);
}

bool NeedSelection::AcceptsDrop(const QTreeView* target, const QObject* dragSource) const {
    // Only a node of the other tree of this dialog, in the drag this dialog started.
    const QObject* other = target == tree_ ? static_cast<const QObject*>(selected_) : tree_;
    // The source is compared by address alone, and the logic is asked last, once both ends are
    // known to be this dialog's trees.
    return (target == tree_ || target == selected_) && dragSource == other && logic_.CanDrop(SideOf(target));
}

void NeedSelection::DropOn(const QTreeView* target) {
    logic_.DropNode(SideOf(target));
}

void NeedSelection::Build() {
    logic_.Build();
}

void NeedSelection::UpdateFonts() {
    FontSettings::Show(1, *tree_, 0);
    FontSettings::Show(1, *selected_, 0);
}

void NeedSelection::Display(const QList<QIcon>& images) {
    // Runs on the first showing and again after the close box has cleared loaded_. Centring comes
    // before the saved placement is restored, so a restored position wins.
    if (!loaded_) {
        loaded_ = true;
        VISUALFX::SetDialogFont(*this);
        if (parentWidget()) VISUALFX::CenterFormOver(*parentWidget()->window(), *this);
        CoordSave::RestoreWindowPlacement(*this, false, -1);
        UpdateFonts();
    }
    // Images and tree contents are renewed at every Display, also when the window itself stayed
    // loaded.
    treeModel_->SetImages(images);
    selectedModel_->SetImages(images);
    Build();
    tree_->setFocus();
    exec();
}

void NeedSelection::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Arranges on showing as well as on resizing, since Display may change the fonts without
    // changing the size.
    Arrange();
}

void NeedSelection::Arrange() {
    const double tppX = VISUALFX::TwipsPerPixelX(), tppY = VISUALFX::TwipsPerPixelY();
    NeedSelectionLogic::Placing placing;
    // The layout's own heights are minimums that grow with the font. At 15 twips per pixel a
    // button that asks for 30 pixels needs 450 twips, and the larger value is used.
    placing.ButtonHeight = std::max(placing.ButtonHeight, add_->sizeHint().height() * tppY);
    placing.LabelHeight = std::max(placing.LabelHeight, label2_->sizeHint().height() * tppY);
    // Keeps at least 60 twips between the label's height and the trees: a label of 300 twips puts
    // them at 360 or lower.
    placing.TreeTop = std::max(placing.TreeTop, placing.LabelHeight + 60);
    const NeedSelectionLogic::Layout l =
        NeedSelectionLogic::Arrange(width() * tppX, height() * tppY, placing);
    auto place = [](QWidget& w, const NeedSelectionLogic::Rect& r) {
        w.setGeometry(VISUALFX::TwipsToPixelsX(r.Left), VISUALFX::TwipsToPixelsY(r.Top),
                      VISUALFX::TwipsToPixelsX(r.Width), VISUALFX::TwipsToPixelsY(r.Height));
    };
    place(*tree_, l.tree);
    place(*selected_, l.selected);
    place(*label2_, l.label2);
    place(*lblSelected_, l.lblSelected);
    place(*add_, l.add);
    place(*remove_, l.remove);
    place(*clear_, l.clear);
    place(*report_, l.report);
    place(*closeMe_, l.cancel);
}

void NeedSelection::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimized window has no useful size, so it is neither limited nor laid out.
    if (isMinimized()) return;
    // The limit is applied before Arrange, which reads the current width and height.
    VISUALFX::LimitFormSize(*this, NeedSelectionLogic::kMinWidth, 0, NeedSelectionLogic::kMinHeight, 0);
    Arrange();
}

// Saves the placement first, while the window is still open.
void NeedSelection::closeEvent(QCloseEvent* event) {
    // The close box unloads the form: the next Display loads it again.
    CoordSave::SaveWindowPlacement(*this);
    loaded_ = false;
    QDialog::closeEvent(event);
}

void NeedSelection::SetHourglass(bool on) {
    if (on)
        VISUALFX::ShowHourglass();
    else
        VISUALFX::RestoreMousePointer();
}

void NeedSelection::ShowSelectedNode(KeyedTree::NodeId node) {
    const QModelIndex at = selectedModel_->IndexOf(node);
    // Expanding comes before scrolling because it moves the rows below. Making the node current
    // comes last and, through currentChanged, also makes it the logic's selected node.
    selected_->expand(at);
    selected_->scrollTo(at);
    selected_->setCurrentIndex(at);
}

void NeedSelection::ScrollIntoView(bool rightTree, KeyedTree::NodeId node) {
    // A request for the left tree leaves its scroll position alone.
    if (rightTree) selected_->scrollTo(selectedModel_->IndexOf(node));
}

void NeedSelection::FocusLeftTree() {
    tree_->setFocus();
}

void NeedSelection::HideDialog() {
    // Ends exec without a close event, so loaded_ stays set and the window keeps its size and
    // place for the next Display.
    done(QDialog::Accepted);
}

}  // namespace codrovan
