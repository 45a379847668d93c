// libFuzzer target: arbitrary bytes as a form binary file. The first bytes choose the entries
// (offset and kind); the reader lists them, extracts pictures and reads texts, lists and
// property page names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "database/FileModule.h"
#include "platform/TempFiles.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "readers/FRX.h"
#include "readers/FRXReader.h"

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

class NullViewer final : public codrovan::FRXViewer {
  public:
    void SetReader(codrovan::FRXReader*) override {}
    void ClearList() override {}
    void AddListLine(std::u16string_view) override {}
    void HidePicture() override {}
    void SetCaption(std::u16string_view) override {}
    void SetBusy(bool) override {}
    void SelectLine(int32_t) override {}
    void ShowModeless(void*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace codrovan;
    static const std::string path = TempFiles::PrivateFolder() + "/fuzz-" + std::to_string(getpid()) + ".frx";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ResetAnalysisTables();
    const int32_t frx = FileModule::AddFile(FromUtf8(path), FileKind::BinaryPropertyFile);
    // Up to eight entries: a 16-bit offset (scaled to the data) and a kind from each 3 bytes.
    const size_t entries = std::min<size_t>(8, size / 3);
    for (size_t i = 0; i < entries; ++i) {
        FRXEntryRecord record;
        record.FRXFile = frx;
        record.Name = u"C.P";
        record.Offset = static_cast<uint32_t>(data[3 * i] | (data[3 * i + 1] << 8));
        if (data[3 * i + 2] & 0x80) record.Offset = 0xFFFFFFFFu - record.Offset;
        record.Kind = static_cast<FRXEntryKind>(data[3 * i + 2] % 5);
        FRX::AddFRXEntry(record);
    }
    SilentPrompts prompts;
    NullViewer viewer;
    {
        FRXReader reader(prompts);
        reader.ShowFRX(frx, viewer, nullptr);
        for (int32_t nr = 1; nr <= reader.Count(); ++nr) {
            std::u16string text;
            std::vector<std::u16string> items;
            reader.GetText(nr, text);
            reader.GetList(nr, items);
            reader.GetImageType(nr);
            reader.FRXTempFileName(nr);
        }
    }
    for (int32_t entry = 1; entry <= FRXEntries().Count(); ++entry) {
        FRXReader::ListPropertyPageNames(entry);
        FRXReader::IsEmptyPicture_FRXEntry(entry);
    }
    return 0;
}
