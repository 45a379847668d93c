#include "vbruntime/FilenameManipulator.h"

#include <unordered_set>

#include "platform/PathResolve.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// A drive letter with its colon or a UNC server, compared without regard to case as Windows does.
std::u16string FoldedDrive(std::u16string_view path) {
    std::u16string drive = Filename::GetDrive(path);
    for (char16_t& c : drive) c = PathResolve::FoldCase(c);
    return drive;
}

// The parent of a folder that ends in a separator ("/a/b/" → "/a/"); the root stays.
std::u16string_view Parent(std::u16string_view folder) {
    if (folder.size() < 2) return folder.substr(0, 0);
    size_t end = folder.size() - 1;
    while (end > 0 && !IsSeparator(folder[end - 1])) --end;
    return folder.substr(0, end);
}

bool BeginsWith(std::u16string_view path, std::u16string_view prefix) {
    if (prefix.size() > path.size()) return false;
    if (path.substr(0, prefix.size()) == prefix) return true;
    // A drive path ignores letter case in its drive and folders; a native path does not.
    if (Filename::GetDrive(path).empty()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char16_t a = path[i], b = prefix[i];
        if (IsSeparator(a) && IsSeparator(b)) continue;
        if (PathResolve::FoldCase(a) != PathResolve::FoldCase(b)) return false;
    }
    return true;
}

}  // namespace

void FilenameManipulator::AddFilename(std::u16string_view absoluteFilename) {
    paths_.emplace_back(absoluteFilename);
}

void FilenameManipulator::AddDone() {
    root_.clear();
    if (paths_.empty()) return;
    const std::u16string drive = FoldedDrive(paths_.front());
    for (const std::u16string& path : paths_)
        if (FoldedDrive(path) != drive) return;
    const std::u16string& first = paths_.front();
    size_t nameStart = first.size();
    while (nameStart > 0 && !IsSeparator(first[nameStart - 1])) --nameStart;
    // The candidate only shrinks, so all paths are checked in one pass each.
    std::u16string_view root = std::u16string_view(first).substr(0, nameStart);
    for (const std::u16string& path : paths_)
        while (!root.empty() && !BeginsWith(path, root)) root = Parent(root);
    root_ = std::u16string(root);
}

std::u16string FilenameManipulator::GetRelativeFilename(std::u16string_view absoluteFilename) const {
    if (!root_.empty() && BeginsWith(absoluteFilename, root_))
        return std::u16string(absoluteFilename.substr(root_.size()));
    std::u16string_view rest = absoluteFilename;
    if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && rest[1] == u':') {
        return std::u16string(1, rest[0]) + std::u16string(rest.substr(2));
    } else {
        while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
    }
    return std::u16string(rest);
}

bool FilenameManipulator::CreateDirectoryTree(std::u16string_view rootDirectory) const {
    std::unordered_set<std::u16string> made;
    for (const std::u16string& path : paths_) {
        const std::u16string folder = Filename::GetDirectory(GetRelativeFilename(path));
        if (!made.insert(folder).second) continue;
        if (!Filename::MakeDirectory(Filename::GetAbsolutePath(rootDirectory, folder), true)) return false;
    }
    return true;
}

}  // namespace codrovan
