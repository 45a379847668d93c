#include "readers/projects/FRXReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/TempFiles.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

constexpr int32_t kInputPastEnd = 62;
constexpr int32_t kBadFileFormat = 321;

uint16_t U16At(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::u16string Ansi(const uint8_t* p, size_t n) {
    return CodePage::Decode(std::string_view(reinterpret_cast<const char*>(p), n), 0);
}

std::u16string Decimal(uint64_t value) {
    return U16(std::to_string(value));
}

// A picture stream from its 8-byte header on; `size` counts the bytes up to the end of the file.
FRXImageType RecognizeStream(const uint8_t* p, size_t size) {
    if (size < 8) return FRXImageType::None;
    if (p[0] != 0x6C || p[1] != 0x74 || p[2] != 0 || p[3] != 0) return FRXImageType::None;
    const uint32_t length = U32At(p + 4);
    if (length == 0) return FRXImageType::Empty;
    if (length > size - 8) return FRXImageType::None;
    const uint8_t* pic = p + 8;
    auto at = [&](size_t i, uint8_t b) { return i < length && pic[i] == b; };
    if (at(0, 'B') && at(1, 'M')) return FRXImageType::Bitmap;
    if (at(0, 'G') && at(1, 'I') && at(2, 'F')) return FRXImageType::GIF;
    if (at(0, 0xFF) && at(1, 0xD8))
        return at(6, 'J') && at(7, 'F') && at(8, 'I') && at(9, 'F') ? FRXImageType::JPEG : FRXImageType::None;
    if (at(0, 0xD7) && at(1, 0xCD) && at(2, 0xC6) && at(3, 0x9A) && at(4, 0) && at(5, 0))
        return FRXImageType::Metafile;
    if (at(0, 1) && at(1, 0)) return FRXImageType::EMF;
    if (at(0, 0) && at(1, 0) && length >= 4) {
        const uint16_t type = U16At(pic + 2);
        if (type == 1) return FRXImageType::Icon;
        if (type == 2) return FRXImageType::Cursor;
    }
    return FRXImageType::None;
}

// The description a user knows for the error numbers the reader gives.
std::u16string ErrorDescription(int32_t number) {
    switch (number) {
        case 7:
            return u"Out of memory";
        case 9:
            return u"Subscript out of range";
        case 53:
            return u"File not found";
        case 62:
            return u"Input past end of file";
        case 70:
            return u"Permission denied";
        case 76:
            return u"Path not found";
        case 321:
            return u"Invalid file format";
        default:
            return u"Error " + Decimal(static_cast<uint64_t>(number));
    }
}

void Warn(UserPrompts& prompts, std::u16string text, std::u16string title) {
    MessageBoxRequest request;
    request.text = std::move(text);
    request.title = std::move(title);
    request.icon = MsgBoxIcon::vbExclamation;
    prompts.MessageBox(request);
}

}  // namespace

int32_t ReadFRXFile(std::u16string_view path, std::vector<uint8_t>& data) {
    data.clear();
    const std::string native = Filename::ToNativePath(path);
    struct stat st {};
    const int fd = RegularFile::Open(native, st);
    if (fd < 0) return errno == EISDIR ? 53 : VBError::NumberFromErrno(errno);
    // A property file never comes near this size; refuse rather than exhaust memory.
    if (st.st_size > (int64_t{1} << 31)) {
        ::close(fd);
        return 7;
    }
    data.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    data.resize(done);
    ::close(fd);
    return 0;
}

FRXImageType RecognizeFRXData(const uint8_t* data, size_t size, int32_t& headerSize) {
    headerSize = 0;
    if (size < 2) return FRXImageType::None;
    if (data[0] == 0x6C && data[1] == 0x74) {
        headerSize = 8;
        return RecognizeStream(data, size);
    }
    if (data[0] == 0x04 && data[1] == 0x52 && size >= 20) {
        headerSize = 24;
        return RecognizeStream(data + 16, size - 16);
    }
    if (data[0] == 'B' && data[1] == 'M') return FRXImageType::Bitmap;
    if (data[0] == 0 && data[1] == 0) return FRXImageType::Icon;
    if (data[0] == 0xD7 && data[1] == 0xCD) return FRXImageType::Metafile;
    return FRXImageType::None;
}

std::u16string FRXImageLabel(FRXImageType type, const uint8_t* picture, size_t size) {
    switch (type) {
        case FRXImageType::Empty:
            return u"(Empty) ";
        case FRXImageType::Bitmap:
            return u"(Bitmap) ";
        case FRXImageType::Icon:
            return u"(Icon) ";
        case FRXImageType::Metafile:
            return u"(Metafile) ";
        case FRXImageType::EMF:
            return u"(EMF) ";
        case FRXImageType::Cursor:
            return u"(Cursor) ";
        case FRXImageType::GIF: {
            std::u16string label = u"(GI";
            if (size >= 2) label += Ansi(picture + 2, std::min<size_t>(4, size - 2));
            return label + u") ";
        }
        case FRXImageType::JPEG:
            return u"(JPEG)";
        default:
            return {};
    }
}

FRXReader::~FRXReader() {
    FRXEnd();
}

void FRXReader::FRXEnd() {
    for (const std::u16string& name : tempFiles_) {
        if (!name.empty()) TempFiles::RemoveOwnFile(Filename::ToNativePath(name));
    }
    tempFiles_.clear();
    entries_.clear();
}

std::u16string FRXReader::FRXTempFileName(int32_t nr) const {
    if (nr < 1 || nr > static_cast<int32_t>(tempFiles_.size())) return {};
    return tempFiles_[static_cast<size_t>(nr - 1)];
}

FRXImageType FRXReader::GetImageType(int32_t curResourceNr) const {
    const int32_t entry = GetResourceEntry(curResourceNr);
    return entry == 0 ? FRXImageType::None : FRXEntries()[entry].ImageType;
}

int32_t FRXReader::GetResourceEntry(int32_t resourceNr) const {
    if (resourceNr < 1 || resourceNr > Count()) return 0;
    const int32_t entry = entries_[static_cast<size_t>(resourceNr - 1)];
    return FRXEntries().IsValid(entry) ? entry : 0;
}

int32_t FRXReader::GetText(int32_t resourceNr, std::u16string& text) const {
    text.clear();
    const int32_t entryNr = GetResourceEntry(resourceNr);
    if (entryNr == 0) return 9;
    const FRXEntryRecord& entry = FRXEntries()[entryNr];
    std::vector<uint8_t> data;
    if (const int32_t error = ReadFRXFile(path_, data)) return error;
    size_t pos = entry.Offset;
    if (pos >= data.size()) return kInputPastEnd;
    const size_t remain = data.size() - pos;
    size_t length = 0;
    if (entry.Kind == FRXEntryKind::ShortText) {
        length = data[pos];
        pos += 1;
        if (length == 0xFF) {
            if (remain < 3) return kInputPastEnd;
            length = U16At(&data[pos]);
            pos += 2;
        }
    } else {
        if (remain < 4) return kInputPastEnd;
        length = U32At(&data[pos]);
        pos += 4;
    }
    if (length > data.size() - pos) return kBadFileFormat;
    text = Ansi(data.data() + pos, length);
    return 0;
}

int32_t FRXReader::GetList(int32_t resourceNr, std::vector<std::u16string>& items) const {
    items.clear();
    const int32_t entryNr = GetResourceEntry(resourceNr);
    if (entryNr == 0) return 9;
    std::vector<uint8_t> data;
    if (const int32_t error = ReadFRXFile(path_, data)) return error;
    size_t pos = FRXEntries()[entryNr].Offset;
    if (pos > data.size() || data.size() - pos < 4) return 0;
    const uint16_t count = U16At(&data[pos]);
    pos += 4;
    while (items.size() < count && data.size() - pos >= 2) {
        const size_t length = U16At(&data[pos]);
        pos += 2;
        const size_t take = std::min(length, data.size() - pos);
        items.push_back(Ansi(data.data() + pos, take));
        pos += take;
    }
    return 0;
}

std::vector<std::u16string> FRXReader::ListPropertyPageNames(int32_t frxEntryNr) {
    std::vector<std::u16string> names(1);
    if (!FRXEntries().IsValid(frxEntryNr)) return names;
    const FRXEntryRecord& entry = FRXEntries()[frxEntryNr];
    if (!Files().IsValid(entry.FRXFile)) return names;
    std::vector<uint8_t> data;
    if (ReadFRXFile(Files()[entry.FRXFile].Path, data) != 0) return names;
    size_t pos = entry.Offset;
    if (pos > data.size() || data.size() - pos < 4) return names;
    const uint16_t count = U16At(&data[pos]);
    pos += 4;
    for (uint16_t i = 0; i < count; ++i) {
        if (data.size() - pos < 2) break;
        const size_t length = U16At(&data[pos]);
        pos += 2;
        // n - 1 characters and a NUL byte.
        if (length == 0 || length > data.size() - pos) break;
        if (data[pos + length - 1] != 0) break;
        names.push_back(Ansi(data.data() + pos, length - 1));
        pos += length;
    }
    return names;
}

bool FRXReader::IsEmptyPicture_FRXEntry(int32_t entryNr) {
    if (!FRXEntries().IsValid(entryNr)) return true;
    const FRXEntryRecord& entry = FRXEntries()[entryNr];
    if (!Files().IsValid(entry.FRXFile)) return true;
    std::u16string path = Files()[entry.FRXFile].Path;
    while (!path.empty() && path.back() == u' ') path.pop_back();
    std::vector<uint8_t> data;
    if (ReadFRXFile(path, data) != 0) return true;
    const uint64_t pos = uint64_t{entry.Offset} + 4;
    if (pos > data.size() || data.size() - pos <= 8) return true;
    static const uint8_t kEmpty[8] = {0x6C, 0x74, 0, 0, 0, 0, 0, 0};
    return std::equal(kEmpty, kEmpty + 8, data.begin() + static_cast<std::ptrdiff_t>(pos));
}

void FRXReader::Extract(const std::vector<uint8_t>& data, size_t start, size_t length) {
    // A fresh file created exclusively in the private temporary folder: no name can be planted
    // there beforehand, and only files made here are ever deleted.
    int fd = -1;
    std::string created;
    try {
        created = TempFiles::CreateTempFile("dazavaz-x-", ".tmp", &fd);
    } catch (const VBError& error) {
        Warn(prompts_,
             u"Failed to create temporary file.\r\nError #" + Decimal(static_cast<uint64_t>(error.Number())) +
                 u": " + FromUtf8(error.Description()) + u"\r\n" + u"dazavaz-x-.tmp",
             u"");
        return;
    }
    tempFiles_.back() = FromUtf8(created);
    if (length > 0 && start <= data.size() && data.size() - start >= length) {
        size_t done = 0;
        while (done < length) {
            const ssize_t wrote = ::write(fd, data.data() + start + done, length - done);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;
            done += static_cast<size_t>(wrote);
        }
    }
    ::close(fd);
}

void FRXReader::ShowFRX(int32_t fileNr, FRXViewer& viewer, void* parentForm) {
    FRXEnd();
    path_ = Files().IsValid(fileNr) ? Files()[fileNr].Path : std::u16string();
    viewer.SetReader(this);
    viewer.ClearList();
    viewer.HidePicture();
    viewer.SetCaption(FileModule::GetDisplayName(fileNr));
    viewer.SetBusy(true);

    std::vector<uint8_t> data;
    int32_t failure = ReadFRXFile(path_, data);
    if (failure == 0) {
        for (int32_t entryNr = 1; entryNr <= FRXEntries().Count(); ++entryNr) {
            FRXEntryRecord& entry = FRXEntries()[entryNr];
            if (entry.FRXFile != fileNr) continue;
            entries_.push_back(entryNr);
            tempFiles_.emplace_back();
            const int32_t position = Count();
            std::u16string label;
            std::u16string sizeText;
            const uint64_t valueStart = uint64_t{entry.Offset} + 4;
            if (valueStart > data.size()) {
                if (failure == 0) failure = kInputPastEnd;
            } else if (entry.Kind == FRXEntryKind::Data) {
                const uint8_t* value = data.data() + valueStart;
                const size_t available = data.size() - valueStart;
                int32_t header = 0;
                entry.ImageType = RecognizeFRXData(value, available, header);
                if (entry.ImageType != FRXImageType::None) {
                    const size_t pictureStart = std::min<size_t>(static_cast<size_t>(header), available);
                    label = FRXImageLabel(entry.ImageType, value + pictureStart, available - pictureStart);
                    const uint32_t length = U32At(data.data() + entry.Offset);
                    sizeText = u"\t" + Decimal(length) + u" bytes";
                    const size_t count = length > static_cast<uint32_t>(header) ? length - header : 0;
                    Extract(data, valueStart + static_cast<size_t>(header), count);
                }
            }
            if (label.empty()) {
                switch (entry.Kind) {
                    case FRXEntryKind::LongText:
                    case FRXEntryKind::ShortText:
                        label = u"(Text)";
                        break;
                    case FRXEntryKind::List:
                        label = u"(List)";
                        break;
                    case FRXEntryKind::PropertyPages:
                        label = u"(PropertyPages)";
                        break;
                    default:
                        label = u"(Data)";
                        break;
                }
            }
            viewer.AddListLine(Decimal(static_cast<uint64_t>(position)) + u". " + entry.Name + u"\t" + label +
                               sizeText);
        }
    }
    viewer.SetBusy(false);
    if (failure != 0) {
        Warn(prompts_, u"Cannot read file '" + Filename::GetName(path_) + u"'", ErrorDescription(failure));
        return;
    }
    if (Count() > 0) viewer.SelectLine(0);
    viewer.ShowModeless(parentForm);
}

}  // namespace codrovan
