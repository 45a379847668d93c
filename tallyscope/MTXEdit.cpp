/*
 * Holds the state of the header editor: Load opens a database through MTXRead and copies its
 * title, project name and analysis date into the public fields, DateChanged recolours the date,
 * and Save checks the fields and hands them to the editHeader service. Save needs an open reader
 * but gives it up before the write, so a refused write opens the database again. The loaded date
 * is kept both as text and as serial, which lets Save tell a date that still reads as loaded from
 * a different one.
 */
#include "tallyscope/MTXEdit.h"

#include <sys/stat.h>

#include <cmath>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/MTXRead.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/Filename.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// 1 January 1970 as a date serial.
constexpr double kUnixEpoch = 25569;

// Pads on the left up to width and cuts nothing: 7 with width 2 gives 07, 2024 with width 2 stays
// 2024.
std::u16string Digits(int64_t value, int width) {
    std::u16string text = FromUtf8(std::to_string(value));
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), u'0');
    return text;
}

// The floor drops the time of day, so 45000.75 and 45000 both give 2023-03-15. A serial that has
// no date gives an empty text.
std::u16string IsoDate(double serial) {
    const std::optional<DateTimeParts> date = DateFunc::SerialToDate(std::floor(serial));
    if (!date) return {};
    return Digits(date->Year, 4) + u"-" + Digits(date->Month, 2) + u"-" + Digits(date->Day, 2);
}

void Warn(UserPrompts& prompts, const std::u16string& text) {
    prompts.MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

}  // namespace

MTXEdit::MTXEdit(Services services) : services_(std::move(services)) {}
MTXEdit::~MTXEdit() = default;

UserPrompts& MTXEdit::Prompts() const {
    return services_.prompts != nullptr ? *services_.prompts : TheHost().Prompts();
}

std::optional<double> MTXEdit::ParseDateField(std::u16string_view text) {
    if (text.size() != 10) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != u'-' : (text[i] < u'0' || text[i] > u'9')) return std::nullopt;
    }
    // Needs no check of its own: the loop above has refused anything but digits at these places.
    auto number = [text](size_t at, size_t length) {
        int32_t value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - u'0');
        return value;
    };
    const int32_t year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 1980 || !DateFunc::IsValidDate(year, month, day)) return std::nullopt;
    const double serial = static_cast<double>(DateFunc::DayNumber(year, month, day));
    // The serial must print as the very text that was typed, so the field and the stored day
    // cannot differ.
    if (IsoDate(serial) != text) return std::nullopt;
    return serial;
}

// The new reader replaces reader_ after it has opened; until then a failure leaves reader_ as it
// was.
bool MTXEdit::LoadDatabase(const std::u16string& path) {
    auto reader = std::make_unique<MTXRead>();
    std::u16string error;
    if (!reader->Open(path, error)) {
        Warn(Prompts(), u"Cannot open file:\r\n" + path + u"\r\n" + error);
        return false;
    }
    reader_ = std::move(reader);
    return true;
}

bool MTXEdit::Load(const std::u16string& path) {
    path_ = path;
    Caption = u"Edit " + Filename::GetName(path);
    saved_ = false;
    if (!LoadDatabase(path)) return false;
    Title = reader_->Title();
    Dazavaz = reader_->DazavazFilename();
    loadedDate_ = reader_->GetAnalysisDate();
    loadedDateText_ = IsoDate(loadedDate_);
    Date = loadedDateText_;
    DateChanged(Date);
    SavedLabel = u"File saved by " + reader_->GetGenerator() + u" on " + reader_->GetSaveDate() + u".";
    VersionLabel = u"MTX file version: " + reader_->GetVersionText();
    struct stat info {};
    if (::stat(ToUtf8(path).c_str(), &info) == 0) {
        // The file's time in local time, as Windows shows a file's date.
        struct tm local {};
        const time_t seconds = info.st_mtime;
        if (::localtime_r(&seconds, &local) != nullptr) {
            // The offset is added before dividing, since the serial holds local time: 43200
            // seconds at offset 0 give 25569.5, noon on 1 January 1970.
            const double serial = kUnixEpoch + static_cast<double>(seconds + local.tm_gmtoff) / 86400.0;
            FileDateLabel = u"Last modified: " + VBBuiltins::FormatDate(serial, u"General Date");
        }
    }
    const int32_t flags = reader_->GetFlags();
    FlagsLabel =
        std::u16string((flags & MtxFormat::kFlagSortedItems) != 0 ? u"Flags: Sorted" : u"Flags: Unsorted") +
        ((flags & MtxFormat::kFlagUtf8Texts) != 0 ? u", UTF8" : u", Ansi");
    return true;
}

void MTXEdit::DateChanged(const std::u16string& text) {
    Date = text;
    DateColor = ParseDateField(text) ? kWindowTextColor : kInvalidDateColor;
}

bool MTXEdit::Save() {
    FocusField = Field::None;
    if (Title.empty()) {
        Warn(Prompts(), u"Give a title.");
        FocusField = Field::Title;
        return false;
    }
    if (Dazavaz.empty()) {
        Warn(Prompts(), u"Give a project name.");
        FocusField = Field::Dazavaz;
        return false;
    }
    const std::optional<double> entered = ParseDateField(Date);
    if (!entered) {
        Warn(Prompts(), u"Date is not in required format.");
        FocusField = Field::Date;
        return false;
    }
    // No reader means that loading failed or Release was called, so there is no database to write
    // to.
    if (reader_ == nullptr) return false;
    // The writer opens the file itself; the reader lets go of it first.
    reader_.reset();
    // The field shows no time of day, so an unchanged text takes the loaded serial: 45000.75 stays
    // 45000.75 instead of becoming midnight, 45000. Another day is stored as its midnight.
    const double date = Date == loadedDateText_ ? loadedDate_ : *entered;
    if (services_.editHeader && services_.editHeader(path_, Title, Dazavaz, date)) {
        saved_ = true;
        return true;
    }
    // Without a reader the next Save would stop at the null check above; the edited fields are
    // left as typed, so the user can try again.
    LoadDatabase(path_);
    return false;
}

void MTXEdit::Release() {
    reader_.reset();
}

}  // namespace codrovan
