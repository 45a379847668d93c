#pragma once
// Temporary files in a private per-user folder.
//
// The folder is "$TMPDIR/codrovan-<uid>" (or under /tmp), created with mode 0700 and accepted
// only when it is a real folder owned by this user; files in it are created exclusively
// (O_CREAT|O_EXCL, mode 0600), so nobody can plant a file or a link under a name the program is
// about to use. Only files this process created are ever deleted. A folder this process made is
// removed again when the process ends, if it is empty then.
#include <string>
#include <string_view>

namespace codrovan::TempFiles {

// The private temporary folder (absolute, without trailing "/"); created on first use. Throws
// VBError 76 when no private folder can be made.
std::string PrivateFolder();

// Creates a new empty file exclusively. Returns an open descriptor (O_RDWR, close-on-exec) or
// -1 with errno set (EEXIST when the name is taken). A created file is remembered as ours.
int CreateExclusive(const std::string& path);

// Creates a new file named prefix + random characters + suffix in the private folder and
// returns its path; `fd` receives the open descriptor (or pass nullptr to have it closed).
// Throws VBError when no file can be created.
std::string CreateTempFile(std::string_view prefix, std::string_view suffix, int* fd = nullptr);

// A new file that only this process reads, in the private folder and without a name (or, where
// the file system has no unnamed files, created as CreateTempFile does and its name removed at
// once), so that nothing is left however the process ends. Returns the open descriptor; `name`
// receives a name for messages. Throws VBError when no file can be created.
int CreateUnnamedFile(std::string_view prefix, std::string* name = nullptr);

// True when this process created the file at `path` and it is still that same file.
bool IsOwnFile(const std::string& path);

// Deletes a file this process created; any other path is left alone and gives false.
bool RemoveOwnFile(const std::string& path);

}  // namespace codrovan::TempFiles
