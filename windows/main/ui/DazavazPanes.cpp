// The main window's current view on screen: the panes and windows that DazavazView drives, the
// tree's popup menus, the call-tree and metrics commands and the tutorial window.
#include "windows/main/ui/DazavazPanes.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <cmath>

#include "passes/metrics/ui/Metrics.h"
#include "platform/UserPrompts.h"
#include "reports/DesignQuality.h"
#include "reports/ListReports.h"
#include "reports/SummaryReport.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/CodeAtLine.h"
#include "tables/Tables.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/widgets/CvStatusBar.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Shell3.h"
#include "windows/codeview/CodeViewEvents.h"
#include "windows/codeview/History.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/diagrams/PictureViewerModel.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/Tutorial.h"
#include "windows/problemlist/ProbView.h"
#include "windows/tools/ui/FRXFormWindow.h"
#include "windows/trees/ui/DazavazTreePane.h"

namespace codrovan {

namespace {

using QtText::Q;

// The code view's events as the main window answers them: what it shows joins the current view,
// the status bar tells a link's description, the history buttons move and keep the top line, a problem line
// goes to the details panel, jumps reach the declaration, Ctrl+arrows move in the tree.
class CodeViewHost final : public CodeViewEvents {
  public:
    // Holds the window by reference and asks it for its view, bar, panel or tree at each event, so
    // an event that comes before one of these exists is dropped.
    explicit CodeViewHost(Dazavaz& main) : main_(main) {}
    void FileSelected(int32_t nr) override {
        if (DazavazView* view = main_.View()) view->BrowserFileSelected(nr);
    }
    void ModuleSelected(int32_t nr) override {
        if (DazavazView* view = main_.View()) view->BrowserModuleSelected(nr);
    }
    void ProcedureSelected(int32_t nr) override {
        if (DazavazView* view = main_.View()) view->BrowserProcedureSelected(nr);
    }
    void ProcedureClicked(int32_t nr) override {
        if (DazavazView* view = main_.View()) view->CodeProcedureClicked(nr);
    }
    void ShowStatus(std::u16string_view status1, std::u16string_view status2) override {
        if (CvStatusBar* bar = main_.StatusBar())
            bar->ShowPanelText(std::u16string(status1), std::u16string(status2));
    }
    void Backwards() override { main_.GoBack(); }
    void Forwards() override { main_.GoForward(); }
    // y is the code view's top line. It goes to the current view, so that a later step back can
    // return to the same scroll position.
    void UpdateHistory(int32_t y) override {
        if (DazavazView* view = main_.View()) view->BrowserTopLine(y);
    }
    // Both flags are written on every call. Without a history both become false, so the caller
    // never reads a stale value.
    void RequireBackwardForwardEnableInfo(bool& back, bool& forward) override {
        const History* history = main_.HistoryList();
        back = history && history->BackEnabled();
        forward = history && history->ForwardEnabled();
    }
    void RequireProblemsForLine(int32_t fileNr, int32_t lineNr) override {
        if (ProbView* panel = main_.ProblemPanel()) panel->GotoLine(fileNr, lineNr);
    }
    void JumpToControl(int32_t ctrlNr) override {
        if (DazavazView* view = main_.View()) view->JumpToControl(ctrlNr);
    }
    void JumpToIdent(int32_t identNr) override {
        if (DazavazView* view = main_.View()) view->ShowIdent(identNr);
    }
    void JumpToStruct(int32_t structNr) override {
        if (DazavazView* view = main_.View()) view->ShowStruct(structNr);
    }
    void MoveInTree(int32_t direction) override {
        if (DazavazTreePane* tree = main_.Tree()) tree->Logic().MoveInTree(direction);
    }

  private:
    Dazavaz& main_;
};

}  // namespace

// The order matters. DazavazView is constructed from the panes, the windows and the history, so
// all three must exist first. A history that is already there is kept, while the other objects are
// made anew. browser_ is used without a test, so the code view has to exist before this call.
void Dazavaz::CreateView() {
    if (!history_) history_ = std::make_unique<History>();
    viewPanes_ = std::make_unique<ViewPanes>(*this);
    viewWindows_ = std::make_unique<ViewWindows>(*this);
    view_ = std::make_unique<DazavazView>(*viewPanes_, *viewWindows_, *history_);
    // The code view's events: what it now shows brings the current view into step; links,
    // margin, buttons and keys.
    codeViewHost_ = std::make_unique<CodeViewHost>(*this);
    // The code view gets a plain pointer. codeViewHost_ keeps the ownership, so it must stay alive
    // as long as the code view can raise events.
    browser_->SetEvents(codeViewHost_.get());
}

// Redirects the windows that the view opens to another implementation; null brings back the
// program's own. It has no effect before CreateView, because viewWindows_ is then still empty.
void Dazavaz::SetViewWindows(DazavazViewWindows* windows) {
    if (viewWindows_) viewWindows_->Override = windows;
}

void Dazavaz::SetCurrentView(int32_t value, int32_t viewType, int32_t lineNr, int32_t numLines) {
    if (!view_) return;
    if (lineNr == 0 && numLines == 0)
        view_->SetCurrentView(value, viewType);
    else
        browser_->SetCurrentView(value, viewType, u"", lineNr, numLines, numLines > 0);
}

void Dazavaz::OpenFileItem(int32_t fileNr) {
    if (view_) view_->OpenFileItem(fileNr);
}

void Dazavaz::ShowCallTree() {
    if (view_) view_->ShowCallTree();
}

void Dazavaz::ShowMetrics() {
    if (view_) view_->ShowMetrics();
}

void Dazavaz::GoBack() {
    if (view_) view_->GoBack();
}

void Dazavaz::GoForward() {
    if (view_) view_->GoForward();
}

// x and y are twips relative to the tree. The view decides from the node type, and from whether a
// node is selected, which of the two menus opens and how its items look; this method only carries
// that state over to the actions.
void Dazavaz::ShowTreeMenu(int32_t, int32_t nodeType, float x, float y) {
    if (!tree_ || !view_) return;
    const TreePopupState state =
        view_->TreePopup(nodeType, tree_->Logic().SelectedItem() != KeyedTree::kNoNode);
    if (!state.Opens) return;
    QMenu* menu = Menu(state.SecondMenu ? QStringLiteral("mTreePopup2") : QStringLiteral("mTreePopup"));
    if (!menu) return;
    // An empty caption leaves the action's text as it was, so the text of an earlier opening can
    // remain. An action that is not found is skipped.
    auto set = [this](const char* name, const std::optional<std::u16string>& caption) {
        if (QAction* action = Action(QString::fromLatin1(name)); action && caption)
            action->setText(Q(*caption));
    };
    if (state.SecondMenu) {
        for (const char* name : {"mTreePopup2Expand", "mTreePopup2Collapse"})
            if (QAction* action = Action(QString::fromLatin1(name))) action->setEnabled(state.ExpandEnabled);
    } else {
        set("mTreePopupFullFile", std::nullopt);
        if (QAction* full = Action(QStringLiteral("mTreePopupFullFile")))
            full->setVisible(state.FullFileVisible);
        set("mTreePopupModuleDiagram", state.ModuleMembersCaption);
        set("mTreePopupXRef", state.ReferencesCaption);
        set("mTreePopupGraphavel", state.GraphCaption);
        set("mTreePopupDetails", state.InfoCaption);
        set("mTreePopupCallTrees", state.CallTreesCaption);
        set("mTreePopupProblems", state.ProblemReportCaption);
        // ReferencesVisible has three cases: shown, hidden, or not given. When it is not given,
        // the item keeps the visibility it had at the last opening.
        if (QAction* refs = Action(QStringLiteral("mTreePopupXRef")); refs && state.ReferencesVisible)
            refs->setVisible(*state.ReferencesVisible);
        // These four items share one flag and are switched together on each opening of this menu.
        for (const char* name :
             {"mTreePopupGraphavel", "mTreePopupXRef", "mTreePopupCallTrees", "mTreePopupProblems"})
            if (QAction* action = Action(QString::fromLatin1(name)))
                action->setEnabled(state.AnalysisItemsEnabled);
    }
    // The position within the tree plus the tree's own position in the window.
    const QPoint at(static_cast<int>(std::lround(x / VISUALFX::TwipsPerPixelX())),
                    static_cast<int>(std::lround(y / VISUALFX::TwipsPerPixelY())));
    // Records which menu was chosen before it is shown.
    lastTreePopup_ = menu->objectName();
    // x and y become pixels by division and rounding: at 15 twips per pixel, x = 300 gives 20.
    // mapToGlobal then adds the tree's place on the screen. popup returns at once, without waiting
    // for a choice, so nothing after this line may rely on one.
    menu->popup(tree_->mapToGlobal(at));
}

// Works as a toggle: while the tutorial is open, a call closes it and creates no second window.
void Dazavaz::ShowTutorial() {
    if (tutorial_) {
        tutorial_->close();
        return;
    }
    // The qualified name is needed because the member Tutorial hides the class of the same name
    // inside this class's methods.
    auto* window = new ::codrovan::Tutorial(Widget(), *this, &HelpTutorialMenuItem());
    tutorial_ = window;
    Tutorial = window;
    // The close unchecks the Help item; the main window's own end may delete the menu first.
    QObject::connect(window, &QObject::destroyed, Widget(), [this] { Tutorial = nullptr; });
    window->show();
    // Sets the check mark of the Help item, which the window received at construction so that it
    // can clear it when closing.
    HelpTutorialMenuItem().Checked(true);
}

// Commands that stand for a report page are settled first, through TutorialReportPage, and never
// reach the switch. The switch covers the rest, and a value without a case there does nothing.
void Dazavaz::RunTutorialCommand(TutorialCommand command) {
    using T = TutorialCommand;
    if (const std::u16string_view page = TutorialReportPage(command); !page.empty()) {
        RunReportPage(page);
        return;
    }
    switch (command) {
        case T::ReadTutorialPDF:
            DazavazMainModule::ShowTutorialPDF();
            return;
        case T::FileOpen:
            FileOpen();
            return;
        case T::SummaryReport:
            Report::SummaryReport();
            return;
        case T::ProblemOptions:
            // The options belong to the problem panel, so the command does nothing while that
            // panel does not exist.
            if (probView_) probView_->Options();
            return;
        case T::ProblemListHelp:
            htmlhelp::ShowProgramHelp(u"problemdetection-problemlist.html");
            return;
        case T::ShowCallTree:
            ShowCallTree();
            return;
        case T::Graphavel:
            ShowGraphavel();
            return;
        case T::EnterpriseDiagrams:
            // Goes through the menu's command dispatch, as ModuleMembers does below, instead of
            // calling a method for the diagram directly.
            RunCommand(DazavazMenus::Command::EnterpriseDiagrams);
            return;
        case T::Tomewright:
            Tomesmith::ShowTomewright();
            return;
        case T::ModuleMembers:
            RunCommand(DazavazMenus::Command::ModuleMembers);
            return;
        case T::ProcedureList:
        case T::LibraryReport:
            return;
        case T::RunTallyscope:
            RunTallyscope();
            return;
        case T::QualityReport:
            Report::DesignQualityReport();
            return;
        case T::ViewHelpFile:
            htmlhelp::ShowProgramHelp(u"index.html");
            return;
    }
}

}  // namespace codrovan
