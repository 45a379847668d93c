/*
 * Keeps three things in step: the typed name, the folder the list shows and the mount point
 * holding that folder. Navigation goes through ListMoved, which rewrites the name from the folder,
 * while typing goes through NameEdited, which moves the list and leaves the name alone.
 * UpdateControls then derives the button states from the name by asking the file system afresh.
 * Select checks the name again before accepting it, since the folder may have changed in between.
 * Mount points, the folder probe and the write test's file go through SelectFolderCalls; other
 * queries go straight to Filename.
 */
#include "toolkit/dialogs/SelectFolderLogic.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/ProgramPath.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FilenameMaker.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ShellAPI.h"

namespace codrovan {
namespace {

void Warn(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(ProgramInfo::kTitle));
}

std::u16string CurrentFolder() {
    // With a null buffer getcwd allocates the result, so it has to be freed here; on failure the
    // folder is "/" and free does nothing with the null pointer.
    char* folder = ::getcwd(nullptr, 0);
    std::u16string text = folder ? FromUtf8(folder) : u"/";
    std::free(folder);
    return text;
}

std::u16string Parent(std::u16string_view path) {
    return Filename::GetAbsolutePath(path, u"..");
}

// A native absolute path without a trailing separator (the root keeps its "/").
std::u16string Folded(std::u16string_view path) {
    return Filename::GetAbsolutePath(u"", path);
}

std::pair<int, std::u16string> CreateExclusive(const std::u16string& path, const std::string& content) {
    const std::string native = Filename::ToNativePath(path);
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    int err = 0;
    if (fd < 0) {
        err = errno;
    } else {
        // A short write counts as a failure too, with EIO when errno is 0.
        if (::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
            err = errno ? errno : EIO;
        // The descriptor is closed even after a failed write, but an error from close counts only
        // if the write succeeded, so the first cause is the one reported.
        if (::close(fd) != 0 && err == 0) err = errno;
    }
    if (err == 0) return {0, u""};
    // An existing file gets its number here instead of from NumberFromErrno; the text is the
    // system's in both cases.
    return {err == EEXIST ? 58 : VBError::NumberFromErrno(err), FromUtf8(std::strerror(err))};
}

std::vector<std::u16string> ReadMounts() {
    // A table that cannot be opened gives an empty text and so no mount points; DriveOf then
    // answers "/".
    std::ifstream in("/proc/self/mounts");
    std::stringstream text;
    text << in.rdbuf();
    return SelectFolderLogic::ParseMounts(text.str());
}

int OpenFolder(const std::u16string& folder) {
    DIR* dir = ::opendir(Filename::ToNativePath(folder).c_str());
    if (!dir) return errno;
    ::closedir(dir);
    return 0;
}

}  // namespace

SelectFolderCalls SelectFolderCalls::Real() {
    SelectFolderCalls calls;
    calls.createFile = CreateExclusive;
    calls.removeFile = [](const std::u16string& path) { ::unlink(Filename::ToNativePath(path).c_str()); };
    calls.mountPoints = ReadMounts;
    calls.openFolder = OpenFolder;
    return calls;
}

// The first three blanks of a line delimit the device, the mount point and the type: "/dev/sda1
// /mnt/disk ext4 rw 0 0" yields "/mnt/disk" with type "ext4". Lines with fewer than two blanks are
// skipped. Splitting at blanks works because a blank inside a mount point is escaped.
std::vector<std::u16string> SelectFolderLogic::ParseMounts(std::string_view table) {
    // File systems of the kernel and the system that hold no user folders.
    static const std::string_view kSystem[] = {
        "proc",    "sysfs",     "cgroup",    "cgroup2",         "devpts",   "mqueue",
        "debugfs", "tracefs",   "pstore",    "securityfs",      "bpf",      "configfs",
        "fusectl", "hugetlbfs", "autofs",    "binfmt_misc",     "efivarfs", "rpc_pipefs",
        "nsfs",    "devtmpfs",  "selinuxfs", "overlay_internal"};
    std::vector<std::u16string> mounts;
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string_view::npos) end = table.size();
        std::string_view line = table.substr(start, end - start);
        // For a last line without a newline this passes the end of the table, which ends the loop.
        start = end + 1;
        const size_t first = line.find(' ');
        if (first == std::string_view::npos) continue;
        const size_t second = line.find(' ', first + 1);
        if (second == std::string_view::npos) continue;
        const size_t third = line.find(' ', second + 1);
        const std::string_view where = line.substr(first + 1, second - first - 1);
        const std::string_view type =
            line.substr(second + 1, third == std::string_view::npos ? third : third - second - 1);
        // The type must match a name in the table exactly, so tmpfs, which is not listed, keeps
        // its mount points.
        if (std::find(std::begin(kSystem), std::end(kSystem), type) != std::end(kSystem)) continue;
        // Blanks, tabs and backslashes in a mount point are written as octal escapes (\040).
        std::string path;
        for (size_t i = 0; i < where.size(); ++i) {
            // A backslash without three octal digits after it is copied as it stands. For \040 the
            // sum is 0 * 64 + 4 * 8 + 0 = 32, a blank, and the loop then skips the three digits.
            if (where[i] == '\\' && i + 3 < where.size() &&
                std::all_of(where.begin() + i + 1, where.begin() + i + 4,
                            [](char c) { return c >= '0' && c <= '7'; })) {
                path += char((where[i + 1] - '0') * 64 + (where[i + 2] - '0') * 8 + (where[i + 3] - '0'));
                i += 3;
            } else {
                path += where[i];
            }
        }
        if (path.empty() || path[0] != '/') continue;
        std::u16string mount = FromUtf8(path);
        // Several file systems can be mounted on one point; it is listed once, at its first place.
        if (std::find(mounts.begin(), mounts.end(), mount) == mounts.end())
            mounts.push_back(std::move(mount));
    }
    return mounts;
}

SelectFolderLogic::SelectFolderLogic(bool requireEmpty, bool requireWritable, SelectFolderCalls calls)
    : requireEmpty_(requireEmpty), requireWritable_(requireWritable), calls_(std::move(calls)) {
    // DriveOf asks calls_ for the mount points, so calls_ has to be set before this. The name
    // stays empty until ShowFolder, SetNameOnly or a move of the list fills it.
    listFolder_ = CurrentFolder();
    drive_ = DriveOf(listFolder_);
    UpdateControls();
}

void SelectFolderLogic::SetList(std::u16string_view folder) {
    const std::u16string folded = Folded(folder);
    // When the list is already there nothing else happens: the name is not rewritten and the
    // controls are not refreshed, which is why callers run UpdateControls themselves.
    if (folded == listFolder_) return;
    listFolder_ = folded;
    drive_ = DriveOf(listFolder_);
    ListMoved(listFolder_);
}

void SelectFolderLogic::ListMoved(std::u16string_view folder) {
    listFolder_ = Folded(folder);
    drive_ = DriveOf(listFolder_);
    // While NameEdited moves the list the user's text must stay; otherwise typing "/srv" would
    // turn into "/srv/" in the middle of the input.
    if (!syncingList_) name_ = Filename::GetDirectoryWithSlash(listFolder_);
    UpdateControls();
}

// Climbs from path towards the root until a folder exists: if "/a" alone exists, "/a/b/c" is
// tried, then "/a/b", then "/a". If the list moves, ListMoved replaces the name with the folder
// reached, so a missing path does not survive in the name box; SetNameOnly can put it back. An
// empty path leaves the list where it is.
void SelectFolderLogic::ShowFolder(std::u16string_view path) {
    name_ = path;
    std::u16string at(path);
    while (!at.empty()) {
        if (Filename::IsAbsolutePath(at) && Filename::DirectoryExists(at)) {
            SetList(at);
            break;
        }
        const std::u16string parent = Filename::IsAbsolutePath(at) ? Parent(at) : std::u16string();
        // A parent equal to the folder itself marks the root; without this test the climb would
        // not end.
        if (parent.empty() || parent == Folded(at)) {
            // The root was reached and does not exist (or the path has no root): the program's folder.
            SetList(FromUtf8(ProgramPath::Folder()));
            break;
        }
        at = parent;
    }
    UpdateControls();
}

void SelectFolderLogic::SetNameOnly(std::u16string_view text) {
    name_ = text;
    UpdateControls();
}

void SelectFolderLogic::NameEdited(std::u16string_view text) {
    name_ = text;
    if (IsExistingFolder()) {
        syncingList_ = true;
        SetList(name_);
        syncingList_ = false;
    }
    UpdateControls();
}

std::vector<FolderListEntry> SelectFolderLogic::ListEntries() const {
    std::vector<FolderListEntry> entries;
    std::vector<std::u16string> ancestors;
    // Collects the chain from the shown folder up to the root, which is recognised by being its
    // own parent or having none.
    for (std::u16string at = listFolder_;;) {
        ancestors.push_back(at);
        const std::u16string parent = Parent(at);
        if (parent == at || parent.empty()) break;
        at = parent;
    }
    // Counting starts at minus the chain's length so that the shown folder ends at -1: for
    // "/srv/data" the rows are "/" with -3, "/srv" with -2 and "/srv/data" with -1.
    int index = -static_cast<int>(ancestors.size());
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it, ++index) {
        std::u16string text = Filename::GetLastPart(*it);
        if (text.empty() || *it == u"/") text = u"/";
        while (text.size() > 1 && text.back() == u'/') text.pop_back();
        entries.push_back({*it, text, index});
    }
    std::vector<std::u16string> subfolders;
    // A folder that cannot be opened still gets its ancestor rows, just no subfolders.
    DIR* dir = ::opendir(Filename::ToNativePath(listFolder_).c_str());
    if (dir) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            // The root already ends in a slash, so adding another would give "//etc".
            const std::u16string path = (listFolder_ == u"/" ? u"/" : listFolder_ + u"/") + FromUtf8(name);
            if (Filename::DirectoryExists(path)) subfolders.push_back(FromUtf8(name));
        }
        ::closedir(dir);
    }
    // readdir gives no useful order. The comparison is by UTF-16 code unit, so "Z" comes before
    // "a".
    std::sort(subfolders.begin(), subfolders.end());
    int sub = 0;
    for (const std::u16string& name : subfolders)
        entries.push_back({(listFolder_ == u"/" ? u"/" : listFolder_ + u"/") + name, name, sub++});
    return entries;
}

std::vector<std::u16string> SelectFolderLogic::Drives() const {
    return calls_.mountPoints();
}

std::u16string SelectFolderLogic::DriveOf(std::u16string_view path) const {
    std::u16string best = u"/";
    for (const std::u16string& mount : calls_.mountPoints()) {
        // The character after the prefix must be a slash, so "/mnt/usb" does not hold "/mnt/usb2".
        // With "/", "/mnt" and "/mnt/usb" mounted, "/mnt/usb/x" belongs to "/mnt/usb", the
        // longest.
        const bool inside =
            path == mount || (path.size() > mount.size() && path.substr(0, mount.size()) == mount &&
                              (mount == u"/" || path[mount.size()] == u'/'));
        if (inside && mount.size() > best.size()) best = mount;
    }
    return best;
}

void SelectFolderLogic::DriveChanged(std::u16string_view mountPoint) {
    const std::u16string mount(mountPoint);
    // Probed before anything changes, so a drive that cannot be listed leaves the list and the
    // name as they are.
    const int err = calls_.openFolder(mount);
    if (err == 0) {
        drive_ = mount;
        // Does nothing if the list already shows the mount point, hence the drive set before it
        // and the refresh after it.
        SetList(mount);
        UpdateControls();
        return;
    }
    TheHost().Prompts().MsgBox(mount + u" " + FromUtf8(std::strerror(err)), MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbExclamation, std::u16string(ProgramInfo::kTitle));
    // The drive box already shows the refused choice; this recomputes the drive from the folder
    // still listed.
    drive_ = DriveOf(listFolder_);
}

bool SelectFolderLogic::IsExistingFolder() const {
    return Filename::IsAbsolutePath(name_) && Filename::DirectoryExists(name_);
}

void SelectFolderLogic::UpdateControls() {
    // Starts from the defaults, a red name and every button off, so each branch sets just what
    // differs and nothing lingers from the previous name.
    SelectFolderControls c;
    if (IsExistingFolder()) {
        c.nameRed = false;
        c.viewEnabled = true;
        c.selectEnabled = true;
        if (requireEmpty_) {
            const bool noFiles = Filename::DirectoryHasNoFiles(name_);
            const bool noSubdirs = Filename::DirectoryHasNoSubdirs(name_);
            // Subfolders are tested first because deleting the files would not empty such a
            // folder: with both present, the warning names the subfolders and the delete button
            // stays hidden.
            if (!noSubdirs) {
                c.selectEnabled = false;
                c.warnVisible = true;
                c.warnText = u"Directory has subdirs";
            } else if (!noFiles) {
                c.selectEnabled = false;
                c.warnVisible = true;
                c.warnText = u"Directory not empty";
                c.deleteVisible = true;
            }
        }
    } else {
        c.createEnabled = Filename::IsAbsolutePath(name_);
    }
    controls_ = c;
}

void SelectFolderLogic::Create() {
    if (!Filename::IsAbsolutePath(name_) || Filename::DirectoryExists(name_)) return;
    // ShowFolder assigns name_ while it still reads its argument, so it gets a copy and not a view
    // of name_. If the folder cannot be made, the state stays as it was.
    if (Filename::MakeDirectory(name_, true)) ShowFolder(std::u16string(name_));
}

void SelectFolderLogic::DeleteAllFiles() {
    // Every regular file goes, those without a dot and dotfiles too; "*.*" would leave the former
    // behind and keep the folder "not empty". Links are not followed and subfolders not entered.
    const std::u16string folder = Filename::GetDirectoryWithSlash(name_);
    const size_t count = Filename::RegularFilesIn(folder).size();
    const std::u16string pattern = folder + u"*";
    std::u16string question = u"Delete all files?" + std::u16string(kCrLf) + pattern + kCrLf +
                              FromUtf8(std::to_string(count)) + (count == 1 ? u" file" : u" files");
    // The second button, No, is the default, so pressing Enter by reflex deletes nothing.
    if (TheHost().Prompts().MsgBox(question, MsgBoxButtons::vbYesNo, MsgBoxIcon::vbCritical,
                                   std::u16string(ProgramInfo::kTitle),
                                   MsgBoxDefaultButton::vbDefaultButton2) != MsgBoxResult::vbYes)
        return;
    // Recycle shows its own errors (showErrors); the list then shows what is left.
    (void)Filename::Recycle(pattern, true, false);
    UpdateControls();
}

void SelectFolderLogic::View() {
    ShellAPI::ShellExecuteFile(name_, true, u"open");
}

bool SelectFolderLogic::Select() {
    // accepted_ goes from false to true here and is not reset, so a failed check leaves the dialog
    // open for another try.
    if (IsExistingFolder() && AcceptFolder(name_)) accepted_ = true;
    return accepted_;
}

bool SelectFolderLogic::AcceptFolder(std::u16string_view path) {
    const std::u16string shown(path);
    if (!Filename::DirectoryExists(path)) {
        Warn(shown + u" is not a directory.");
        return false;
    }
    if (requireEmpty_) {
        if (!Filename::DirectoryHasNoFiles(path)) {
            Warn(u"Directory not empty.");
            return false;
        }
        if (!Filename::DirectoryHasNoSubdirs(path)) {
            Warn(u"Directory " + shown + u" has sub-directories.");
            return false;
        }
    }
    // The write test comes last because it puts a file into the folder: that file cannot disturb
    // the checks for emptiness, and a folder refused earlier is not written to.
    return requireWritable_ ? TestWritable(path) : true;
}

// Finds out by really creating a file and removing it again, not by reading permission bits, which
// say nothing of a read-only mount, for instance. If another program takes the name between its
// choice and the creation, the test fails with the error text shown.
bool SelectFolderLogic::TestWritable(std::u16string_view folder) {
    const std::u16string shown(folder);
    const std::u16string name = FilenameMaker::GetUniqueFilename(folder, u"$test", u"tmp", 0);
    if (name.empty()) {
        Warn(u"Internal error. Cannot get unique filename in " + shown);
        return false;
    }
    const auto [number, text] =
        calls_.createFile(name, ToUtf8(ProgramInfo::kTitle) + " write test, you can delete this file.\r\n");
    if (number == 0) {
        calls_.removeFile(name);
        return true;
    }
    // This number gets the short message; other errors add the system's text on a third line.
    if (number == 75)
        Warn(u"Cannot write to directory" + std::u16string(kCrLf) + shown);
    else
        Warn(u"Cannot write to directory" + std::u16string(kCrLf) + shown + kCrLf + text);
    return false;
}

}  // namespace codrovan
