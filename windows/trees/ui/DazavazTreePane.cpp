#include "windows/trees/ui/DazavazTreePane.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/MouseFunctions.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Colors.h"
#include "windows/tools/ui/IconList.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {

namespace {

// The system's button-shadow colour.
constexpr int32_t kButtonShadow = static_cast<int32_t>(0x80000010u);

QColor ButtonShadow() {
    const int32_t rgb = Colors::SysColorToRGB(kButtonShadow);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The window system's virtual key of a key the tree answers; 0 for the others.
int32_t VirtualKey(const QKeyEvent& event) {
    return KeyMap::AnsweredKey(event, {8, 37, 38, 39, 40, 93, 121});
}

int32_t ShiftState(Qt::KeyboardModifiers modifiers) {
    return KeyMap::ShiftBits(modifiers);
}

}  // namespace

// The tree view: only what the user does reaches the tree as a click; the current node moving
// because the tree changed under it, or because the tree selected a node by code, does not.
class DazavazTreeWidget final : public QTreeView {
  public:
    DazavazTreeWidget(DazavazTree& logic, QWidget* parent) : QTreeView(parent), logic_(logic) {}

    void SetModel(TreeItemModel* model) {
        model_ = model;
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (input_ > 0 && !syncing_ && current.isValid()) {
                        reported_ = true;
                        logic_.NodeClick(model_->NodeOf(current));
                    }
                });
    }

    // Shows a selection the tree made by code.
    void Show(KeyedTree::NodeId node) {
        const QModelIndex at = model_->IndexOf(node);
        syncing_ = true;
        setCurrentIndex(at);
        syncing_ = false;
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int32_t key = VirtualKey(*event);
        if (key != 0 && logic_.KeyDown(key, ShiftState(event->modifiers()))) {
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            logic_.KeyPress(13);
            event->accept();
            return;
        }
        // The context-menu key asked for its menu above; the toolkit's own menu event stays out.
        if (key == 93) {
            event->accept();
            return;
        }
        ++input_;
        QTreeView::keyPressEvent(event);
        --input_;
    }

    void mousePressEvent(QMouseEvent* event) override {
        // The right button leaves the selection where it is; its release asks for the menu.
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        const QModelIndex at = indexAt(event->position().toPoint());
        pressedCurrent_ = at.isValid() && at == currentIndex();
        reported_ = false;
        ++input_;
        QTreeView::mousePressEvent(event);
        --input_;
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            const QPoint at = event->position().toPoint() + viewport()->pos();
            const QModelIndex node = indexAt(event->position().toPoint());
            logic_.RightButtonUp(static_cast<float>(at.x() * VISUALFX::TwipsPerPixelX()),
                                 static_cast<float>(at.y() * VISUALFX::TwipsPerPixelY()),
                                 node.isValid() ? model_->NodeOf(node) : KeyedTree::kNoNode);
            event->accept();
            return;
        }
        const QModelIndex at = indexAt(event->position().toPoint());
        QTreeView::mouseReleaseEvent(event);
        // A click on the node already selected is a click all the same.
        if (event->button() == Qt::LeftButton && pressedCurrent_ && !reported_ && at.isValid() &&
            at == currentIndex())
            logic_.NodeClick(model_->NodeOf(at));
        pressedCurrent_ = false;
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        ++input_;
        QTreeView::mouseDoubleClickEvent(event);
        --input_;
        logic_.DblClick();
    }

    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

  private:
    DazavazTree& logic_;
    TreeItemModel* model_ = nullptr;
    int input_ = 0;
    bool syncing_ = false;
    bool pressedCurrent_ = false;
    bool reported_ = false;
};

DazavazTreePane::DazavazTreePane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DazavazTree"));
    view_ = new DazavazTreeWidget(logic_, this);
    view_->setObjectName(QStringLiteral("TreeView"));
    view_->setUniformRowHeights(true);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new TreeItemModel(logic_.Tree(), this);
    model_->SetImages(Images::ProgramIcons());
    model_->Bind(view_);
    view_->SetModel(model_);
    logic_.SetView(this);
}

DazavazTreePane::~DazavazTreePane() {
    logic_.SetView(nullptr);
    // The model observes the tree, which as a member goes after the child widgets; both go first.
    delete view_;
    delete model_;
}

QTreeView& DazavazTreePane::View() const {
    return *view_;
}

const QList<QIcon>& DazavazTreePane::GetImageList() const {
    return Images::ProgramIcons();
}

void DazavazTreePane::UpdateFonts() {
    FontSettings::Show(1, *view_, 0);
    view_->viewport()->update();
}

void DazavazTreePane::resizeEvent(QResizeEvent*) {
    // The tree sits inside the frame, inset by its border on every side.
    view_->setGeometry(rect().adjusted(1, 1, -1, -1));
}

void DazavazTreePane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(ButtonShadow());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DazavazTreePane::ShowSelection(KeyedTree::NodeId node) {
    view_->Show(node);
}

void DazavazTreePane::ScrollIntoView(KeyedTree::NodeId node) {
    const QModelIndex at = model_->IndexOf(node);
    if (at.isValid()) view_->scrollTo(at);
}

void DazavazTreePane::SetHourglass(bool on) {
    if (on)
        VISUALFX::ShowHourglass();
    else
        VISUALFX::RestoreMousePointer();
}

void DazavazTreePane::LockDrawing(bool locked) {
    VISUALFX::LockWindow(locked ? view_ : nullptr);
}

void DazavazTreePane::SetEnabled(bool enabled) {
    view_->setEnabled(enabled);
}

void DazavazTreePane::CursorPosition(float& x, float& y) {
    MouseFunctions::GetCursorPosInWindow(x, y, view_);
}

}  // namespace codrovan
