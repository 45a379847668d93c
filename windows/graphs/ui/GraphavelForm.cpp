/*
 * Puts a Qt window around GraphavelWindow, which holds the behaviour, while the form owns the
 * widgets and carries out what the logic asks for. Menu items, buttons, lists, tabs and keys are
 * passed to logic_ as commands or events, and Refresh copies the resulting state back into the
 * widgets. Items are tied together by name: the same string finds the action or button, is sent to
 * Command and looks up its state. The graph control reports its own mouse and key events to the
 * form as its owner. Two flags guard against loops: refreshing_ while state is copied, and
 * closing_ while the form and the logic close each other.
 */
#include "windows/graphs/ui/GraphavelForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolTip>

#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/AboutAddIn.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/graph/ui/LinkGraphWidget.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/QuilTab.h"
#include "toolkit/widgets/Resources.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

// Shift bits as the graph control takes them.
int16_t ShiftOf(Qt::KeyboardModifiers modifiers) {
    // The bits add up, so Ctrl with Alt gives 2 | 4 = 6; callers test them against kShift and
    // kAlt.
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// The virtual-key code of the keys the window's table knows; 0 for the others.
int16_t KeyCodeOf(int key) {
    // Digit codes equal their characters, so Key_7 gives '7', which is 55; eventFilter relies on
    // this when it compares with '1' and '9'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return int16_t('0' + (key - Qt::Key_0));
    switch (key) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab. Both become the same code, and
        // the direction remains readable from the shift bits.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return GraphavelWindow::kKeyTab;
        case Qt::Key_Insert:
            return GraphavelWindow::kKeyInsert;
        case Qt::Key_F5:
            return GraphavelWindow::kKeyF5;
        case Qt::Key_F10:
            return GraphavelWindow::kKeyF10;
        default:
            return 0;
    }
}

// Colours for the graph and button controls have blue in the high byte and red in the low one, the
// reverse of QRgb. This is the same light blue as the QColor(224, 224, 255) given to the band.
constexpr int kBandColor = 0xFFE0E0;  // blue 255, green 224, red 224
// The set high bit marks a system colour index instead of a colour value; the cast is needed
// because the literal does not fit a signed 32-bit integer.
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t kNodeBackColor = 0xE0E0E0;
// The window's least size in normal state, in twips.
constexpr float kMinWidth = 8600, kMinHeight = 5000;

}  // namespace

// Creates the form on the first call and returns the same one afterwards. The arguments count only
// in that first call; later ones are ignored.
GraphavelForm& GraphavelForm::Instance(GraphavelMainWindow& main, QWidget* mainWindow) {
    static GraphavelForm* form = nullptr;
    if (!form) form = new GraphavelForm(main, mainWindow);
    return *form;
}

// Builds the widgets first, because the logic needs the graph control when it is constructed. The
// handlers connected before that capture only the form and read logic_ when they run, so they may
// be set up while it is still null.
GraphavelForm::GraphavelForm(GraphavelMainWindow& main, QWidget* mainWindow)
    : QMainWindow(nullptr), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Graphavel"));
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    IconLib::SetFormIcons(*this, IconLib::Program::Analyzer, 104, false);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    band_ = new QWidget(central);
    band_->setAutoFillBackground(true);
    QPalette palette = band_->palette();
    palette.setColor(QPalette::Window, QColor(224, 224, 255));
    band_->setPalette(palette);
    struct Button {
        const char16_t* name;
        const char* tip;
        const char* picture;
    };
    const Button buttons[] = {{u"hbSave", "Save as... (Ctrl+S)", "graphSave"},
                              {u"hbPrint", "Print... (Ctrl+P)", "graphPrint"},
                              {u"hbCopy", "Copy (Ctrl+C)", "graphCopy"},
                              {u"hbBrowse", "Browse (Ctrl+B)", "graphBrowse"},
                              {u"hbCompress", "Compress", "graphCompress"}};
    // On a display of 256 colours or fewer the light blue band would be dithered: the band and
    // its buttons take the button face instead.
    const double colours = VISUALFX::GetColorCount(nullptr);
    // A count of zero or less is not taken as a poor display, so the coloured band is kept in that
    // case.
    const bool fewColours = colours > 0 && colours <= 256;
    if (fewColours) {
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        band_->setPalette(palette);
    }
    for (const auto& [name, tip, picture] : buttons) {
        auto* button = new HoverButton(band_);
        button->setObjectName(Q(name));
        button->SetToolTipText(QString::fromUtf8(tip));
        button->SetPicture(Resources::ToolbarIcon(QString::fromLatin1(picture)));
        button->SetBackColor(fewColours ? kButtonFace : kBandColor);
        button->resize(24, 24);
        const std::u16string item = name;
        connect(button, &HoverButton::Click, this, [this, item] { logic_->Command(item); });
        buttons_[name] = button;
    }
    const char* listNames[] = {"FileList", "ProcList", "LogModuleList", "Levels"};
    tabs_ = new QuilTab(QuilTabLogic::kLeftColumn, central);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    // The index is cast to GraphavelList, so the order of the names and the enum's values must
    // agree. The last list is a child of the tab control and is placed in its left column; the
    // other three sit in the band.
    for (int i = 0; i < 4; ++i) {
        lists_[i] = new QComboBox(i == 3 ? static_cast<QWidget*>(tabs_) : band_);
        lists_[i]->setObjectName(QString::fromLatin1(listNames[i]));
        // QComboBox::activated is raised by a user's choice and not by setCurrentIndex, so Refresh
        // can select entries without sending them back to the logic as clicks.
        connect(lists_[i], &QComboBox::activated, this,
                [this, i](int index) { logic_->ListClicked(GraphavelList(i), index); });
    }
    truncated_ = new QLabel(QStringLiteral("Graph too large; truncated"), tabs_);
    truncated_->setWordWrap(true);
    truncated_->hide();
    legend_ = new QLabel(tabs_);
    legend_->setObjectName(QStringLiteral("Legend"));
    graph_ = new LinkGraphWidget(central);
    graph_->setObjectName(QStringLiteral("LinkGraph"));
    graph_->Graph().SetOwner(this);
    graph_->Graph().SetBackColor(0xFFFFFF);
    graph_->Graph().SetNodeBackColor(kNodeBackColor);
    // Refresh selects tabs itself; the flag keeps such a selection from being handled as a click
    // by the user.
    tabs_->Logic().TabClickEvent = [this](int32_t tab) {
        if (!refreshing_) logic_->TabClicked(tab);
    };
    GraphavelView& view = *this;
    logic_ = std::make_unique<GraphavelWindow>(graph_->Graph(), view, main);
    // The legend keeps its drawing: it is drawn into a picture that the label shows.
    auto* canvas = new LinkGraphWidget(this);
    // The size equals that of the legend label set in Layout, so the picture is shown unscaled and
    // uncut; change both together. The widget stays hidden because just its picture is used.
    canvas->resize(140, 120);
    canvas->hide();
    logic_->Graphs().SetLegend(&canvas->DrawingSurface());
    legendCanvas_ = canvas;
    BuildMenus();
    // Installed on the application, not on the form, because a focused child would otherwise
    // receive its keys first.
    qApp->installEventFilter(this);
    resize(860, 500);
}

// The filter uses logic_, so it is taken off the application before the members are destroyed.
GraphavelForm::~GraphavelForm() {
    qApp->removeEventFilter(this);
}

QAction* GraphavelForm::Action(const std::u16string& item) const {
    auto it = actions_.find(item);
    return it == actions_.end() ? nullptr : it->second;
}

// Registers the action under its name, which serves as object name, as the command sent on a click
// and as the key with which Refresh finds its state. A second item of the same name would replace
// the first in actions_, and Refresh would no longer reach the first.
QAction* GraphavelForm::AddItem(QMenu* menu, const std::u16string& name, const QString& caption,
                                const QKeySequence& keys) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(Q(name));
    if (!keys.isEmpty()) action->setShortcut(keys);
    connect(action, &QAction::triggered, this, [this, name] { logic_->Command(name); });
    actions_[name] = action;
    return action;
}

void GraphavelForm::BuildMenus() {
    QMenu* graph = menuBar()->addMenu(QStringLiteral("&Graph"));
    AddItem(graph, u"mGraphCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    graph->addSeparator();
    AddItem(graph, u"mGraphSaveAs", QStringLiteral("&Save as..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    AddItem(graph, u"mGraphPrint", QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    graph->addSeparator();
    AddItem(graph, u"mGraphClose", QStringLiteral("C&lose"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    AddItem(view, u"mViewHypertext", QStringLiteral("&Browse"), QKeySequence(Qt::CTRL | Qt::Key_B));
    AddItem(view, u"mViewStartUp", QStringLiteral("Start-&up node"), QKeySequence(Qt::CTRL | Qt::Key_U));
    view->addSeparator();
    // Creates mViewStyle(1) to mViewStyle(9) with empty captions; their text comes from the item
    // state when Refresh runs.
    for (int i = 1; i <= 9; ++i)
        AddItem(view, u"mViewStyle(" + std::u16string(1, char16_t(u'0' + i)) + u")", {});
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    AddItem(options, u"mOptionsCompress", QStringLiteral("&Compress"), QKeySequence(Qt::CTRL | Qt::Key_M));
    options->addSeparator();
    AddItem(options, u"mOptionsHidePrivate", QStringLiteral("&Hide private procedures"));
    AddItem(options, u"mOptionsHideProperties", QStringLiteral("Hide &property procedures"));
    AddItem(options, u"mOptionsHideBinaries", QStringLiteral("Hide &binaries"));
    options->addSeparator();
    // Unlike the styles, these are numbered from 0: mOptionsDirection(0) to mOptionsDirection(2).
    for (int i = 0; i < 3; ++i)
        AddItem(options, u"mOptionsDirection(" + std::u16string(1, char16_t(u'0' + i)) + u")", {});
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddItem(help, u"mHelpShow", QStringLiteral("&Graphavel help"), QKeySequence(Qt::Key_F1));
    AddItem(help, u"mHelpAbout", QStringLiteral("&About..."));
    popup_ = new QMenu(this);
    const std::pair<const char16_t*, const char*> popup[] = {
        {u"mPopupCenter", "&Center"},  {u"mPopupExpand", "E&xpand"},    {u"mPopupDelete", "C&ollapse branch"},
        {u"mPopupHide", "&Hide node"}, {u"mPopupHypertext", "&Browse"}, {u"mPopupFile", "&Switch to file"}};
    for (const auto& [name, caption] : popup) AddItem(popup_, name, QString::fromUtf8(caption));
    // Must follow the last AddItem, since it walks the finished map. Without it setChecked in
    // Refresh would have no effect, as Qt ignores it on an action that is not checkable.
    for (auto& [name, action] : actions_)
        if (name.starts_with(u"mOptions") || name.starts_with(u"mViewStyle")) action->setCheckable(true);
}

// Copies the logic's state into the widgets, one way only. Call it after anything that may have
// changed that state.
void GraphavelForm::Refresh() {
    refreshing_ = true;
    for (int i = 0; i < 4; ++i) {
        const GraphavelListState& state = logic_->List(GraphavelList(i));
        QComboBox& box = *lists_[i];
        if (box.count() != int(state.Items.size()) ||
            (!state.Items.empty() && box.itemText(0) != Q(state.Items[0].Text))) {
            box.clear();
            for (const GraphRootEntry& entry : state.Items) box.addItem(Q(entry.Text), entry.Nr);
        }
        // Set after the refill, because clear() also drops the current index.
        box.setCurrentIndex(state.Selected);
        box.setVisible(state.Visible);
    }
    std::vector<std::u16string> captions = logic_->TabCaptions();
    if (tabs_->Logic().TabCount() != int32_t(captions.size())) tabs_->SetCaptions(captions);
    // Tab numbers start at 1 here; a value of 0 or below leaves the control's own selection as it
    // is.
    if (logic_->SelectedTab() > 0) tabs_->Logic().SelectedTab(logic_->SelectedTab());
    for (auto& [name, action] : actions_) {
        const GraphavelItemState& state = logic_->Item(name);
        action->setVisible(state.Visible);
        action->setEnabled(state.Enabled);
        // This raises toggled but not triggered, and only triggered is connected to Command, so no
        // command runs from here.
        action->setChecked(state.Checked);
        // An empty caption means that the text given in BuildMenus stays.
        if (!state.Caption.empty()) action->setText(Q(state.Caption));
    }
    for (auto& [name, button] : buttons_) {
        const GraphavelItemState& state = logic_->Item(name);
        // The compress button is enabled whatever its state says; it shows the checked state
        // instead.
        button->SetEnabled(name == u"hbCompress" || state.Enabled);
        if (name == u"hbCompress") button->SetChecked(state.Checked);
    }
    legend_->setPixmap(QPixmap::fromImage(legendCanvas_->Picture()));
    refreshing_ = false;
}

// Places the widgets by hand in pixels, as no Qt layout is used. It has to run again whenever the
// window size, the fonts or the visibility of the lists change.
void GraphavelForm::Layout() {
    const int w = width(), h = centralWidget()->height();
    // The band fits the taller of a list and a 24 pixel button: with a list of 22 it is 28 high,
    // the buttons start at y 2 and the lists at y 3.
    const int bandHeight = 4 + std::max(lists_[0]->sizeHint().height(), 24);
    band_->setGeometry(0, 0, w, bandHeight);
    int x = 4;
    for (const char16_t* name : {u"hbSave", u"hbPrint", u"hbCopy", u"hbBrowse", u"hbCompress"}) {
        buttons_[name]->move(x, (bandHeight - 24) / 2);
        x += 26;
    }
    x += 4;
    const int listTop = (bandHeight - lists_[0]->sizeHint().height()) / 2;
    // isVisibleTo ignores whether the form itself is shown, so the answer is already right before
    // the first show.
    const bool both = lists_[0]->isVisibleTo(this) && lists_[1]->isVisibleTo(this);
    int fileWidth = 296, procWidth = 212;
    // After five buttons x is 138. With w = 600 the full widths need 138 + 296 + 212 = 646, so the
    // 462 pixels left are shared out: 462 * 3180 / 7620 gives 192 for the procedures and the
    // remaining 270 go to the files. Multiplying first keeps the integer division from yielding 0.
    if (both && x + fileWidth + procWidth > w) {
        procWidth = (w - x) * 3180 / 7620;
        fileWidth = w - x - procWidth;
    }
    lists_[0]->setGeometry(x, listTop, fileWidth, lists_[0]->sizeHint().height());
    lists_[1]->setGeometry(x + fileWidth, listTop, procWidth, lists_[1]->sizeHint().height());
    // The module list takes the same rectangle as the file list.
    lists_[2]->setGeometry(x, listTop, fileWidth, lists_[2]->sizeHint().height());
    tabs_->setGeometry(0, bandHeight, w, std::max(0, h - bandHeight));
    const QRect client = tabs_->ClientRect();
    // The client rectangle is relative to the tab control, but the graph is its sibling under the
    // central widget, so the tab control's position is added. Raising the graph afterwards keeps
    // it above the tab control that it overlaps.
    graph_->setGeometry(tabs_->x() + client.x(), tabs_->y() + client.y(), client.width(), client.height());
    graph_->raise();
    // Starts at y 202 in the left column. The width follows the column, less a margin, but never
    // falls below 40.
    lists_[3]->setGeometry(4, 4 + 9 * 22, std::max(40, client.x() - 8), lists_[3]->sizeHint().height());
    truncated_->setGeometry(4, lists_[3]->geometry().bottom() + 4, std::max(40, client.x() - 8), 40);
    legend_->setGeometry(4, truncated_->geometry().bottom() + 4, 140, 120);
}

void GraphavelForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A minimized window has no useful size to limit or lay out.
    if (isMinimized() || limiting_) return;
    // The size change of the limit raises a resize of its own, which returns at once; the
    // layout then runs once.
    limiting_ = true;
    VISUALFX::LimitFormSize(*this, kMinWidth, 0, kMinHeight, 0);
    limiting_ = false;
    Layout();
}

// Sees the events of the whole application, so it first lets through what is not a key or not
// meant for a widget of this window; open menus and other dialogs are windows of their own and
// keep their keys. Returning true stops the event, returning false lets it reach its control.
bool GraphavelForm::eventFilter(QObject* watched, QEvent* event) {
    // The window sees every key before its controls.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) return false;
    if (key->key() == Qt::Key_Escape) {
        logic_->KeyPress(char16_t(GraphavelWindow::kKeyEscape));
        return true;
    }
    int16_t code = KeyCodeOf(key->key());
    if (code == 0) return false;
    const int16_t shift = ShiftOf(key->modifiers());
    // Alt+F5 and Alt+F10 change the window itself and are finished here, without the logic hearing
    // of them.
    if (code == GraphavelWindow::kKeyF5 && (shift & GraphavelWindow::kAlt)) {
        showNormal();
        return true;
    }
    if (code == GraphavelWindow::kKeyF10 && (shift & GraphavelWindow::kAlt)) {
        showMaximized();
        return true;
    }
    // KeyDown takes the code by reference and a result of 0 counts as consumed, so the original is
    // kept for the digit test below. Alt+3 is stopped even if its code comes back unchanged, while
    // Ctrl+3 is stopped only if the code was set to 0.
    const int16_t before = code;
    logic_->KeyDown(code, shift);
    // Digits with Alt or Shift and the consumed keys stop here; others reach the control.
    return code == 0 ||
           (before >= '1' && before <= '9' && (shift & (GraphavelWindow::kAlt | GraphavelWindow::kShift)));
}

// Works as a pair with HideWindow. When the user closes the window, closing_ is set before the
// logic is told, so a HideWindow call coming back from it merely hides the form. When HideWindow
// comes first, it sets the flag and calls close(), and this handler accepts without calling the
// logic again.
void GraphavelForm::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        logic_->Close();
        closing_ = false;
    }
    event->accept();
}

void GraphavelForm::ShowModeless() {
    show();
    raise();
    activateWindow();
    // Showing need not bring a resize event, so the layout is run explicitly.
    Layout();
}

void GraphavelForm::RestorePlacement() {
    // Centring over the main window comes first, so that a position set by the restore call has
    // the last word.
    if (mainWindow_) move(mainWindow_->geometry().center() - rect().center());
    CoordSave::RestoreWindowPlacement(*this, true, 2);
}

void GraphavelForm::SavePlacement() {
    CoordSave::SaveWindowPlacement(*this);
}

void GraphavelForm::HideWindow() {
    if (!closing_) {
        closing_ = true;
        close();
        closing_ = false;
    } else {
        hide();
    }
}

void GraphavelForm::SetCaption(const std::u16string& caption) {
    setWindowTitle(Q(caption));
}

void GraphavelForm::SetTruncatedVisible(bool visible) {
    truncated_->setVisible(visible);
}

void GraphavelForm::Beep() {
    QApplication::beep();
}

void GraphavelForm::ShowHourglass() {
    VISUALFX::ShowHourglass();
}

void GraphavelForm::RestoreMousePointer() {
    VISUALFX::RestoreMousePointer();
}

// Sets font 1 on the graph and on the controls around it. The compressed size must come after
// SetFont, which would otherwise overwrite it, and Layout comes last because the list heights
// depend on the font.
void GraphavelForm::ApplyFonts(bool compressed) {
    QFont font = graph_->font();
    FontSettings::Apply(1, font, 0);
    PropertyFont graphFont = graph_->Graph().Font();
    graphFont.name = font.family().toStdU16String();
    graphFont.size = static_cast<float>(font.pointSizeF());
    graphFont.bold = font.bold();
    graph_->Graph().SetFont(graphFont);
    for (QWidget* control : {static_cast<QWidget*>(lists_[0]), static_cast<QWidget*>(lists_[1]),
                             static_cast<QWidget*>(lists_[2]), static_cast<QWidget*>(tabs_),
                             static_cast<QWidget*>(lists_[3]), static_cast<QWidget*>(truncated_)})
        FontSettings::Show(1, *control, 10);
    if (compressed) graph_->Graph().SetFontSize(Graphavel::kCompressedFontSize);
    Layout();
}

void GraphavelForm::ShowAbout() {
    // The dialog's parent is this form if it is visible, otherwise the main window, so it is not
    // attached to a hidden window.
    AboutAddIn::Display(QStringLiteral("Graphavel"),
                        QStringLiteral("Graphavel visualizes your program as graphical trees: call trees and "
                                       "dependency trees."),
                        QPixmap(), isVisible() ? static_cast<QWidget*>(this) : mainWindow_);
}

void GraphavelForm::ShowHelp(const std::u16string& topic) {
    htmlhelp::ShowProgramHelp(topic);
}

void GraphavelForm::ShowPopup(bool byKeyboard) {
    // The popup's actions are in actions_ too, so this brings their visibility up to date before
    // the default item is chosen from it.
    Refresh();
    QAction* center = actions_[u"mPopupCenter"];
    // Passing null clears a default left from an earlier popup when centring is not offered now.
    popup_->setDefaultAction(center->isVisible() ? center : nullptr);
    QPoint at = QCursor::pos();
    // With the keyboard the mouse may be anywhere, so the menu opens at the graph's top left
    // corner.
    if (byKeyboard) at = graph_->mapToGlobal(QPoint(0, 0));
    popup_->popup(at);
}

void GraphavelForm::SetToolTip(const std::u16string& text) {
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), Q(text), graph_);
}

void GraphavelForm::DblClick() {
    logic_->GraphDoubleClick();
}

// Both values go on by reference, so a change made by the logic gets back to the graph control.
void GraphavelForm::KeyDown(int16_t& keyCode, int16_t& shift) {
    logic_->GraphKeyDown(keyCode, shift);
}

void GraphavelForm::KeyPress(int16_t& keyAscii) {
    logic_->GraphKeyPress(char16_t(keyAscii));
    // Enter is cleared once the logic has had it, so the graph control gets 0 back instead of the
    // key.
    if (keyAscii == GraphavelWindow::kKeyEnter) keyAscii = 0;
    Refresh();
}

// The logic works with nodes, not coordinates, so the hit test is done here. Button 2 becomes true
// and other values false; of the shift bits only Shift is passed on.
void GraphavelForm::MouseDown(int16_t& button, int16_t& shift, float& x, float& y) {
    const LinkGraphNodePtr node = graph_->Graph().GetNodeUnderCoordinates(x, y);
    logic_->GraphMouseDown(node, button == 2, shift & GraphavelWindow::kShift);
}

void GraphavelForm::MouseMove(int16_t&, int16_t&, float& x, float& y) {
    logic_->GraphMouseMove(graph_->Graph().GetNodeUnderCoordinates(x, y));
}

}  // namespace codrovan
