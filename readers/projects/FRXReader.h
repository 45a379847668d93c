#pragma once
// Reads the values of a form binary file (.frx, .ctx, .pgx, .dsx, .dox) back: lists the entries
// of one binary file in the viewer, recognises pictures and extracts them to private temporary
// files, and reads texts, list items and property page names. Every offset and length read from
// the file is checked against the file's size: a truncated or hostile file gives an error, never
// a read outside the data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Tables.h"

namespace codrovan {

class UserPrompts;
class FRXReader;

// The binary-file viewer window as the reader drives it.
class FRXViewer {
  public:
    virtual ~FRXViewer() = default;
    virtual void SetReader(FRXReader* reader) = 0;
    virtual void ClearList() = 0;
    virtual void AddListLine(std::u16string_view line) = 0;
    virtual void HidePicture() = 0;
    virtual void SetCaption(std::u16string_view caption) = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual void SelectLine(int32_t index) = 0;  // 0-based
    virtual void ShowModeless(void* parentForm) = 0;
};

// The picture format of a kind-0 value: `data` is the value from just after its length field to
// the end of the file. `headerSize` receives the bytes before the picture (8, 24 or 0).
FRXImageType RecognizeFRXData(const uint8_t* data, size_t size, int32_t& headerSize);

// The viewer's label of an image type ("(Bitmap) " ...); empty for 0. `data` are the picture
// bytes (for the GIF version).
std::u16string FRXImageLabel(FRXImageType type, const uint8_t* picture, size_t size);

class FRXReader {
  public:
    explicit FRXReader(UserPrompts& prompts) : prompts_(prompts) {}
    ~FRXReader();
    FRXReader(const FRXReader&) = delete;
    FRXReader& operator=(const FRXReader&) = delete;

    // Deletes the extracted temporary files (only those this reader created) and empties the list.
    void FRXEnd();
    // The temporary file of a list position (empty when none was made).
    std::u16string FRXTempFileName(int32_t nr) const;
    FRXImageType GetImageType(int32_t curResourceNr) const;
    // The items of a kind-3 value; the result is 0 or an error number (53 file not found ...).
    int32_t GetList(int32_t resourceNr, std::vector<std::u16string>& items) const;
    int32_t GetResourceEntry(int32_t resourceNr) const;
    // The text of a kind-1 or kind-2 value; 0, or 62 at the end of the file, 321 when the text
    // runs past it, or the error of opening the file.
    int32_t GetText(int32_t resourceNr, std::u16string& text) const;
    // Lists the entries of binary file fileNr in the viewer and shows it.
    void ShowFRX(int32_t fileNr, FRXViewer& viewer, void* parentForm);
    // Index 0 empty, names from index 1.
    static std::vector<std::u16string> ListPropertyPageNames(int32_t frxEntryNr);
    static bool IsEmptyPicture_FRXEntry(int32_t entry);

    // The lines shown by the last ShowFRX.
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

  private:
    void Extract(const std::vector<uint8_t>& data, size_t start, size_t length);

    UserPrompts& prompts_;
    std::u16string path_;
    std::vector<int32_t> entries_;           // FRXEntry numbers in list order
    std::vector<std::u16string> tempFiles_;  // per list position, empty when none
};

// Reads a whole binary file; 0 or an error number (53 not found, 70 permission denied, 7 too big).
int32_t ReadFRXFile(std::u16string_view path, std::vector<uint8_t>& data);

}  // namespace codrovan
