#pragma once
// A list of file names that a user picks from: the names sorted without regard to case, and equal
// names told apart by the shortest end of their folders that differs, put in front with " - ".
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {

class FilelistFilenamesUnique {
  public:
    struct Item {
        std::u16string Name;
        int64_t Data = 0;
    };
    // A file by its display name and its folder (absolute, "/" separated), with the caller's data.
    void AddFile(std::u16string name, std::u16string folder, int64_t data);
    // Sorts the names and makes equal ones unique.
    void AddDone();
    const std::vector<Item>& GetFileList() const { return items_; }

  private:
    struct Entry {
        std::u16string name;
        std::u16string folder;
        int64_t data = 0;
    };
    std::vector<Entry> entries_;
    std::vector<Item> items_;
};

}  // namespace codrovan
