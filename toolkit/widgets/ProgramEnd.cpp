#include "toolkit/widgets/ProgramEnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <utility>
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
    CloseWatcher(QWidget& window, ReleaseProgramData release)
        : QObject(&window), release_(std::move(release)) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) EndProgram(false, release_);
        return QObject::eventFilter(watched, event);
    }

  private:
    ReleaseProgramData release_;
};

}  // namespace

void EndProgramOnClose(QWidget& mainWindow, ReleaseProgramData release) {
    new CloseWatcher(mainWindow, std::move(release));
}

bool EndProgram(bool forced, const ReleaseProgramData& release) {
    if (Ending()) return false;
    Ending() = true;
    std::vector<QPointer<QWidget>> forms;
    for (QWidget* form : VISUALFX::LoadedForms()) forms.emplace_back(form);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        if (!*it || (*it)->isHidden()) {
            if (*it) (*it)->close();
            continue;
        }
        if ((*it)->close() || !*it) continue;
        // A window that hid itself closes when its work is done (a load under way); one that
        // stays in sight was kept by its user, which calls the end off unless it is forced.
        if (forced || (*it)->isHidden()) {
            (*it)->hide();
            continue;
        }
        Ending() = false;
        return false;
    }
    release();
    OptionsModule::SaveOptions();
    QCoreApplication::quit();
    return true;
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
