#pragma once
// Read-only view of one entry of the project table: the names under which a project is shown.
// The view holds only the project number and reads the table at each call.
#include <cstdint>
#include <string>

namespace codrovan {

class ProjInfo {
  public:
    ProjInfo() = default;
    explicit ProjInfo(int32_t projNr) : nr_(projNr) {}

    void Init(int32_t newProjNr) { nr_ = newProjNr; }
    int32_t Nr() const { return nr_; }
    bool Equals(const ProjInfo& other) const { return nr_ == other.nr_; }
    friend bool operator==(const ProjInfo& a, const ProjInfo& b) { return a.nr_ == b.nr_; }

    // The number of member files.
    int32_t FileCount() const;
    // The project was made from a folder rather than from a project file.
    bool IsDirectoryProj() const;
    // The project's kind exposes its public code to other programs.
    bool IsExposed() const;
    // The declared name; else the name of the exported Office document; else the folder's last
    // part with a trailing separator for a folder project; else the project file's name.
    std::u16string Name() const;
    // The folder of a folder project, else the folder of the project file; with a trailing
    // separator.
    std::u16string Path() const;
    // Name, or for a project whose name other analysed projects share, Name + " - " + as many
    // folders of its path as tell it apart ("Proj - a/x/"). A project file read twice keeps Name.
    std::u16string UniqueName() const;

  private:
    int32_t nr_ = 0;
};

}  // namespace codrovan
