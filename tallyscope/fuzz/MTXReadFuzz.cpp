// libFuzzer target: the viewer's reader of metrics databases (.mtx) over arbitrary bytes. The
// file is opened, its header checked with and without the digest, and everything a window asks
// of an open database is read: series headers, item names, every stored and derived series, the
// scalar values and the item values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tallyscope/MTXRead.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::u16string path =
        fuzz::WriteScratch("input.mtx", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        MTXRead listed;
        MtxHeader header;
        if (listed.OpenDatabase(path, header, false, true)) listed.CloseFile();
    }
    MTXRead reader;
    std::u16string error;
    if (!reader.Open(path, error)) return 0;
    reader.ReadSeriesHeaders();
    for (int32_t c = 0; c <= 4; ++c) {
        std::vector<std::u16string> names;
        std::vector<int32_t> order;
        reader.GetItemNames(c, names, order);
        for (int32_t id : reader.MetricIds(c)) {
            reader.GetSeries(id);
            reader.GetScalarValue(id);
            if (!names.empty()) reader.GetItemValue(id, names.front());
        }
        reader.FindItemFile(c, 1);
    }
    // The derived metrics of every class.
    for (int32_t id : {1008, 1100, 1230, 1622, 2011, 3152, 4103, 4162, 5011}) {
        reader.GetSeries(id);
        reader.GetScalarValue(id);
    }
    reader.HasMetric(1207);
    reader.Title();
    reader.DazavazFilename();
    return 0;
}
