#include "vbruntime/FilelistFilenamesUnique.h"

#include <algorithm>
#include <set>

#include "platform/CaseFold.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The last count components of the folder ("a/b" for count 2 of "/x/a/b"); the whole folder when
// it has fewer.
std::u16string_view FolderEnd(std::u16string_view folder, size_t count) {
    while (!folder.empty() && folder.back() == u'/') folder.remove_suffix(1);
    size_t start = folder.size();
    for (size_t n = 0; n < count; ++n) {
        const size_t slash = folder.rfind(u'/', start == 0 ? 0 : start - 1);
        if (slash == std::u16string_view::npos || start == 0) return folder;
        start = slash;
    }
    return folder.substr(start + 1);
}

size_t Components(std::u16string_view folder) {
    return static_cast<size_t>(std::count(folder.begin(), folder.end(), u'/')) + 1;
}

}  // namespace

void FilelistFilenamesUnique::AddFile(std::u16string name, std::u16string folder, int64_t data) {
    entries_.push_back({std::move(name), std::move(folder), data});
}

void FilelistFilenamesUnique::AddDone() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return TextView::CompareNoCase(a.name, b.name) < 0;
    });
    items_.clear();
    items_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size();) {
        size_t j = i + 1;
        while (j < entries_.size() && CaseFold::EqualsNoCase(entries_[j].name, entries_[i].name)) ++j;
        if (j - i == 1) {
            items_.push_back({entries_[i].name, entries_[i].data});
        } else {
            // The fewest folder components that tell every file of the run apart.
            size_t most = 1;
            for (size_t k = i; k < j; ++k) most = std::max(most, Components(entries_[k].folder));
            size_t count = 1;
            for (; count < most; ++count) {
                std::set<std::u16string> seen;
                bool unique = true;
                for (size_t k = i; k < j && unique; ++k)
                    unique = seen.insert(CaseFold::LowerText(FolderEnd(entries_[k].folder, count))).second;
                if (unique) break;
            }
            std::vector<Item> run;
            for (size_t k = i; k < j; ++k)
                run.push_back(
                    {std::u16string(FolderEnd(entries_[k].folder, count)) + u" - " + entries_[k].name,
                     entries_[k].data});
            std::stable_sort(run.begin(), run.end(), [](const Item& a, const Item& b) {
                return TextView::CompareNoCase(a.Name, b.Name) < 0;
            });
            items_.insert(items_.end(), run.begin(), run.end());
        }
        i = j;
    }
}

}  // namespace codrovan
