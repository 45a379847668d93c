#include "vbruntime/WINDIR.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "platform/FileSave.h"
#include "platform/Trash.h"
#include "platform/UserDirs.h"
#include "platform/Utf.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan::WINDIR {
namespace {

std::mutex gMutex;
std::u16string gWindows, gSystem32, gSystem64;

std::u16string Get(const std::u16string& value, std::u16string_view fallback) {
    std::lock_guard lock(gMutex);
    return value.empty() ? std::u16string(fallback) : value;
}

void Set(std::u16string& value, std::u16string_view folder) {
    std::lock_guard lock(gMutex);
    value = folder;
}

// The system folders default to folders inside the Windows folder, with its kind of separator.
std::u16string Below(std::u16string_view name) {
    std::u16string folder = GetWindowsDir();
    const char16_t sep = !folder.empty() && folder[0] == u'/' ? u'/' : u'\\';
    if (folder.empty() || folder.back() != sep) folder += sep;
    folder += name;
    return folder;
}

}  // namespace

std::u16string GetWindowsDir() {
    return Get(gWindows, u"C:\\Windows");
}
std::u16string GetSystemDir32() {
    return Get(gSystem32, Below(u"SysWOW64"));
}
std::u16string GetSystemDir64() {
    return Get(gSystem64, Below(u"System32"));
}

std::u16string GetSpecialFolder(int folderId) {
    return folderId == kCsidlPersonal ? FromUtf8(UserDirs::Documents()) : std::u16string();
}

namespace {

// The program as the recently-used list names it; desktops show the files it used under it.
constexpr std::string_view kRecentApplication = "Codrovan";
constexpr std::string_view kRecentExec = "&apos;dazavaz %u&apos;";

std::string IsoTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Sets attribute name="value" inside the tag that spans [tagStart, tagEnd); false when it has none.
bool SetAttribute(std::string& text, size_t tagStart, size_t& tagEnd, std::string_view name,
                  const std::string& value) {
    const std::string key = " " + std::string(name) + "=\"";
    const size_t at = text.find(key, tagStart);
    if (at == std::string::npos || at >= tagEnd) return false;
    const size_t valueStart = at + key.size();
    const size_t valueEnd = text.find('"', valueStart);
    if (valueEnd == std::string::npos || valueEnd >= tagEnd) return false;
    text.replace(valueStart, valueEnd - valueStart, value);
    tagEnd = tagEnd - (valueEnd - valueStart) + value.size();
    return true;
}

std::string ApplicationElement(const std::string& time, long count) {
    return "          <bookmark:application name=\"" + std::string(kRecentApplication) + "\" exec=\"" +
           std::string(kRecentExec) + "\" modified=\"" + time + "\" count=\"" + std::to_string(count) +
           "\"/>\n";
}

std::string BookmarkElement(const std::string& uri, const std::string& mime, const std::string& time) {
    return "  <bookmark href=\"" + uri + "\" added=\"" + time + "\" modified=\"" + time + "\" visited=\"" +
           time +
           "\">\n"
           "    <info>\n"
           "      <metadata owner=\"http://freedesktop.org\">\n"
           "        <mime:mime-type type=\"" +
           mime +
           "\"/>\n"
           "        <bookmark:applications>\n" +
           ApplicationElement(time, 1) +
           "        </bookmark:applications>\n"
           "      </metadata>\n"
           "    </info>\n"
           "  </bookmark>\n";
}

// The list with the entry of uri added or brought up to date; false when the text is not a list
// this can change safely (then it stays as it is: it belongs to every program of the desktop).
bool UpdateRecentList(std::string& text, const std::string& uri, const std::string& mime) {
    const std::string time = IsoTimeNow();
    const size_t end = text.rfind("</xbel>");
    if (text.find("<xbel") == std::string::npos || end == std::string::npos) return false;
    const size_t open = text.find("<bookmark href=\"" + uri + "\"");
    if (open == std::string::npos) {
        text.insert(end, BookmarkElement(uri, mime, time));
        return true;
    }
    size_t openEnd = text.find('>', open);
    const size_t close = text.find("</bookmark>", open);
    if (openEnd == std::string::npos || close == std::string::npos || close < openEnd) return false;
    SetAttribute(text, open, openEnd, "modified", time);
    SetAttribute(text, open, openEnd, "visited", time);
    size_t elementEnd = text.find("</bookmark>", open);
    const std::string ours = "<bookmark:application name=\"" + std::string(kRecentApplication) + "\"";
    const size_t app = text.find(ours, open);
    if (app != std::string::npos && app < elementEnd) {
        size_t appEnd = text.find('>', app);
        if (appEnd == std::string::npos || appEnd > elementEnd) return false;
        SetAttribute(text, app, appEnd, "modified", time);
        const std::string countKey = " count=\"";
        const size_t countAt = text.find(countKey, app);
        long count = 0;
        if (countAt != std::string::npos && countAt < appEnd)
            count = std::strtol(text.c_str() + countAt + countKey.size(), nullptr, 10);
        SetAttribute(text, app, appEnd, "count", std::to_string(std::max(count, 0L) + 1));
        return true;
    }
    const size_t apps = text.find("</bookmark:applications>", open);
    if (apps != std::string::npos && apps < elementEnd) {
        const size_t lineStart = text.rfind('\n', apps);
        text.insert(lineStart == std::string::npos || lineStart < open ? apps : lineStart + 1,
                    ApplicationElement(time, 1));
    }
    return true;
}

}  // namespace

void AddToRecentDocs(std::u16string_view path) {
    const std::string native = Filename::ToNativePath(TextView::Trim(path));
    struct stat st;
    if (native.empty() || native[0] != '/' || ::stat(native.c_str(), &st) != 0) return;
    // A file URI escapes the path's bytes as a .trashinfo path does.
    const std::string uri = "file://" + Trash::EncodeTrashPath(native);
    const std::string mime = S_ISDIR(st.st_mode) ? "inode/directory" : "text/plain";

    const std::string folder = UserDirs::DataHome();
    const std::string file = folder + "/recently-used.xbel";
    std::string text;
    if (struct stat listStat; ::lstat(file.c_str(), &listStat) == 0) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return;
    } else {
        text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\"\n"
            "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
            "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
            ">\n"
            "</xbel>\n";
        // The data folder of a new account may not exist yet; the base-directory rules make it 0700.
        std::error_code error;
        if (std::filesystem::create_directories(folder, error)) ::chmod(folder.c_str(), 0700);
    }
    if (!UpdateRecentList(text, uri, mime)) return;

    // Written beside the list and renamed over it, so that a reader never sees half a list. The
    // list of recent documents is nobody else's business: a new one is private. A list that cannot
    // be saved loses this one entry, as the shell's would.
    (void)SaveFileAtomically(file, text, 0600);
}

void SetWindowsDir(std::u16string_view folder) {
    Set(gWindows, folder);
}
void SetSystemDir32(std::u16string_view folder) {
    Set(gSystem32, folder);
}
void SetSystemDir64(std::u16string_view folder) {
    Set(gSystem64, folder);
}

}  // namespace codrovan::WINDIR
