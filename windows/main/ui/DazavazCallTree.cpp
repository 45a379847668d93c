// The main window's opener of the call-tree window: loaded once and kept until the analysis
// closes, placed at the main window's left edge at its first showing, then following the current
// procedure or file.
#include "windows/main/ui/DazavazCallTree.h"

#include <QPointer>
#include <algorithm>

#include "tables/Tables.h"
#include "windows/main/DazavazState.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/trees/ui/CallTree.h"
#include "windows/trees/ui/DazavazTreePane.h"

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

}  // namespace

bool CallTreeWindowLoaded() {
    return !CallTreeWindow().isNull();
}

void LoadCallTreeWindow(Dazavaz& main) {
    QPointer<CallTree>& slot = CallTreeWindow();
    if (slot) return;
    auto* window = new CallTree(main.Widget());
    slot = window;
    if (main.Tree()) window->InitImageList(main.Tree()->GetImageList());
    QObject::connect(window, &CallTree::ShowFile, main.Widget(),
                     [&main](int32_t fileNr) { main.SetCurrentView(fileNr, 1); });
    QObject::connect(window, &CallTree::ShowProc, main.Widget(),
                     [&main](int32_t procNr) { main.SetCurrentView(procNr, 3); });
    // At the main window's left edge, vertically centred on it.
    const QRect frame = main.Widget()->frameGeometry();
    window->move(frame.left(),
                 frame.top() + std::max(0, (frame.height() - window->frameGeometry().height()) / 2));
    static const auto child = std::make_shared<CallTreeChild>();
    const auto& loaded = main.ChildWindows().Windows();
    if (std::find(loaded.begin(), loaded.end(), child) == loaded.end()) main.ChildWindows().Add(child);
}

void BuildCallTree(int32_t kind, int32_t nr) {
    if (CallTree* window = CallTreeWindow().data()) window->Build(kind, nr);
}

void SelectCallTreeProcedure(int32_t procNr) {
    if (CallTree* window = CallTreeWindow().data()) window->SelectProcedure(procNr);
}

void SelectCallTreeFile(int32_t fileNr) {
    if (CallTree* window = CallTreeWindow().data()) window->SelectFile(fileNr);
}

void ShowCallTreeWindow() {
    if (CallTree* window = CallTreeWindow().data()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

}  // namespace codrovan
