#pragma once
// Finds the files that match any of a list of wildcard patterns in a folder and all its
// subfolders. The folder tree is walked once by Search; SearchAgain looks through the same folders
// with other patterns as the walk listed them, without asking the file system again.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class FileSearch {
  public:
    // Number of paths in the result list.
    int32_t Count() const { return static_cast<int32_t>(results_.size()); }
    // Starts a new, empty result list and searches the folders of the last Search, as that
    // Search listed them: the analysis looks through one folder tree for groups, then projects,
    // then source files, and the tree is the same for all three.
    void SearchAgain(const std::vector<std::u16string>& searchExpressions);
    // The list SearchAgain would make, as a list of its own: this search's result list stays.
    std::vector<std::u16string> FindAgain(const std::vector<std::u16string>& searchExpressions) const;
    // The result list, full paths in order of discovery.
    const std::vector<std::u16string>& NewEnum() const { return results_; }
    auto begin() const { return results_.begin(); }
    auto end() const { return results_.end(); }
    // Builds the folder list from path (the folder, then its subfolders level by level within
    // each branch) and appends every file that matches one of the patterns ("*.vbp") to the result
    // list. A file that matches two patterns is listed twice. Folders that cannot be read are
    // skipped; a start folder that does not exist gives no result. A link to a folder is followed
    // only when its target lies inside the start folder, and each real folder is entered once.
    void Search(std::u16string_view path, const std::vector<std::u16string>& searchExpressions);

    // The folder list of the last Search.
    const std::vector<std::u16string>& Folders() const { return folders_; }

    // Whether a name matches a pattern with "*" and "?", without regard to case; "*.*" matches
    // every name, also one without an extension.
    static bool Matches(std::u16string_view name, std::u16string_view pattern);

    // How many folder entries the searches of this object asked the file system about (a regular
    // file its folder names as one is not asked about).
    int64_t Examined() const { return examined_; }

    // One entry of a folder as the walk listed it.
    struct Entry {
        std::string name;  // native bytes
        std::u16string display;
        bool isFolder = false;
        bool isFile = false;
        bool isLink = false;
        dev_t device = 0;
        ino_t inode = 0;
    };

  private:
    void FindFiles(const std::vector<std::u16string>& searchExpressions,
                   std::vector<std::u16string>& results) const;

    std::vector<std::u16string> folders_;
    std::vector<std::vector<Entry>> listings_;  // the entries of each folder, as the walk listed them
    std::vector<std::u16string> results_;
    int64_t examined_ = 0;
};

// The folder trees one analysis is walking while it opens a folder, by the folder as it was
// given: the folder's own project, which gathers the files no project of the folder names, takes
// them from the walk its groups, solutions and projects were found in instead of walking the
// tree again. A part of the analysis; a walk is kept only while its folder is being opened.
struct FolderWalks {
    std::map<std::u16string, FileSearch> byFolder;
    // The walk kept for a folder; null when none.
    const FileSearch* Find(std::u16string_view folder) const {
        const auto found = byFolder.find(std::u16string(folder));
        return found == byFolder.end() ? nullptr : &found->second;
    }
};

}  // namespace codrovan
