#include "common/WINDIR.h"

#include <mutex>

#include "platform/UserDirs.h"
#include "platform/Utf.h"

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
