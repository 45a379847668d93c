/*
 * Adds the Options and Help menus to a window's menu bar and runs their commands. AddMenus ties
 * each action to ShowSelections or ShowAbout, which can also be called directly.
 */
#include "tallyscope/ui/ViewerMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "tallyscope/General.h"
#include "tallyscope/ui/MetricSelectionWindow.h"
#include "toolkit/widgets/AboutGeneral.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/Zuzavezo.h"

namespace codrovan::ViewerMenus {

AboutGeneralRequest AboutRequest() {
    return {std::u16string(General::kProgramTitle), General::VersionText(true) + u" for Codrovan v10.3",
            u"Metrics database viewer. This program reads .mtx files. "
            u"If you have already saved .mtx files, select Databases in the File menu to locate them. "};
}

void ShowAbout(QWidget* owner) {
    AboutGeneral::Display(AboutRequest(), Zuzavezo::GetZuzavezo(), owner);
}

void ShowSelections(SettingsStore& store, QWidget* owner, const std::function<void()>& selectionChanged) {
    Hourglass hourglass;
    // The callback runs only when the editor returns true, and an empty function is skipped. The
    // hourglass object lives until the callback has returned, so it spans the reload too.
    if (MetricSelectionWindow::Display(store, owner) && selectionChanged) selectionChanged();
}

void AddMenus(QMenuBar& bar, SettingsStore& store, QWidget& window, std::function<void()> selectionChanged) {
    QMenu* options = bar.addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mOptions"));
    QAction* selections = options->addAction(QStringLiteral("&Selections..."));
    selections->setObjectName(QStringLiteral("mOptionsSelections"));
    // The window is the connection's context, so the lambda goes when the window does. The store
    // is captured by reference and must outlive the window.
    QObject::connect(selections, &QAction::triggered, &window, [&store, &window, selectionChanged] {
        ShowSelections(store, &window, selectionChanged);
    });
    QMenu* help = bar.addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mHelp"));
    QAction* about = help->addAction(QStringLiteral("&About Tallyscope"));
    about->setObjectName(QStringLiteral("mHelpAbout"));
    QObject::connect(about, &QAction::triggered, &window, [&window] { ShowAbout(&window); });
}

}  // namespace codrovan::ViewerMenus
