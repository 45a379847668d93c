/*
 * Works out the user's home, settings, data, cache and documents folders from the environment,
 * with fallbacks. Nothing is cached, so a changed variable counts from the next call. The other
 * folders fall back on Home(), and Documents() first looks in the user-dirs.dirs file under
 * ConfigHome().
 */
#include "platform/UserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace codrovan::UserDirs {
namespace {

// The value of NAME="..." in user-dirs.dirs: the file is written for a shell to source, with
// "$HOME" the only expansion and backslash escapes inside the quotes; any other form is ignored.
std::string UserDir(std::string_view name) {
    // A file that cannot be opened gives no lines, so the result is empty and Documents() uses its
    // fallback.
    std::ifstream in(ConfigHome() + "/user-dirs.dirs");
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        std::string_view rest(line);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        // The name must be followed directly by =", which passes over commented lines and longer
        // names with the same beginning.
        if (!rest.starts_with(name) || rest.substr(name.size()).substr(0, 2) != "=\"") continue;
        rest.remove_prefix(name.size() + 2);
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                value += rest[++i];
            } else if (rest[i] == '"') {
                closed = true;
                break;
            } else {
                value += rest[i];
            }
        }
        if (!closed) continue;
        constexpr std::string_view home = "$HOME";
        // "$HOME" must be the whole value or end at a slash, so "$HOMEWORK/x" is ignored, as is a
        // relative path. A later usable line replaces an earlier one.
        if (value.starts_with(home) && (value.size() == home.size() || value[home.size()] == '/'))
            found = Home() + value.substr(home.size());
        else if (value.starts_with('/'))
            found = value;
    }
    return found;
}

}  // namespace

std::string Home() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const struct passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/tmp";
}

std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    return Home() + "/.config";
}

std::string DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    return Home() + "/.local/share";
}

std::string CacheHome() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    return Home() + "/.cache";
}

std::string Documents() {
    std::string folder = UserDir("XDG_DOCUMENTS_DIR");
    if (folder.empty()) folder = Home() + "/Documents";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // A value such as "$HOME/" has lost its trailing slash by now, while "/" alone is kept.
    return folder;
}

}  // namespace codrovan::UserDirs
