/*
 * Collects a text that may outgrow memory and hands it back in order. Append fills memory_ and,
 * when kMemoryLimit would be passed, moves the content to a temporary file, so the file always
 * holds the older part and memory_ the newer. ForEachPiece reads the file first and then memory_,
 * and Value and the save functions are built on it. Append also notes in needsUnicode_ whether the
 * ANSI code page is enough, which later decides the encoding in Save.
 */
#include "vbruntime/HugeString.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// A write may take only part of the data, so the loop goes on from where it stopped. An
// interrupted call is repeated, and a result of 0 counts as failure, which keeps the loop from
// running forever.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

constexpr size_t kPieceCharacters = 65536;

}  // namespace

HugeString::HugeString() = default;

HugeString::~HugeString() {
    Release();
}

HugeString::HugeString(HugeString&& other) noexcept
    : memory_(std::move(other.memory_)),
      spillFd_(other.spillFd_),
      spillPath_(std::move(other.spillPath_)),
      spilled_(other.spilled_),
      needsUnicode_(other.needsUnicode_) {
    // The descriptor and path now have a new owner. Without the reset, the destructor of other
    // would close and remove the file still in use here.
    other.spillFd_ = -1;
    other.spillPath_.clear();
    other.spilled_ = 0;
}

HugeString& HugeString::operator=(HugeString&& other) noexcept {
    // On self-assignment Release would close the very file that is to be kept.
    if (this != &other) {
        Release();
        memory_ = std::move(other.memory_);
        spillFd_ = other.spillFd_;
        spillPath_ = std::move(other.spillPath_);
        spilled_ = other.spilled_;
        needsUnicode_ = other.needsUnicode_;
        other.spillFd_ = -1;
        other.spillPath_.clear();
        other.spilled_ = 0;
    }
    return *this;
}

// Leaves memory_ and spilled_ as they are, so a caller that goes on using the object must set
// both, as the move assignment does.
void HugeString::Release() {
    if (spillFd_ >= 0) ::close(spillFd_);
    if (!spillPath_.empty()) TempFiles::RemoveOwnFile(spillPath_);
    spillFd_ = -1;
    spillPath_.clear();
}

void HugeString::Spill(std::u16string_view text) {
    if (spillFd_ < 0) {
        // Only the descriptor reads the text back: a run that is killed leaves nothing behind.
        spillFd_ = TempFiles::CreateUnnamedFile("hugestring-", &spillPath_);
    }
    if (!WriteAll(spillFd_, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)))
        throw VBError::FromErrno(errno, "HugeString.Append", spillPath_);
    // Counts UTF-16 units, not bytes; ForEachPiece relies on this to know how much to read.
    spilled_ += static_cast<int64_t>(text.size());
}

void HugeString::Append(std::u16string_view text) {
    // Once set, the flag stays, and later texts skip the test.
    if (!needsUnicode_ && !CodePage::CanEncode(text, CodePage::kAnsi)) needsUnicode_ = true;
    if (memory_.size() + text.size() <= kMemoryLimit) {
        if (memory_.capacity() < memory_.size() + text.size())
            memory_.reserve(
                std::min(kMemoryLimit, std::max(memory_.size() + text.size(), memory_.capacity() * 2)));
        memory_ += text;
        return;
    }
    // The older text must reach the file before the new text goes anywhere, or the order would be
    // lost. A text larger than the limit then follows it straight into the file, and memory_ stays
    // empty.
    Spill(memory_);
    memory_.clear();
    if (text.size() > kMemoryLimit) {
        Spill(text);
    } else {
        memory_ += text;
    }
}

void HugeString::AppendLine(std::u16string_view text) {
    Append(text);
    Append(u"\r\n");
}

// Surrogate pairs are never split between two pieces, so a sink can encode each piece by itself.
// The result is false when reading fails or when the sink returns false, which also ends the walk.
bool HugeString::ForEachPiece(const std::function<bool(std::u16string_view)>& sink) const {
    std::u16string carry;  // a high surrogate held back from the end of the previous piece
    auto hand = [&](std::u16string_view piece) {
        // Declared outside the if because piece may point into it until sink returns.
        std::u16string joined;
        if (!carry.empty()) {
            joined = carry;
            joined += piece;
            piece = joined;
            carry.clear();
        }
        // If a piece ends in D83D and the next starts with DE00, the first goes out without D83D
        // and the second starts with both.
        if (!piece.empty() && piece.back() >= 0xD800 && piece.back() <= 0xDBFF) {
            carry = piece.back();
            piece.remove_suffix(1);
        }
        return piece.empty() || sink(piece);
    };
    if (spilled_ > 0) {
        std::vector<char16_t> buffer(kPieceCharacters);
        off_t offset = 0;
        int64_t left = spilled_;
        while (left > 0) {
            size_t want = static_cast<size_t>(std::min<int64_t>(left, kPieceCharacters)) * sizeof(char16_t);
            // pread leaves the file offset alone, so a later Spill still writes at the end. offset
            // counts bytes, left counts units.
            ssize_t n = ::pread(spillFd_, buffer.data(), want, offset);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || n % 2 != 0) return false;
            if (!hand(std::u16string_view(buffer.data(), static_cast<size_t>(n) / 2))) return false;
            offset += n;
            left -= n / 2;
        }
    }
    for (size_t i = 0; i < memory_.size(); i += kPieceCharacters) {
        if (!hand(std::u16string_view(memory_).substr(i, kPieceCharacters))) return false;
    }
    // A high surrogate that ends the whole text has no partner to wait for and goes out alone.
    return carry.empty() || sink(carry);
}

std::u16string HugeString::Value() const {
    std::u16string text;
    text.reserve(static_cast<size_t>(Length()));
    // This sink never refuses, so false can only mean that the spill file could not be read.
    if (!ForEachPiece([&text](std::u16string_view piece) {
            text += piece;
            return true;
        }))
        throw VBError(75, "HugeString.Value", "Path/File access error: " + spillPath_);
    return text;
}

bool HugeString::SaveEncoding(int fd, int codePage, bool lineFeeds) const {
    if (!lineFeeds)
        return ForEachPiece([fd, codePage](std::u16string_view piece) {
            std::string bytes = CodePage::Encode(piece, codePage);
            return WriteAll(fd, bytes.data(), bytes.size());
        });
    // A CR that ends a piece waits for the next one, which may start with its LF.
    bool carriageReturn = false;
    const bool ok = ForEachPiece([&](std::u16string_view piece) {
        std::u16string text;
        text.reserve(piece.size() + 1);
        // The CR held back from the previous piece is written only if no LF follows it; a CR LF
        // becomes LF, while a lone CR stays.
        if (carriageReturn && (piece.empty() || piece.front() != u'\n')) text += u'\r';
        carriageReturn = false;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (piece[i] != u'\r') {
                text += piece[i];
            } else if (i + 1 == piece.size()) {
                carriageReturn = true;
            } else if (piece[i + 1] != u'\n') {
                text += u'\r';
            }
        }
        std::string bytes = CodePage::Encode(text, codePage);
        return WriteAll(fd, bytes.data(), bytes.size());
    });
    // A CR at the very end of the text has no next piece to write it.
    return ok && (!carriageReturn || WriteAll(fd, "\r", 1));
}

// Uses the ANSI code page even when needsUnicode_ is set; only Save switches to UTF-8.
bool HugeString::SaveText(int fd) const {
    return SaveEncoding(fd, CodePage::kAnsi);
}

bool HugeString::Save(std::u16string_view filename, bool append) const {
    const std::string native = Filename::ToNativePath(filename);
    if (native.empty()) return false;
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) return false;
    bool ok = true;
    const int codePage = needsUnicode_ ? CodePage::kUtf8 : CodePage::kAnsi;
    if (needsUnicode_) {
        struct stat st;
        // The byte-order mark belongs at the start of a file, so appending to one with content
        // adds none.
        bool empty = ::fstat(fd, &st) == 0 && st.st_size == 0;
        if (empty) ok = WriteAll(fd, "\xEF\xBB\xBF", 3);
    }
    ok = ok && SaveEncoding(fd, codePage);
    // close comes first in the expression so that it runs even after a failed write, and its own
    // error also counts as failure.
    return ::close(fd) == 0 && ok;
}

}  // namespace codrovan
