#include "vbruntime/ExtFilesave.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"
#include "platform/FileSave.h"
#include "platform/Trash.h"
#include "vbruntime/Filename.h"

namespace codrovan::ExtFilesave {

bool SaveTextFile(std::u16string_view filename, std::u16string_view text, int codePage, bool keepOldInTrash) {
    if (codePage == CodePage::kUtf32LE || codePage == CodePage::kUtf32BE) return false;
    if (!CodePage::IsSupported(codePage)) return false;
    std::string bytes;
    switch (codePage) {
        case CodePage::kUtf16LE:
            bytes = "\xFF\xFE";
            break;
        case CodePage::kUtf16BE:
            bytes = "\xFE\xFF";
            break;
        case CodePage::kUtf8:
            bytes = "\xEF\xBB\xBF";
            break;
        default:
            break;
    }
    bytes += CodePage::Encode(text, codePage);
    const std::string native = Filename::ToNativePath(filename);
    if (native.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat st;
    const bool exists = ::lstat(native.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    // Written under a temporary name beside the target and renamed when complete, so a failure
    // leaves neither a half file nor a lost old one; a replaced file keeps its mode.
    AtomicSave save(native);
    int err = save.Open();
    if (err == 0) err = save.Write(bytes);
    if (err == 0) err = save.Finish();
    // An existing file goes to the Trash, so the old version can be restored; when it cannot be
    // moved, nothing is replaced.
    if (err == 0 && exists && keepOldInTrash && !Trash::MoveToTrash(native)) err = errno ? errno : EIO;
    if (err == 0) err = save.Commit();
    errno = err;
    return err == 0;
}

}  // namespace codrovan::ExtFilesave
