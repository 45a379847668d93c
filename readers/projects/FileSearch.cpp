#include "readers/projects/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/CaseFold.h"
#include "platform/PathResolve.h"
#include "platform/Utf.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using Entry = FileSearch::Entry;

// The entries of a folder except "." and "..", sorted by name without regard to case so that the
// result does not depend on the order a Linux file system happens to keep (Windows file systems
// list names in that order). Links are followed: a link to a folder is a folder. Entries that
// cannot be examined are skipped. `examined` counts the entries asked of the file system. Every
// name read goes to the look-ups of the analysis too, so that a name sought there without regard
// to case does not read the folder again.
std::vector<Entry> ListFolder(const std::string& folder, int64_t& examined) {
    std::vector<Entry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return entries;
    const int fd = ::dirfd(dir);
    std::vector<std::string> names, files;
    while (const dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(name);
        struct stat st;
        Entry e;
        // A regular file the folder itself says is one needs no look-up: only its name and kind
        // are used. Where the file system does not say, or the entry is a link or a folder (whose
        // identity the walk needs), it is examined.
        if (d->d_type == DT_REG) {
            files.push_back(name);
            e.name = name;
            e.display = FromUtf8(name);
            e.isFile = true;
            entries.push_back(std::move(e));
            continue;
        }
        ++examined;
        if (d->d_type != DT_DIR && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            e.isLink = true;
        if (::fstatat(fd, name.c_str(), &st, 0) != 0) continue;
        e.name = name;
        e.display = FromUtf8(name);
        e.isFolder = S_ISDIR(st.st_mode);
        e.isFile = S_ISREG(st.st_mode);
        e.device = st.st_dev;
        e.inode = st.st_ino;
        entries.push_back(std::move(e));
    }
    ::closedir(dir);
    PathResolve::KeepFolderNames(folder, std::move(names));
    // Each file found is looked up again by the stages that add it: its path, as the walk spells
    // it, is its native form, which the look-ups would otherwise work out name by name.
    PathResolve::KeepFoundFiles(folder, files);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = TextView::CompareNoCase(a.display, b.display);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return entries;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

// The path with every link resolved; empty when it cannot be resolved.
std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result = real;
    std::free(real);
    return result;
}

bool InsideFolder(const std::string& path, const std::string& folder) {
    if (path == folder || folder == "/") return !path.empty();
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

bool FileSearch::Matches(std::u16string_view name, std::u16string_view pattern) {
    if (pattern == u"*.*" || pattern == u"*") return true;
    // "*.vbproj": one leading star and no other wildcard match the names that end in the rest.
    // Every entry of a folder is asked about each of the searches' patterns.
    if (pattern.size() > 1 && pattern[0] == u'*' &&
        pattern.find_first_of(u"*?", 1) == std::u16string_view::npos) {
        const std::u16string_view tail = pattern.substr(1);
        return name.size() >= tail.size() &&
               CaseFold::EqualsNoCase(name.substr(name.size() - tail.size()), tail);
    }
    size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size() &&
            (pattern[p] == u'?' || CaseFold::Lower(pattern[p]) == CaseFold::Lower(name[n]))) {
            ++p;
            ++n;
            continue;
        }
        if (starP == std::u16string_view::npos) return false;
        p = starP;
        n = ++starN;
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // "name.*" also matches "name" without an extension.
    if (p + 2 == pattern.size() && pattern[p] == u'.' && pattern[p + 1] == u'*') p += 2;
    return p == pattern.size();
}

void FileSearch::Search(std::u16string_view path, const std::vector<std::u16string>& searchExpressions) {
    folders_.clear();
    listings_.clear();
    std::string start = ToUtf8(path);
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    struct stat st;
    if (start.empty() || ::stat(start.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;

    // A link to an ancestor folder would make the tree endless: every folder is entered once,
    // known by its device and inode.
    std::set<std::pair<dev_t, ino_t>> visited;
    visited.insert({st.st_dev, st.st_ino});
    // A link to a folder outside the start folder (a link to "/" would walk the whole file
    // system) is not followed; links that stay inside are.
    const std::string realStart = RealPath(start);
    folders_.push_back(FromUtf8(start));

    // The list of a folder is its direct subfolders followed by each subfolder's own list.
    // The walk's listing of each folder serves the file pass of the same search as well: listing
    // every folder twice cost a second look-up of each entry.
    std::vector<std::vector<Entry>> listings;
    std::vector<size_t> listingOf(1);
    auto listOf = [&](auto&& self, const std::string& folder, size_t index) -> void {
        std::vector<std::string> children;
        std::vector<size_t> childIndexes;
        listingOf[index] = listings.size();
        listings.push_back(ListFolder(folder, examined_));
        for (const Entry& e : listings.back()) {
            if (!e.isFolder) continue;
            if (e.isLink && (realStart.empty() || !InsideFolder(RealPath(Join(folder, e.name)), realStart)))
                continue;
            if (!visited.insert({e.device, e.inode}).second) continue;
            children.push_back(Join(folder, e.name));
            childIndexes.push_back(folders_.size());
            folders_.push_back(FromUtf8(children.back()));
            listingOf.push_back(0);
        }
        for (size_t i = 0; i < children.size(); ++i) self(self, children[i], childIndexes[i]);
    };
    listOf(listOf, start, 0);
    listings_.reserve(folders_.size());
    for (size_t i = 0; i < folders_.size(); ++i) listings_.push_back(std::move(listings[listingOf[i]]));
    FindFiles(searchExpressions, results_);
}

void FileSearch::SearchAgain(const std::vector<std::u16string>& searchExpressions) {
    results_.clear();
    FindFiles(searchExpressions, results_);
}

std::vector<std::u16string> FileSearch::FindAgain(
    const std::vector<std::u16string>& searchExpressions) const {
    std::vector<std::u16string> found;
    FindFiles(searchExpressions, found);
    return found;
}

void FileSearch::FindFiles(const std::vector<std::u16string>& searchExpressions,
                           std::vector<std::u16string>& results) const {
    for (size_t i = 0; i < folders_.size(); ++i) {
        const std::u16string& folder = folders_[i];
        for (const std::u16string& pattern : searchExpressions)
            for (const Entry& e : listings_[i])
                if (e.isFile && Matches(e.display, pattern))
                    results.push_back(folder == u"/" ? folder + e.display : folder + u"/" + e.display);
    }
}

}  // namespace codrovan
