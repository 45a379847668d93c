// libFuzzer target: a folder as the analysis input. The input describes the folder's tree, entry
// by entry: a byte for the kind (0 file, 1 folder, 2 symbolic link), the relative name up to a NUL
// ("/" or "\" between folders), then the file's bytes or the link's target up to a NUL. The tree
// is opened as the program opens a folder: its groups, solutions and projects are read, and the
// source files no project names make the folder project. Links to folders must be followed only
// inside the tree, each real folder once, so that a link to "/" or a loop ends at once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "driver/fuzz/FuzzOpenInput.h"
#include "tables/AnalysisContext.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxEntries = 64;
constexpr size_t kMaxDepth = 48;

// The relative name as folder names of letters, digits, blanks, ".", "_" and "-"; "." and ".."
// and empty names are left out, so that nothing is written outside the tree.
std::vector<std::string> Components(std::string_view name) {
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (!part.empty() && part != "." && part != ".." && parts.size() < kMaxDepth) parts.push_back(part);
        part.clear();
    };
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            flush();
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                   c == '.' || c == '_' || c == '-') {
            if (part.size() < 64) part += c;
        }
    }
    flush();
    return parts;
}

fs::path Join(const fs::path& root, const std::vector<std::string>& parts, size_t count) {
    fs::path path = root;
    for (size_t i = 0; i < count; ++i) path /= parts[i];
    return path;
}

// Whether every folder from the root down to the entry's parent is a real folder: a link made
// before must never lead a new entry out of the tree.
bool RealParents(const fs::path& root, const std::vector<std::string>& parts) {
    std::error_code error;
    for (size_t i = 1; i < parts.size(); ++i)
        if (fs::symlink_status(Join(root, parts, i), error).type() != fs::file_type::directory) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const bool installed = [] {
        fuzz::InstallInputServices(false);
        return true;
    }();
    (void)installed;
    const fs::path root = fuzz::Scratch().Native("Tree");
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directory(root, error);

    struct Entry {
        uint8_t kind;
        std::vector<std::string> parts;
        std::string body;
    };
    std::vector<Entry> entries;
    fuzz::Input input(data, size);
    while (!input.Rest().empty() && entries.size() < kMaxEntries) {
        const uint8_t kind = input.Byte() % 3;
        std::vector<std::string> parts = Components(input.UpToNul());
        std::string body(input.UpToNul());
        if (!parts.empty()) entries.push_back({kind, std::move(parts), std::move(body)});
    }
    // Folders and files first, links last: no file is written through a link.
    for (const Entry& e : entries) {
        if (e.kind == 2) continue;
        const fs::path path = Join(root, e.parts, e.parts.size());
        if (e.kind == 1) {
            fs::create_directories(path, error);
            continue;
        }
        fs::create_directories(path.parent_path(), error);
        if (error || fs::symlink_status(path, error).type() == fs::file_type::directory) continue;
        std::ofstream(path, std::ios::binary)
            .write(e.body.data(), static_cast<std::streamsize>(e.body.size()));
    }
    for (const Entry& e : entries) {
        if (e.kind != 2 || e.body.empty() || !RealParents(root, e.parts)) continue;
        fs::create_symlink(e.body, Join(root, e.parts, e.parts.size()), error);
    }

    // Each input is read in a fresh analysis context, assembled as the program assembles the
    // context of each analysis it starts: nothing an earlier input left reaches it.
    AnalysisContext::Renew();
    AnalysisAssembly::AssembleContext();
    ProjFile::OpenInput(FromUtf8(root.string()), true);
    return 0;
}
