#pragma once
// The user's folders as the freedesktop.org base-directory and user-dirs conventions name them.
#include <string>

namespace codrovan::UserDirs {

// The home folder: $HOME when it is absolute, else the password database's entry, else "/tmp".
std::string Home();
// The folder of per-user settings: $XDG_CONFIG_HOME when it is absolute, else ~/.config.
std::string ConfigHome();
// The folder of per-user data files: $XDG_DATA_HOME when it is absolute, else ~/.local/share.
std::string DataHome();
// The folder of per-user files that can be made again: $XDG_CACHE_HOME when it is absolute, else
// ~/.cache.
std::string CacheHome();
// The user's documents folder: XDG_DOCUMENTS_DIR of the user-dirs.dirs file in ConfigHome()
// ("$HOME/..." or an absolute path), else ~/Documents. Whether it exists is left to the caller.
std::string Documents();

}  // namespace codrovan::UserDirs
