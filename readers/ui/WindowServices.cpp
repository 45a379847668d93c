/*
 * Provides the default folder picker and a placement store that keeps each window's geometry as
 * one line of text in the settings. Saving and restoring are keyed by the window's object name, so
 * that name must be set before either call and be distinct per window. A window without a name is
 * neither saved nor restored.
 */
#include "readers/ui/WindowServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "common/PROFILE32.h"
#include "platform/UserPrompts.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kSection = u"WindowPlacement";

std::u16string NameOf(const QWidget& form) {
    const QString name = form.objectName();
    // The length is passed along, so the text is copied by size and not up to a terminator.
    return std::u16string(reinterpret_cast<const char16_t*>(name.utf16()), static_cast<size_t>(name.size()));
}

class PromptSelectFolder final : public ISelectFolder {
  public:
    std::u16string GetAnyFolder(const std::u16string& defaultPath, const std::u16string& caption,
                                bool requireWritable, bool suggestNewDirectory) override {
        FolderDialogRequest request;
        request.title = caption;
        request.startFolder = defaultPath;
        request.requireWritable = requireWritable;
        request.suggestNewFolder = suggestNewDirectory;
        return UserPrompts::Current().FolderDialog(request);
    }
};

// "left,top,width,height,maximized" under the window's object name.
class SettingsCoordSave final : public ICoordSave {
  public:
    void RestoreWindowPlacement(QWidget& form) override {
        const std::u16string name = NameOf(form);
        if (name.empty()) return;
        const std::u16string text = PROFILE32::ReadSetting(kSection, name, std::u16string());
        const QStringList parts =
            QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).split(u',');
        // Text that is absent or malformed leaves the window untouched: all five numbers are
        // parsed before anything is applied. "100,50,800,600,0" means an 800 by 600 window at 100,
        // 50, not maximized.
        if (parts.size() != 5) return;
        int values[5];
        for (int i = 0; i < 5; ++i) {
            bool ok = false;
            values[i] = parts[i].toInt(&ok);
            if (!ok) return;
        }
        QRect placed(values[0], values[1], values[2], values[3]);
        // A placement on a screen that is gone keeps the window where it is.
        bool visible = false;
        // Touching the usable area of one screen is enough; the window need not fit on it.
        for (QScreen* screen : QGuiApplication::screens())
            visible = visible || screen->availableGeometry().intersects(placed);
        if (visible) {
            form.resize(placed.size());
            form.move(placed.topLeft());
        }
        // Applied after size and position, so that leaving the maximized state can return to them.
        // It also applies when the stored position was not visible.
        if (values[4] != 0) form.setWindowState(form.windowState() | Qt::WindowMaximized);
    }
    void SaveWindowPlacement(QWidget& form) override {
        const std::u16string name = NameOf(form);
        if (name.empty()) return;
        // For a maximized window this is the geometry it returns to, not the full-screen one; the
        // maximized state is stored separately as the fifth number. Where no valid normal geometry
        // exists, the current one is used.
        const QRect normal = form.normalGeometry().isValid() ? form.normalGeometry() : form.geometry();
        const QString text = QStringLiteral("%1,%2,%3,%4,%5")
                                 .arg(normal.x())
                                 .arg(normal.y())
                                 .arg(normal.width())
                                 .arg(normal.height())
                                 .arg(form.isMaximized() ? 1 : 0);
        PROFILE32::WriteSetting(kSection, name,
                                std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                                               static_cast<size_t>(text.size())));
    }
};

}  // namespace

ISelectFolder& DefaultSelectFolder() {
    // Created at the first call and shared by all callers until the program ends.
    static PromptSelectFolder instance;
    return instance;
}

ICoordSave& DefaultCoordSave() {
    static SettingsCoordSave instance;
    return instance;
}

}  // namespace codrovan
