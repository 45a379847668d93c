// libFuzzer target: arbitrary bytes as a project group or solution (the first byte chooses which),
// read silently, then queried and rewritten as auto-fix would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "readers/projects/SLNRead.h"
#include "readers/projects/VBGRead.h"
#include "testsupport/FuzzSupport.h"

namespace {

// Both parameters refer to the same object in the calls below, once for the queries and once for
// the changes, so the renames act on the data that was just read.
void Exercise(codrovan::IProjGroupRead& reader, codrovan::IProjGroupModify& modify) {
    std::vector<std::u16string> paths, items, configs;
    int32_t startUp = 0;
    const int32_t count = reader.GetDazavazs(paths, startUp);
    reader.GetSolutionItems(items);
    reader.GetConfigs(configs);
    reader.GetVBVersion();
    // Numbers run from 1 up to and including the count that GetDazavazs returned.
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
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    // Static, so one store is built at the first input and serves the later ones.
    static SettingsStore store(fuzz::Scratch().Native("settings.ini"));
    fuzz::Input input(data, size);
    // Only the lowest bit counts: 1 or 3 gives a solution, 0 or 2 a group. The byte is taken
    // before Rest, so it does not become part of the file.
    const bool solution = (input.Byte() & 1) != 0;
    const std::u16string path = fuzz::WriteScratch(solution ? "Group.sln" : "Group.vbg", input.Rest());
    if (solution) {
        SLNRead reader([](const std::u16string&, std::u16string&) { return VBVersionCode::VB2005; }, &store);
        // A reader whose Read failed is not queried; any other result goes through the queries and
        // renames.
        if (reader.Read(path, false) != ProjGroupReadResult::Failed) {
            Exercise(reader, reader);
            reader.SLNConfigToDazavazConfig(u"{A}", u"Debug|Any CPU", true);
        }
    } else {
        VBGRead reader;
        if (reader.Read(path, false) != ProjGroupReadResult::Failed) Exercise(reader, reader);
    }
    return 0;
}
