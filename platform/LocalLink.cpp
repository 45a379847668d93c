/*
 * Passes one command at a time between processes of the same user over a Unix stream socket. Both
 * ends derive the socket's path from the topic through SocketName, Folder and SocketPath, so they
 * meet only when their environments lead to the same folder. Execute connects, sends a frame and
 * waits for one byte; Server::Open makes the socket, ServeOne takes a connection and answers it,
 * and Close removes the socket. The sockets are non-blocking, and the read and write helpers wait
 * in poll against one deadline for a whole transfer.
 */
#include "platform/LocalLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/Utf.h"

namespace codrovan::LocalLink {

namespace {

using Clock = std::chrono::steady_clock;

// A socket name holds 108 bytes with its terminating zero.
constexpr size_t kMaxSocketPath = 107;

// Never negative, since poll takes a negative time-out as no limit; a rest below one millisecond
// also becomes 0.
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the events on fd until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, RemainingMs(deadline));
        // A hang-up or socket error also ends the wait with true; the send or recv that follows
        // then reports it.
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Writes all bytes before the deadline; a peer gone away gives false, never SIGPIPE.
bool WriteAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // send may take only a part: of 13 bytes with 5 taken, the next round offers the
            // remaining 8.
            bytes.remove_prefix(size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline)) continue;
        return false;
    }
    return true;
}

enum class ReadResult { Done, Closed, TimedOut, Failed };

// Tries recv first and polls only when nothing is there, so bytes that already arrived still count
// after the deadline. A count of 0 is Done at once, which lets an empty command through.
ReadResult ReadExact(int fd, char* out, size_t count, Clock::time_point deadline) {
    while (count > 0) {
        const ssize_t n = ::recv(fd, out, count, 0);
        if (n > 0) {
            out += n;
            count -= size_t(n);
            continue;
        }
        if (n == 0) return ReadResult::Closed;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return ReadResult::Failed;
        if (!WaitFor(fd, POLLIN, deadline)) return ReadResult::TimedOut;
    }
    return ReadResult::Done;
}

bool MakeAddress(const std::string& path, sockaddr_un& address) {
    // At most 107 bytes go into the cleared address, so the name keeps its terminating zero.
    if (path.empty() || path.size() > kMaxSocketPath) return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A non-blocking stream socket connected to path: 0, or the errno value of the failure.
int Connect(const std::string& path, int& fd) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) return ENAMETOOLONG;
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return errno;
    // A local stream socket connects at once or not at all (EAGAIN: its backlog is full).
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    fd = -1;
    return error;
}

// Changes ASCII letters only, whatever the locale, so both ends get the same name; the bytes of
// other UTF-8 characters stay as they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, as it would depend on each process's current folder.
    return (tmp && *tmp == '/') ? tmp : "/tmp";
}

// The file name of a topic's socket: "codrovan|mainwindow" → "codrovan.mainwindow"; empty when the
// topic has no two parts or would name another folder.
std::string SocketName(std::string_view topic) {
    const size_t bar = topic.find('|');
    if (bar == std::string_view::npos || bar == 0 || bar + 1 >= topic.size()) return {};
    std::string name = Lower(topic.substr(0, bar)) + "." + Lower(topic.substr(bar + 1));
    // A zero byte would cut the path short where the system reads it as a C string.
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return {};
    return name;
}

}  // namespace

int32_t VBErrorNumber(Outcome outcome) {
    switch (outcome) {
        case Outcome::Accepted:
            return 0;
        case Outcome::Refused:
            return 285;
        case Outcome::NoServer:
            return 282;
        case Outcome::TimedOut:
            return 286;
    }
    return 0;
}

std::u16string VBErrorDescription(Outcome outcome) {
    switch (outcome) {
        case Outcome::Accepted:
            return {};
        case Outcome::Refused:
            return u"The program on the local link refused the command";
        case Outcome::NoServer:
            return u"No program answered on the local link: it is not running for this user";
        case Outcome::TimedOut:
            return u"Timeout while waiting for the answer on the local link";
    }
    return {};
}

std::string Folder(std::string_view topic) {
    const std::string name = SocketName(topic);
    if (name.empty()) return {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        std::string folder = std::string(runtime) + "/codrovan-links";
        // The slash counts too: "/run/user/1000/codrovan-links" (29) + 1 + "codrovan.mainwindow"
        // (19) makes 49 and fits. Because the name's length matters, a long topic can land in the
        // temporary folder while a short one stays here.
        if (folder.size() + 1 + name.size() <= kMaxSocketPath) return folder;
    }
    return TempFolder() + "/codrovan-links-" + std::to_string(::geteuid());
}

bool FolderUsable(const std::string& folder) {
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Mode 0700 passes; 0750 leaves 050 after the mask and fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::string SocketPath(std::string_view topic) {
    const std::string name = SocketName(topic);
    return name.empty() ? std::string() : Folder(topic) + "/" + name;
}

std::string EncodeFrame(std::string_view commandUtf8) {
    std::string frame = "EXEC";
    const auto size = static_cast<uint32_t>(commandUtf8.size());
    // Lowest byte first: a size of 300 (0x12C) goes out as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) frame += char((size >> shift) & 0xFF);
    frame += commandUtf8;
    return frame;
}

// TimedOut does not mean that the command was not run: the server may have read it and still be at
// work. The size is not checked here; the server refuses a frame over kMaxCommandBytes.
Outcome Execute(std::string_view topic, std::string_view commandUtf8, int timeoutMs) {
    const std::string path = SocketPath(topic);
    if (path.empty() || !FolderUsable(Folder(topic))) return Outcome::NoServer;
    int fd = -1;
    if (Connect(path, fd) != 0) return Outcome::NoServer;
    // One deadline covers sending and the answer together. A server that listens but does not get
    // to ServeOne costs the caller the full time.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Outcome outcome = Outcome::Refused;
    char answer = 0;
    if (!WriteAll(fd, EncodeFrame(commandUtf8), deadline)) {
        // A server that closed the connection unread (another user's, a frame too long) refused.
        outcome = RemainingMs(deadline) == 0 ? Outcome::TimedOut : Outcome::Refused;
    } else {
        switch (ReadExact(fd, &answer, 1, deadline)) {
            case ReadResult::Done:
                outcome = answer == 'A' ? Outcome::Accepted : Outcome::Refused;
                break;
            case ReadResult::TimedOut:
                outcome = Outcome::TimedOut;
                break;
            case ReadResult::Closed:
            case ReadResult::Failed:
                outcome = Outcome::Refused;
                break;
        }
    }
    ::close(fd);
    return outcome;
}

Server::~Server() {
    Close();
}

Server::OpenResult Server::Open(std::string_view topic) {
    // Ends any earlier serving first, so a failed Open leaves this object serving nothing.
    Close();
    const std::string folder = Folder(topic);
    const std::string path = SocketPath(topic);
    if (path.empty()) return OpenResult::Failed;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return OpenResult::Failed;
    // Another user's folder, a link or a folder others may enter would let them take the name.
    if (!FolderUsable(folder)) return OpenResult::Failed;
    struct stat st;
    // bind fails on a path that exists, so what lies there is dealt with first; anything but a
    // socket is left alone.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return OpenResult::Failed;
        int probe = -1;
        if (Connect(path, probe) == 0) {
            ::close(probe);
            return OpenResult::OtherInstance;
        }
        // Left behind by a program that ended without closing: nobody answers it.
        ::unlink(path.c_str());
    }
    sockaddr_un address;
    if (!MakeAddress(path, address)) return OpenResult::Failed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return OpenResult::Failed;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return OpenResult::Failed;
    }
    // Set only after listen succeeded, so fd_ at 0 or above means that this object serves and that
    // path_ is filled.
    fd_ = fd;
    path_ = path;
    // Lets Close tell this socket from one made later at the same path. It is 0 when it can't be
    // read, and Close then leaves the file.
    inode_ = ::lstat(path.c_str(), &st) == 0 ? uint64_t(st.st_ino) : 0;
    return OpenResult::Serving;
}

void Server::Close() {
    // Makes a second call, or the destructor after Close, do nothing.
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    // Only the socket this server made goes: a later instance may have replaced it.
    struct stat st;
    if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && uint64_t(st.st_ino) == inode_)
        ::unlink(path_.c_str());
    path_.clear();
}

bool Server::ServeOne(const std::function<bool(const std::string& commandUtf8)>& execute) {
    if (fd_ < 0) return false;
    // On Linux the accepted socket does not inherit the listener's flags; without SOCK_NONBLOCK a
    // silent client would hold recv past the deadline.
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        ::close(client);
        // True although nothing ran: a connection was taken, and another may be waiting.
        return true;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kServerReadDeadlineMs);
    char head[8];
    bool accepted = false;
    bool answer = false;
    if (ReadExact(client, head, sizeof head, deadline) == ReadResult::Done &&
        std::memcmp(head, "EXEC", 4) == 0) {
        uint32_t length = 0;
        // The cast to uint8_t comes first, since a signed char holding 0xC8 would widen to
        // 0xFFFFFFC8 and fill the upper bytes.
        for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(head[4 + i])) << (8 * i);
        // From here on the client gets a byte. Without a complete head that starts with the tag
        // the connection just closes, which Execute reports as Refused.
        answer = true;
        // Tested before the buffer is made, so the length field alone can't ask for up to 4 GB.
        if (length <= kMaxCommandBytes) {
            std::string command(length, '\0');
            if (ReadExact(client, command.data(), length, deadline) == ReadResult::Done)
                accepted = execute(command);
        }
    }
    if (answer) {
        const char reply = accepted ? 'A' : 'N';
        // The command may have run for long (a message box): the answer gets its own deadline.
        WriteAll(client, std::string_view(&reply, 1),
                 Clock::now() + std::chrono::milliseconds(kServerReadDeadlineMs));
    }
    ::close(client);
    return true;
}

}  // namespace codrovan::LocalLink
