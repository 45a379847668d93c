/*
 * Creates temporary files under random names in the private folder. Each candidate is created
 * exclusively, so the creation itself tests whether the name is free, and a taken name leads to
 * the next number. The caller gets only the path, as the descriptor is closed at once.
 */
#include "vbruntime/TempFile.h"

#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/TempFiles.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan::TempFile {
namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz-+";

// Puts each remainder in front, so the highest digit ends up first: 37 gives "+", 38 gives "10",
// and 0 still gives "0" because the body runs before the test.
std::string Base38(uint64_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 38]);
        value /= 38;
    } while (value != 0);
    return digits;
}

}  // namespace

std::u16string GetTempDirectory() {
    return FromUtf8(TempFiles::PrivateFolder() + "/");
}

std::u16string GetTempFilename(std::u16string_view extension, std::u16string_view prefix) {
    std::random_device device;
    uint64_t number = (static_cast<uint64_t>(device()) << 32 | device()) & 0xFFFFFFFFFFFFull;
    std::string head = TempFiles::PrivateFolder() + "/" + ToUtf8(prefix);
    const std::string tail = std::string(".").append(ToUtf8(extension));
    for (int attempt = 0; attempt < 10000; ++attempt, ++number) {
        std::string path = head + Base38(number) + tail;
        int fd = TempFiles::CreateExclusive(path);
        if (fd >= 0) {
            ::close(fd);
            return FromUtf8(path);
        }
        // The folder may be gone since it was asked for: the end of another run removed it.
        if (errno == ENOENT && attempt == 0) {
            head = TempFiles::PrivateFolder() + "/" + ToUtf8(prefix);
            continue;
        }
        // From here only a taken name leads to another try; other errors are thrown with the path
        // that failed.
        if (errno != EEXIST) throw VBError::FromErrno(errno, "TempFile.GetTempFilename", path);
    }
    throw VBError(58, "TempFile.GetTempFilename", "File already exists");
}

bool RemoveTempFile(std::u16string_view path) {
    return TempFiles::RemoveOwnFile(ToUtf8(path));
}

}  // namespace codrovan::TempFile
