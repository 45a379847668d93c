#include "windows/tools/Archive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "devices/formats/SaveFileModule.h"
#include "phase1/AnalysisState.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/Trash.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Zip32.h"

namespace codrovan {

namespace {

bool CheckedKind(FileKind kind) {
    const int k = static_cast<int>(kind);
    return FileModule::IsCodeKind(kind) || k == 11 || k == 13 || (k >= 17 && k <= 27) || k == 29;
}

// The list sorts as a list box does: letter case ignored, ties in code-unit order.
bool SortsBefore(const std::u16string& a, const std::u16string& b) {
    std::u16string la = TextView::Lower(a), lb = TextView::Lower(b);
    return la != lb ? la < lb : a < b;
}

// Several chosen files come back separated by NUL characters, which no path holds.
std::vector<std::u16string> SplitChosen(const std::u16string& answer) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= answer.size()) {
        size_t end = answer.find(u'\0', start);
        if (end == std::u16string::npos) end = answer.size();
        if (end > start) parts.push_back(answer.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

void Archive::Insert(Entry entry) {
    texts_.insert(entry.text);
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry,
                               [](const Entry& a, const Entry& b) { return SortsBefore(a.text, b.text); });
    entries_.insert(at, std::move(entry));
}

void Archive::FillList() {
    FileTable& files = Files();
    // Sorting once at the end keeps filling linear in the number of files.
    std::vector<Entry> filled;
    for (int32_t f = 1; f <= files.Count(); ++f) {
        const FileRecord& file = files[f];
        if (!Filename::FileExists(file.Path)) continue;
        FileKind kind = file.Kind;
        if (kind == FileKind::None || kind == FileKind::UnanalyzedFile)
            kind = FileModule::GetFileKindByExtension(file.Path, file.VBVersion);
        if (!texts_.insert(file.Path).second) continue;
        filled.push_back({file.Path, f, CheckedKind(kind)});
    }
    entries_.insert(entries_.end(), filled.begin(), filled.end());
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return SortsBefore(a.text, b.text); });
    highlighted_ = entries_.empty() ? -1 : 0;
}

void Archive::AddEntry(std::u16string_view path) {
    if (texts_.contains(std::u16string(path))) return;
    Insert({std::u16string(path), 0, true});
}

void Archive::AddChosen(const std::vector<std::u16string>& paths) {
    if (paths.size() == 1) {
        AddEntry(paths.front());
        return;
    }
    if (paths.empty()) return;
    // The entries are spelled as the files are stored, whatever letter case was typed.
    AddEntry(Filename::GetTrueCasePath(Filename::GetDirectory(paths.front())));
    for (const std::u16string& path : paths) AddEntry(Filename::GetTrueCasePath(path));
}

void Archive::AddFilesCommand() {
    int32_t filterIndex = 1;
    const uint32_t flags = uint32_t(FileDialogFlags::AllowMultiSelect | FileDialogFlags::FileMustExist |
                                    FileDialogFlags::PathMustExist | FileDialogFlags::HideReadOnly |
                                    FileDialogFlags::DontAddToRecent);
    std::u16string answer =
        DazavazMainModule::AskOpenFilename(u"", u"All files|*.*", filterIndex, u"Add files", flags);
    if (answer.empty()) return;
    AddChosen(SplitChosen(answer));
}

bool Archive::DoIt(int index) {
    int32_t filterIndex = 1;
    std::u16string file;
    if (index == 0) {
        file = DazavazMainModule::AskSaveFilename(
            u"txt", u"Text file (*.txt)|*.txt|Text file (UTF-8) (*.txt)|*.txt", filterIndex,
            u"Archive to file",
            uint32_t(FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                     FileDialogFlags::NoReadOnlyReturn));
    } else {
        // Asks before overwriting: the old archive is replaced, not added to.
        file = DazavazMainModule::AskSaveFilename(
            u"zip", u"Zip file (*.zip)|*.zip", filterIndex, u"Archive to file",
            uint32_t(FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                     FileDialogFlags::NoReadOnlyReturn));
    }
    if (file.empty()) return false;
    return CreateArchive(file, index, filterIndex);
}

bool Archive::CreateArchive(std::u16string_view filename, int index, int32_t filterIndex) {
    if (index != 0) return MakeZip(filename);
    if (!WriteListFile(filterIndex != 1, filename)) return false;
    TheHost().Prompts().MsgBox(u"List file created:\r\n" + std::u16string(filename), MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbInformation, {});
    return true;
}

bool Archive::WriteListFile(bool utf8, std::u16string_view filename) {
    std::u16string text;
    bool any = false;
    for (const Entry& entry : entries_) {
        if (!entry.checked) continue;
        any = true;
        text += entry.text;
        text += u"\r\n";
    }
    bool written;
    if (utf8) {
        written = ExtFilesave::SaveTextFile(filename, text, 65001);
        if (!written)
            TheHost().Prompts().MsgBox(FromUtf8(std::strerror(errno ? errno : EIO)), MsgBoxButtons::vbOKOnly,
                                       MsgBoxIcon::vbExclamation, u"Saving failed");
    } else {
        written = SaveFileModule::SaveTextFile(filename, text);
    }
    return written && any;
}

bool Archive::MakeZip(std::u16string_view zipFilename) {
    Zip32 zip;
    zip.ZipFileName(std::u16string(zipFilename));
    zip.IncludeSystemFiles(true);
    // Entries are named from the folder of the analysed project (or group, solution, folder), so
    // the archive unpacks as the project's own tree; a file outside it keeps its whole path.
    const std::u16string& input = AnalysisState().InputPath;
    if (!input.empty()) zip.RootDirectory(input.back() == u'/' ? input : Filename::GetDirectory(input));
    bool anyChecked = false;
    std::u16string leftOut;
    for (const Entry& entry : entries_) {
        if (!entry.checked) continue;
        anyChecked = true;
        try {
            zip.AddFile(entry.text);
        } catch (const VBError&) {
            // A name held already in another letter case: the archive holds it once (a Windows
            // folder cannot hold both), and the user is told which entries were left out.
            leftOut += u"\r\n" + entry.text;
        }
    }
    if (!leftOut.empty())
        TheHost().Prompts().MsgBox(
            u"These files are left out of the archive: another entry has the same name "
            u"in another letter case." +
                leftOut,
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, {});
    // A fresh archive: the old one goes to the Trash, so no stale entries stay in it.
    const std::string native = Filename::ToNativePath(zipFilename);
    if (anyChecked && Filename::FileExists(zipFilename) && !Trash::MoveToTrash(native)) {
        TheHost().Prompts().MsgBox(u"Cannot move '" + std::u16string(zipFilename) + u"' to the Trash",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"Saving failed");
        return false;
    }
    if (!zip.MakeZipFile()) return false;
    TheHost().TheLauncher().OpenDocument(native);  // failing to open it is silent
    return true;
}

}  // namespace codrovan
