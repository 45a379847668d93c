#pragma once
// The zip library behind the archive writer: the four calls the writer makes (Init, SetOptions,
// Archive, Version) as an interface, the real one over libzip, and the module functions that
// check the library's version and pass one batch of names.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// The interface version of the library (major, minor, patch level).
struct ZipVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    auto operator<=>(const ZipVersion&) const = default;
};

// What the library calls back during Archive. print answers true when the user asked to stop.
struct ZipCallbacks {
    std::function<bool(std::u16string_view message)> print;
    // The password of the entries; empty when the user gave none (nothing is encrypted then).
    std::function<std::string(size_t bufferSize)> password;
};

struct ZipOptions {
    std::u16string rootDirectory;  // base of the stored names; empty: none
    bool encrypt = false;
    bool quiet = true;
    bool junkFolders = false;  // stored names keep their folders
    bool update = false;
    bool freshen = false;
    bool comment = false;
    bool recurse = false;
    char level = '9';
};

class ZipLibrary {
  public:
    virtual ~ZipLibrary() = default;
    // Throws VBError 53 when the library is missing.
    virtual ZipVersion Version() = 0;
    // False when the library cannot start.
    virtual bool Init(const ZipCallbacks& callbacks) = 0;
    virtual void SetOptions(const ZipOptions& options) = 0;
    // Adds the first count names to the archive; 0 or an error code of the Zip32 table.
    virtual int32_t Archive(int32_t count, std::u16string_view zipPath,
                            const std::vector<std::u16string>& names) = 0;
};

// libzip, deflate at the level of the options. The archive is written under a temporary name and
// renamed by zip_close, so a failure leaves no half file.
class LibZipLibrary final : public ZipLibrary {
  public:
    ZipVersion Version() override;
    bool Init(const ZipCallbacks& callbacks) override;
    void SetOptions(const ZipOptions& options) override;
    int32_t Archive(int32_t count, std::u16string_view zipPath,
                    const std::vector<std::u16string>& names) override;

  private:
    ZipCallbacks callbacks_;
    ZipOptions options_;
};

// The name an entry is stored under: relative (no leading "/", no "." or ".." parts), relative to
// root when the path lies inside it, so that extracting elsewhere never writes outside the target.
std::string ZipStoredName(std::u16string_view path, std::u16string_view root);

namespace Zip32lib {

inline constexpr std::u16string_view kLibraryName = u"zip32vb6.dll";
// The bytes of a password the library takes; a longer answer is cut.
inline constexpr size_t kPasswordBuffer = 80;

// Empty when the library is present and at least required; else the message to show, with the
// required version written as versionText.
std::u16string CheckVersion(ZipLibrary& library, ZipVersion required, std::u16string_view versionText);
// "2.32" for 2, 3, 2.
std::u16string GetDllVersion(ZipLibrary& library);
// One batch: Init, SetOptions, Archive; 50 when Init fails.
int32_t ZipFiles(ZipLibrary& library, std::u16string_view zipFilename, int32_t count,
                 const ZipOptions& options, const std::vector<std::u16string>& names);

}  // namespace Zip32lib
}  // namespace codrovan
