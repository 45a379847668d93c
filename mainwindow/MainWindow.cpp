#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>

#include "analysis/startup/ProgramInfo.h"
#include "analysis/startup/ui/About.h"
#include "platform/VBError.h"

namespace codrovan {

namespace {

QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace

class MainWindow::ActionItem final : public MenuItemHandle {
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

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

void MainWindow::Load() {
    if (window_) return;
    window_ = std::make_unique<QMainWindow>();
    window_->setObjectName(QStringLiteral("Dazavaz"));
    window_->setWindowTitle(Q(ProgramInfo::kTitle));
    window_->resize(900, 640);

    QMenu* file = window_->menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    QObject::connect(exit, &QAction::triggered, window_.get(), &QWidget::close);

    QMenu* help = window_->menuBar()->addMenu(QStringLiteral("&Help"));
    tutorialAction_ = help->addAction(QStringLiteral("&Tutorial"));
    tutorialAction_->setObjectName(QStringLiteral("mHelpTutorial"));
    tutorialItem_ = std::make_unique<ActionItem>(tutorialAction_);
    QAction* about =
        help->addAction(QStringLiteral("&About ") + Q(ProgramInfo::kTitle) + QStringLiteral("..."));
    about->setObjectName(QStringLiteral("mHelpAbout"));
    QObject::connect(about, &QAction::triggered, [this] { ShowAbout(); });

    centre_ = new QLabel(QStringLiteral("Open a project, group, solution or folder to analyze it."));
    centre_->setObjectName(QStringLiteral("Centre"));
    centre_->setAlignment(Qt::AlignCenter);
    window_->setCentralWidget(centre_);

    auto* dock = new QDockWidget(QStringLiteral("Problems"), window_.get());
    dock->setObjectName(QStringLiteral("ProbViewDock"));
    probView_ = new QListWidget(dock);
    probView_->setObjectName(QStringLiteral("ProbView"));
    probView_->setEnabled(false);
    dock->setWidget(probView_);
    window_->addDockWidget(Qt::BottomDockWidgetArea, dock);

    window_->statusBar()->showMessage(QStringLiteral("Ready"));
}

void MainWindow::EnableProbView() {
    if (!probView_)
        throw VBError(91, "Dazavaz.EnableProbView", "Object variable or With block variable not set");
    probView_->setEnabled(true);
}

bool MainWindow::ProbViewEnabled() const {
    return probView_ && probView_->isEnabled();
}

void MainWindow::Show() {
    if (!window_) throw VBError(91, "Dazavaz.Show", "Object variable or With block variable not set");
    window_->show();
}

void MainWindow::Refresh() {
    if (window_) window_->repaint();
}

void MainWindow::InitImages() {
    // The problem panel takes the project tree's images; neither has images yet.
    imagesSet_ = true;
}

std::u16string MainWindow::Caption() const {
    if (!window_) return {};
    return window_->windowTitle().toStdU16String();
}

MenuItemHandle& MainWindow::HelpTutorialMenuItem() {
    if (!tutorialItem_)
        throw VBError(91, "Dazavaz.mHelpTutorial", "Object variable or With block variable not set");
    return *tutorialItem_;
}

int MainWindow::StartAnalysis(std::u16string_view file) {
    Load();
    QString path = Q(file);
    QFileInfo info(path);
    window_->setWindowTitle(Q(ProgramInfo::kTitle) + QStringLiteral(" - ") + info.fileName());
    if (!info.exists()) {
        window_->statusBar()->showMessage(QStringLiteral("Cannot find ") + path);
        return 1;
    }
    centre_->setText(path);
    window_->statusBar()->showMessage(QStringLiteral("Opened ") + path);
    return 2;
}

void MainWindow::ShowAbout() {
    About::ShowModal(window_.get());
}

}  // namespace codrovan
