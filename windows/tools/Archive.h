#pragma once
// The logic of the archive window: the analysed files that still exist, each with a check box,
// files the user adds, and the checked ones written to a list file (one path per line) or into a
// zip archive. The window in ui/ shows the entries and passes its button clicks here.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace codrovan {

class Archive {
  public:
    struct Entry {
        std::u16string text;  // the full path
        int32_t fileNr = 0;   // number in the File table; 0 for entries the user added
        bool checked = false;
    };

    // Fills the list from the File table (files missing on disk are left out).
    void FillList();
    // Adds a checked entry unless one of exactly that text exists (which keeps its tick).
    void AddEntry(std::u16string_view path);
    // "&Add files...": the open dialog, then the entries of the chosen files.
    void AddFilesCommand();
    // The entries of the files chosen in one open dialog: with several, their folder too.
    void AddChosen(const std::vector<std::u16string>& paths);
    // "&Create list file..." (0) and "&Zip..." (1); true when the window may close.
    bool DoIt(int index);
    bool CreateArchive(std::u16string_view filename, int index, int32_t filterIndex);
    bool WriteListFile(bool utf8, std::u16string_view filename);
    bool MakeZip(std::u16string_view zipFilename);

    const std::vector<Entry>& Entries() const { return entries_; }
    void SetChecked(size_t index, bool checked) { entries_.at(index).checked = checked; }
    // The highlighted entry (-1: none).
    int32_t Highlighted() const { return highlighted_; }

  private:
    void Insert(Entry entry);

    std::vector<Entry> entries_;  // in the list's sorted order
    std::unordered_set<std::u16string> texts_;
    int32_t highlighted_ = -1;
};

}  // namespace codrovan
