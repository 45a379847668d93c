// The main window's opener of the call-tree window: loaded once and kept until the analysis
// closes, placed at the main window's left edge at its first showing, then following the current
// procedure or file.
#include <QPointer>
#include <algorithm>

#include "database/Tables.h"
#include "mainwindow/DazavazState.h"
#include "mainwindow/ui/Dazavaz.h"
#include "trees/ui/CallTree.h"
#include "trees/ui/DazavazTreePane.h"

namespace codrovan {

namespace {

QPointer<CallTree>& CallTreeWindow() {
    static QPointer<CallTree> window;
    return window;
}

// The call-tree window as one of the windows that closing the analysis unloads: its nodes name
// table entries.
class CallTreeChild final : public DazavazState::ChildWindow {
  public:
    std::u16string Name() const override { return u"CallTree"; }
    void Unload() override {
        if (CallTree* window = CallTreeWindow().data()) {
            window->close();
            delete window;
        }
    }
};

bool IsRealProcedure(int32_t procNr) {
    return Procs().IsValid(procNr) && !Procs()[procNr].IsDeclarations;
}

}  // namespace

void Dazavaz::ShowCallTree() {
    QPointer<CallTree>& slot = CallTreeWindow();
    if (!slot) {
        auto* window = new CallTree(Widget());
        slot = window;
        if (tree_) window->InitImageList(tree_->GetImageList());
        QObject::connect(window, &CallTree::ShowFile, Widget(),
                         [this](int32_t fileNr) { SetCurrentView(fileNr, 1); });
        QObject::connect(window, &CallTree::ShowProc, Widget(),
                         [this](int32_t procNr) { SetCurrentView(procNr, 3); });
        // At the main window's left edge, vertically centred on it.
        const QRect main = Widget()->frameGeometry();
        window->move(main.left(),
                     main.top() + std::max(0, (main.height() - window->frameGeometry().height()) / 2));
        if (curFile_ <= 0)
            window->Build(0, 0);
        else if (IsRealProcedure(curProc_))
            window->Build(1, curProc_);
        else
            window->Build(0, curFile_);
        static const auto child = std::make_shared<CallTreeChild>();
        const auto& loaded = ChildWindows().Windows();
        if (std::find(loaded.begin(), loaded.end(), child) == loaded.end()) ChildWindows().Add(child);
    } else if (IsRealProcedure(curProc_)) {
        slot->SelectProcedure(curProc_);
    } else {
        slot->SelectFile(curFile_);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
}

}  // namespace codrovan
