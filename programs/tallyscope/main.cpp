// The metrics viewer: starts Qt, installs the Qt message windows, reads the start options and
// shows the database named on the command line.
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QMenuBar>

#include "platform/SettingsStore.h"
#include "viewer/DatabaseOverview.h"
#include "viewer/General.h"
#include "viewer/ViewerStart.h"
#include "viewer/ui/StandInWindow.h"
#include "viewer/ui/ViewerMenus.h"
#include "windows/dialogs/ui/QtPrompts.h"

namespace codrovan {
namespace {

// The viewer's message boxes carry its own title where the caller leaves the title empty.
class ViewerPrompts final : public UserPrompts {
  public:
    explicit ViewerPrompts(UserPrompts& inner) : inner_(inner) {}
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        MessageBoxRequest titled = request;
        if (titled.title.empty()) titled.title = General::kProgramTitle;
        return inner_.MessageBox(titled);
    }
    std::optional<std::u16string> InputBox(const InputBoxRequest& request) override {
        return inner_.InputBox(request);
    }
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override {
        return inner_.FileDialog(request);
    }
    std::u16string FolderDialog(const FolderDialogRequest& request) override {
        return inner_.FolderDialog(request);
    }

  private:
    UserPrompts& inner_;
};

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    using namespace codrovan;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(General::kProgramTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(General::VersionText(true)));
    QtPrompts qtPrompts;
    ViewerPrompts prompts(qtPrompts);
    ScopedUserPrompts installed(prompts);

    // Qt has taken its own options out of the arguments.
    std::vector<std::u16string> arguments;
    const QStringList all = QApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdU16String());
    const ViewerStart start = ViewerStart::Parse(arguments, QDir::currentPath().toStdU16String(),
                                                 SettingsStore::ForApplication("tallyscope"));

    DatabaseOverview overview;
    overview.Caption = General::MainWindowCaption();
    if (!start.DatabaseFile.empty()) {
        std::u16string errorText;
        overview = DatabaseOverview::Load(start.DatabaseFile, errorText);
        // The header checks have shown their own warning; a refused structure is told here.
        if (!overview.Opened && errorText != u"Database header verification failed." && !errorText.empty())
            prompts.MsgBox(errorText, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
    }
    StandInWindow window(overview);
    // The stand-in shows every stored metric, so a changed selection needs no reload yet.
    auto* menus = new QMenuBar(&window);
    ViewerMenus::AddMenus(*menus, SettingsStore::ForApplication("tallyscope"), window, {});
    window.layout()->setMenuBar(menus);
    window.show();
    return QApplication::exec();
}
