#pragma once
// Commands between programs of the product: one execute command sent to a named server and its
// answer, accepted or refused. A server "app|topic" is a stream socket named after it in a folder
// of the user's own ("codrovan-links" in $XDG_RUNTIME_DIR); only the user's own processes may
// talk to it. A frame is "EXEC", a 32-bit little-endian length and that many bytes of UTF-8; the
// answer is one byte, 'A' (accepted) or 'N' (refused). Qt-free, so every program links it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace codrovan::LocalLink {

enum class Outcome : int32_t {
    Accepted = 0,
    Refused = 1,   // the server answered 'N', or closed the connection without an answer
    NoServer = 2,  // nobody serves that name (or its folder is not the user's own)
    TimedOut = 3,  // no answer within the time-out
};

// The VB error numbers a user knows for the outcomes: 0, 285 refused, 282 no server, 286 time-out.
int32_t VBErrorNumber(Outcome outcome);
// The description of such an error ("No program answered on the local link: ...").
std::u16string VBErrorDescription(Outcome outcome);

inline constexpr uint32_t kMaxCommandBytes = 64 * 1024;
inline constexpr int kClientTimeoutMs = 5000;
inline constexpr int kServerReadDeadlineMs = 2000;

// The folder of a server's socket: $XDG_RUNTIME_DIR/codrovan-links, or, without XDG_RUNTIME_DIR
// or when the socket's path there would pass the 107 bytes a socket name holds,
// "codrovan-links-<uid>" in the temporary folder. Empty for a topic without "app|topic".
std::string Folder(std::string_view topic);
// Whether a folder may hold sockets: lstat shows a real folder (no link) of this user with no
// group or other bits.
bool FolderUsable(const std::string& folder);
// The socket of a server "app|topic": "<folder>/app.topic" in lower case; empty without a bar.
std::string SocketPath(std::string_view topic);

// The bytes of one command frame.
std::string EncodeFrame(std::string_view commandUtf8);

// Sends one command to the server "app|topic" and waits for its answer.
Outcome Execute(std::string_view topic, std::string_view commandUtf8, int timeoutMs = kClientTimeoutMs);

// The server end of one name: the listening socket, served one command at a time by the owner's
// event loop (ServeOne when Fd() is readable).
class Server {
  public:
    enum class OpenResult {
        Serving,
        OtherInstance,  // a live server answers under that name; this one does not serve
        Failed,         // no usable folder, or the socket could not be made
    };
    Server() = default;
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Creates the folder when missing (0700) and listens on the topic's socket; a socket file
    // that nobody answers is replaced.
    OpenResult Open(std::string_view topic);
    void Close();
    // The listening descriptor, -1 when not serving.
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    // Accepts one waiting connection. Another user's connection is closed unread; a frame that is
    // malformed, over kMaxCommandBytes or not complete within the read deadline is refused;
    // otherwise execute decides the answer. False when no connection was waiting.
    bool ServeOne(const std::function<bool(const std::string& commandUtf8)>& execute);

  private:
    int fd_ = -1;
    std::string path_;
    uint64_t inode_ = 0;
};

}  // namespace codrovan::LocalLink
