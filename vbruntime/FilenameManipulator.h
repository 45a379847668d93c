#pragma once
// Mirrors a set of absolute paths below another folder: the deepest folder that holds every path
// (the common root) is cut off, so that what lies side by side stays side by side and relative
// paths between the files keep working in the copy. Paths on different drives have no common
// root; each then keeps its drive letter (without the colon) or UNC server and share as its
// first folders. Native paths compare with regard to letter case, as the file system does.
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class FilenameManipulator {
  public:
    // Collects an absolute path.
    void AddFilename(std::u16string_view absoluteFilename);
    // Computes the common root of the paths collected.
    void AddDone();
    // The folder ending in a separator that begins every path; empty when there is none.
    const std::u16string& CommonRoot() const { return root_; }
    // The path below the common root, or, when it does not lie below it, the path with the colon
    // of its drive or the two leading backslashes of its UNC name removed.
    std::u16string GetRelativeFilename(std::u16string_view absoluteFilename) const;
    // Creates rootDirectory + the folder part of the relative name of every collected path, with
    // the messages of Filename::MakeDirectory; false at the first folder that cannot be created.
    bool CreateDirectoryTree(std::u16string_view rootDirectory) const;

  private:
    std::vector<std::u16string> paths_;
    std::u16string root_;
};

}  // namespace codrovan
