/*
 * Supplies the two default services as thin adapters: one turns a folder request into a call on
 * the host's prompts, the other forwards to CoordSave. Callers see only the interfaces, which lets
 * a window take a substitute instead.
 */
#include "readers/projects/ui/WindowServices.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"

namespace codrovan {
namespace {

class PromptSelectFolder final : public ISelectFolder {
  public:
    std::u16string GetAnyFolder(const std::u16string& defaultPath, const std::u16string& caption,
                                bool requireWritable, bool suggestNewDirectory) override {
        FolderDialogRequest request;
        request.title = caption;
        request.startFolder = defaultPath;
        request.requireWritable = requireWritable;
        request.suggestNewFolder = suggestNewDirectory;
        return TheHost().Prompts().FolderDialog(request);
    }
};

class WindowCoordSave final : public ICoordSave {
  public:
    // The default arguments stand only in ICoordSave, so the short calls work through the
    // interface and not on this class directly.
    void RestoreWindowPlacement(QWidget& form, bool restoreMinimizedAsNormal, int defaultWindowState,
                                std::int16_t instance, bool sizeOnly) override {
        CoordSave::RestoreWindowPlacement(form, restoreMinimizedAsNormal, defaultWindowState, instance,
                                          sizeOnly);
    }
    void SaveWindowPlacement(QWidget& form, std::int16_t instance) override {
        CoordSave::SaveWindowPlacement(form, instance);
    }
};

}  // namespace

ISelectFolder& DefaultSelectFolder() {
    // Built on first use and kept until the program ends, so windows may hold the reference.
    static PromptSelectFolder instance;
    return instance;
}

ICoordSave& DefaultCoordSave() {
    static WindowCoordSave instance;
    return instance;
}

}  // namespace codrovan
