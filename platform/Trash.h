#pragma once
// The user's wastebasket: the freedesktop.org home Trash ($XDG_DATA_HOME/Trash, by default
// ~/.local/share/Trash). A trashed file goes to Trash/files/ under its own name (with a number
// added when that name is taken) and gets Trash/info/<name>.trashinfo holding its original path
// and the time it was deleted, so desktop file managers can list and restore it.
#include <string>

namespace codrovan::Trash {

// The Trash folder of the current user (no trailing "/").
std::string Folder();

// Moves a file, symbolic link or folder to the Trash. A file on another file system is copied
// into the Trash and then removed. True only when the path is gone and the file is in the Trash
// with its .trashinfo; false for a relative path, a missing file, or any failure (a failure
// leaves the path as it was, or, when only part of a copied folder could be removed, keeps the
// complete copy in the Trash).
bool MoveToTrash(const std::string& path);

// The Path= value of a .trashinfo file: the path with every byte outside the unreserved URI
// characters and "/" written as %XX.
std::string EncodeTrashPath(const std::string& path);

}  // namespace codrovan::Trash
