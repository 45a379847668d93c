// libFuzzer target: arbitrary bytes as a project group or solution (the first byte chooses which),
// read silently, then queried and rewritten as auto-fix would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "readers/SLNRead.h"
#include "readers/VBGRead.h"

namespace {

class SilentPrompts final : public codrovan::UserPrompts {
  public:
    codrovan::MsgBoxResult MessageBox(const codrovan::MessageBoxRequest&) override {
        return codrovan::MsgBoxResult::vbOK;
    }
    std::optional<std::u16string> InputBox(const codrovan::InputBoxRequest&) override { return std::nullopt; }
    codrovan::FileDialogAnswer FileDialog(const codrovan::FileDialogRequest&) override { return {}; }
    std::u16string FolderDialog(const codrovan::FolderDialogRequest&) override { return {}; }
};

void Exercise(codrovan::IProjGroupRead& reader, codrovan::IProjGroupModify& modify) {
    std::vector<std::u16string> paths, items, configs;
    int32_t startUp = 0;
    const int32_t count = reader.GetDazavazs(paths, startUp);
    reader.GetSolutionItems(items);
    reader.GetConfigs(configs);
    reader.GetVBVersion();
    for (int32_t i = 1; i <= count; ++i) {
        reader.GetDazavazGUID(i);
        reader.GetDazavazDependencies(i);
    }
    for (const auto& path : paths) modify.ChangeDazavazFilename(path, u"..\\new\\" + path);
    for (const auto& item : items) modify.ChangeSolutionItemFilename(item, u"x");
    modify.GetFileContents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace codrovan;
    static const std::string folder = [] {
        char pattern[] = "/tmp/groupfuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    static SilentPrompts prompts;
    static ScopedUserPrompts installed(prompts);
    static SettingsStore store(folder + "/settings.ini");
    const bool solution = size > 0 && (data[0] & 1) != 0;
    const std::string path = folder + (solution ? "/Group.sln" : "/Group.vbg");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (size > 1)
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    if (solution) {
        SLNRead reader([](const std::u16string&, std::u16string&) { return VBVersionCode::VB2005; }, &store);
        if (reader.Read(FromUtf8(path), false) != ProjGroupReadResult::Failed) {
            Exercise(reader, reader);
            reader.SLNConfigToDazavazConfig(u"{A}", u"Debug|Any CPU", true);
        }
    } else {
        VBGRead reader;
        if (reader.Read(FromUtf8(path), false) != ProjGroupReadResult::Failed) Exercise(reader, reader);
    }
    return 0;
}
