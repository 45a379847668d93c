/*
 * Shows the window in which the user gathers items for a diagram, searches for linked ones and
 * then views, saves or prints the result. The decisions lie in DiagramsModel: clicks, keys and
 * drops are passed to it, and it answers through Changed and the list sinks, which copy its state
 * into the controls. Flags mark such copying, so that it is not taken for user input. Controls are
 * found by object name, and positions are given in twips and converted in Place. One window exists
 * at a time through EnterpriseDiagrams.
 */
#include "windows/diagrams/ui/Diagrams.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/widgets/ComboBoxFunc.h"
#include "toolkit/widgets/FindFrm.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/SystemMetrics.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/diagrams/EnterpriseDiagram.h"
#include "windows/pictures/ui/PreviewWindow.h"

namespace codrovan {

namespace {

using QtText::Q;

// The pointer turns null by itself when the window is deleted on closing, so the next request
// makes a new one.
QPointer<Diagrams> gWindow;

// The background of the start list and of the box behind the middle column (&H00C0E0FF&).
const QColor kLightOrange(255, 224, 192);

// A list of the model as an item model: the entries stay in the model's list.
class DiagramItemModel final : public QAbstractListModel {
  public:
    explicit DiagramItemModel(DiagramItemList& list, QObject* parent)
        : QAbstractListModel(parent), list_(list) {}
    // The list is flat: a valid parent is an entry, and entries have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : list_.Count(); }
    QVariant data(const QModelIndex& index, int role) const override {
        // An index may be older than the list, which can have shrunk before the reset arrives;
        // such a row gives an empty value.
        if (!index.isValid() || index.row() >= list_.Count()) return {};
        const DiagramListEntry& entry = list_.At(index.row());
        if (role == Qt::DisplayRole) return Q(entry.text);
        if (role == Qt::UserRole) return entry.id;
        return {};
    }
    // The entries have already changed when this is called; the pair makes the views read them
    // again. A view loses its selection and current entry by this, so DiagramListView::Reset puts
    // them back.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    void RowChanged(int row) { emit dataChanged(index(row), index(row)); }

  private:
    DiagramItemList& list_;
};

}  // namespace

// A list view over one of the model's lists: the model's selection and current entry are shown
// here, the user's go back to the model.
class DiagramListView final : public QListView, public DiagramListSink {
  public:
    DiagramListView(DiagramItemList& list, bool multi, QWidget* parent)
        : QListView(parent), list_(list), model_(new DiagramItemModel(list, this)) {
        setModel(model_);
        setUniformItemSizes(true);
        setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // From here on the list reports its changes to this view; the destructor has to undo it.
        list_.SetSink(this);
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& on, const QItemSelection& off) {
                    // Changes that come from the model are skipped. Without this they would be
                    // written back to the list and reported as the user's own.
                    if (applying_) return;
                    for (const QModelIndex& index : off.indexes())
                        list_.SetSelected(index.row(), false, false);
                    for (const QModelIndex& index : on.indexes()) list_.SetSelected(index.row(), true, false);
                    // Called after both loops, so the handler sees the complete new selection.
                    if (OnUserSelection) OnUserSelection();
                });
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current, const QModelIndex&) {
                    if (applying_) return;
                    // -1 stands for no current entry, both for the list and for the callback.
                    list_.SetCurrent(current.isValid() ? current.row() : -1, false);
                    if (OnUserCurrent) OnUserCurrent(current.isValid() ? current.row() : -1);
                });
    }
    // The list outlives the view and must not keep calling a deleted one.
    ~DiagramListView() override { list_.SetSink(nullptr); }

    void Reset() override {
        applying_ = true;
        model_->Reset();
        applying_ = false;
        // Runs after the flag is cleared because it sets and clears the flag itself.
        SelectionChanged();
    }
    void TextChanged(std::int32_t row) override { model_->RowChanged(row); }
    // Copies the list's selection and current entry into the view. Neighbouring selected rows are
    // joined into ranges, which keeps the selection small when many rows are chosen.
    void SelectionChanged() override {
        applying_ = true;
        QItemSelection selection;
        std::int32_t first = -1;
        const std::int32_t count = list_.Count();
        // Goes one row past the end, where nothing counts as selected, to close a range still
        // open. With 5 rows and rows 1, 2 and 4 selected, row 3 closes the range 1 to 2 and row 5
        // closes the range 4 to 4.
        for (std::int32_t row = 0; row <= count; ++row) {
            const bool on = row < count && list_.At(row).selected;
            if (on && first < 0) first = row;
            if (!on && first >= 0) {
                selection.select(model_->index(first), model_->index(row - 1));
                first = -1;
            }
        }
        // Replaces the old selection in one step; an empty selection clears it.
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        const std::int32_t current = list_.Current();
        // Moves the current entry without touching the selection just set; the default way of
        // setting it would select that entry too.
        selectionModel()->setCurrentIndex(current >= 0 ? model_->index(current) : QModelIndex(),
                                          QItemSelectionModel::NoUpdate);
        if (current >= 0) scrollTo(model_->index(current));
        applying_ = false;
    }

    // Both callbacks may be left empty; they are tested before each call.
    std::function<void()> OnUserSelection;
    std::function<void(int)> OnUserCurrent;

    // Drags between the item lists: a move with no data; the model decides what a drop does.
    void EnableDrags(DiagramsModel& model, DiagramList role, bool acceptDrops) {
        // Until this is set, the view starts no drags and refuses drops.
        model_diagrams_ = &model;
        role_ = role;
        setDragEnabled(true);
        setAcceptDrops(acceptDrops);
        // The drag events of a scrolling view arrive at its viewport, so that has to accept drops
        // as well.
        viewport()->setAcceptDrops(acceptDrops);
        setDragDropMode(acceptDrops ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
        setDefaultDropAction(Qt::MoveAction);
    }

  protected:
    void startDrag(Qt::DropActions) override {
        if (!model_diagrams_) return;
        // The source is made known before the drag starts, since the views under the mouse ask
        // DropAllowed while it runs.
        model_diagrams_->StartDrag(role_);
        auto* drag = new QDrag(this);
        // Qt does not start a drag without a data object, so an empty one is given.
        drag->setMimeData(new QMimeData);
        // Returns when the drag is over, whether dropped or cancelled. A drop in this window is
        // therefore handled before EndDrag clears the drag.
        drag->exec(Qt::MoveAction);
        model_diagrams_->EndDrag();
    }
    // The base class would judge the drag by its data formats and refuse an empty one, so the
    // decision is taken from the model instead.
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptIfAllowed(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptIfAllowed(*event); }
    void dropEvent(QDropEvent* event) override {
        // Asked again at the drop itself, and a refused drop changes nothing.
        if (!model_diagrams_ || !model_diagrams_->DropAllowed(role_)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        model_diagrams_->Drop(role_);
    }

  private:
    // Serves both the enter and the move event, because Qt derives the first from the second.
    void AcceptIfAllowed(QDragMoveEvent& event) {
        if (model_diagrams_ && model_diagrams_->DropAllowed(role_)) {
            event.setDropAction(Qt::MoveAction);
            event.accept();
        } else {
            event.ignore();
        }
    }

    DiagramItemList& list_;
    DiagramItemModel* model_;
    DiagramsModel* model_diagrams_ = nullptr;
    DiagramList role_ = DiagramList::Other;
    bool applying_ = false;
};

// The model is made before the body runs, since the list views take references to its lists. The
// body then creates the controls, connects them, installs the key filter and loads the model, in
// that order.
Diagrams::Diagrams(QWidget* parent)
    : QDialog(parent), model_(std::make_unique<DiagramsModel>(*this, analysis_)) {
    setObjectName(QStringLiteral("Diagrams"));
    setWindowTitle(Q(DiagramsModel::kCaption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(VISUALFX::TwipsToPixelsX(11280), VISUALFX::TwipsToPixelsY(6870));
    // A diagram is a graph of the program: the icon of the analyzer's graph window.
    IconLib::SetFormIcons(*this, IconLib::Program::Analyzer, 104, false);

    selectedBox_ = new QFrame(this);
    selectedBox_->setObjectName(QStringLiteral("SelectedBox"));
    selectedBox_->setAutoFillBackground(true);
    QPalette boxPalette = selectedBox_->palette();
    boxPalette.setColor(QPalette::Window, kLightOrange);
    selectedBox_->setPalette(boxPalette);
    // Created before the controls that lie over it: Qt puts later children on top, so the coloured
    // box stays behind the middle column.
    Place(*selectedBox_, 3900, 420, 3495, 6435);

    cboStyle_ = new QComboBox(this);
    cboStyle_->setObjectName(QStringLiteral("cboStyle"));
    // Filled in the order of the style numbers, because the index of an entry is passed to
    // ChangeStyle as the style.
    for (std::int32_t style = 0; style < EnterpriseDiagram::kStyleCount; ++style)
        cboStyle_->addItem(Q(EnterpriseDiagram::StyleText(style)));
    Place(*cboStyle_, 60, 120, 3375, -1);
    chkCross_ = new QCheckBox(QStringLiteral("&Cross-project links only"), this);
    chkCross_->setObjectName(QStringLiteral("chkCrossDazavazOnly"));
    Place(*chkCross_, 3900, 120, 3315, 255);

    AddLabel("lblAll", QStringLiteral("&Available items:"), 120, 480);
    // Takes a single selection, unlike the three item lists, and reports its current row as the
    // choice.
    start_ = new DiagramListView(model_->StartList(), false, this);
    start_->setObjectName(QStringLiteral("InitialSelection"));
    QPalette startPalette = start_->palette();
    startPalette.setColor(QPalette::Base, kLightOrange);
    start_->setPalette(startPalette);
    Place(*start_, 60, 720, 3375, 1425);
    // Shares its place with the list of available items; LayOut shows it when the model asks for
    // it.
    start_->hide();
    all_ = new DiagramListView(model_->Available(), true, this);
    all_->setObjectName(QStringLiteral("All"));
    Place(*all_, 60, 720, 3375, 4860);

    // The object names are keys: the table of clicks, Changed, Role and LayOut find controls by
    // them, so a name has to be changed in all those places together.
    AddButton("cmdAdd", QStringLiteral(">"), 3480, 1680, 375, QStringLiteral("Add (+)"));
    AddButton("cmdAll", QStringLiteral(">>"), 3480, 2160, 375, QStringLiteral("Add all (Ctrl +)"));
    AddButton("cmdRemove", QStringLiteral("<"), 3480, 3300, 375, QStringLiteral("Remove (Delete)"));
    AddButton("cmdClear", QStringLiteral("<<"), 3480, 3780, 375, QStringLiteral("Remove all (Ctrl+Delete)"));

    AddLabel("lblSelected", QStringLiteral("&Diagram items:"), 4020, 480);
    selected_ = new DiagramListView(model_->Selected(), true, this);
    selected_->setObjectName(QStringLiteral("Selected"));
    Place(*selected_, 3960, 720, 3375, 4860);

    AddLabel("lblFindLinks", QStringLiteral("Find &links for selected diagram items: "), 7920, 480);
    AddButton("cmdFindFrom", QStringLiteral("\"F&rom\""), 7860, 780, 735);
    AddButton("cmdFindTo", QStringLiteral("\"&To\""), 8700, 780, 735);
    AddButton("cmdFindBoth", QStringLiteral("&Both"), 9540, 780, 735);
    cboLevels_ = new QComboBox(this);
    cboLevels_->setObjectName(QStringLiteral("cboLevels"));
    // The index of an entry is what SetLevelsIndex receives, so the order must stay that of
    // LevelsText.
    for (std::int32_t i = 0; i < DiagramsModel::kLevelsCount; ++i)
        cboLevels_->addItem(Q(DiagramsModel::LevelsText(i)));
    Place(*cboLevels_, 7860, 1260, 2475, -1);
    AddButton("cmdAddLinked", QStringLiteral("<"), 7440, 1680, 375, QStringLiteral("Add linked (+)"));
    AddButton("cmdAddAllLinked", QStringLiteral("<<"), 7440, 2160, 375,
              QStringLiteral("Add all linked (Ctrl +)"));
    linked_ = new DiagramListView(model_->Linked(), true, this);
    linked_->setObjectName(QStringLiteral("Linked"));
    Place(*linked_, 7860, 1680, 3375, 3900);
    AddLabel("lblLinked", QStringLiteral("0 items linked"), 7920, 5700, 3195, 255)->hide();

    // The labels' access keys lead to the lists (and to the first search button).
    Label("lblAll").setBuddy(all_);
    Label("lblSelected").setBuddy(selected_);
    Label("lblFindLinks").setBuddy(&Button("cmdFindFrom"));

    AddButton("cmdFind", QStringLiteral("&Find..."), 120, 5640, 795, QStringLiteral("Find item (Ctrl+F)"));
    AddButton("cmdRemoveUnconnected", QStringLiteral("Clean &unconnected"), 3960, 5640, 1695,
              QStringLiteral("Remove nodes not linked to others"));
    AddButton("cmdJoinSelected", QStringLiteral("&Join selected"), 5760, 5640, 1635,
              QStringLiteral("Join the selected items into one"));
    AddLabel("lblNodes", QStringLiteral("0 nodes"), 4140, 6120, 1275, 255);
    AddLabel("lblEdges", QStringLiteral("0 links"), 5400, 6120, 1875, 255)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    warning_ = AddLabel("Warning", QStringLiteral("Warning"), 60, 6480, 3315, 255);
    warning_->setFrameShape(QFrame::Box);
    warning_->setAutoFillBackground(true);
    QPalette warningPalette = warning_->palette();
    warningPalette.setColor(QPalette::Window, QColor(255, 0, 0));
    warningPalette.setColor(QPalette::WindowText, QColor(255, 255, 255));
    warning_->setPalette(warningPalette);
    warning_->hide();
    AddButton("cmdDraw", QStringLiteral("&View"), 3960, 6420, 795, QStringLiteral("Create and view diagram"));
    AddButton("cmdSave", QStringLiteral("&Save..."), 4800, 6420, 795,
              QStringLiteral("Create and save diagram to a file"));
    AddButton("cmdPrint", QStringLiteral("&Print..."), 5700, 6420, 795,
              QStringLiteral("Create diagram and display print preview"));
    AddButton("cmdVisio", QStringLiteral("V&isio"), 6540, 6420, 795,
              QStringLiteral("Create diagram in Microsoft Visio"));
    AddButton("cmdCancel", QStringLiteral("Close"), 9960, 6420, 1215);

    // The handlers keep a reference to the object that model_ owns, so model_ must not be given
    // another object later.
    DiagramsModel& m = *model_;
    // This signal comes from the user's choice and not from setCurrentIndex, so Changed can set
    // the box without starting a style change.
    connect(cboStyle_, &QComboBox::activated, this, [&m](int index) { m.ChangeStyle(index); });
    // Unlike the signal used for the style, this one also comes when code changes the index.
    connect(cboLevels_, &QComboBox::currentIndexChanged, this, [&m](int index) { m.SetLevelsIndex(index); });
    connect(chkCross_, &QCheckBox::clicked, this, [&m](bool checked) { m.CrossProjectClicked(checked); });
    selected_->OnUserSelection = [&m] { m.DiagramSelectionChanged(); };
    start_->OnUserCurrent = [this](int row) {
        // Ignores rows reported while Changed is running, and the -1 of a list without a current
        // entry.
        if (!mirroring_ && row >= 0) model_->StartListChosen(row);
    };
    connect(all_, &QListView::doubleClicked, this, [&m] { m.AddSelectedItems(); });
    connect(selected_, &QListView::doubleClicked, this, [&m] { m.RemoveItems(true); });
    connect(linked_, &QListView::doubleClicked, this, [&m] { m.AddLinkedItems(true); });
    connect(start_, &QListView::doubleClicked, this, [&m] { m.AddAllItems(); });
    // The numbers for FindLinks do not follow the order of the buttons: 0 is "From", 1 is both
    // directions and 2 is "To".
    const std::pair<const char*, std::function<void()>> clicks[] = {
        {"cmdAdd", [&m] { m.AddSelectedItems(); }},
        {"cmdAll", [&m] { m.AddAllItems(); }},
        {"cmdRemove", [&m] { m.RemoveItems(true); }},
        {"cmdClear", [&m] { m.RemoveAllItems(); }},
        {"cmdAddLinked", [&m] { m.AddLinkedItems(true); }},
        {"cmdAddAllLinked", [&m] { m.AddLinkedItems(false); }},
        {"cmdFindFrom", [&m] { m.FindLinks(0); }},
        {"cmdFindTo", [&m] { m.FindLinks(2); }},
        {"cmdFindBoth", [&m] { m.FindLinks(1); }},
        {"cmdJoinSelected", [&m] { m.JoinSelectedItems(); }},
        {"cmdRemoveUnconnected", [&m] { m.CleanUnconnected(); }},
        {"cmdDraw", [&m] { m.View(); }},
        {"cmdSave", [&m] { m.Save(); }},
        {"cmdPrint", [&m] { m.Print(); }},
        {"cmdVisio", [&m] { m.Visio(); }},
        {"cmdFind", [this] { ShowFindDialog(); }},
        {"cmdCancel", [this] { close(); }},
    };
    // Each connection keeps its own copy of the action, so the table may end with the constructor.
    for (const auto& [name, action] : clicks) connect(&Button(name), &QPushButton::clicked, this, action);
    all_->EnableDrags(m, DiagramList::Available, true);
    selected_->EnableDrags(m, DiagramList::Selected, true);
    // Linked items can be dragged out, but nothing can be dropped on their list.
    linked_->EnableDrags(m, DiagramList::Linked, false);
    // The window sees every key before its controls.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);

    VISUALFX::SetDialogFont(*this);
    // Comes after the dialog's font, so that the lists end up with their own font settings.
    UpdateFonts();
    // Loading waits until the controls exist and are connected, because the model's answers reach
    // them through Changed and the list sinks.
    model_->Load();
    cboLevels_->setCurrentIndex(0);
}

Diagrams::~Diagrams() {
    // The views go before the lists they show.
    for (DiagramListView* view : {all_, selected_, linked_, start_}) delete view;
    // Null if the find window was never opened or is already gone, in which case this does
    // nothing.
    delete findForm_.data();
}

Diagrams* Diagrams::EnterpriseDiagrams(QWidget* mainWindow) {
    if (gWindow) {
        // Brings back a minimized window; a maximized one returns to its normal size.
        gWindow->showNormal();
        gWindow->raise();
        gWindow->activateWindow();
        return gWindow;
    }
    gWindow = new Diagrams(mainWindow);
    gWindow->setAttribute(Qt::WA_DeleteOnClose);
    // Done before maximizing, so that the centred place is the one the window takes when it is
    // restored.
    if (mainWindow) VISUALFX::CenterFormOver(*mainWindow, *gWindow);
    gWindow->showMaximized();
    return gWindow;
}

// Gives null while no window is open.
Diagrams* Diagrams::Instance() {
    return gWindow;
}

QListView& Diagrams::AllList() {
    return *all_;
}
QListView& Diagrams::SelectedList() {
    return *selected_;
}
QListView& Diagrams::LinkedList() {
    return *linked_;
}
QListView& Diagrams::StartList() {
    return *start_;
}

QPushButton& Diagrams::Button(const char* name) const {
    // The result is used without a test, so the name must be that of a button already added
    // directly to this window.
    return *findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

QLabel& Diagrams::Label(const char* name) const {
    return *findChild<QLabel*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Takes twips. A negative width or height stands for the control's own preferred size, and if both
// are negative the control is just moved. At 15 twips a pixel, the style box with 60, 120, 3375
// and -1 goes to pixel 4, 8 with a width of 225 and its preferred height.
void Diagrams::Place(QWidget& control, double left, double top, double width, double height) {
    control.move(VISUALFX::TwipsToPixelsX(left), VISUALFX::TwipsToPixelsY(top));
    if (width < 0 && height < 0) return;
    control.resize(width < 0 ? control.sizeHint().width() : VISUALFX::TwipsToPixelsX(width),
                   height < 0 ? control.sizeHint().height() : VISUALFX::TwipsToPixelsY(height));
}

QPushButton* Diagrams::AddButton(const char* name, const QString& text, int left, int top, int width,
                                 const QString& tip) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // Otherwise a button in a dialog becomes the default when it gets the focus; here eventFilter
    // chooses the default button.
    button->setAutoDefault(false);
    if (!tip.isEmpty()) button->setToolTip(tip);
    Place(*button, left, top, width, 375);
    return button;
}

QLabel* Diagrams::AddLabel(const char* name, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    Place(*label, left, top, width, height);
    return label;
}

// Applies the font settings to the three item lists; the start list keeps the font of the dialog.
void Diagrams::UpdateFonts() {
    for (QListView* list : {static_cast<QListView*>(all_), static_cast<QListView*>(selected_),
                            static_cast<QListView*>(linked_)})
        FontSettings::Show(1, *list, 0);
}

// Copies the model's state into the controls, never the other way. The model's lists are not
// handled here, since their views are told of changes directly.
void Diagrams::Changed() {
    // Set for the whole copy, so that the handler of the start list does not take a change made
    // here for a choice.
    mirroring_ = true;
    const DiagramsModel& m = *model_;
    // A negative index means that there is no style to show, and the box keeps its entry.
    if (m.StyleIndex() >= 0 && cboStyle_->currentIndex() != m.StyleIndex())
        cboStyle_->setCurrentIndex(m.StyleIndex());
    chkCross_->setVisible(m.CrossVisible());
    chkCross_->setEnabled(m.CrossEnabled());
    // Does not raise the clicked signal, so CrossProjectClicked is not called back.
    chkCross_->setChecked(m.CrossChecked());
    Label("lblNodes").setText(Q(m.NodesText()));
    Label("lblEdges").setText(Q(m.EdgesText()));
    warning_->setText(Q(m.WarningText()));
    warning_->setVisible(m.WarningVisible());
    Label("lblLinked").setText(Q(m.LinkedText()));
    Label("lblLinked").setVisible(m.LinkedVisible());
    // These buttons need a diagram to work on and share one condition.
    for (const char* name : {"cmdDraw", "cmdSave", "cmdPrint", "cmdVisio", "cmdRemoveUnconnected"})
        Button(name).setEnabled(m.OutputsEnabled());
    for (const char* name : {"cmdFindFrom", "cmdFindTo", "cmdFindBoth"})
        Button(name).setEnabled(m.FindLinksEnabled());
    Button("cmdJoinSelected").setEnabled(m.JoinEnabled());
    mirroring_ = false;
}

void Diagrams::LayOut() {
    // A minimized window has no useful size to lay out for.
    if (isMinimized()) return;
    // Shown or hidden here as well as passed to Layout, so that the room given to the other
    // controls matches what is visible.
    start_->setVisible(model_->StartListVisible());
    // Layout calculates in twips, so the window's pixels are converted first: a width of 800
    // pixels at 15 twips a pixel is 12000.
    const double tppX = VISUALFX::TwipsPerPixelX(), tppY = VISUALFX::TwipsPerPixelY();
    for (const DiagramPlace& place :
         DiagramsModel::Layout(width() * tppX, height() * tppY, model_->StartListVisible(), tppX)) {
        // A place whose name belongs to no control is skipped, unlike in Button and Label, which
        // need a match.
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(place.name), Qt::FindDirectChildrenOnly))
            Place(*control, place.left, place.top, place.width, place.height);
    }
}

void Diagrams::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isMinimized()) return;
    // The minimum size applies to a normal window; a maximized or full-screen one takes its size
    // from the screen.
    if (!isMaximized() && !isFullScreen())
        VISUALFX::LimitFormSize(*this, static_cast<float>(DiagramsModel::kMinWidth), 0,
                                static_cast<float>(DiagramsModel::kMinHeight), 0);
    LayOut();
}

void Diagrams::DropDownStyleBox() {
    // The box takes the focus first, so that the keys go to it once the list is open.
    cboStyle_->setFocus();
    ComboBoxFunc::DropDown(*cboStyle_);
}

void Diagrams::SetWindowState(int state) {
    // 2 asks for the maximized window, and every other value gives the normal one.
    if (state == 2)
        showMaximized();
    else
        showNormal();
}

// Tells the model which control a key was meant for. A control without a role of its own, such as
// a label or the close button, gives Other.
DiagramList Diagrams::Role(QObject* control) const {
    if (control == all_) return DiagramList::Available;
    if (control == selected_) return DiagramList::Selected;
    if (control == linked_) return DiagramList::Linked;
    if (control == start_) return DiagramList::Start;
    if (control == cboStyle_) return DiagramList::Style;
    if (control == &Button("cmdFind")) return DiagramList::FindButton;
    return DiagramList::Other;
}

// The reverse of Role, for the model to move the focus. Other and None leave it where it is.
void Diagrams::SetFocus(DiagramList list) {
    switch (list) {
        case DiagramList::Available:
            all_->setFocus();
            break;
        case DiagramList::Selected:
            selected_->setFocus();
            break;
        case DiagramList::Linked:
            linked_->setFocus();
            break;
        case DiagramList::Start:
            start_->setFocus();
            break;
        case DiagramList::Style:
            cboStyle_->setFocus();
            break;
        case DiagramList::FindButton:
            Button("cmdFind").setFocus();
            break;
        case DiagramList::Other:
        case DiagramList::None:
            break;
    }
}

void Diagrams::ShowHourglass() {
    VISUALFX::ShowHourglass();
}

void Diagrams::RestoreMousePointer() {
    VISUALFX::RestoreMousePointer();
}

void Diagrams::PrintPreview(const std::u16string& appTitleVersion, const StdPicture& picture,
                            const std::u16string& pictureTitle) {
    PreviewWindow preview(PrintDialog::Instance(), nullptr, this);
    // A runner, if one is set, has to be handed over before the window is displayed.
    if (previewRunner_) preview.SetModalRunner(previewRunner_);
    preview.Display(false, appTitleVersion, picture, pictureTitle, false);
}

void Diagrams::ShowFindDialog() {
    // The form is made, connected and placed once and then used again, so the search is not
    // connected twice and the form is not moved back on later calls.
    if (!findForm_) {
        findForm_ = new FindFrm(this);
        // The third argument is left unused, since the box for whole words is hidden below.
        connect(findForm_, &FindFrm::FindEvent, this, [this](const QString& text, bool caseSensitive, bool) {
            model_->Find(text.toStdU16String(), caseSensitive);
        });
        // Its corner at the Find button, kept on the screen.
        const QPoint corner = Button("cmdFind").mapToGlobal(QPoint(0, 0));
        VISUALFX::MoveFormOnScreen(*findForm_, static_cast<int32_t>(corner.x() * VISUALFX::TwipsPerPixelX()),
                                   static_cast<int32_t>(corner.y() * VISUALFX::TwipsPerPixelY()), -1, -1);
    }
    findForm_->WholeWord().hide();
    findForm_->Find(this);
}

namespace {

// The Windows virtual-key code of a Qt key; 0 for the keys the window leaves alone.
std::int16_t VirtualKey(const QKeyEvent& key) {
    // Needed for plus and minus alone, whose keypad keys have codes of their own.
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
    switch (key.key()) {
        case Qt::Key_Left:
            return DiagramKey::Left;
        case Qt::Key_Up:
            return DiagramKey::Up;
        case Qt::Key_Right:
            return DiagramKey::Right;
        case Qt::Key_Down:
            return DiagramKey::Down;
        case Qt::Key_Insert:
            return DiagramKey::Insert;
        case Qt::Key_Delete:
            return DiagramKey::Delete;
        case Qt::Key_F4:
            return DiagramKey::F4;
        case Qt::Key_F5:
            return DiagramKey::F5;
        case Qt::Key_F10:
            return DiagramKey::F10;
        // The "=+" key of the main block is the plus key of Windows.
        case Qt::Key_Plus:
            // On a US keyboard, Shift with the "=" key arrives as Key_Plus without the keypad
            // flag, and the same key alone as Key_Equal; both give Plus. The keypad's plus gives
            // Add.
            return keypad ? DiagramKey::Add : DiagramKey::Plus;
        case Qt::Key_Equal:
            return DiagramKey::Plus;
        case Qt::Key_Minus:
            return keypad ? DiagramKey::Subtract : DiagramKey::Minus;
        case Qt::Key_Underscore:
            // The minus key with Shift arrives as an underscore, yet it is the same key to the
            // model.
            return DiagramKey::Minus;
        default:
            return 0;
    }
}

// Joins the held keys into one number, so Ctrl with Shift gives both masks. Other modifiers, such
// as the keypad flag, are left out, and a plain keypad key therefore gives 0.
std::int16_t ShiftBits(const QKeyEvent& key) {
    std::int16_t bits = 0;
    if (key.modifiers().testFlag(Qt::ShiftModifier)) bits |= DiagramKey::ShiftMask;
    if (key.modifiers().testFlag(Qt::ControlModifier)) bits |= DiagramKey::CtrlMask;
    if (key.modifiers().testFlag(Qt::AltModifier)) bits |= DiagramKey::AltMask;
    return bits;
}

}  // namespace

// Returning true keeps the event from the control. Help comes first, then the two Ctrl letters,
// then the keys the model may handle; what nobody takes goes on to the control.
bool Diagrams::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const DiagramList role = Role(watched);
        const std::int16_t shift = ShiftBits(key);
        // Plain F1 alone opens the help; with Shift, Ctrl or Alt it passes on.
        if (shift == 0 && key.key() == Qt::Key_F1) {
            htmlhelp::ShowProgramHelp(kHelpPage);
            return true;
        }
        // These two go to the model as control characters, numbered by the letter's place in the
        // alphabet: A is 1 and F is 6. The masks are compared as a whole, so Ctrl+Shift+A does not
        // come here. The model's answer decides whether the control still sees the key.
        if (shift == DiagramKey::CtrlMask && (key.key() == Qt::Key_A || key.key() == Qt::Key_F))
            return model_->KeyPress(role, key.key() == Qt::Key_A ? char16_t(1) : char16_t(6));
        // Code 0 marks a key without a meaning for the window, and the model is not asked about
        // it.
        if (const std::int16_t code = VirtualKey(key); code != 0 && model_->KeyDown(role, code, shift))
            return true;
    }
    // The default button follows the list that has the focus.
    if (event->type() == QEvent::FocusIn) {
        // In the available list Enter adds items and in the linked list it adds linked ones; with
        // the focus on any other watched control, such as the style box, the default is to view
        // the diagram.
        const char* name = watched == all_ ? "cmdAdd" : watched == linked_ ? "cmdAddLinked" : "cmdDraw";
        // All three are cleared before one is set, so that two of them are never marked as default
        // together.
        for (const char* other : {"cmdAdd", "cmdAddLinked", "cmdDraw"}) Button(other).setDefault(false);
        Button(name).setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace codrovan
