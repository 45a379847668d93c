#pragma once
// The zip archive writer: an ordered list of names (held once, letter case ignored) written into
// one archive in batches of at most 8000 names through the zip library.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "windows/tools/Zip32lib.h"

namespace codrovan {

class Zip32 {
  public:
    static constexpr int32_t kBatchSize = 8000;

    // Writes with libzip.
    Zip32() = default;
    // Writes with the library given, which outlives the writer (tests give a fake).
    explicit Zip32(ZipLibrary& library) : library_(&library) {}
    Zip32(const Zip32&) = delete;
    Zip32& operator=(const Zip32&) = delete;

    bool RecurseFolders() const { return recurseFolders_ == 1; }
    void RecurseFolders(bool on) { recurseFolders_ = on ? 1 : 0; }
    const std::u16string& ZipFileName() const { return zipFileName_; }
    void ZipFileName(std::u16string name) { zipFileName_ = std::move(name); }
    bool Encrypted() const { return encrypted_ == 1; }
    void Encrypted(bool on) { encrypted_ = on ? 1 : 0; }
    bool IncludeSystemFiles() const { return includeSystemFiles_ == 1; }
    void IncludeSystemFiles(bool on) { includeSystemFiles_ = on ? 1 : 0; }
    int32_t ZipFileCount() const { return static_cast<int32_t>(names_.size()); }
    const std::u16string& RootDirectory() const { return rootDirectory_; }
    void RootDirectory(std::u16string folder) { rootDirectory_ = std::move(folder); }
    bool UpdatingZip() const { return updatingZip_ == 1; }
    void UpdatingZip(bool on) { updatingZip_ = on ? 1 : 0; }

    // Throws VBError &H800407D1 "File is already in Zip List" for a name held in any letter case.
    void AddFile(std::u16string_view fileName);
    // Throws VBError &H800407D2 "File is not in Zip List".
    void RemoveFile(std::u16string_view fileName);
    // Builds the archive; True only when every batch succeeded. No names: False, no message.
    bool MakeZipFile();

    static std::u16string GetErrorText(int32_t code);

  private:
    std::vector<std::u16string> names_;
    std::unordered_set<std::u16string> keys_;  // the names lower-cased
    std::u16string zipFileName_;
    std::u16string rootDirectory_;
    int16_t recurseFolders_ = 0;
    int16_t encrypted_ = 0;
    int16_t includeSystemFiles_ = 0;
    int16_t updatingZip_ = 0;
    LibZipLibrary libzip_;
    ZipLibrary* library_ = &libzip_;
};

}  // namespace codrovan
