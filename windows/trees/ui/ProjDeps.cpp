/*
 * Builds a fixed-size dialog with two call trees, one per direction of the project dependencies,
 * and keeps them in step: a change reported by one tree rebuilds the other, and a change made
 * through the buttons rebuilds both. Prepare has to run before the dialog is shown, because it
 * sets the style, chooses between editing and viewing, and fills the trees. Add and Remove start
 * from the node selected in the forward tree, hand the change to ProjModule and then rebuild.
 * Reporting hides the dialog, writes both trees and ends with Accepted, while Close ends with
 * Rejected.
 */
#include "windows/trees/ui/ProjDeps.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "toolkit/dialogs/ui/ListSelect.h"
#include "toolkit/widgets/QtText.h"
#include "windows/trees/ProjDepsLogic.h"
#include "windows/trees/ui/ctlCallTree.h"

namespace codrovan {

namespace {

using QtText::Q;

using QtText::U;

constexpr char16_t kTitle[] = u"Codrovan";

QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog Qt makes push buttons auto-default, so the focused one would take over Enter.
    // Switching that off leaves Enter to Close, the one button made the default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// A twip is 1/1440 inch. At 96 dpi and a font scale of 1, 120 twips give 8 pixels and 7395 give
// 493; with an average character 6 pixels wide the scale is 1.2 and 120 twips give 9.6, rounded to
// 10. The scale never drops below 1, so a narrow font does not shrink the layout.
int ProjDeps::Px(int twips) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // The layout was made for a dialog font of about 5 pixels per average character; a wider
    // font widens the whole layout in proportion, so that no caption is cut.
    const double fontScale = std::max(1.0, QFontMetricsF(QApplication::font()).averageCharWidth() / 5.0);
    return static_cast<int>(std::nearbyint(twips * dpi / 1440.0 * fontScale));
}

ProjDeps::ProjDeps(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ProjDeps"));
    setWindowTitle(QStringLiteral("Dependencies view"));

    label1_ = new QLabel(QStringLiteral("Referred by"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    treeBackward_ = new ctlCallTree(this);
    treeBackward_->setObjectName(QStringLiteral("TreeBackward"));
    treeBackward_->Direction(CallTreeDirection::Backward);
    lblRefersTo_ = new QLabel(QStringLiteral("Refers to"), this);
    lblRefersTo_->setObjectName(QStringLiteral("lblRefersTo"));
    treeForward_ = new ctlCallTree(this);
    treeForward_->setObjectName(QStringLiteral("TreeForward"));
    treeForward_->Direction(CallTreeDirection::Forward);
    bAdd_ = Button("bAdd", QStringLiteral("&Add..."), this);
    bRemove_ = Button("bRemove", QStringLiteral("&Remove"), this);
    bReport_ = Button("bReport", QStringLiteral("&Report"), this);
    bOK_ = Button("bOK", QStringLiteral("Close"), this);
    bOK_->setDefault(true);
    lblAllowModify_ = new QLabel(
        QStringLiteral("Allowed cross-project dependencies. If a dependency is missing, add it here."), this);
    lblAllowModify_->setObjectName(QStringLiteral("lblAllowModify"));
    lblNoModify_ = new QLabel(
        QStringLiteral("Dependencies listed as defined in project(s). Actual calls may not exist."), this);
    lblNoModify_->setObjectName(QStringLiteral("lblNoModify"));
    for (QLabel* note : {lblAllowModify_, lblNoModify_}) note->setWordWrap(true);

    // Layout of 7395 x 5280 twips: the two trees side by side, the buttons and the note below.
    setFixedSize(Px(7395), Px(5280));
    // Three margins (left, middle, right) come off the width and the trees share the rest. With a
    // width of 493 and a margin of 8 that is (493 - 24) / 2 = 234 pixels each; the odd pixel stays
    // at the right edge.
    const int m = Px(120), treeW = (width() - 3 * m) / 2, buttonW = Px(1095), buttonH = Px(375);
    label1_->setGeometry(m, m, treeW, Px(255));
    lblRefersTo_->setGeometry(2 * m + treeW, m, treeW, Px(255));
    const int treeTop = m + Px(255) + m / 2;
    // The trees take the height left by the heading, the button row, three margins and 420 twips
    // for the note. At scale 1: 352 - 29 - 24 - 25 - 28 = 246 pixels.
    const int treeH = height() - treeTop - 3 * m - buttonH - Px(420);
    treeBackward_->setGeometry(m, treeTop, treeW, treeH);
    treeForward_->setGeometry(2 * m + treeW, treeTop, treeW, treeH);
    const int buttonTop = treeTop + treeH + m;
    bAdd_->setGeometry(2 * m + treeW, buttonTop, buttonW, buttonH);
    bRemove_->setGeometry(bAdd_->x() + buttonW + m, buttonTop, buttonW, buttonH);
    bReport_->setGeometry(m, buttonTop, buttonW, buttonH);
    bOK_->setGeometry(width() - m - buttonW, height() - m - buttonH, buttonW, buttonH);
    lblAllowModify_->setGeometry(m, buttonTop + buttonH + m, bOK_->x() - 2 * m, Px(420) + buttonH);
    // Both notes occupy the same rectangle, so only one of them may be visible at a time; Prepare
    // sees to that.
    lblNoModify_->setGeometry(lblAllowModify_->geometry());

    connect(treeForward_, &ctlCallTree::NodeClick, this, [this] { ForwardNodeClicked(); });
    // Only the forward tree drives the buttons; a click in the backward tree leaves them as they
    // are.
    connect(treeForward_, &ctlCallTree::UserChanged, this, [this] { treeBackward_->Build(); });
    connect(treeBackward_, &ctlCallTree::UserChanged, this, [this] { treeForward_->Build(); });
    connect(bAdd_, &QPushButton::clicked, this, [this] { AddClicked(); });
    connect(bRemove_, &QPushButton::clicked, this, [this] { RemoveClicked(); });
    connect(bReport_, &QPushButton::clicked, this, [this] { ReportClicked(); });
    connect(bOK_, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets everything that depends on the mode, so the same dialog can be prepared again for another
// style or mode. Icons and style go in before the builds at the end.
void ProjDeps::Prepare(int32_t style, bool allowModify, const QList<QIcon>& imageList) {
    for (ctlCallTree* tree : {treeBackward_, treeForward_}) {
        // An empty list keeps the icons that the trees already have, at first those set by the
        // ctlCallTree constructor.
        if (!imageList.isEmpty()) tree->InitImageList(imageList);
        tree->Style(static_cast<CallTreeStyle>(style));
    }
    bReport_->setVisible(!allowModify);
    bAdd_->setVisible(allowModify);
    bRemove_->setVisible(allowModify);
    // Both stay disabled until a node of the forward tree is clicked.
    bAdd_->setEnabled(false);
    bRemove_->setEnabled(false);
    QFont font = lblRefersTo_->font();
    font.setBold(allowModify);
    lblRefersTo_->setFont(font);
    lblAllowModify_->setVisible(allowModify);
    lblNoModify_->setVisible(!allowModify);
    treeBackward_->Build();
    treeForward_->Build();
}

void ProjDeps::View(int32_t style, bool allowModify, const QList<QIcon>& imageList) {
    Prepare(style, allowModify, imageList);
    // Centres the dialog over the owner's top-level window; without an owner the placement is left
    // to Qt.
    if (parentWidget()) {
        QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    exec();
}

void ProjDeps::ForwardNodeClicked() {
    bAdd_->setEnabled(true);
    const KeyedTree& tree = treeForward_->Logic().Tree();
    const KeyedTree::NodeId node = treeForward_->GetSelectedNode();
    // A dependency is the link from a parent node to its child, so a top-level node has nothing to
    // remove.
    bRemove_->setEnabled(node != KeyedTree::kNoNode && tree.Parent(node) != KeyedTree::kNoNode);
}

void ProjDeps::AddClicked() {
    const KeyedTree::NodeId node = treeForward_->GetSelectedNode();
    // Add is enabled by a click, but the selection is checked again here because the tree may have
    // no selected node by now.
    if (node == KeyedTree::kNoNode) {
        TheHost().Prompts().MsgBox(u"Select a project for which to add a dependency.",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, kTitle);
        treeForward_->setFocus();
        return;
    }
    const int32_t projNr = ProjDepsLogic::ProjectOfNode(treeForward_->Logic(), node);
    const std::u16string name = Projs()[projNr].Name;
    const std::vector<int32_t> candidates = ProjDepsLogic::AddCandidates(projNr);
    if (candidates.empty()) {
        TheHost().Prompts().MsgBox(u"Add: There are no more projects that " + name + u" might refer to.",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, kTitle);
    } else {
        ListSelect select(this);
        select.setWindowTitle(Q(name + u": Add dependency"));
        // Each entry carries its project number as data, so the choice is read back by number and
        // does not depend on the name shown.
        for (int32_t candidate : candidates) select.AddItemWithData(Q(Projs()[candidate].Name), candidate);
        select.exec();
        const int32_t chosen = select.GetSelectedItemData();
        // The dependency is added only if the list was left with its tag at "OK" and the chosen
        // number is a valid project; otherwise nothing changes and the trees are not rebuilt.
        if (select.Tag() == QStringLiteral("OK") && Projs().IsValid(chosen)) {
            ProjModule::AddDazavazReference(projNr, chosen);
            RebuildBoth();
        }
    }
    // Focus returns to the tree whether a dependency was added, the list was left without a choice
    // or there were no candidates.
    treeForward_->setFocus();
}

// The selected node names the project referred to and its parent node the project that refers to
// it. Both are read from the forward tree before the rebuild replaces its content.
void ProjDeps::RemoveClicked() {
    const KeyedTree& tree = treeForward_->Logic().Tree();
    const KeyedTree::NodeId node = treeForward_->GetSelectedNode();
    if (node == KeyedTree::kNoNode) return;
    const KeyedTree::NodeId parent = tree.Parent(node);
    if (parent == KeyedTree::kNoNode) {
        QApplication::beep();
        return;
    }
    const int32_t parentProj = treeForward_->Logic().NumberOf(parent);
    // When ProjModule reports that nothing was removed, the trees and buttons stay untouched.
    // After a removal the buttons are disabled, so the next step needs a fresh click in the
    // rebuilt tree.
    if (ProjModule::RemoveDazavazReference(parentProj, treeForward_->Logic().NumberOf(node))) {
        bAdd_->setEnabled(false);
        bRemove_->setEnabled(false);
        RebuildBoth();
    }
}

void ProjDeps::ReportClicked() {
    // The dialog leaves the screen before the report is written; done then sets the result that
    // exec returns.
    hide();
    // The text of the view-only note goes into the report even when the label itself is hidden.
    ProjDepsLogic::WriteReport(ReportSink::Current(), treeBackward_->Logic(), treeForward_->Logic(),
                               U(lblNoModify_->text()));
    done(QDialog::Accepted);
}

void ProjDeps::RebuildBoth() {
    treeBackward_->Build();
    treeForward_->Build();
}

// A focused tree sees the key first, so Ctrl+R arrives here only if the tree did not accept it.
// The modifiers must be exactly Ctrl: Ctrl+Shift+R falls through to QDialog, which also handles
// Esc and Enter.
void ProjDeps::keyPressEvent(QKeyEvent* event) {
    // Ctrl+R reports while the report button is enabled, in either mode.
    if (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier && bReport_->isEnabled()) {
        event->accept();
        ReportClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace codrovan
