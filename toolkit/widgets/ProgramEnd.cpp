#include "toolkit/widgets/ProgramEnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan::DazavazMainModule {

namespace {

bool& Ending() {
    static bool ending = false;
    return ending;
}

// Watches the main window for its close.
class CloseWatcher final : public QObject {
  public:
    explicit CloseWatcher(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) EndProgram(false);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void EndProgramOnClose(QWidget& mainWindow) {
    new CloseWatcher(mainWindow);
}

void EndProgram(bool forced) {
    if (Ending()) return;
    Ending() = true;
    std::vector<QPointer<QWidget>> forms;
    for (QWidget* form : VISUALFX::LoadedForms()) forms.emplace_back(form);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        if (!*it) continue;
        // Hidden first, so that a window refusing to close is out of sight all the same.
        (*it)->hide();
        (*it)->close();
    }
    OptionsModule::SaveOptions();
    QCoreApplication::quit();
}

bool ProgramEnding() {
    return Ending();
}

void ResetProgramEnd() {
    Ending() = false;
}

void AddMenuShortcutText(QAction& item, const QString& text) {
    item.setText(item.text() + QLatin1Char('\t') + text);
}

}  // namespace codrovan::DazavazMainModule
