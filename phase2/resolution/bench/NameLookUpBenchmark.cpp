// Throughput of the name lookup table: adding and sorting millions of names (beyond 2,097,152 the
// table writes runs to disk and merges them), then locating words and looking them up as phase 2
// does for every word. Run it from a Release build:
//   namelookup-benchmark [NAMES [DISTINCT [WORDS]]]   (defaults 5000000, 500000, 10000000)
// It prints names per second for each case, and located words per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "phase2/resolution/NameLookUp.h"
#include "platform/Utf.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Identifiers as code has them: a handful of stems with numbers, in mixed case.
std::vector<std::u16string> MakeNames(int32_t distinct) {
    static const char* const kStems[] = {
        "cmdCompute_Click", "m_Value",        "GetCustomerName", "lngIndex", "Form",
        "txtAddress",       "CalculateTotal", "mstrCaption",     "Init",     "rsOrders"};
    std::vector<std::u16string> names;
    names.reserve(static_cast<size_t>(distinct));
    for (int32_t i = 0; i < distinct; ++i)
        names.push_back(codrovan::FromUtf8(std::string(kStems[i % 10]) + std::to_string(i / 10)));
    return names;
}

void Run(int32_t count, int32_t distinct, int32_t words) {
    const std::vector<std::u16string> names = MakeNames(distinct);
    std::mt19937 random(42);
    std::vector<int32_t> picks(static_cast<size_t>(count));
    for (auto& pick : picks) pick = static_cast<int32_t>(random() % static_cast<uint32_t>(distinct));

    codrovan::NameLookUp table;
    auto start = Clock::now();
    table.Init(1024);
    static const int16_t kScopes[] = {1, 3, 4, 6, 8};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t pick = picks[static_cast<size_t>(i)];
        table.AddName(names[static_cast<size_t>(pick)], pick % 200, kScopes[i % 5],
                      static_cast<int16_t>(1 << (i % 7)), i);
    }
    const double add = Since(start);
    start = Clock::now();
    table.Sort();
    const double sort = Since(start);
    std::printf("[ NameLookUp ] %d names (%d distinct): add %.3f s, sort %.3f s, %.0f names/s\n", count,
                table.NameCount(), add, sort, count / (add + sort));

    if (words == 0) return;
    // Every word drawn alike (the worst case for the caches), then a skewed stream as code has
    // it, where a few words (keywords, common names) make most of the text.
    std::vector<int32_t> skewed(picks.size());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (auto& pick : skewed) {
        const double u = unit(random);
        pick = static_cast<int32_t>(distinct * u * u * u * u);
    }
    for (const auto* stream : {&picks, &skewed}) {
        start = Clock::now();
        int64_t found = 0;
        for (int32_t i = 0; i < words; ++i) {
            const int32_t pick = (*stream)[static_cast<size_t>(i) % stream->size()];
            if (!table.Locate(names[static_cast<size_t>(pick)])) continue;
            int32_t ref = 0, type = 0;
            found += table.LookUp(1, 0, ref, type, 256);
            found += table.LookUp(6, pick % 200, ref, type, -1);
            found += table.LookUpAllCount(3, pick % 200, -1);
        }
        const double look = Since(start);
        std::printf(
            "[ NameLookUp ] %d %s words located and looked up three times: %.3f s, %.0f words/s (%lld "
            "found)\n",
            words, stream == &picks ? "uniform" : "skewed", look, words / look,
            static_cast<long long>(found));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t count = argc > 1 ? std::atoi(argv[1]) : 5000000;
    const int32_t distinct = argc > 2 ? std::atoi(argv[2]) : 500000;
    const int32_t words = argc > 3 ? std::atoi(argv[3]) : 10000000;
    if (count <= 0 || distinct <= 0 || words < 0) {
        std::fprintf(stderr, "usage: namelookup-benchmark [NAMES [DISTINCT [WORDS]]]\n");
        return 2;
    }
    Run(count, distinct, words);
    return 0;
}
