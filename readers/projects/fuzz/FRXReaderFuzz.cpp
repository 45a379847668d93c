// libFuzzer target: arbitrary bytes as a form binary file. The first bytes choose the entries
// (offset and kind); the reader lists them, extracts pictures and reads texts, lists and
// property page names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "readers/projects/FRX.h"
#include "readers/projects/FRXReader.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "testsupport/FuzzSupport.h"

namespace {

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
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::u16string path = fuzz::WriteScratch("Form1.frx", fuzz::Input(data, size).Rest());
    // Each input is read in a fresh analysis context: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    const int32_t frx = FileModule::AddFile(path, FileKind::BinaryPropertyFile);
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
    fuzz::SilentPrompts prompts;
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
