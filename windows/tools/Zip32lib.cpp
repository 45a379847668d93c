/*
 * Writes a batch of files into a zip archive with libzip and answers in the numeric codes of an
 * older zip interface. ZipFiles is the way in: it builds the callbacks for yielding and for the
 * password, then calls Init, SetOptions and Archive in that order, because Archive works from the
 * callbacks and options stored before it. Archive queues the entries first, and the data is
 * written in zip_close, where progress and cancelling take effect. CheckVersion is separate and
 * meant to run before any batch.
 */
#include "windows/tools/Zip32lib.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {

namespace {

// The interface this binding offers its callers: the calls and records of zip library 2.3.2.
constexpr ZipVersion kInterfaceVersion{2, 3, 2};

// Maps libzip's errors to the codes that Zip32::GetErrorText puts into words: ZIP_ER_NOZIP becomes
// 3, "Zip file structure error". An error without a case becomes 5, "Internal logic error".
int32_t CodeOfLibzipError(int ze) {
    switch (ze) {
        case ZIP_ER_MEMORY:
            return 4;
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
            return 11;
        case ZIP_ER_OPEN:
        case ZIP_ER_NOENT:
            return 18;
        case ZIP_ER_WRITE:
        case ZIP_ER_CLOSE:
            return 14;
        case ZIP_ER_TMPOPEN:
        case ZIP_ER_RENAME:
        case ZIP_ER_REMOVE:
            return 10;
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
            return 3;
        case ZIP_ER_CANCELLED:
            return 9;
        case ZIP_ER_EXISTS:
            return 16;
        default:
            return 5;
    }
}

// Shared by the two libzip callbacks in Archive: the progress callback sets stop, the cancel
// callback reads it.
struct ProgressState {
    const ZipCallbacks* callbacks;
    bool stop = false;
};
}  // namespace

// Works on the text of the paths alone: the disk is not read, links are not resolved and letter
// case counts. With root "/w/Shop", "/w/Shop/Forms/a.frm" becomes "Forms/a.frm", while
// "/w/Else/b.bas" becomes "w/Else/b.bas".
std::string ZipStoredName(std::u16string_view path, std::u16string_view root) {
    namespace fs = std::filesystem;
    fs::path p = fs::path(ToUtf8(path)).lexically_normal();
    if (!root.empty()) {
        fs::path r = fs::path(ToUtf8(root)).lexically_normal();
        fs::path rel = p.lexically_relative(r);
        // A relative path that starts with ".." lies outside root, and an empty one means that no
        // relation exists, as between an absolute and a relative path. In both cases the whole
        // path is kept.
        if (!rel.empty() && *rel.begin() != "..") p = rel;
    }
    std::string out;
    // relative_path drops the leading "/". A path equal to root has become "." by now, so it gives
    // an empty name, which Archive skips.
    for (const fs::path& part : p.relative_path()) {
        std::string s = part.string();
        if (s.empty() || s == "." || s == "..") continue;
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

// A fixed number, not libzip's own version: callers compare it with the interface they were
// written for.
ZipVersion LibZipLibrary::Version() {
    return kInterfaceVersion;
}

bool LibZipLibrary::Init(const ZipCallbacks& callbacks) {
    callbacks_ = callbacks;
    return true;
}

void LibZipLibrary::SetOptions(const ZipOptions& options) {
    options_ = options;
}

int32_t LibZipLibrary::Archive(int32_t count, std::u16string_view zipPath,
                               const std::vector<std::u16string>& names) {
    // The count must lie within the list, as the loop below indexes names with it; 12 reads
    // "Nothing to do".
    if (count <= 0 || static_cast<size_t>(count) > names.size()) return 12;
    int ze = 0;
    // Later batches add to the archive the first batch made.
    zip_t* archive = zip_open(ToUtf8(zipPath).c_str(), ZIP_CREATE, &ze);
    // A failure to open means the archive itself here, so it gives 15, "Couldn't open to write",
    // and not the 18 that the same libzip errors give for an input file.
    if (!archive) return ze == ZIP_ER_OPEN || ze == ZIP_ER_NOENT ? 15 : CodeOfLibzipError(ze);
    std::string password;
    if (options_.encrypt && callbacks_.password) {
        password = callbacks_.password(Zip32lib::kPasswordBuffer);
        // One byte of the buffer size is kept back, so at most 79 bytes of the password are used,
        // whatever the callback returns.
        if (password.size() > Zip32lib::kPasswordBuffer - 1) password.resize(Zip32lib::kPasswordBuffer - 1);
    }
    // The level is a digit character: '6' gives 6, and anything that is not a digit gives 9.
    zip_uint32_t level =
        static_cast<zip_uint32_t>(options_.level >= '0' && options_.level <= '9' ? options_.level - '0' : 9);
    for (int32_t i = 0; i < count; ++i) {
        std::string native = ToUtf8(names[static_cast<size_t>(i)]);
        std::string stored = ZipStoredName(names[static_cast<size_t>(i)], options_.rootDirectory);
        // Leaves the last part alone, so "Forms/a.frm" is stored as "a.frm".
        if (options_.junkFolders) stored = std::filesystem::path(stored).filename().string();
        if (stored.empty()) continue;
        std::error_code ec;
        // The error_code form does not throw. A missing path counts as no folder and is caught by
        // the access check below.
        if (std::filesystem::is_directory(native, ec)) {
            // The folder may already be in the archive from an earlier batch, so ZIP_ER_EXISTS is
            // no failure. The folder gets an entry of its own; its files are not added here.
            if (zip_dir_add(archive, stored.c_str(), ZIP_FL_ENC_UTF_8) < 0 &&
                zip_error_code_zip(zip_get_error(archive)) != ZIP_ER_EXISTS) {
                zip_discard(archive);
                return 5;
            }
            continue;
        }
        // libzip reads the file's data as late as zip_close. Asking now gives the clear code 18
        // and drops the whole batch before anything is written.
        if (::access(native.c_str(), R_OK) != 0) {
            zip_discard(archive);
            return 18;
        }
        // Start 0 and length -1 take the file from its beginning to its end.
        zip_source_t* source = zip_source_file(archive, native.c_str(), 0, -1);
        if (!source) {
            zip_discard(archive);
            return 18;
        }
        // A successful add hands the source over to the archive. ZIP_FL_OVERWRITE lets a later
        // file replace an entry with the same stored name.
        zip_int64_t index =
            zip_file_add(archive, stored.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // After a failed add the source still belongs to this function and must be freed. The
        // error is read before zip_discard, which frees the archive that holds it.
        if (index < 0) {
            zip_source_free(source);
            int32_t code = CodeOfLibzipError(zip_error_code_zip(zip_get_error(archive)));
            zip_discard(archive);
            return code;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, level);
        if (!password.empty())
            zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                    password.c_str());
    }
    // Must live until zip_close returns, since both callbacks get its address.
    ProgressState state{&callbacks_};
    // At a precision of 0.01 the callback comes about once per percent. The empty text is no
    // message: the call lets the user interface run and asks whether to stop.
    zip_register_progress_callback_with_state(
        archive, 0.01,
        [](zip_t*, double, void* ud) {
            auto* s = static_cast<ProgressState*>(ud);
            if (s->callbacks->print && s->callbacks->print(u"")) s->stop = true;
        },
        nullptr, &state);
    // A nonzero answer makes zip_close give up and fail.
    zip_register_cancel_callback_with_state(
        archive, [](zip_t*, void* ud) { return static_cast<ProgressState*>(ud)->stop ? 1 : 0; }, nullptr,
        &state);
    // zip_close writes a temporary file beside the archive and renames it when complete.
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded, again after its
        // error is read. A stop by the user is reported as 9 whatever libzip's own error was.
        int32_t code = CodeOfLibzipError(zip_error_code_zip(zip_get_error(archive)));
        zip_discard(archive);
        return state.stop ? 9 : code;
    }
    return 0;
}

namespace Zip32lib {

// Minor and patch are joined without a dot, so 2, 3, 10 reads "2.310". The text is for display and
// does not suit comparing.
std::u16string GetDllVersion(ZipLibrary& library) {
    ZipVersion v = library.Version();
    return FromUtf8(std::to_string(v.major) + "." + std::to_string(v.minor) + std::to_string(v.patch));
}

std::u16string CheckVersion(ZipLibrary& library, ZipVersion required, std::u16string_view versionText) {
    ZipVersion found;
    // Only a VBError becomes a message here; other exceptions pass to the caller.
    try {
        found = library.Version();
    } catch (const VBError& error) {
        if (error.Number() == 53)
            return DazavazMainModule::ProgramTitle() + u" requires " + std::u16string(kLibraryName) + u" v" +
                   std::u16string(versionText) + u" or later. File not found.";
        return u"Error #" + FromUtf8(std::to_string(error.Number())) + u" calling " +
               std::u16string(kLibraryName) + u": " + FromUtf8(error.Description());
    }
    // Compared part by part: read as one decimal, 2.3.10 ("2.310") would count as older than 2.3.2.
    if (found < required)
        return DazavazMainModule::ProgramTitle() + u" requires " + std::u16string(kLibraryName) + u" v" +
               std::u16string(versionText) + u" or later. Found version: " + GetDllVersion(library);
    return {};
}

// Each call starts the library afresh. The password is asked for inside Archive, so an encrypted
// run of several batches asks once for each.
int32_t ZipFiles(ZipLibrary& library, std::u16string_view zipFilename, int32_t count,
                 const ZipOptions& options, const std::vector<std::u16string>& names) {
    ZipCallbacks callbacks;
    callbacks.print = [](std::u16string_view) { return TheHost().Yield().ToUser(); };
    callbacks.password = [](size_t size) -> std::string {
        auto answer = TheHost().Prompts().InputBox({u"Please Enter The Password!", {}, {}, true});
        // A cancelled box and an empty answer both give an empty password, which Archive takes as
        // no encryption.
        if (!answer || answer->empty()) return {};
        std::string bytes = ToUtf8(*answer);
        // The cut counts UTF-8 bytes, not characters: a size of 80 leaves 79.
        if (bytes.size() > size - 1) bytes.resize(size - 1);
        return bytes;
    };
    if (!library.Init(callbacks)) return 50;
    library.SetOptions(options);
    return library.Archive(count, zipFilename, names);
}

}  // namespace Zip32lib
}  // namespace codrovan
