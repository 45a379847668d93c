#pragma once
// The PE fixtures (readers/binaries/tests/fixtures/pe, made by its regenerate.sh) and damaged copies of
// them for the tests of the PE reader and of phase 1 of a DLL.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Utf.h"
#include "tables/Tables.h"

namespace codrovan::testing {

inline std::string PEFixturePath(const std::string& name) {
    return std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/tests/fixtures/pe/" + name;
}
inline std::u16string PEFixture(const std::string& name) {
    return FromUtf8(PEFixturePath(name));
}
inline std::string ReadPEFixture(const std::string& name) {
    std::ifstream in(PEFixturePath(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline uint32_t GetU32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
inline void PutU32(std::string& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Writes bytes to a new file of the given name in a folder of the test's own; its path.
inline std::u16string WriteScratchFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pe-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FromUtf8(path.string());
}

// A Declare of the source file (a DllImport method when dllImport) that names the library file.
inline int32_t AddDeclare(int32_t sourceFile, std::u16string_view name, int32_t libraryFile,
                          std::u16string_view alias = u"", bool dllImport = false, int32_t charSet = 0) {
    const int32_t nr = Procs().Append();
    ProcRecord& proc = Procs()[nr];
    proc.Name = std::u16string(name);
    proc.FileNr = sourceFile;
    proc.IsDeclare = !dllImport;
    proc.IsDllImport = dllImport;
    proc.SetAlias(std::u16string(alias));
    proc.SetCharSet(charSet);
    proc.SetDllFileNr(libraryFile);
    return nr;
}

}  // namespace codrovan::testing
