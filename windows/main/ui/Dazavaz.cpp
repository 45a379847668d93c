#include "windows/main/ui/Dazavaz.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cmath>

#include "devices/formats/Viewer.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/FileSelection.h"
#include "phase1/input/ProjFile.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/DDE.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "platform/YieldPacer.h"
#include "reports/DesignQuality.h"
#include "reports/Report.h"
#include "reports/ReportHost.h"
#include "reports/ReportPages.h"
#include "reports/SummaryReport.h"
#include "reports/documentation/Tomesmith.h"
#include "reports/enterprise/Enterprise.h"
#include "reports/members/ModuleDiagrams.h"
#include "startup/StartupState.h"
#include "startup/ui/About.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/logic/FileList.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "toolkit/widgets/AdPicture.h"
#include "toolkit/widgets/CvStatusBar.h"
#include "toolkit/widgets/Hotkey.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/InternalErrorBoxes.h"
#include "toolkit/widgets/MenuControlArray.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/Resources.h"
#include "toolkit/widgets/Splitter.h"
#include "toolkit/widgets/SystemMetrics.h"
#include "toolkit/widgets/ToolbarSupport.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Shell3.h"
#include "windows/autofixrun/ui/AutoFixOptions.h"
#include "windows/code/CodeAnalyses.h"
#include "windows/code/ui/ConstantAnalysis.h"
#include "windows/codeview/Bookmarks.h"
#include "windows/codeview/CodeViewEvents.h"
#include "windows/codeview/History.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/diagrams/PictureViewerModel.h"
#include "windows/graphs/ui/GraphavelForm.h"
#include "windows/main/ui/DazavazBookmarkMenu.h"
#include "windows/main/ui/DazavazLinks.h"
#include "windows/main/ui/DazavazPanes.h"
#include "windows/main/ui/DazavazReportHost.h"
#include "windows/problemlist/ProbView.h"
#include "windows/problemlist/ui/ProblemOptions.h"
#include "windows/tools/ui/ArchiveWindow.h"
#include "windows/tools/ui/FRXFormWindow.h"
#include "windows/tools/ui/IconList.h"
#include "windows/trees/ui/DazavazTreePane.h"
#include "windows/trees/ui/ProjDeps.h"

namespace codrovan {

using Hb = DazavazState::Button;

namespace {

using QtText::Q;

constexpr int32_t kToolbarBackColor = 0xC0E0FF;  // RGB(255, 224, 192) as &HBBGGRR
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);

int ToPx(int32_t twips, double twipsPerPixel) {
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

int32_t ToTwips(int px, double twipsPerPixel) {
    return static_cast<int32_t>(std::nearbyint(px * twipsPerPixel));
}

void Place(QWidget* widget, const DazavazLayout::Box& box) {
    if (!widget) return;
    const double x = VISUALFX::TwipsPerPixelX(), y = VISUALFX::TwipsPerPixelY();
    widget->setGeometry(ToPx(box.Left, x), ToPx(box.Top, y), std::max(0, ToPx(box.Width, x)),
                        std::max(0, ToPx(box.Height, y)));
}

DazavazLayout::Box BoxOf(const QWidget* widget) {
    const double x = VISUALFX::TwipsPerPixelX(), y = VISUALFX::TwipsPerPixelY();
    return {ToTwips(widget->x(), x), ToTwips(widget->y(), y), ToTwips(widget->width(), x),
            ToTwips(widget->height(), y)};
}

void SetBackColor(QWidget& widget, int32_t color) {
    const int32_t rgb = Colors::SysColorToRGB(color);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// What the file selection needs of the analysis start: the services of the analysis wiring, which
// offer the same libraries the probe reads, the window's hourglass and the dependency window.
class SelectionServices final : public AnalysisFileSelectionServices {
  public:
    explicit SelectionServices(const DazavazTreePane* tree) : tree_(tree) {}
    // The selection window, over which the dependency window opens.
    QWidget* Owner = nullptr;
    // "Dependencies...": the projects' references, editable before the analysis, with the icons of
    // the project tree.
    void ViewDependencies() override {
        ProjDeps deps(Owner);
        deps.View(2, true, tree_ ? tree_->GetImageList() : QList<QIcon>());
    }
    void SetHourglass(bool on) override {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

  private:
    const DazavazTreePane* tree_;
};

}  // namespace

// The top-level window: its events go to the owner.
class Dazavaz::Form final : public QMainWindow {
  public:
    explicit Form(Dazavaz& owner) : owner_(owner) {}

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QMainWindow::resizeEvent(event);
        owner_.Resized();
    }
    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) owner_.WindowStateChanged();
    }
    void closeEvent(QCloseEvent* event) override {
        owner_.Unloading();
        QMainWindow::closeEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Ahead of the program's end on close: a close that must wait is eaten here.
        if (watched == this && event->type() == QEvent::Close) {
            if (owner_.CloseRequested()) return false;
            event->ignore();
            return true;
        }
        if (watched == owner_.client_) return owner_.ClientEvent(event);
        if (watched == owner_.hSplit_ || watched == owner_.vSplit_)
            return owner_.BarEvent(static_cast<QWidget*>(watched), event);
        if (watched == owner_.toolbarBack_ && event->type() == QEvent::Resize) owner_.ArrangeToolbarButtons();
        if (watched == owner_.toolbarBack_ && event->type() == QEvent::FocusIn && owner_.tree_ &&
            owner_.tree_->isVisible())
            owner_.tree_->View().setFocus();
        return QMainWindow::eventFilter(watched, event);
    }

  private:
    Dazavaz& owner_;
};

// The window as the analysis driver sees it.
class Dazavaz::Host final : public AnalysisHost {
  public:
    explicit Host(Dazavaz& owner) : owner_(owner) {}
    bool StartAnalysis1() override { return owner_.StartAnalysis1(); }
    bool SelectFiles() override {
        SelectionServices services(owner_.tree_);
        AnalyzeSelect dialog(services, SettingsStore::Instance(), owner_.window_.get());
        services.Owner = &dialog;
        return dialog.Display();
    }
    bool StartAnalysis2() override { return owner_.StartAnalysis2(); }
    void CloseDazavaz() override { owner_.CloseDazavaz(); }
    void Phase1Done() override { owner_.Phase1Done(); }
    void Phase2Done() override { owner_.Phase2Done(); }
    void EndAnalysis() override { owner_.EndAnalysis(); }
    void AnalysisRestored() override { owner_.AnalysisRestored(); }
    std::u16string AskDazavazFile() override { return Analysis1::AskDazavazFile(); }
    QuilGauge* Gauge() override { return owner_.gauge_; }
    AnalysisProgress& Progress() override { return progress_; }
    // Phase 1 places and fills the files in the tree as it reads them.
    AnalysisTree* Tree() override { return &owner_.tree_->Logic(); }
    // The start switches the hourglass off more often than on.
    void SetHourglass(bool on) override {
        if (on == hourglass_) return;
        hourglass_ = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    ~Host() override {
        if (hourglass_) QApplication::restoreOverrideCursor();
    }

  private:
    // The status bar shows the step the analysis is in; a yield lets the window's events run,
    // among them a click on the stop button, at the pace of the run.
    class StatusBarProgress final : public AnalysisProgress {
      public:
        StatusBarProgress(CvStatusBar* bar, YieldPacer& pacer) : bar_(bar), pacer_(pacer) {}
        void ShowStatus(const std::u16string& text) override { bar_->ShowPanelText(text, u""); }
        void Yield() override {
            if (pacer_.Due()) QCoreApplication::processEvents();
        }

      private:
        CvStatusBar* bar_;
        YieldPacer& pacer_;
    };

  public:
    // The window's events run every 40 ms of the analysis at most, whoever yields.
    YieldPacer& Pacer() { return pacer_; }

  private:
    Dazavaz& owner_;
    YieldPacer pacer_{std::chrono::milliseconds(40)};
    StatusBarProgress progress_{owner_.statusBar_, pacer_};
    bool hourglass_ = false;
};

class Dazavaz::ActionItem final : public MenuItemHandle {
  public:
    explicit ActionItem(QAction* action) : action_(action) {}
    void Enabled(bool enabled) override { action_->setEnabled(enabled); }
    void Checked(bool checked) override {
        action_->setCheckable(true);
        action_->setChecked(checked);
    }

  private:
    QAction* action_;
};

namespace {

constexpr std::chrono::milliseconds kStoreAfterAnalysisDelay{1000};

}  // namespace

Dazavaz::Dazavaz() = default;

Dazavaz::~Dazavaz() {
    StoreAfterAnalysis();
    internalErrorBoxes_.reset();
    // Reports written after the window is gone answer with the host it replaced.
    if (reportHost_) ReportHost::Install(replacedReportHost_);
    // The panes go with the window; the splitters hold guarded pointers to the bars only.
    if (tree_) tree_->Logic().SetOwner(nullptr);
    window_.reset();
}

QMainWindow* Dazavaz::Widget() const {
    return window_.get();
}

QMenu* Dazavaz::Menu(const QString& name) const {
    for (QMenu* menu : menus_)
        if (menu->objectName() == name) return menu;
    return nullptr;
}

void Dazavaz::Load() {
    if (window_) return;
    CreateControls();
    // The program's internal errors reach the user of the window.
    internalErrorBoxes_ = std::make_unique<InternalErrorBoxes>(TheHost().Prompts());
    // The form previews every key before the focused pane.
    StartLinks();
    // Each step numbered as the failure message names it; a failing step does not stop the load.
    const std::array<std::function<void()>, 8> steps{
        [this] {
            reportHost_ = std::make_unique<DazavazReportHost>();
            reportHost_->ShowDevice = [this](int32_t item, int32_t bitmap) {
                ShowReportDevice(item, bitmap);
            };
            // The left panel says where the file went, in place of "Ready!"; the gauge keeps it as
            // its last caption too, so that no later halt brings "Ready!" back over it.
            reportHost_->ShowReportFile = [this](const std::u16string& text) {
                if (!statusBar_) return;
                statusBar_->Gauge().Caption(text);
                statusBar_->ShowPanelText(text, u"");
            };
            replacedReportHost_ = ReportHost::Install(reportHost_.get());
            // The one table of reports that the Report menu, the site's report section and the
            // probe's --report keys share.
            static const bool registered = [] {
                ReportPages::RegisterStandardPages();
                ReportModuleDiag::RegisterPages();
                Enterprise::RegisterPages();
                CodeAnalyses::RegisterPages();
                return true;
            }();
            (void)registered;
        },
        [] { Viewer::LoadSettings(); },
        [this] { gauge_ = &statusBar_->Gauge(); },
        [this] {
            bookmarks_ = std::make_unique<Bookmarks>();
            ConnectPlaces();
        },
        // The hidden DDE server window; its errors are ignored.
        [this] { StartDDEServer(); },
        [this] {
            // The current view was made with the controls and keeps its history.
            if (!history_) history_ = std::make_unique<History>();
            ConnectPlaces();
        },
        [this] { InitControls(); },
        [this] { InitLayout(); },
    };
    for (int32_t step = 1; step <= 8; ++step) {
        try {
            if (LoadStepHook) LoadStepHook(step);
            steps[size_t(step - 1)]();
        } catch (const VBError& error) {
            if (step != 5)
                TheHost().Prompts().MsgBox(
                    DazavazState::LoadErrorText(error.Number(), FromUtf8(error.Description()), step),
                    MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, std::u16string(ProgramInfo::kTitle));
        } catch (const std::exception&) {
            // A fault of the program is recorded with its own text; the box says "Internal error".
            const InternalError::Caught caught = InternalError::TranslateAndLog("Dazavaz.Load");
            if (step != 5)
                TheHost().Prompts().MsgBox(
                    DazavazState::LoadErrorText(caught.Number, FromUtf8(caught.Description), step),
                    MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, std::u16string(ProgramInfo::kTitle));
        }
    }
}

void Dazavaz::CreateControls() {
    window_ = std::make_unique<Form>(*this);
    window_->setObjectName(QStringLiteral("Dazavaz"));
    window_->setWindowTitle(Q(DazavazMainModule::ProgramTitle()));
    IconLib::SetFormIcons(*window_, IconLib::Program::Analyzer, 101, false);
    // The size of a window that was never placed and cannot be maximised (no window manager).
    window_->resize(1024, 700);
    CreateMenus();

    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("Client"));
    client_->setMouseTracking(true);
    window_->setCentralWidget(client_);
    client_->installEventFilter(window_.get());

    toolbarBack_ = new QWidget(client_);
    toolbarBack_->setObjectName(QStringLiteral("ToolbarBack"));
    toolbarBack_->setFocusPolicy(Qt::ClickFocus);
    SetBackColor(*toolbarBack_, kToolbarBackColor);
    toolbarBack_->installEventFilter(window_.get());
    for (int32_t i = 0; i < DazavazState::kButtonCount; ++i) {
        const auto id = static_cast<Hb>(i);
        auto* button = new HoverButton(toolbarBack_);
        button->setObjectName(Q(DazavazState::ButtonName(id)));
        button->SetBackColor(kToolbarBackColor);
        button->SetPicture(Resources::ToolbarBitmap(Q(DazavazState::ButtonName(id))));
        button->SetToolTipText(Q(DazavazState::ButtonToolTip(id)));
        button->Size();
        QObject::connect(button, &HoverButton::Click, [this, id] { ButtonClicked(id); });
        buttons_[size_t(i)] = button;
    }

    tree_ = new DazavazTreePane(client_);
    // The tree's events; ProcedureDblClick is not answered.
    struct TreeEvents final : DazavazTreeOwner {
        explicit TreeEvents(Dazavaz& owner) : owner_(owner) {}
        void FileSelected(int32_t file) override { owner_.view_->SetCurrentView(file, 1); }
        void ModuleSelected(int32_t module) override { owner_.view_->SetCurrentView(module, 2); }
        void ProcedureSelected(int32_t proc) override { owner_.view_->TreeProcedureSelected(proc); }
        void FileDblClick(int32_t file) override { owner_.OpenFileItem(file); }
        void ShowPopupMenu(int32_t index, int32_t nodeType, float x, float y) override {
            owner_.ShowTreeMenu(index, nodeType, x, y);
        }
        Dazavaz& owner_;
    };
    treeEvents_ = std::make_unique<TreeEvents>(*this);
    tree_->Logic().SetOwner(treeEvents_.get());
    browser_ = new CodeViewWidget(client_);
    CreateView();
    browser_->setObjectName(QStringLiteral("Browser"));
    // The problem panel's pages are those the program's root installed (InstallInfoPanels).
    probView_ = new ProbView(client_);
    probView_->setObjectName(QStringLiteral("ProbView"));
    probView_->setEnabled(false);
    ConnectProbView();
    statusBar_ = new CvStatusBar(client_);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->Logic().UpButtonClick = [this] { probView_->GoUpsized(); };
    statusBar_->Logic().RequestStop = [] { AnalysisState().StopRequested = true; };
    for (QWidget** bar : {&hSplit_, &vSplit_}) {
        *bar = new QWidget(client_);
        SetBackColor(**bar, kButtonFace);
        (*bar)->installEventFilter(window_.get());
    }
    hSplit_->setObjectName(QStringLiteral("HSplit"));
    vSplit_->setObjectName(QStringLiteral("VSplit"));
    startPage_ = new AdPicture(client_);
    startPage_->setObjectName(QStringLiteral("AdPicture"));
    QObject::connect(startPage_, &AdPicture::AnalyzeClick, [this] { FileOpen(); });
    QObject::connect(startPage_, &AdPicture::TutorialClick, [this] { tutorialAction_->trigger(); });

    // Design places; the layout overrides them.
    panes_.VSplit = {DazavazLayout::kDesignVSplitLeft, 420, 45, 0};
    panes_.HSplit = {0, 0, 0, 45};
    Place(vSplit_, panes_.VSplit);
    DazavazMainModule::EndProgramOnClose(*window_, ReleaseAnalyzerData);
    // Installed after the program's end, so that it sees a close first.
    window_->installEventFilter(window_.get());
}

void Dazavaz::CreateMenus() {
    QMenuBar* bar = window_->menuBar();
    for (const DazavazMenus::Menu& table : DazavazMenus::Menus()) {
        QMenu* top =
            table.Popup ? new QMenu(Q(table.Caption), window_.get()) : bar->addMenu(Q(table.Caption));
        top->setObjectName(QString::fromLatin1(table.Name.data(), qsizetype(table.Name.size())));
        menus_.push_back(top);
        QObject::connect(top, &QMenu::aboutToShow, [this, top] { ApplyOpener(top); });
        QMenu* sub = nullptr;
        bool recentFiles = false;
        for (const DazavazMenus::Item& item : table.Items) {
            QMenu* into = item.Level > 0 && sub ? sub : top;
            const QString name = QString::fromLatin1(item.Name.data(), qsizetype(item.Name.size()));
            if (item.Run == DazavazMenus::Command::RecentFiles) {
                recentFiles = true;
                continue;
            }
            QAction* action = nullptr;
            if (item.Run == DazavazMenus::Command::Submenu) {
                sub = into->addMenu(Q(item.Caption));
                sub->setObjectName(name);
                menus_.push_back(sub);
                QObject::connect(sub, &QMenu::aboutToShow, [this, sub] { ApplyOpener(sub); });
                action = sub->menuAction();
            } else if (item.Run == DazavazMenus::Command::Separator) {
                action = into->addSeparator();
            } else {
                QString caption = Q(item.Caption);
                const QString key = QString::fromLatin1(item.Key.data(), qsizetype(item.Key.size()));
                // Ctrl+A stays with the problem list's selection, so it is neither bound nor shown.
                if (!key.isEmpty() && item.KeyText) caption += QLatin1Char('\t') + key;
                action = into->addAction(caption);
                if (!key.isEmpty() && !item.KeyText && key != QStringLiteral("Ctrl+A")) {
                    action->setShortcut(QKeySequence(key));
                    action->setShortcutContext(Qt::WindowShortcut);
                }
                action->setCheckable(item.Checkable);
                // The item itself, not its command: the Report menu's pages share one command.
                QObject::connect(action, &QAction::triggered, [this, &item] { RunItem(item); });
            }
            action->setObjectName(name);
            items_.emplace_back(action, &item);
            if (recentFiles && item.Run == DazavazMenus::Command::Separator) {
                recentFiles = false;
                fileListMenu_ =
                    std::make_unique<MenuControlArray>(*top, QStringLiteral("mFileList"), 0, action, true);
                fileListMenu_->Clicked = [this](int32_t index) { OpenRecentFile(index); };
            }
            if (item.Level == 0 && item.Run != DazavazMenus::Command::Submenu) sub = nullptr;
        }
    }
    CreatePlaceLists();
    analyzeAction_ = Action(QStringLiteral("mFileAnalyze"));
    detailsPanelAction_ = Action(QStringLiteral("mViewDetailsPanel"));
    tutorialAction_ = Action(QStringLiteral("mHelpTutorial"));
    tutorialItem_ = std::make_unique<ActionItem>(tutorialAction_);
    Action(QStringLiteral("mViewBookmarks"))->setEnabled(false);
    Action(QStringLiteral("mOptionsProblemsFiles"))->setEnabled(false);
    Action(QStringLiteral("mOutputSwitch0"))->setChecked(true);

    // The analyzer's own status, at any time, also during an analysis; no menu shows it.
    QAction* status = new QAction(QStringLiteral("Status"), window_.get());
    status->setObjectName(QStringLiteral("StatusReport"));
    status->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    status->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(status);
    QObject::connect(status, &QAction::triggered, [] { Report::StatusReport(); });
}

void Dazavaz::InitControls() {
    // Every step ignores its own errors: a step that fails leaves its control as designed.
    auto guarded = [](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            InternalError::PassOverInHandler("Dazavaz.InitControls");
        }
    };
    guarded([this] {
        if (VISUALFX::GetColorCount(window_.get()) <= 256) {
            startPage_->hide();
            SetBackColor(*toolbarBack_, kButtonFace);
            for (HoverButton* button : buttons_) button->SetBackColor(kButtonFace);
        } else {
            startPage_->show();
            startPage_->raise();
        }
    });
    guarded([] { Viewer::SelectReportDevice(ReportDevice::Display, ReportFileType::Text, u""); });
    guarded([this] {
        for (const char* name : {"mView", "mReport", "mEdit"})
            Menu(QString::fromLatin1(name))->menuAction()->setVisible(false);
    });
    guarded([this] {
        toolbar_.DisableToolbar();
        toolbar_.Enable(Hb::hbOpen, true);
        ApplyToolbar();
    });
    guarded([this] {
        fileList_ = std::make_unique<FileList>();
        fileList_->Init(8, u"Dazavaz files");
        fileList_->RegisterForm(*fileListMenu_);
    });
}

void Dazavaz::InitLayout() {
    layoutSuspended_ = true;
    auto guarded = [](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            InternalError::PassOverInHandler("Dazavaz.InitLayout");
        }
    };
    const double tppX = VISUALFX::TwipsPerPixelX(), tppY = VISUALFX::TwipsPerPixelY();
    guarded([this] { CoordSave::RestoreWindowPlacement(*window_, true, 2); });
    const int32_t thickness = DazavazLayout::BarThickness(tppX);
    const int32_t captionHeight = static_cast<int32_t>(SystemMetrics::GetCaptionHeight(2));
    ReadPanes();
    guarded([&] {
        const double stored = PROFILE32::ReadSetting(u"WindowPlacement", u"Dazavaz.HSplit", -1.0e30);
        const std::optional<double> value = stored == -1.0e30 ? std::nullopt : std::optional<double>(stored);
        hSplitter_ = std::make_unique<Splitter>();
        hSplitter_->Orientation(Splitter::Horizontal);
        hSplitter_->Border(Splitter::BorderTop,
                           static_cast<int32_t>(DazavazLayout::kLeastAboveHSplit / tppY));
        hSplitter_->Border(Splitter::BorderBottom,
                           static_cast<int32_t>(DazavazLayout::kLeastBelowHSplit / tppY));
        hSplitter_->Border(Splitter::BorderLeft, 0);
        hSplitter_->Border(Splitter::BorderRight, 0);
        hSplitter_->Width(static_cast<uint8_t>(thickness));
        hSplitter_->SplitObject(hSplit_);
        panes_.HSplit = {0, DazavazLayout::InitialHSplitTop(value, panes_.ClientHeight, captionHeight),
                         panes_.ClientWidth, ToTwips(thickness, tppY)};
        Place(hSplit_, panes_.HSplit);
    });
    guarded([this] { SetProbViewToHSplit(); });
    guarded([&] {
        const double stored = PROFILE32::ReadSetting(u"WindowPlacement", u"Dazavaz.VSplit", -1.0e30);
        const std::optional<double> value = stored == -1.0e30 ? std::nullopt : std::optional<double>(stored);
        vSplitter_ = std::make_unique<Splitter>();
        vSplitter_->Orientation(Splitter::Vertical);
        vSplitter_->Border(Splitter::BorderBottom, 0);
        vSplitter_->Border(Splitter::BorderTop, static_cast<int32_t>(toolbarBack_->height()) + 1);
        vSplitter_->Border(Splitter::BorderLeft,
                           static_cast<int32_t>(DazavazLayout::kLeastLeftOfVSplit / tppX));
        vSplitter_->Border(Splitter::BorderRight,
                           static_cast<int32_t>(DazavazLayout::kLeastRightOfVSplit / tppX));
        vSplitter_->SplitObject(vSplit_);
        vSplitter_->Width(static_cast<uint8_t>(thickness));
        panes_.VSplit = {DazavazLayout::InitialVSplitLeft(value, panes_.ClientWidth, panes_.VSplit.Left),
                         panes_.Tree.Top, ToTwips(thickness, tppX), panes_.ClientHeight};
        Place(vSplit_, panes_.VSplit);
    });
    guarded([this] {
        if (!PROFILE32::ReadSetting(u"Options", u"ProblemViewVisible", true)) {
            probView_->GoDownsized();
            statusBar_->ShowUpButton();
        } else {
            statusBar_->HideUpButton();
        }
    });
    guarded([this] { probView_->LoadSettings(QStringLiteral("Dazavaz.ProbView.ProblemListView")); });
    guarded([this] { detailsPanelAction_->setChecked(!probView_->Downsized()); });
    guarded([this] { UpdateCaption(); });
    guarded([this] { UpdateFonts(); });
    // The stored report format takes effect at start: a file format chosen in an earlier run sends
    // the reports to files again (and opens each in its viewer), as the check mark says.
    guarded([this] { SetReportFormat(OptionsModule::Options().ReportFormat); });
    guarded([this] { HotkeySettings::SetWindowHotkey(*window_, true); });
    layoutSuspended_ = false;
    ArrangeControls(false);
}

int32_t Dazavaz::ClientWidthTwips() const {
    return ToTwips(client_->width(), VISUALFX::TwipsPerPixelX());
}

int32_t Dazavaz::ClientHeightTwips() const {
    return ToTwips(client_->height(), VISUALFX::TwipsPerPixelY());
}

void Dazavaz::ReadPanes() {
    // A window not shown yet has not laid out its client area: it fills the window under the menus.
    if (!window_->isVisible())
        client_->setGeometry(0, window_->menuBar()->sizeHint().height(), window_->width(),
                             std::max(0, window_->height() - window_->menuBar()->sizeHint().height()));
    panes_.ClientWidth = ClientWidthTwips();
    panes_.ClientHeight = ClientHeightTwips();
    panes_.HbOpenHeight = BoxOf(ToolbarButton(Hb::hbOpen)).Height;
    panes_.StatusBarHeight = DazavazLayout::kStatusBarHeight;
    panes_.StartPageVisible = !startPage_->isHidden();
    panes_.PanelDownsized = probView_->Downsized();
    panes_.Panel.Height = BoxOf(probView_).Height;
    panes_.Tree.Top = panes_.HbOpenHeight + 60 + 45;
}

void Dazavaz::ApplyPanes() {
    Place(toolbarBack_, panes_.Strip);
    Place(statusBar_, panes_.StatusBar);
    if (panes_.StartPageVisible) {
        Place(startPage_, panes_.StartPage);
        startPage_->raise();
    }
    Place(hSplit_, panes_.HSplit);
    Place(vSplit_, panes_.VSplit);
    Place(tree_, panes_.Tree);
    Place(browser_, panes_.Browser);
    // The panel keeps its height while collapsed.
    DazavazLayout::Box panel = panes_.Panel;
    if (panes_.PanelDownsized) panel.Top = panes_.ClientHeight;
    Place(probView_, panel);
}

void Dazavaz::ArrangeControls(bool afterHSplitDrag) {
    if (layoutSuspended_ || !window_) return;
    if (window_->isMinimized()) {
        // Minimised: the other visible windows go out of sight and come back with the window.
        if (!savedVisibility_.empty()) return;
        for (QWidget* form : VISUALFX::LoadedForms()) {
            if (form == window_.get()) continue;
            savedVisibility_.emplace_back(form, form->isVisible());
            if (form->isVisible()) form->hide();
        }
        return;
    }
    const double tppY = VISUALFX::TwipsPerPixelY();
    if (window_->windowState() == Qt::WindowNoState)
        VISUALFX::LimitFormSize(*window_, DazavazLayout::kMinWindowWidth, 0, DazavazLayout::kMinWindowHeight,
                                0);
    // The toolbar strip fits the open button; every button is centred on its middle.
    HoverButton* open = ToolbarButton(Hb::hbOpen);
    open->Size();
    ReadPanes();
    toolbarBack_->setGeometry(0, 0, client_->width(), ToPx(panes_.HbOpenHeight + 60, tppY));
    open->move(open->x(), (toolbarBack_->height() - open->height()) / 2);
    ToolbarSupport::CenterButtonsOn(*toolbarBack_, *open);
    panes_.HSplit = BoxOf(hSplit_);
    panes_.VSplit = BoxOf(vSplit_);
    panes_.HSplit.Height = std::max(panes_.HSplit.Height, ToTwips(1, tppY));
    DazavazLayout::Arrange(panes_, afterHSplitDrag);
    ApplyPanes();
    if (!savedVisibility_.empty()) {
        for (auto& [form, visible] : savedVisibility_)
            if (form) form->setVisible(visible);
        savedVisibility_.clear();
    }
}

void Dazavaz::SetProbViewToHSplit() {
    try {
        ReadPanes();
        panes_.HSplit = BoxOf(hSplit_);
        DazavazLayout::SetProbViewToHSplit(panes_);
        if (!panes_.PanelDownsized) Place(probView_, panes_.Panel);
    } catch (...) {
        InternalError::PassOverInHandler("Dazavaz.SetProbViewToHSplit");
    }
}

void Dazavaz::PanelResized() {
    ReadPanes();
    panes_.HSplit = BoxOf(hSplit_);
    const bool down = probView_->Downsized();
    probView_->setVisible(!down);
    hSplit_->setVisible(!down);
    DazavazLayout::PanelResized(panes_);
    if (!down) {
        Place(hSplit_, panes_.HSplit);
        statusBar_->HideUpButton();
    } else {
        statusBar_->ShowUpButton();
    }
    detailsPanelAction_->setChecked(!down);
    PROFILE32::StoreSetting(u"Options", u"ProblemViewVisible", !down);
    ArrangeControls(false);
}

void Dazavaz::ArrangeToolbarButtons() {
    // Six groups from left to right, each after the last button of the group before it.
    const QWidget* start = nullptr;
    for (size_t group = 0; group + 1 < DazavazState::kGroupStarts.size(); ++group) {
        std::vector<QWidget*> row;
        for (int32_t i = DazavazState::kGroupStarts[group]; i < DazavazState::kGroupStarts[group + 1]; ++i)
            row.push_back(buttons_[size_t(i)]);
        ToolbarSupport::ArrangeButtons(start, row);
        start = row.back();
    }
}

void Dazavaz::ApplyToolbar() {
    for (int32_t i = 0; i < DazavazState::kButtonCount; ++i)
        buttons_[size_t(i)]->SetEnabled(toolbar_.Enabled(static_cast<Hb>(i)));
}

void Dazavaz::Resized() {
    ArrangeControls(false);
}

void Dazavaz::WindowStateChanged() {
    ArrangeControls(false);
}

bool Dazavaz::ClientEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            ArrangeControls(false);
            break;
        case QEvent::MouseMove:
            if (hSplitter_) hSplitter_->SplitterFormMouseMove();
            if (vSplitter_) vSplitter_->SplitterFormMouseMove();
            break;
        case QEvent::MouseButtonRelease:
            if (hSplitter_ && hSplitter_->SplitterFormMouseUp()) {
                ArrangeControls(true);
            } else if (vSplitter_ && vSplitter_->SplitterFormMouseUp()) {
                ArrangeControls(false);
                browser_->update();
            }
            break;
        default:
            break;
    }
    return false;
}

bool Dazavaz::BarEvent(QWidget* bar, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const double tppX = VISUALFX::TwipsPerPixelX(), tppY = VISUALFX::TwipsPerPixelY();
    const auto x = static_cast<int32_t>(std::nearbyint(mouse->position().x() * tppX));
    const auto y = static_cast<int32_t>(std::nearbyint(mouse->position().y() * tppY));
    if (bar == hSplit_ && hSplitter_) {
        hSplitter_->SplitterMouseDown(client_, x, y);
    } else if (bar == vSplit_ && vSplitter_) {
        // The stretched bar spans only the upper panes.
        vSplitter_->Border(Splitter::BorderTop, static_cast<int32_t>(panes_.Tree.Top / tppY));
        vSplitter_->Border(
            Splitter::BorderBottom,
            static_cast<int32_t>(std::nearbyint((ClientHeightTwips() - BoxOf(hSplit_).Top) / tppY)));
        vSplitter_->SplitterMouseDown(client_, x, y);
    }
    return true;
}

bool Dazavaz::CloseRequested() {
    // The windows and tables must not go while the analysis loop runs below this event: the stop
    // flag ends it, and the window closes once the driver has returned.
    if (AnalysisState().AnalysisRunning) {
        AnalysisState().StopRequested = true;
        closePending_ = true;
        return false;
    }
    return true;
}

void Dazavaz::Unloading() {
    if (unloaded_) return;
    unloaded_ = true;
    try {
        CoordSave::SaveWindowPlacement(*window_);
    } catch (...) {
        InternalError::PassOverInHandler("Dazavaz.Unloading");
    }
    SaveSplitterPositions();
    probView_->SaveSettings(QStringLiteral("Dazavaz.ProbView.ProblemListView"));
}

void Dazavaz::SaveSplitterPositions() {
    const double tppX = VISUALFX::TwipsPerPixelX(), tppY = VISUALFX::TwipsPerPixelY();
    PROFILE32::StoreSetting(u"WindowPlacement", u"Dazavaz.VSplit", double(ToTwips(vSplit_->x(), tppX)));
    if (!probView_->Downsized())
        PROFILE32::StoreSetting(u"WindowPlacement", u"Dazavaz.HSplit", double(ToTwips(hSplit_->y(), tppY)));
}

void Dazavaz::UpdateFonts() {
    tree_->UpdateFonts();
    probView_->UpdateFonts();
    browser_->update();
    statusBar_->UpdateFonts();
    ThingListsUpdateFonts();
}

void Dazavaz::EnableProbView() {
    if (!probView_)
        throw VBError(91, "Dazavaz.EnableProbView", "Object variable or With block variable not set");
    probView_->setEnabled(true);
    probView_->Enable();
}

bool Dazavaz::ProbViewEnabled() const {
    return probView_ && probView_->isEnabled();
}

void Dazavaz::Show() {
    if (!window_) throw VBError(91, "Dazavaz.Show", "Object variable or With block variable not set");
    window_->show();
    ArrangeControls(false);
}

void Dazavaz::Refresh() {
    if (window_) window_->repaint();
}

void Dazavaz::InitImages() {
    // The problem panel shows the program's one icon list, as every tree and list does.
    if (probView_) {
        const QList<QPixmap>& pixmaps = Images::ProgramPixmaps();
        probView_->InitImages(PanelImages(pixmaps.begin(), pixmaps.end()));
    }
}

std::u16string Dazavaz::Caption() const {
    if (!window_) return {};
    return window_->windowTitle().toStdU16String();
}

MenuItemHandle& Dazavaz::HelpTutorialMenuItem() {
    if (!tutorialItem_)
        throw VBError(91, "Dazavaz.mHelpTutorial", "Object variable or With block variable not set");
    return *tutorialItem_;
}

void Dazavaz::UpdateCaption() {
    std::u16string name, version;
    bool titleUsed = false;
    if (AnalysisState().Kind != InputKind::None) ProjFile::GetDazavazTitle(name, titleUsed, version);
    window_->setWindowTitle(Q(DazavazState::Caption(DazavazMainModule::ProgramTitle(), AnalysisState().Kind,
                                                    name, StartupState::Current().AutoQuit)));
}

void Dazavaz::FileOpen() {
    if (AnalysisState().AnalysisRunning) {
        TheHost().Prompts().MsgBox(u"Analysis in progress. End current analysis first.",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ProgramInfo::kTitle));
        return;
    }
    StartAnalysis(u"");
}

int Dazavaz::StartAnalysis(std::u16string_view file) {
    return RunAnalysis(file, false);
}

void Dazavaz::Reanalyze() {
    if (AnalysisState().AnalysisRunning) return;
    RunAnalysis(u"", true);
}

bool Dazavaz::HasInput() const {
    return AnalysisState().Kind != InputKind::None;
}

int Dazavaz::RunAnalysis(std::u16string_view file, bool reanalyze) {
    // The window's events run during an analysis (its yields): a second start from the File menu
    // or the recent files would empty the tables under the running one.
    if (AnalysisState().AnalysisRunning) return static_cast<int>(AnalysisStartResult::NotCompleted);
    // Nor while a flowchart hand-off waits for Flowquill: it would hand over emptied tables.
    if (DDE::Waiting()) return static_cast<int>(AnalysisStartResult::NotCompleted);
    Load();
    Host host(*this);
    AnalysisStartResult result;
    {
        ScopedYieldHook yield([&host] {
            if (host.Pacer().Due()) QCoreApplication::processEvents();
            return AnalysisState().StopRequested;
        });
        result = Analysis1::StartAnalysis(file, reanalyze, host);
    }
    // A close asked for during the analysis completes now that nothing runs below it.
    if (closePending_) {
        closePending_ = false;
        window_->close();
    }
    return static_cast<int>(result);
}

void Dazavaz::OpenRecentFile(int32_t index) {
    if (index <= 0 || !fileList_) return;
    const std::u16string file = fileList_->GetFilename(index);
    // An empty name would open the file dialog instead of a recent file.
    if (file.empty()) return;
    if (StartAnalysis(file) == static_cast<int>(AnalysisStartResult::OpenFailed)) fileList_->RemoveFile(file);
}

bool Dazavaz::StartAnalysis1() {
    bool ok = true;
    auto step = [&ok](const std::function<void()>& run) {
        try {
            run();
        } catch (...) {
            InternalError::PassOverInHandler("Dazavaz.StartAnalysis1");
            ok = false;
        }
    };
    // A reanalysis whose file selection the user cancels gives back the analysis on screen (the
    // driver has put it aside by now), and the code view its places.
    step([this] {
        if (view_) view_->KeepPlaces();
    });
    step([this] { CloseDazavaz(); });
    step([this] {
        toolbar_.DisableToolbar();
        ApplyToolbar();
    });
    step([this] { statusBar_->ShowPanelText(u"Starting analysis", u""); });
    step([this] { statusBar_->EnableStop(); });
    step([this] {
        toolbar_.AnalysisStarting();
        ApplyToolbar();
    });
    step([this] {
        if (Tutorial) Tutorial->ShowPage(2);
    });
    return ok;
}

bool Dazavaz::StartAnalysis2(bool newAnalysis) {
    if (newAnalysis && view_) view_->DropKeptPlaces();
    StoreAfterAnalysis();
    UpdateCaption();
    // The settings change below as the analysis starts, and each change is a file written and
    // flushed to the disk: they are written once the analysis has ended, when the window is free,
    // and shown at once.
    // What was opened as a whole (a list, a project, a group, a solution or a folder) becomes the
    // newest recent file; several inputs combined are no file to open again.
    const InputKind kind = AnalysisState().Kind;
    if (kind >= InputKind::DazavazList && kind <= InputKind::Folder && fileList_) {
        fileList_->HoldStores(true);
        fileList_->AddFile(AnalysisState().InputPath);
        pendingStores_.push_back([list = fileList_.get()] { list->HoldStores(false); });
    }
    // The open and save dialogs start in the folder of what is analysed, however it was opened
    // (command line, recent files, a dropped file), unless the user fixed the project directory.
    if (kind >= InputKind::DazavazList && kind <= InputKind::Folder && !AnalysisState().InputPath.empty()) {
        const std::u16string folder = Filename::GetDirectory(AnalysisState().InputPath);
        DazavazMainModule::SetDazavazDirectory(folder, false, false);
        pendingStores_.push_back([folder] { DazavazMainModule::SetDazavazDirectory(folder, false); });
    }
    for (const char* name : {"mView", "mReport", "mAddIns", "mEdit", "mEnterprise"})
        Menu(QString::fromLatin1(name))->menuAction()->setVisible(true);
    // The driver applies the chosen build configuration right after this returns.
    startPage_->hide();
    panes_.StartPageVisible = false;
    ArrangeControls(false);
    window_->repaint();
    QCoreApplication::processEvents();
    FileModule::SetShortNames();
    std::u16string name, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(name, titleUsed, version);
    // A folder shows its files under their folders, several projects under their project nodes.
    tree_->SetStyle(DazavazMenus::TreeStyle(kind == InputKind::Folder, Projs().Count()));
    for (const char* check : {"mViewPaths", "mTreePopupStyle", "mTreePopup2Style"})
        Action(QString::fromLatin1(check))->setChecked(kind == InputKind::Folder);
    tree_->Build();
    tree_->Expand();
    if (Usage && newAnalysis)
        pendingStores_.push_back([usage = Usage] { usage->Add(UsageCounter::AnalysesStarted, 1); });
    return true;
}

void Dazavaz::StoreAfterAnalysis() {
    for (const std::function<void()>& store : std::exchange(pendingStores_, {})) store();
}

void Dazavaz::AnalysisRestored() {
    tree_->Clear();
    StartAnalysis2(false);
    if (AnalysisState().AnalysisPhase >= 1) Phase1Done();
    if (AnalysisState().AnalysisPhase >= 2) Phase2Done();
    // The code view at the view and row the cancelled start left, with its Back and Forward.
    if (view_) view_->RestorePlaces();
}

void Dazavaz::Phase1Done() {
    // The windows show and link library text from here on: its pseudo-source is built now, as the
    // probe builds it only for what it writes.
    AnalysisAssembly::CreateLib2Hypertext();
    toolbar_.Phase1Done();
    ApplyToolbar();
    probView_->ForceRefresh();
    browser_->Model().GeneralUpdate(true, -1);
    browser_->update();
    if (bookmarks_) {
        bookmarks_->Load();
        ListBookmarks();
    }
}

void Dazavaz::Phase2Done() {
    browser_->Model().GeneralUpdate(true, -1);
    browser_->update();
    probView_->ForceRefresh();
    toolbar_.Phase2Done();
    ApplyToolbar();
    tree_->Update_Phase2();
    probView_->Populate();
    ThingListsShowData();
    // A constants window opened after phase 1 rebuilds its list from the finished tables.
    if (auto* constants = static_cast<ConstantAnalysis*>(constants_.data())) constants->Phase2Complete();
}

void Dazavaz::EndAnalysis() {
    // The gauge's last caption stays in the left panel once it halts.
    QuilGauge& gauge = statusBar_->Gauge();
    gauge.Caption(AnalysisState().AnalysisCompleted ? u"Ready!" : u"Analysis not completed.");
    statusBar_->ShowPanelText(u"", u"");
    gauge.Halt();
    statusBar_->HideStop();
    analyzeAction_->setEnabled(true);
    toolbar_.AnalysisEnded();
    ApplyToolbar();
    if (Tomewright) Tomewright->Update();
    if (Tutorial) Tutorial->AnalysisReady();
    // The settings the start changed are written a moment after the analysis has ended, once the
    // window has shown it and answered what waited for it; before the next analysis or the
    // window's end, if either comes first.
    if (!pendingStores_.empty())
        QTimer::singleShot(kStoreAfterAnalysisDelay, window_.get(), [this] { StoreAfterAnalysis(); });
    if (CurFile() == 0 && AnalysisState().AnalysisPhase >= 1) ShowStartFile();
    // Told once an analysis, over its results: the references it could not read leave names
    // unresolved that the user would otherwise take for faults of the code. A solution may name
    // dozens; the box names the first ones, so that it stays on the screen.
    if (AnalysisState().AnalysisPhase >= 1) {
        const std::u16string note = Analysis1::UnlocatedAssembliesNote(12);
        if (!note.empty())
            TheHost().Prompts().MsgBox(note, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                                       std::u16string(ProgramInfo::kTitle));
    }
}

void Dazavaz::CloseDazavaz() {
    // Every window of the analysis goes, from the last loaded to the first, but the kept ones.
    childWindows_.UnloadForClose();
    const std::vector<QWidget*> forms = VISUALFX::LoadedForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QWidget* form = *it;
        if (form == window_.get() || !form->isVisible()) continue;
        QString name = form->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(form->metaObject()->className()).section(QStringLiteral("::"), -1);
        if (DazavazState::KeptByClose(name.toStdU16String())) continue;
        form->hide();
        form->close();
    }
    // The windows the main window keeps go with the analysis they show: the next one opens them
    // anew on its own tables.
    for (QPointer<QWidget>* kept : {&refs_, &constants_, &duplicates_}) {
        delete kept->data();
        *kept = nullptr;
    }
    AnalysisState().AnalysisPhase = 0;
    tree_->Clear();
    if (bookmarkItems_) bookmarkItems_->SetMenuEnabled(false);
    probView_->setEnabled(false);
    ANALYSIS2::ClearMemory();
    Totals().Reset();
    probView_->Clear(true);
    probView_->setEnabled(true);
    browser_->Model().ClearView();
    browser_->update();
    if (view_) view_->Clear();
    if (history_) history_->Clear();
    AnalysisState().ResetInput();
    UpdateCaption();
}

void Dazavaz::ShowStartFile() {
    // The start-up object's file of the first project that names one, else the first parsed file.
    int32_t file = 0;
    for (int32_t p = 1; p <= Projs().Count() && file == 0; ++p) {
        const int32_t start = Projs()[p].StartUpFileNr;
        if (start >= 1 && start <= Files().Count()) file = start;
    }
    for (int32_t f = 1; f <= Files().Count() && file == 0; ++f)
        if (Files()[f].CodeParsed && !Files()[f].IsBinary) file = f;
    // Shown whole, with every procedure's links; the code view reports the file back, which
    // makes its first entry the current view.
    if (file != 0) browser_->SetCurrentView(file, 1, u"");
}

namespace {

// The graph window's view of the main window.
class GraphavelMain final : public GraphavelMainWindow {
  public:
    explicit GraphavelMain(Dazavaz& main) : main_(main) {}
    int32_t CurProc() const override { return main_.CurProc(); }
    int32_t CurFile() const override { return main_.CurFile(); }
    int32_t CurModule() const override { return main_.CurModule(); }
    void SetCurrentView(int32_t value, int32_t viewType) override { main_.SetCurrentView(value, viewType); }
    void Focus() override {
        main_.Widget()->activateWindow();
        main_.Widget()->raise();
    }

  private:
    Dazavaz& main_;
};

}  // namespace

void Dazavaz::ShowGraphavel() {
    static GraphavelMain main(*this);
    GraphavelForm::Instance(main, Widget()).Logic().ShowGraphavel();
}

void Dazavaz::ButtonClicked(Hb button) {
    if (!toolbar_.Enabled(button)) return;
    using C = DazavazMenus::Command;
    switch (button) {
        case Hb::hbSummaryReport:
            Report::SummaryReport();
            return;
        case Hb::hbQualityReport:
            Report::DesignQualityReport();
            return;
        case Hb::hbTomesmith:
            // The documentation wizard, or the information that an analysis comes first.
            Tomesmith::ShowTomewright();
            return;
        case Hb::hbGraphavel:
            ShowGraphavel();
            return;
        case Hb::hbReportType:
            if (QMenu* output = Menu(QStringLiteral("mOutput"))) {
                QWidget* b = ToolbarButton(button);
                output->popup(b->mapToGlobal(QPoint(0, b->height())));
            }
            return;
        default:
            break;
    }
    // A click runs the same command as the button's menu twin.
    const C twin = DazavazMenus::ToolbarCommand(button);
    if (twin == C::FileOpen) {
        FileOpen();
        return;
    }
    RunCommand(twin);
}

void Dazavaz::ConnectProbView() {
    // The current-view requests of the panel: locations go to the code view; the rest are kept.
    auto record = [this](QString call) { navigation_.push_back(std::move(call)); };
    probView_->Services.ProblemOptionsDisplay = [this] {
        return ProblemOptions::Display(filterEditorMemory_, window_.get());
    };
    probView_->Services.ProblemReport = [](int32_t fileNr) { Report::ProblemReport(fileNr); };
    ProbViewEvents& events = probView_->Events;
    events.Resized = [this] { PanelResized(); };
    events.PopupMenuProblemReports = [this, record](int x, int y) {
        record(QStringLiteral("PopupMenuProblemReports(%1, %2)").arg(x).arg(y));
        PopupProblemReports(x, y);
    };
    events.ShowHypertextLocation = [this, record](int32_t type, int32_t nr, const std::u16string& text,
                                                  int32_t line, bool selectLine, bool highlight,
                                                  int32_t lines) {
        record(QStringLiteral("ShowHypertextLocation(%1, %2, \"%3\", %4, %5, %6, %7)")
                   .arg(type)
                   .arg(nr)
                   .arg(Q(text))
                   .arg(line)
                   .arg(selectLine ? QStringLiteral("True") : QStringLiteral("False"))
                   .arg(highlight ? QStringLiteral("True") : QStringLiteral("False"))
                   .arg(lines));
        // The panel's line is one-based within its location; the code view counts rows from 0.
        view_->ShowHypertextLocation(type, nr, text, std::max(0, line - 1), selectLine, highlight, lines);
    };
    events.ShowVBModule = [this](int32_t nr) { view_->PanelShowVBModule(nr); };
    events.ShowFile = [this](int32_t nr) { view_->SetCurrentView(nr, 1); };
    events.ShowStruct = [this](int32_t nr) { view_->ShowStruct(nr); };
    events.ShowLocalIdent = [this](int32_t nr) { view_->ShowLocalIdent(nr); };
    events.ShowIdent = [this](int32_t nr) { view_->ShowIdent(nr); };
    events.RequireHypertextRefresh = [this] {
        browser_->Model().GeneralUpdate(true, -1);
        browser_->update();
    };
}

void Dazavaz::ShowAbout() {
    try {
        About::ShowModal(window_.get());
    } catch (...) {
        InternalError::PassOverInHandler("Dazavaz.ShowAbout");
    }
}

}  // namespace codrovan
