#pragma once
// Data files of a generated project for the merge's benchmark and its operation counts: `files`
// files of `procs` procedures (every seventh an overload of the one before), `idents` module-level
// identifiers and one type each; project p sees every p-th procedure dead.
#include <cstdint>
#include <fstream>
#include <string>

namespace codrovan::testing {

inline void WriteGeneratedSud(const std::string& path, int32_t p, int32_t files, int32_t procs,
                              int32_t idents) {
    std::string text = "Super Dazavaz v1.4\r\nProject" + std::to_string(p) + "\r\n#2026-12-18 10:00:00#\r\n" +
                       std::to_string(files) + "," + std::to_string(files * procs) + "," +
                       std::to_string(files * idents) + "," + std::to_string(files) + "\r\n#START FILES\r\n";
    for (int32_t f = 1; f <= files; ++f) {
        const std::string name = "Module" + std::to_string(f);
        text += "\"" + name + ".bas\",\"" + name + "\",100,80,10,10\r\n";
        for (int32_t n = 1; n <= procs; ++n) {
            const int32_t shown = n % 7 == 0 ? n - 1 : n;
            text += "\"Proc" + std::to_string(shown) + "\"," +
                    ((f + n) % (p + 1) == 0 ? "#FALSE#" : "#TRUE#") + "," + std::to_string(n % 3) + "\r\n";
        }
        text += "#END FILE\r\n";
    }
    text += "#END FILES\r\n";
    for (int32_t f = 1; f <= files; ++f)
        for (int32_t n = 1; n <= idents; ++n)
            text += "\"Var" + std::to_string(n) + "\",#FALSE#,\"/src/P" + std::to_string(p) + "/Module" +
                    std::to_string(f) + ".bas\",#TRUE#," + (n % 2 == 0 ? "#TRUE#" : "#FALSE#") + "\r\n";
    text += "#END IDENTS\r\n";
    for (int32_t f = 1; f <= files; ++f)
        text += "\"Record" + std::to_string(f) + "\",1,\"/src/P" + std::to_string(p) + "/Module" +
                std::to_string(f) + ".bas\",#TRUE#\r\n";
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace codrovan::testing
