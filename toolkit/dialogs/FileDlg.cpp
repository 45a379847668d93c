#include "toolkit/dialogs/FileDlg.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

std::u16string Trim(std::u16string_view text) {
    size_t first = 0, last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return std::u16string(text.substr(first, last - first));
}

// The patterns of one pair, blank-separated, with "*.*" (every file on Windows) as "*".
std::u16string Patterns(std::u16string_view list) {
    std::u16string patterns;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(u';', start);
        if (end == std::u16string_view::npos) end = list.size();
        std::u16string one = Trim(list.substr(start, end - start));
        if (one == u"*.*") one = u"*";
        if (!one.empty()) patterns += (patterns.empty() ? u"" : u" ") + one;
        start = end + 1;
    }
    return patterns;
}

// The current folder, restored when the dialog is over whatever it did.
class KeepCurrentFolder {
  public:
    KeepCurrentFolder() {
        char* folder = ::getcwd(nullptr, 0);
        if (folder) saved_ = folder;
        std::free(folder);
    }
    ~KeepCurrentFolder() {
        if (!saved_.empty() && ::chdir(saved_.c_str()) != 0) {
        }
    }

  private:
    std::string saved_;
};

}  // namespace

namespace FileDlg {

std::u16string& LastDirectory() {
    static std::u16string folder;
    return folder;
}

int32_t FilterOfExtension(std::u16string_view filter, std::u16string_view path) {
    const size_t slash = path.rfind(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0 || dot + 1 == name.size()) return 0;
    auto lower = [](std::u16string_view text) {
        std::u16string low(text);
        for (char16_t& c : low)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        return low;
    };
    const std::u16string wanted = u"*." + lower(name.substr(dot + 1));
    int32_t index = 0;
    size_t start = 0;
    bool pattern = false;
    while (start <= filter.size()) {
        size_t end = filter.find(u'|', start);
        if (end == std::u16string_view::npos) end = filter.size();
        if (pattern) {
            ++index;
            const std::u16string patterns = lower(filter.substr(start, end - start));
            for (size_t at = 0; at <= patterns.size();) {
                size_t next = patterns.find_first_of(u";,", at);
                if (next == std::u16string::npos) next = patterns.size();
                if (Trim(std::u16string_view(patterns).substr(at, next - at)) == wanted) return index;
                at = next + 1;
            }
        }
        pattern = !pattern;
        start = end + 1;
    }
    return 0;
}

std::vector<std::u16string> NameFilters(std::u16string_view filter) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t end = filter.find(u'|', start);
        if (end == std::u16string_view::npos) end = filter.size();
        parts.emplace_back(filter.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::u16string> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::u16string patterns = Patterns(parts[i + 1]);
        std::u16string shown = Trim(parts[i]);
        // Windows filters often name their patterns in the description ("Style sheets (*.css)");
        // the dialog reads the patterns from the last brackets, so they are not repeated.
        const size_t open = shown.rfind(u'(');
        if (!shown.empty() && shown.back() == u')' && open != std::u16string::npos &&
            Patterns(shown.substr(open + 1, shown.size() - open - 2)) == patterns) {
            shown.resize(open);
            shown = Trim(shown);
        }
        filters.push_back(shown + u" (" + patterns + u")");
    }
    return filters;
}

std::u16string ErrorText(uint32_t code) {
    switch (code) {
        case 1:
            return u"Internal error - invalid struct size.";
        case 2:
            return u"Failure during initialization. Possibly out of memory.";
        case 3:
            return u"Template missing.";
        case 4:
            return u"Instance handle missing.";
        case 5:
            return u"Failed to load a string.";
        case 6:
            return u"Failed to find a resource.";
        case 7:
            return u"Failed to load a resource.";
        case 8:
            return u"Failed to lock a resource.";
        case 9:
            return u"Unable to allocate memory for internal dialog structures.";
        case 10:
            return u"Unable to lock memory.";
        case 11:
            return u"Hook procedure missing.";
        case 0xFFFF:
            return u"Dialog box could not be created.";
        case 0x3001:
            return u"Subclass failure, out of memory.";
        case 0x3002:
            return u"Invalid file name.";
        case 0x3003:
            return u"File name buffer too small";
        default:
            return u"Unknown error.";
    }
}

std::u16string ShowFileDialog(bool isSave, std::u16string_view defaultExtension, std::u16string_view filter,
                              int32_t& filterIndex, std::u16string_view initialDirectory,
                              std::u16string_view dialogTitle, uint32_t& flags,
                              std::u16string_view initialFilename) {
    KeepCurrentFolder keep;
    FileDialogCall call;
    call.isSave = isSave;
    call.title = dialogTitle;
    call.nameFilters = NameFilters(filter);
    call.filter = std::u16string(filter);
    call.filterIndex = filterIndex;
    // A dialog that names no folder starts where the last one ended, and before any in the project
    // directory (the analysed project's folder), never in whatever folder the program was started from.
    call.initialFolder = !initialDirectory.empty()  ? std::u16string(initialDirectory)
                         : !LastDirectory().empty() ? LastDirectory()
                                                    : DazavazMainModule::GetDazavazDirectory();
    call.initialName = isSave ? std::u16string(initialFilename) : std::u16string();
    call.defaultExtension = defaultExtension;
    call.flags = flags;
    const FileDialogOutcome outcome = TheHost().FileDialogs().Show(call);
    if (outcome.error != 0) {
        std::u16string context = !dialogTitle.empty() ? u" with dialog " + std::u16string(dialogTitle)
                                 : isSave             ? std::u16string(u" with file save dialog")
                                                      : std::u16string(u" with file open dialog");
        TheHost().Prompts().MsgBox(u"Error #" + FromUtf8(std::to_string(outcome.error)) + context + u"\r\n" +
                                       ErrorText(outcome.error),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ProgramInfo::kTitle));
        return {};
    }
    if (outcome.path.empty()) return {};
    std::u16string result = outcome.path;
    if (!Filename::IsAbsolutePath(result)) result = Filename::GetAbsolutePath(u"", result);
    filterIndex = outcome.filterIndex;
    flags = outcome.flags;
    LastDirectory() = Filename::GetDirectory(result);
    return result;
}

std::u16string GetOpenFilename(std::u16string_view defaultExtension, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view initialDirectory,
                               std::u16string_view dialogTitle, uint32_t& flags) {
    return ShowFileDialog(false, defaultExtension, filter, filterIndex, initialDirectory, dialogTitle, flags,
                          u"");
}

std::u16string GetSaveFilename(std::u16string_view defaultExtension, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view initialDirectory,
                               std::u16string_view dialogTitle, uint32_t& flags,
                               std::u16string_view initialFilename) {
    return ShowFileDialog(true, defaultExtension, filter, filterIndex, initialDirectory, dialogTitle, flags,
                          initialFilename);
}

}  // namespace FileDlg
}  // namespace codrovan
