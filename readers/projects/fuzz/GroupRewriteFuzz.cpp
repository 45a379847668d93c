// libFuzzer target: the rewriting of project groups and solutions. The input is a selector byte
// (bit 0: solution, else group), the file's bytes up to the first NUL and the new names (UTF-8)
// after it. The file lies in a folder that holds the projects and solution items a file may name
// (letter case and "\" as written in Windows files), so that Read finds them; then every project
// and solution item is renamed twice, a path the file does not name once, and the rewritten text
// is read again as a file of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "readers/projects/SLNRead.h"
#include "readers/projects/VBGRead.h"
#include "testsupport/FuzzSupport.h"

namespace {

using namespace codrovan;

// Reads the file, renames what it names and returns the rewritten text; empty when Read failed.
std::u16string Rewrite(IProjGroupRead& reader, IProjGroupModify& modify, const std::u16string& path,
                       const std::u16string& newName) {
    if (reader.Read(path, false) == ProjGroupReadResult::Failed) return {};
    std::vector<std::u16string> projects, items;
    int32_t startUp = 0;
    reader.GetDazavazs(projects, startUp);
    reader.GetSolutionItems(items);
    for (int round = 1; round <= 2; ++round) {
        const std::u16string name = round == 1 ? newName : u"..\\" + newName + u"\\Copy.vbp";
        for (const auto& project : projects) modify.ChangeDazavazFilename(project, name);
        for (const auto& item : items) modify.ChangeSolutionItemFilename(item, name);
    }
    modify.ChangeDazavazFilename(path + u".none", newName);
    return modify.GetFileContents();
}

std::u16string RewriteFile(bool solution, const std::u16string& path, const std::u16string& newName,
                           SettingsStore& store) {
    if (solution) {
        SLNRead reader([](const std::u16string&, std::u16string&) { return VBVersionCode::VB2010_12_13; },
                       &store);
        return Rewrite(reader, reader, path, newName);
    }
    VBGRead reader;
    return Rewrite(reader, reader, path, newName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    static SettingsStore& store = []() -> SettingsStore& {
        for (const char* name : {"App/App.vbp", "Lib.vbp", "Sub Dir/Third.vbp", "Net/Net.vbproj",
                                 "Net/Web/Default.aspx", "Notes.txt", "App.suo"})
            fuzz::WriteScratch(name, "Type=Exe\r\n");
        static SettingsStore settings(fuzz::Scratch().Native("settings.ini"));
        return settings;
    }();
    fuzz::Input input(data, size);
    const bool solution = (input.Byte() & 1) != 0;
    const std::u16string path = fuzz::WriteScratch(solution ? "App.sln" : "App.vbg", input.UpToNul());
    const std::u16string newName = FromUtf8(input.Rest());

    const std::u16string rewritten = RewriteFile(solution, path, newName, store);
    if (rewritten.empty()) return 0;
    const std::u16string again =
        fuzz::WriteScratch(solution ? "Again.sln" : "Again.vbg", "\xEF\xBB\xBF" + ToUtf8(rewritten));
    RewriteFile(solution, again, newName, store);
    return 0;
}
