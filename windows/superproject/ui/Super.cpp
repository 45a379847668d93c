/*
 * Shows the super project window in Qt and passes what the user does to a SuperWindow, which holds
 * the state and makes the decisions. Control runs both ways: menus, keys and clicks call the
 * logic, and the logic calls back through the SuperView methods to fill lists, captions and the
 * gauge. A load runs on the same thread and lets events in through ProcessMessages, so clicks and
 * closes can arrive in the middle of it. Controls and menus must therefore exist before the logic,
 * and closing asks the logic first. SuperWindows at the end opens the window on demand and reuses
 * it.
 */
#include "windows/superproject/ui/Super.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

#include "platform/InternalError.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/AboutAddIn.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/LinkLabel.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/MenuControlArray.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/QuilGaugeWidget.h"
#include "toolkit/widgets/Resources.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

using QtText::Q;

// Positions in this window are given in twips, 1440 to the inch, and turned into pixels separately
// for each axis.
int X(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}

int Y(double twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

// The project list's lines hold the title, a tab and the date: the date stands at the list's one
// tab stop of 135 dialog units (a dialog unit is a quarter of the dialog font's average character).
class TabStopDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws in two passes: the style paints the item with its text removed, which gives
    // background, selection and focus as usual, and then the two halves of the text are drawn by
    // hand on top. Leaving the text in the first pass would show the whole line a second time, tab
    // included.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        QWidget* widget = const_cast<QWidget*>(option.widget);
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const QRect area = item.rect.adjusted(2, 0, -2, 0);
        // Dialog units are those of the dialog font, whatever font the list shows.
        const int stop = 135 * QFontMetrics(QApplication::font()).averageCharWidth() / 4;
        painter->save();
        // Since the text no longer comes from the style, the colour for a selected line has to be
        // chosen here, or it would be drawn in the normal text colour on the highlight.
        painter->setPen(item.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        painter->setFont(item.font);
        // A line without a tab gives -1 and is drawn whole from the left edge.
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, tab < 0 ? text : text.left(tab));
        // The date begins at the stop however long the title is. With an average character 6
        // pixels wide the stop is 135 * 6 / 4 = 202 pixels; multiplying before dividing keeps the
        // rounding loss under one pixel.
        if (tab >= 0)
            painter->drawText(area.adjusted(stop, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              text.mid(tab + 1));
        painter->restore();
    }
};

}  // namespace

// The function is returned by reference from a static, so the box is shared by all windows of this
// class and a caller can put another one in its place. ShowAbout tests for an empty function
// before calling it.
std::function<void(QWidget* over)>& Super::AboutBox() {
    static std::function<void(QWidget*)> box = [](QWidget* over) {
        AboutAddIn::Display(Q(SuperWindow::kAboutTitle), Q(SuperWindow::kAboutDescription), AddInPicture(),
                            over);
    };
    return box;
}

QPixmap Super::AddInPicture() {
    // The toolbar's picture of the feature, its mask colour (&HFFFF00) made transparent, twice as large.
    QImage image =
        Resources::ToolbarBitmap(QStringLiteral("hbSuperCv")).convertToFormat(QImage::Format_ARGB32);
    // A picture that could not be found stays null through the conversion, and an empty pixmap is
    // returned for it.
    if (image.isNull()) return {};
    // The mask colour is written blue first as &HFFFF00, while QImage holds red first, so the same
    // colour reads 0x00FFFF here. The alpha byte is cut off for the comparison, and writing 0
    // makes the pixel fully transparent, which needs the ARGB32 format chosen above.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0x00FFFF) image.setPixel(x, y, 0);
    // Scaling comes after the masking and uses Qt's default fast mode, which repeats pixels
    // without blending, so no mixed shade of the mask colour appears at the edges.
    return QPixmap::fromImage(image.scaled(image.width() * 2, image.height() * 2));
}

// The window gets no parent and is a top-level window of its own; centreOver serves for its first
// position alone.
Super::Super(QWidget* centreOver) : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("Super"));
    // Closing destroys the object, so nothing may use it after a close that was accepted. A
    // refused close must ignore its event, as closeEvent does.
    setAttribute(Qt::WA_DeleteOnClose);
    // No minimize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    BuildControls();
    BuildMenus();
    // The logic comes after the controls and menus because it talks to them through SuperView. The
    // handlers connected before this point reach logic_ through this when they run, so they need
    // no valid pointer while they are being connected.
    logic_ = std::make_unique<SuperWindow>(static_cast<SuperView&>(*this));
    resize(X(8640), Y(6810));
    VISUALFX::SetDialogFont(*this);
    IconLib::SetFormIcons(*this, IconLib::Program::Analyzer, 102, false);
    // Centring is done first and the saved placement second, so a placement that can be restored
    // has the last word.
    if (centreOver && centreOver->isVisible()) VISUALFX::CenterFormOver(*centreOver, *this);
    try {
        CoordSave::RestoreWindowPlacement(*this, true, 0);
    } catch (...) {
        // A placement that cannot be read leaves the window where it is.
        InternalError::PassOverInHandler("Super.Super");
    }
    // Load is held back until the view is complete and placed, since the logic may call any
    // SuperView method from here on.
    logic_->Load();
    UpdateFonts();
    // The colour value holds red in its lowest byte: 0xC4 is 196, 0xDB is 219 and 0xF2 is 242.
    gauge_->Gauge().BackColor(0xF2DBC4);  // (196, 219, 242)
    Caption(std::u16string(SudFile::kCaption) + u" <New super project>");
}

Super::~Super() {
    // The override cursor belongs to the whole application and not to this window. Without this, a
    // window destroyed while busy would leave the wait pointer standing everywhere.
    if (busy_) QApplication::restoreOverrideCursor();
}

// The name becomes the object name, which is how ApplyMenus finds the item again, so the two must
// be spelled alike. An empty key adds no shortcut. The extra lambda drops the checked flag that
// triggered sends.
QAction* Super::Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                     const std::function<void()>& run) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [run] { run(); });
    return action;
}

void Super::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mFile"));
    Item(file, "mNew", QStringLiteral("&New super project"), {}, [this] { logic_->FileNew(); });
    Item(file, "mOpen", QStringLiteral("&Open super project..."), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { logic_->FileOpen(); });
    file->addSeparator();
    Item(file, "mSave", QStringLiteral("&Save super project definition"), QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { logic_->FileSave(); });
    Item(file, "mSaveAs", QStringLiteral("Save super project definition &as..."),
         QKeySequence(Qt::CTRL | Qt::Key_A), [this] { logic_->FileSaveAs(); });
    file->addSeparator();
    // Goes through close() and not straight to the logic, so the menu takes the same path as other
    // closes and closeEvent can refuse it.
    Item(file, "mClose", QStringLiteral("&Close"), {}, [this] { close(); });
    fileListMenu_ = std::make_unique<MenuControlArray>(*file, QStringLiteral("mFileList"), 0, nullptr, true);
    fileListMenu_->Clicked = [this](int32_t index) { logic_->FileRecent(index); };

    QMenu* projects = menuBar()->addMenu(QStringLiteral("&Project"));
    projects->setObjectName(QStringLiteral("mDazavaz"));
    Item(projects, "mAdd", QStringLiteral("&Add project..."), QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] { logic_->AddProject(); });
    // A list can have a current item that is not selected. It counts as no choice and passes -1,
    // which the logic answers with a message; otherwise the row counts from 0.
    Item(projects, "mRemove", QStringLiteral("&Remove project"), {}, [this] {
        logic_->RemoveProject(dazavazList_->currentItem() && dazavazList_->currentItem()->isSelected()
                                  ? dazavazList_->currentRow()
                                  : -1);
    });

    QMenu* report = menuBar()->addMenu(QStringLiteral("&Report"));
    report->setObjectName(QStringLiteral("mReport"));
    Item(report, "mReportWhatYouSee", QStringLiteral("Report &what you see"),
         QKeySequence(Qt::CTRL | Qt::Key_R), [this] { logic_->ReportWhatYouSee(); });
    Item(report, "mReuseReport", QStringLiteral("&Reuse report"), {}, [this] { logic_->ReuseReport(); });
    Item(report, "mSuperReport", QStringLiteral("&Super report"), {}, [this] { logic_->SuperReport(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mHelpMenu"));
    Item(help, "mHelp", QStringLiteral("&Super Codrovan help"), QKeySequence(Qt::Key_F1),
         [this] { logic_->Help(); });
    Item(help, "mTerminology", QStringLiteral("&Terminology"), {}, [this] { logic_->Terminology(); });
    help->addSeparator();
    Item(help, "mAbout", QStringLiteral("&About..."), {}, [this] { logic_->About(); });

    // The items are brought up to date just before a menu opens, so the logic does not have to
    // report each change of state. Help is connected too, but ApplyMenus has no branch for it and
    // its items stay enabled.
    for (QMenu* menu : {file, projects, report, help})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { ApplyMenus(menu); });

    // The keys the form sees before its controls.
    auto key = [this](const QKeySequence& sequence, const std::function<void()>& run) {
        // The shortcut is owned by the window and works wherever the focus is inside it.
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [run] { run(); });
    };
    key(QKeySequence(Qt::Key_Escape), [this] { logic_->Escape(); });
    // Both sequences lead to the same call, since Ctrl+Break can reach Qt as the Pause key or as
    // the Cancel key.
    key(QKeySequence(Qt::CTRL | Qt::Key_Pause), [this] { logic_->CtrlBreak(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Cancel), [this] { logic_->CtrlBreak(); });
    key(QKeySequence(Qt::ALT | Qt::Key_F5), [this] { showNormal(); });
    key(QKeySequence(Qt::ALT | Qt::Key_F10), [this] { showMaximized(); });
}

void Super::ApplyMenus(QMenu* menu) {
    const SuperWindow::MenuState state = logic_->Menus();
    auto set = [this](const char* name, bool enabled) {
        // A name without an action is passed over, so a misspelled name shows up as an item that
        // never changes its state and not as a crash.
        if (QAction* action = MenuItem(QString::fromLatin1(name))) action->setEnabled(enabled);
    };
    const QString name = menu->objectName();
    if (name == QLatin1String("mFile")) {
        set("mNew", state.fileNew);
        set("mOpen", state.fileOpen);
        set("mClose", state.fileClose);
        set("mSave", state.fileSave);
        set("mSaveAs", state.fileSaveAs);
        // The recent files are not single named items here; their list is switched as a whole by
        // the object that keeps it.
        if (state.recentFiles)
            logic_->RecentFiles().Enable();
        else
            logic_->RecentFiles().Disable();
    } else if (name == QLatin1String("mDazavaz")) {
        set("mAdd", state.addProject);
        set("mRemove", state.removeProject);
    } else if (name == QLatin1String("mReport")) {
        set("mReportWhatYouSee", state.reports);
        set("mReuseReport", state.reports);
        set("mSuperReport", state.reports);
    }
}

// Makes the controls without placing them; Arrange does that on each resize. Apart from the labels
// in the bottom frame they are children of the client widget, so Qt deletes them with the window.
void Super::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    label2_ = new QLabel(QStringLiteral("VB projects in super project:"), client);
    label2_->setObjectName(QStringLiteral("Label2"));
    dazavazList_ = new QListWidget(client);
    dazavazList_->setObjectName(QStringLiteral("DazavazList"));
    dazavazList_->setItemDelegate(new TabStopDelegate(dazavazList_));
    hint_ = new QLabel(Q(SuperWindow::kHint), client);
    hint_->setObjectName(QStringLiteral("Hint"));
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stop_ = new HoverButton(client);
    stop_->setObjectName(QStringLiteral("hbStop"));
    stop_->SetPicture(Resources::ToolbarIcon(QStringLiteral("StopButton")));
    stop_->SetToolTipText(QStringLiteral("Stop"));
    stop_->Size();
    stop_->hide();
    connect(stop_, &HoverButton::Click, this, [this] { logic_->StopClicked(); });
    gauge_ = new QuilGaugeWidget(client);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->hide();
    const char* captions[] = {"Fil&es", "Pr&ocedures", "&Variables, Consts, Types, Enums"};
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), client);
        options_[i]->setObjectName(QStringLiteral("ListOption(%1)").arg(i));
        // The index is the number of the list: 0 for files, 1 for procedures, 2 for the rest. The
        // clicked signal comes from the user alone, so the setChecked after the loop does not call
        // logic_, which does not exist yet. With toggled it would.
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { logic_->OptionClicked(i); });
    }
    options_[0]->setChecked(true);
    deadOnly_ = new QCheckBox(QStringLiteral("&Dead only"), client);
    deadOnly_->setObjectName(QStringLiteral("DeadOnly"));
    // The window starts on the file list, which has no use for this box. The logic shows it
    // through DeadOnlyVisible when another list is chosen.
    deadOnly_->hide();
    connect(deadOnly_, &QCheckBox::clicked, this, [this](bool checked) { logic_->DeadOnlyClicked(checked); });
    sharedOnly_ = new QCheckBox(QStringLiteral("&Shared only"), client);
    sharedOnly_->setObjectName(QStringLiteral("OnlySharedModules"));
    connect(sharedOnly_, &QCheckBox::clicked, this,
            [this](bool checked) { logic_->SharedOnlyClicked(checked); });
    listName_ = new QLabel(QStringLiteral("Files in Super Project:"), client);
    listName_->setObjectName(QStringLiteral("ListName"));
    listView_ = new QTreeWidget(client);
    listView_->setTextElideMode(Qt::ElideMiddle);
    listView_->setObjectName(QStringLiteral("SuperListView"));
    listView_->setRootIsDecorated(false);
    listView_->setUniformRowHeights(true);
    listView_->setColumnCount(3);
    listView_->header()->setSectionsClickable(true);
    // The header shows the sort arrow, but the tree's own sorting is not switched on. The logic
    // sorts the rows and ShowList sets the arrow; letting the tree sort as well would change the
    // order behind the logic's back.
    listView_->header()->setSortIndicatorShown(true);
    listView_->header()->setStretchLastSection(false);
    // Qt counts sections from 0 and the logic counts columns from 1, so a click on the third
    // header passes 3. ShowList takes the 1 off again.
    connect(listView_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { logic_->ColumnClicked(section + 1); });
    bottomFrame_ = new QWidget(client);
    bottomFrame_->setObjectName(QStringLiteral("BottomFrame"));
    // The texts of these two labels hold until the first ShowList replaces them.
    moduleCount_ = new QLabel(QStringLiteral("123 modules"), bottomFrame_);
    moduleCount_->setObjectName(QStringLiteral("ModuleCount"));
    moduleReuse_ = new QLabel(QStringLiteral("Module reuse:"), bottomFrame_);
    moduleReuse_->setObjectName(QStringLiteral("ModuleReuse"));
    terminology_ = new LinkLabel(bottomFrame_);
    terminology_->setObjectName(QStringLiteral("lblTerminology"));
    terminology_->SetCaption(QStringLiteral("Terminology"));
    terminology_->SetForeColor(0xC00000);  // (0, 0, 192)
    connect(terminology_, &LinkLabel::Click, this, [this] { logic_->Terminology(); });
    loading_ = new QLabel(bottomFrame_);
    loading_->setObjectName(QStringLiteral("Loading"));
    loading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Installed after the controls have been made, because the filter runs Arrange and that
    // touches nearly all of them.
    client->installEventFilter(this);
    // The window is never made smaller than 7575 x 6000 twips.
    VISUALFX::LimitFormSize(*this, 7575, 0, 6000, 0);
}

void Super::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Arrange();
}

bool Super::eventFilter(QObject* watched, QEvent* event) {
    // The client can change its size without the window doing so, for example when the menu bar
    // takes its room. The event is watched and not consumed, so the client still handles it
    // itself.
    if (watched == centralWidget() && event->type() == QEvent::Resize) Arrange();
    return QMainWindow::eventFilter(watched, event);
}

// Places everything from the client's present size and keeps nothing between calls, so it can run
// as often as needed. Widths that could turn negative in a small client are held at 0.
void Super::Arrange() {
    QWidget* client = centralWidget();
    if (!client) return;
    const int width = client->width(), height = client->height();
    const int left = X(30);
    const int bottom = Y(315);
    bottomFrame_->setGeometry(0, height - bottom, width, bottom);
    const int rowHeight = bottom;
    moduleCount_->setGeometry(X(30), 0, X(1800), rowHeight);
    moduleReuse_->setGeometry(X(1900), 0, X(2100), rowHeight);
    terminology_->move(X(4100), (rowHeight - terminology_->height()) / 2);
    loading_->setGeometry(X(5300), 0, std::max(0, width - X(5300) - X(60)), rowHeight);

    const int listTop = Y(2640);
    listView_->setGeometry(left, listTop, std::max(0, width - 2 * left),
                           std::max(0, height - bottom - Y(60) - listTop));
    // The hint ends at the list view's right edge; the stop button and the gauge sit below it.
    // The hint takes the room down to the stop button's row above the option buttons: its text
    // needs more than the designed 975 twips in fonts larger than the designed one.
    const int hintWidth = X(3195);
    // The designed height is the least. In twips, with a stop button 360 high, the room above the
    // option buttons is 1980 - 300 - 360 - 120 = 1200, so the hint gets 1200 instead of 975.
    const int hintHeight = std::max(Y(975), Y(1980) - Y(300) - stop_->height() - Y(120));
    const int hintLeft = left + listView_->width() - hintWidth;
    hint_->setGeometry(hintLeft, Y(300), hintWidth, hintHeight);
    // Needed because an earlier, narrower layout may have hidden the hint further down; without it
    // the hint would not come back when the window grows.
    hint_->show();
    // The designed box holds the text in the designed font; a larger font shrinks until it fits.
    QFont hintFont = font();
    // Starts again from the window's font each time, so the text grows back when there is more
    // room. It goes down by half a point until the wrapped text fits, and stops at about 6 points
    // even if it does not.
    while (hintFont.pointSizeF() > 6 &&
           QFontMetrics(hintFont)
                   .boundingRect(QRect(0, 0, hintWidth, 10000), Qt::TextWordWrap, hint_->text())
                   .height() > hintHeight)
        hintFont.setPointSizeF(hintFont.pointSizeF() - 0.5);
    hint_->setFont(hintFont);
    const int stopTop = Y(300) + hintHeight + Y(60);
    stop_->move(hintLeft, stopTop);
    const int gaugeLeft = hintLeft + stop_->width() + X(60);
    // The gauge is 195 twips high and centred on the stop button beside it.
    gauge_->setGeometry(gaugeLeft, stopTop + (stop_->height() - Y(195)) / 2,
                        std::max(0, width - X(120) - gaugeLeft), Y(195));
    // The project list takes what is left beside the hint, up to 6000 twips. A client 7575 wide
    // puts the hint at 4350, which leaves 4350 - 30 - 60 = 4260. Below 2000 the hint gives way and
    // the list takes 2000.
    int projectWidth = std::min(hintLeft - left - X(60), X(6000));
    if (projectWidth < X(2000)) {
        hint_->hide();
        projectWidth = X(2000);
    }
    label2_->setGeometry(left, Y(60), projectWidth, Y(240));
    dazavazList_->setGeometry(left, Y(300), projectWidth, Y(1620));
    int x = left;
    const int optionsTop = Y(1980);
    // The boxes are set in a row by their own widths, which vary with the font. The dead only box
    // takes its place even while hidden, so the shared only box does not jump when the list
    // changes.
    for (QWidget* box : {static_cast<QWidget*>(options_[0]), static_cast<QWidget*>(options_[1]),
                         static_cast<QWidget*>(options_[2]), static_cast<QWidget*>(deadOnly_),
                         static_cast<QWidget*>(sharedOnly_)}) {
        box->adjustSize();
        box->move(x, optionsTop);
        x += box->width() + X(120);
    }
    listName_->setGeometry(left, Y(2400), std::max(0, width - 2 * left), Y(240));
    ListViewFunc::StretchLastColumn(*listView_);
}

// Looks through all children by object name and gives null if there is none, so callers have to
// test the result.
QAction* Super::MenuItem(const QString& name) const {
    return findChild<QAction*>(name);
}

QMenu* Super::Menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

void Super::Start() {
    // Read before show(), after which it would be true in any case. The logic uses it to tell a
    // first opening from a window brought to the front again.
    const bool wasVisible = isVisible();
    show();
    raise();
    activateWindow();
    logic_->Start(wasVisible);
}

void Super::UpdateFonts() {
    FontSettings::Show(1, *listView_, 0);
    FontSettings::Show(1, *dazavazList_, 0);
}

// Yields after moving the gauge, which repaints it and lets a click on the stop button arrive
// during a long run.
void Super::Gauge_ADD(int32_t amount) {
    gauge_->Gauge().Add(amount);
    ProcessMessages();
}

// ---- SuperView

QuilGauge& Super::Gauge() {
    return gauge_->Gauge();
}

// The button and the gauge come and go together. Showing also enables the button, which undoes a
// StopButtonEnabled(false) left from an earlier load.
void Super::StopButton(bool shown) {
    stop_->SetEnabled(shown);
    stop_->setVisible(shown);
    gauge_->setVisible(shown);
}

void Super::StopButtonEnabled(bool enabled) {
    stop_->SetEnabled(enabled);
}

void Super::LoadingLabel(const std::u16string& text) {
    loading_->setText(Q(text));
}

void Super::Caption(const std::u16string& caption) {
    setWindowTitle(Q(caption));
}

void Super::BusyPointer(bool busy) {
    // Qt stacks override cursors, so setting one twice would need two restores. Ignoring a
    // repeated state keeps one set to one restore, and the destructor relies on busy_ for the same
    // reason.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Super::ProjectList(const std::vector<std::u16string>& lines) {
    dazavazList_->clear();
    int32_t p = 1;
    for (const std::u16string& line : lines) {
        auto* item = new QListWidgetItem(Q(line), dazavazList_);
        // The number stored with the item counts from 1, whereas the row passed to RemoveProject
        // counts from 0.
        item->setData(Qt::UserRole, p++);
    }
}

void Super::ShowList(const SuperList& list) {
    // Painting is held back until the new rows are in, so a long list does not flicker or redraw
    // row by row.
    listView_->setUpdatesEnabled(false);
    listView_->clear();
    QStringList captions;
    for (const std::u16string& caption : list.columns) captions << Q(caption);
    listView_->setHeaderLabels(captions);
    for (int c = 0; c < 3; ++c)
        listView_->headerItem()->setTextAlignment(
            c, (list.alignments[static_cast<size_t>(c)] == 1 ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    // The rows are gathered and handed over in one call, which is much quicker than adding them
    // singly. The tree owns the items from then on and deletes them at the next clear.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(list.rows.size()));
    for (const SuperList::Row& row : list.rows) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < 3; ++c) {
            item->setText(c, Q(row.cells[static_cast<size_t>(c)]));
            if (list.alignments[static_cast<size_t>(c)] == 1)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Ties the row to its entry in the logic's data, since the row's position changes with
        // filter and sorting.
        item->setData(0, Qt::UserRole, row.entry);
        items.push_back(item);
    }
    listView_->addTopLevelItems(items);
    // Without the logic, which is made after the controls, the arrow falls back to the first
    // column, ascending.
    listView_->header()->setSortIndicator(
        logic_ ? logic_->SortColumn() - 1 : 0,
        logic_ && logic_->SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    listView_->setUpdatesEnabled(true);
    listName_->setText(Q(list.listName));
    moduleCount_->setText(Q(list.moduleCount));
    moduleReuse_->setText(Q(list.moduleReuse));
    // The names and paths of the first column get all the room the counts and project names
    // leave; a path still too long loses its middle, so that both its file name and its folder
    // stay readable.
    for (int c = 0; c < 3; ++c) listView_->resizeColumnToContents(c);
    const int room = listView_->viewport()->width() - listView_->columnWidth(1) - listView_->columnWidth(2);
    // The first column keeps its natural width if that fits and is cut to the room if not, with 80
    // pixels as the least. With 320 pixels of room, a column that needs 450 gets 320 and one that
    // needs 200 keeps 200.
    listView_->setColumnWidth(0, std::max(std::min(listView_->columnWidth(0), room), 80));
    ListViewFunc::StretchLastColumn(*listView_);
}

void Super::DeadOnlyVisible(bool visible) {
    deadOnly_->setVisible(visible);
}

void Super::FocusProjectList() {
    dazavazList_->setFocus();
}

void Super::ShowAbout() {
    if (AboutBox()) AboutBox()(this);
}

void Super::ShowHelp(const std::u16string& topic) {
    htmlhelp::ShowHelpTopic(topic);
}

MenuItemArray& Super::FileListMenu() {
    return *fileListMenu_;
}

void Super::ProcessMessages() {
    // Other handlers of this window can run inside this call while a load is still on the stack.
    // That is why a close may be refused and why the logic must stay alive until the load returns.
    QCoreApplication::processEvents();
}

void Super::CloseWindow() {
    // Leads to closeEvent with an event that is not spontaneous, so QueryClose receives false, the
    // same as in the tests' recording view.
    close();
}

void Super::closeEvent(QCloseEvent* event) {
    // The flag lets the questions and the clean-up run once. A further close event after an
    // accepted one goes straight to the base class.
    if (!unloaded_) {
        // The close box and the system menu come from the window system.
        if (!logic_->QueryClose(event->spontaneous())) {
            // Ignoring the event keeps the window and, because of WA_DeleteOnClose, the object
            // itself alive while the load still uses both. For a pending close the logic calls
            // CloseWindow later, and that brings control back here.
            event->ignore();
            // A close that waits for the load is out of sight meanwhile.
            if (logic_->ClosePending()) hide();
            return;
        }
        // Set before Unload, so a close event that arrives during the clean-up does not start it a
        // second time.
        unloaded_ = true;
        logic_->Unload();
        // A placement that cannot be saved must not keep the window open, so the failure is passed
        // over and the close goes on.
        try {
            CoordSave::SaveWindowPlacement(*this);
        } catch (...) {
            InternalError::PassOverInHandler("Super.closeEvent");
        }
    }
    QMainWindow::closeEvent(event);
}

// ---- The opener

SuperWindows::SuperWindows(std::function<QWidget*()> mainWindow) : mainWindow_(std::move(mainWindow)) {}

SuperWindows::~SuperWindows() {
    // Takes away a window that is still open. If it was closed before, the pointer is null and the
    // delete does nothing.
    delete window_.data();
}

void SuperWindows::Start() {
    // A window that was closed has destroyed itself and left window_ null, so a new one is made;
    // otherwise the open one is brought to the front. The main window is asked for here and not
    // earlier, and may be absent, in which case nothing is centred.
    if (!window_) window_ = new Super(mainWindow_ ? mainWindow_() : nullptr);
    window_->Start();
}

void SuperWindows::LoadSUP(const std::u16string& path) {
    // The window is shown before the load starts, so the gauge and the stop button can be seen
    // during it. A window that is already open just loads, without being raised.
    if (!window_) Start();
    window_->LoadSUP(path);
}

void SuperWindows::LoadSUD(const std::u16string& path) {
    if (!window_) Start();
    window_->LoadSUD(path);
}

}  // namespace codrovan
