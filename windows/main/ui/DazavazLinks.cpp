// The key preview, the command server window, and the main window's commands that use them: the
// flowchart hand-off and the release of the toolbar's hover buttons.
#include "windows/main/ui/DazavazLinks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTreeView>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisState.h"
#include "platform/DDE.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "reports/Report.h"
#include "tables/CodeAtLine.h"
#include "tables/Tables.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/KeyMap.h"
#include "windows/codeview/CodeViewModel.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/main/FlowquillConnect.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/problemlist/ProbView.h"
#include "windows/trees/ui/DazavazTreePane.h"

namespace codrovan {

namespace {

using C = DazavazMenus::Command;

constexpr std::string_view kServerTopic = "Codrovan|MainWindow";

}  // namespace

// ---- The command server window ----

DDEForm::DDEForm(Dazavaz& main) : main_(main) {
    setObjectName(QStringLiteral("DDEForm"));
    setWindowTitle(QStringLiteral("DDE"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
}

DDEForm::~DDEForm() = default;

bool DDEForm::Start() {
    // A live server at load means another instance answers: this one runs without.
    if (server_.Open(kServerTopic) != LocalLink::Server::OpenResult::Serving) return false;
    notifier_ = new QSocketNotifier(server_.Fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Serve(); });
    return true;
}

void DDEForm::Serve() {
    // One command at a time: a message box of a command runs the event loop, and a second
    // command must wait until the first is answered.
    notifier_->setEnabled(false);
    server_.ServeOne([this](const std::string& command) { return LinkExecute(FromUtf8(command)); });
    notifier_->setEnabled(true);
}

bool DDEForm::LinkExecute(std::u16string_view command) {
    return DDECommands::RunDDECommand(command, *this);
}

bool DDEForm::AnalysisRunning() const {
    return AnalysisState().AnalysisRunning;
}

bool DDEForm::CodeViewVisible() const {
    return main_.Browser() && main_.Browser()->isVisible();
}

void DDEForm::FocusCodeView() {
    main_.Browser()->setFocus();
}

void DDEForm::ShowIdent(int32_t identNr) {
    if (DazavazView* view = main_.View()) view->ShowIdent(identNr);
}

void DDEForm::SetCurrentView(int32_t value, int32_t viewType) {
    main_.SetCurrentView(value, viewType);
}

void DDEForm::Activate() {
    QMainWindow* window = main_.Widget();
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
}

// ---- The key preview ----

DazavazKeyPreview::DazavazKeyPreview(Dazavaz& main) : main_(main) {
    qApp->installEventFilter(this);
}

DazavazKeyPreview::~DazavazKeyPreview() {
    qApp->removeEventFilter(this);
}

bool DazavazKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    QMainWindow* window = main_.Widget();
    if (!window || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key goes to the focused widget first and then up to its parents: it is judged once, where
    // it arrives, and only for the main window's own widgets.
    if (widget->window() != window) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != window) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // X gives Ctrl+Pause as the keysym Break, which Qt names no key of its own.
    constexpr quint32 kXBreak = 0xff6b;
    int16_t keyCode = key->nativeVirtualKey() == kXBreak ? int16_t(3) : KeyMap::CommandKey(*key);
    const int16_t shift = KeyMap::ShiftBits(key->modifiers());
    if (event->type() == QEvent::KeyRelease) {
        DazavazKeys::KeyUp(keyCode, shift, *this);
        return false;
    }
    const bool known = keyCode != 0;
    DazavazKeys::KeyDown(keyCode, shift, *this);
    if (known && keyCode == 0) return true;
    int16_t keyAscii = KeyMap::CommandCharacter(*key);
    if (keyAscii == 0) return false;
    DazavazKeys::KeyPress(keyAscii, *this);
    return keyAscii == 0;
}

void DazavazKeyPreview::BreakAnalysis() {
    main_.BreakAnalysis();
}

void DazavazKeyPreview::GoBack() {
    main_.RunCommand(C::Back);
}

void DazavazKeyPreview::GoForward() {
    main_.RunCommand(C::Forward);
}

void DazavazKeyPreview::PanelNextPage() {
    if (main_.ProblemPanel()) main_.ProblemPanel()->NextPage();
}

void DazavazKeyPreview::PanelPrevPage() {
    if (main_.ProblemPanel()) main_.ProblemPanel()->PrevPage();
}

void DazavazKeyPreview::MoveInTree(int32_t direction) {
    if (main_.Tree()) main_.Tree()->Logic().MoveInTree(direction);
}

void DazavazKeyPreview::CopySelection() {
    // The details panel copies what it shows when the focus is in it, the code view its selection
    // (as Edit > Copy does) when the focus is there; a key never answers with a box that it is
    // missing.
    ProbView* panel = main_.ProblemPanel();
    CodeViewWidget* code = main_.Browser();
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    if (panel && (focus == panel || panel->isAncestorOf(focus))) {
        if (panel->CopyToClipboardEnabled()) panel->CopyToClipboard();
    } else if (code && (focus == code || code->isAncestorOf(focus)) && code->IsCopyToClipboardEnabled()) {
        code->CopyToClipboard();
    }
}

bool DazavazKeyPreview::IsCopyHTMLEnabled() {
    return DazavazMenus::Enabled(DazavazMenus::Rule::CopyHTML, main_.MenuContext()).value_or(false);
}

void DazavazKeyPreview::CopyHTMLToClipboard() {
    main_.RunCommand(C::CopyHTML);
}

void DazavazKeyPreview::StatusReport() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Status");
    Report::ReportAnalysisStatus();
    StdOutModule::EndReport(false);
}

void DazavazKeyPreview::SetWindowState(int32_t state) {
    if (QMainWindow* window = main_.Widget()) {
        if (state == 2)
            window->showMaximized();
        else
            window->showNormal();
    }
}

void DazavazKeyPreview::ReleaseHoverButtons() {
    main_.ReleaseHoverButtons();
}

bool DazavazKeyPreview::TreeHasFocus() {
    return main_.Tree() && main_.Tree()->View().hasFocus();
}

void DazavazKeyPreview::ViewXRefsTree() {
    main_.RunCommand(C::TreeReferences);
}

void DazavazKeyPreview::ShowConstants() {
    main_.RunCommand(C::Constants);
}

void DazavazKeyPreview::ShowThingList(int32_t style) {
    main_.RunCommand(static_cast<C>(static_cast<int32_t>(C::ThingList0) + style));
}

void DazavazKeyPreview::ShowReferencesWindow() {
    main_.RunCommand(C::References);
}

void DazavazKeyPreview::PanelKeyDown(int16_t& keyCode, int16_t shift) {
    if (main_.ProblemPanel()) main_.ProblemPanel()->KeyDownNotify(keyCode, shift);
}

void DazavazKeyPreview::CodeViewKeyDown(int16_t&, int16_t) {
    // The code view takes its keys as the focused widget; it has no key notification of its own.
}

void DazavazKeyPreview::PanelKeyUp(int16_t& keyCode, int16_t shift) {
    if (main_.ProblemPanel()) main_.ProblemPanel()->KeyUpNotify(keyCode, shift);
}

void DazavazKeyPreview::CodeViewKeyUp(int16_t&, int16_t) {}

// ---- The window's commands over these links ----

void Dazavaz::ReleaseHoverButtons() {
    for (HoverButton* button : buttons_)
        if (button) button->ReleaseCapture();
}

std::pair<int32_t, int32_t> Dazavaz::FlowchartRange() const {
    int32_t start = 0, end = 0;
    if (CurFile() > 0 && browser_) browser_->Interaction().GetCopyStartEndPos(start, end);
    return {start, end};
}

void Dazavaz::Flowchart() {
    const int32_t fileNr = CurFile();
    const auto [start, end] = FlowchartRange();
    // The wait for a starting Flowquill lets the window run.
    ScopedYieldHook yield([] {
        QCoreApplication::processEvents();
        return false;
    });
    static DDELink link;
    FlowquillConnect::FlowchartCode(link, fileNr, start, end, DazavazMenus::Birdseye(start, end));
}

void Dazavaz::StartLinks() {
    keys_ = std::make_unique<DazavazKeyPreview>(*this);
}

void Dazavaz::StartDDEServer() {
    ddeForm_ = std::make_unique<DDEForm>(*this);
    ddeForm_->Start();
}

}  // namespace codrovan
