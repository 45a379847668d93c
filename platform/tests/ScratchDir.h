#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Utf.h"

namespace codrovan::testing {

class ScratchDir {
  public:
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/codrovan-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    std::u16string U16Path() const { return FromUtf8(path_); }
    // Absolute path of a relative name, as UTF-8 and as UTF-16.
    std::string Native(std::string_view rel) const { return path_ + "/" + std::string(rel); }
    std::u16string U16(std::string_view rel) const { return FromUtf8(Native(rel)); }

    // Writes a file (creating its folders) with the given bytes.
    void Write(std::string_view rel, std::string_view bytes) const {
        std::filesystem::path p = Native(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void MakeDir(std::string_view rel) const { std::filesystem::create_directories(Native(rel)); }
    std::string Read(std::string_view rel) const {
        std::ifstream in(Native(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string path_;
};

}  // namespace codrovan::testing
