#pragma once
// The one temporary-folder helper of the tests: a fresh folder for one test, removed with
// everything in it afterwards (inside the private folder the test environment gives, TMPDIR), and
// an environment variable set for the life of an object.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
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
    std::string operator/(std::string_view rel) const { return Native(rel); }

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

// Sets an environment variable for the life of the object, and puts back what was there.
class ScopedEnv {
  public:
    // With no value the variable is unset for the life of the object.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace codrovan::testing
