/*
 * Keeps the state of the HTML report options dialog and moves it between the stored settings and
 * the controls. Load fills the state, the dialog and BrowseFile change it, and
 * SettingsFromControls turns it back into settings. Both CopyClip and Confirm go through that last
 * step, so the copied sheet and the saved values follow from the same conversion. Only Confirm
 * writes to the store.
 */
#include "devices/formats/HTMLOptController.h"

#include <algorithm>
#include <string>

#include "devices/formats/HTMLCSS.h"
#include "devices/formats/ReportMessages.h"
#include "devices/formats/ReportScreen.h"
#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// The folder the Open dialog of this dialog used last, for the link box's browse button.
std::u16string& LastOpenFolder() {
    // One folder for all controllers, empty at first and kept until the program ends. The
    // reference lets BrowseFile assign to it.
    static std::u16string folder;
    return folder;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A text that already ends with ";" stays as it is, so loading and saving again does not add one
// each time. An empty text becomes ";".
std::u16string WithSemicolon(std::u16string text) {
    if (text.empty() || text.back() != u';') text += u';';
    return text;
}

}  // namespace

const std::vector<std::u16string>& HTMLOptController::FontNormalList() {
    static const std::vector<std::u16string> list = {
        u"Verdana,Arial,sans-serif", u"Arial,sans-serif", u"Calibri,Verdana,sans-serif",
        u"'Palatino Linotype',serif", u"'Times New Roman',serif"};
    return list;
}

const std::vector<std::u16string>& HTMLOptController::FontFixedList() {
    static const std::vector<std::u16string> list = {u"'Courier New',monospace", u"'Andale Mono',monospace",
                                                     u"Consolas,monospace", u"'Lucida Console',monospace"};
    return list;
}

// SettingsFromControls relies on these being five entries that each begin with their number;
// change its clamp together with this list.
const std::vector<std::u16string>& HTMLOptController::SizeList() {
    static const std::vector<std::u16string> list = {u"8pt", u"9pt", u"10pt", u"11pt", u"12pt"};
    return list;
}

// The position of an entry is the stored Style number and the number of the template, so the order
// must not change.
const std::vector<std::u16string>& HTMLOptController::StyleList() {
    static const std::vector<std::u16string> list = {u"Monochrome", u"Normal", u"Colorful"};
    return list;
}

void HTMLOptController::Load() {
    const StyleSheetSettings s = HTMLCSS::LoadSettings();
    Controls c;
    c.StyleIndex = s.Style;
    c.FontNormal = s.FontNormal;
    c.FontFixed = s.FontFixed;
    // A stored 10 matches "10pt" and gives index 2. A stored 14 is within the range LoadSettings
    // accepts but has no entry, so index 0 stays.
    c.SizeIndex = 0;
    for (size_t i = 0; i < SizeList().size(); ++i)
        if (SizeList()[i] == FromUtf8(std::to_string(s.FontSize)) + u"pt") {
            c.SizeIndex = static_cast<int32_t>(i);
            break;
        }
    c.CSSType = s.CSSType;
    c.EmbedFile = s.EmbedFilename;
    c.LinkFile = s.LinkFilename;
    controls_ = c;
}

// The index is also stored as the CSSType at the end, so it must be Embed or Link; anything but
// Embed is handled as the link box.
bool HTMLOptController::BrowseFile(int32_t index) {
    FileDialogRequest request;
    request.title = u"Choose CSS file";
    request.filter = u"Cascading Style Sheets (*.css)|*.css|All files|*.*";
    request.defaultExtension = u"css";
    request.flags = FileDialogFlags::HideReadOnly | FileDialogFlags::PathMustExist |
                    FileDialogFlags::FileMustExist | FileDialogFlags::DontAddToRecent;
    if (index == Embed) {
        request.initialFolder = Filename::GetDirectory(controls_.EmbedFile);
    } else if (StartsWithNoCase(controls_.LinkFile, u"file://")) {
        request.initialFolder = Filename::GetDirectory(std::u16string_view(controls_.LinkFile).substr(7));
    } else {
        request.initialFolder = LastOpenFolder();
    }
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    // Without a chosen path, the boxes, the option button and the remembered folder all stay as
    // they were.
    if (answer.path.empty()) return false;
    // Remembered for either box, and taken from the path before its backslashes are turned for the
    // address.
    LastOpenFolder() = Filename::GetDirectory(answer.path);
    if (index == Embed) {
        controls_.EmbedFile = answer.path;
    } else {
        std::u16string path = answer.path;
        for (char16_t& c : path)
            if (c == u'\\') c = u'/';
        controls_.LinkFile = u"file://" + path;
    }
    controls_.CSSType = index;
    return true;
}

void HTMLOptController::CopyClip() {
    // Built from the controls as they stand, saved or not. BuildStyleSheet does not look at
    // CSSType, so the copy is the built-in sheet even while Embed or Link is selected.
    const std::u16string css = HTMLCSS::BuildStyleSheet(SettingsFromControls());
    TheHost().TheClipboard().SetItems({{"text/plain;charset=utf-8", ToUtf8(css)}});
    TheHost().Prompts().MsgBox(u"CSS settings copied Clipboard.", MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbInformation, std::u16string(ReportMessages::kProgramTitle));
}

bool HTMLOptController::Confirm(int32_t& focus) {
    focus = 0;
    if (controls_.CSSType == Embed &&
        (controls_.EmbedFile.empty() || !Filename::FileExists(controls_.EmbedFile))) {
        ReportMessages::Warning(u"Specify an existing CSS file for embedding.");
        focus = Embed;
        return false;
    }
    // A link may be a URL, so it is only required to be non-empty, while a file to embed must
    // exist on disk.
    if (controls_.CSSType == Link && controls_.LinkFile.empty()) {
        ReportMessages::Warning(u"Specify a file or URL for CSS link.");
        focus = Link;
        return false;
    }
    HTMLCSS::SaveSettings(SettingsFromControls());
    return true;
}

StyleSheetSettings HTMLOptController::SettingsFromControls() const {
    StyleSheetSettings s;
    s.Style = controls_.StyleIndex;
    s.FontNormal = WithSemicolon(controls_.FontNormal);
    s.FontFixed = WithSemicolon(controls_.FontFixed);
    // The clamp keeps the lookup inside the list when the index is out of range, such as -1 for no
    // selection, which gives "8pt".
    const std::u16string& size =
        SizeList()[static_cast<size_t>(std::clamp<int32_t>(controls_.SizeIndex, 0, 4))];
    // stoi stops at the first character that is not a digit, so "10pt" gives 10.
    s.FontSize = static_cast<int16_t>(std::stoi(ToUtf8(size)));
    s.CSSType = controls_.CSSType;
    s.EmbedFilename = controls_.EmbedFile;
    s.LinkFilename = controls_.LinkFile;
    return s;
}

}  // namespace codrovan
