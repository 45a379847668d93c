/*
 * Decides what the window shows for a picked resource entry. ShowEntry tries the entry as a
 * picture first and falls back to text, a list or property page names when no picture loads. Save,
 * ShowInViewer and DoubleClickLine then work on the entry that ShowEntry recorded, so they do
 * nothing before it has run. The caption without picture details is kept beside the one on
 * display, which lets one entry's size vanish when the next is picked.
 */
#include "windows/tools/FRXForm.h"

#include "platform/Utf.h"
#include "tables/Tables.h"
#include "toolkit/dialogs/ProjectDialogs.h"

namespace codrovan {

namespace {
// The break goes before each item but the first one taken: from 1, the items A, B, C give
// "B\r\nC". A start at or past the end gives an empty string.
std::u16string Join(const std::vector<std::u16string>& items, size_t from) {
    std::u16string out;
    for (size_t i = from; i < items.size(); ++i) {
        if (i > from) out += u"\r\n";
        out += items[i];
    }
    return out;
}

// The property part of an entry's name ("Form1.Picture" → "Picture").
std::u16string PropertyName(const std::u16string& name) {
    // The last dot counts, so "Form1.List1.Picture" also gives "Picture".
    size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(dot + 1);
}
}  // namespace

void FRXForm::SetCaption(std::u16string_view caption) {
    captionText_ = caption;
    caption_ = captionText_;
    view_.SetWindowCaption(caption_);
}

void FRXForm::OwnReader(std::unique_ptr<FRXReader> reader) {
    // The move destroys a reader owned before, so reader_ must be repointed at once or it would
    // dangle.
    owned_ = std::move(reader);
    reader_ = owned_.get();
}

void FRXForm::Unload() {
    owned_.reset();
    // The null pointer is what turns ShowEntry, Save and ShowInViewer into no-ops from here on.
    reader_ = nullptr;
    pictureShown_ = false;
}

bool FRXForm::ShowPicture(int32_t nr) {
    const std::u16string file = reader_->FRXTempFileName(nr);
    std::optional<FRXPictureInfo> info;
    // Without a file name nothing is loaded, and info stays empty, which takes the same way out as
    // a failed load.
    if (!file.empty()) info = view_.LoadPicture(file);
    if (!info) {
        view_.HidePicture();
        pictureShown_ = false;
        return false;
    }
    view_.ShowText(std::nullopt);
    pictureShown_ = true;
    const int32_t entry = reader_->GetResourceEntry(nr);
    std::u16string caption = captionText_ + u" - " + PropertyName(FRXEntries()[entry].Name) + u" - " +
                             FromUtf8(std::to_string(info->width)) + u"x" +
                             FromUtf8(std::to_string(info->height));
    // A 640 by 480 bitmap of 8 bits ends in "640x480, 8-bit colors"; an unknown depth of 0 is left
    // out.
    if (reader_->GetImageType(nr) == FRXImageType::Bitmap && info->depth != 0)
        caption += u", " + FromUtf8(std::to_string(info->depth)) + u"-bit colors";
    // Only the member is set here; ShowEntry passes it to the window once either branch is done.
    caption_ = caption;
    return true;
}

void FRXForm::ShowText(int32_t nr) {
    std::u16string text;
    // A nonzero result means there is no text to show, so the text box is hidden.
    if (reader_->GetText(nr, text) != 0) return view_.ShowText(std::nullopt);
    view_.ShowText(text);
}

void FRXForm::ShowList(int32_t nr) {
    std::vector<std::u16string> items;
    if (reader_->GetList(nr, items) != 0) return view_.ShowText(std::nullopt);
    view_.ShowText(Join(items, 0));
}

void FRXForm::ShowPropertyPages(int32_t nr) {
    // Starts at index 1, which leaves the first name out.
    view_.ShowText(Join(FRXReader::ListPropertyPageNames(reader_->GetResourceEntry(nr)), 1));
}

void FRXForm::ShowEntry(int32_t nr) {
    // The null test must come before Count(). A number out of range leaves the window and the
    // current entry as they were.
    if (!reader_ || nr < 1 || nr > reader_->Count()) return;
    if (reader_->GetImageType(nr) == FRXImageType::Empty) {
        view_.HidePicture();
        pictureShown_ = false;
        view_.ShowText(std::nullopt);
        view_.SetSaveEnabled(false);
        caption_ = captionText_;
    } else if (!ShowPicture(nr)) {
        // ShowPicture has already hidden the picture; the plain caption must come back because the
        // previous entry may have added its size.
        view_.SetSaveEnabled(false);
        caption_ = captionText_;
        switch (FRXEntries()[reader_->GetResourceEntry(nr)].Kind) {
            case FRXEntryKind::List:
                ShowList(nr);
                break;
            case FRXEntryKind::PropertyPages:
                ShowPropertyPages(nr);
                break;
            default:
                ShowText(nr);
                break;
        }
    } else {
        view_.SetSaveEnabled(true);
    }
    view_.SetWindowCaption(caption_);
    currentEntry_ = nr;
}

std::u16string FRXForm::GetSaveExtension() const {
    if (!reader_ || currentEntry_ < 1) return {};
    switch (reader_->GetImageType(currentEntry_)) {
        case FRXImageType::Bitmap:
            return u"bmp";
        case FRXImageType::Icon:
            return u"ico";
        case FRXImageType::Metafile:
            return u"wmf";
        case FRXImageType::EMF:
            return u"emf";
        case FRXImageType::Cursor:
            return u"cur";
        case FRXImageType::GIF:
            return u"gif";
        case FRXImageType::JPEG:
            return u"jpg";
        default:
            return {};
    }
}

void FRXForm::Save() {
    if (!reader_ || currentEntry_ < 1) return;
    const std::u16string file = reader_->FRXTempFileName(currentEntry_);
    if (file.empty()) return;
    DazavazMainModule::SaveFileCopyAs(file, GetSaveExtension());
}

void FRXForm::ShowInViewer() {
    if (!reader_ || currentEntry_ < 1) return;
    const std::u16string file = reader_->FRXTempFileName(currentEntry_);
    if (file.empty()) return;
    pictureViewer_.DisplayFilename(file, caption_, true, true, GetSaveExtension());
}

void FRXForm::DoubleClickLine(int32_t nr) {
    if (pictureShown_ && nr == currentEntry_) ShowInViewer();
}

}  // namespace codrovan
