// Commands between programs over the user's local sockets: frames, answers, the folder and peer
// checks, stale sockets, time-outs, and the client operation that starts a server once.
#include <gtest/gtest.h>
#include <linux/securebits.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "platform/DDE.h"
#include "platform/LocalLink.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using LocalLink::Outcome;
using LocalLink::Server;

// A private runtime folder for the sockets of one test.
// (A short name: socket paths hold 107 bytes, and the test's temporary folder is deep.)
class LinkFolder {
  public:
    // The environment belongs to the whole process. The tests declare this object before their
    // servers, so the variable is set before a socket path is worked out and restored after the
    // servers are gone.
    LinkFolder() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // The old value is copied, as the pointer from getenv may not outlive the setenv below.
        if (old) saved_ = old, hadOld_ = true;
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/l-XXXXXX";
        // mkdtemp writes the final name over the six X in place, so it needs the string's own
        // buffer, and it makes the folder with mode 0700.
        if (!::mkdtemp(path_.data())) throw std::runtime_error("mkdtemp failed");
        ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~LinkFolder() {
        // An unset variable has to be unset again, since setting it to empty text would not be the
        // same state.
        if (hadOld_)
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        // With an error code remove_all reports failures there instead of throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string saved_;
    // Tells a variable that was empty from one that was not set, which saved_ alone cannot.
    bool hadOld_ = false;
};

// Serves commands on the calling thread until the client, run on another thread, has its answer.
Outcome ServeWhile(Server& server, const std::function<Outcome()>& client,
                   const std::function<bool(const std::string&)>& execute,
                   std::vector<std::string>* seen = nullptr) {
    // The launch policy is needed. A deferred call would not start by itself, wait_for would not
    // report it ready, and the loop below would run forever.
    auto answer = std::async(std::launch::async, client);
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // The poll waits at most 20 ms, so the loop soon looks at the client again even when no
        // connection comes, as with a client that finds no server.
        pollfd p{server.Fd(), POLLIN, 0};
        if (::poll(&p, 1, 20) > 0)
            server.ServeOne([&](const std::string& command) {
                // The command is noted before execute judges it, so a refused command is in the
                // list as well.
                if (seen) seen->push_back(command);
                return execute(command);
            });
    }
    // Taking the result also rethrows here whatever the client threw on its thread.
    return answer.get();
}

TEST(LocalLink, SocketNamesAndFrames) {
    LinkFolder folder;
    EXPECT_EQ(LocalLink::Folder("Codrovan|MainWindow"), folder.Path() + "/codrovan-links");
    // The name is lowered and its bar becomes a dot, so callers that differ in case reach the same
    // socket.
    EXPECT_EQ(LocalLink::SocketPath("Codrovan|MainWindow"),
              folder.Path() + "/codrovan-links/codrovan.mainwindow");
    // A name needs text on both sides of the bar and no slash, which would lead into another
    // folder. Otherwise the path is empty.
    for (const char* bad : {"Codrovan", "|MainWindow", "Codrovan|", "a/b|c"})
        EXPECT_EQ(LocalLink::SocketPath(bad), "");
    // A frame is the word EXEC, the length in four bytes with the lowest first, and the text: 4 +
    // 4 + 5 = 13 bytes. The 13 must be given, because the string would otherwise end at the first
    // zero byte.
    EXPECT_EQ(LocalLink::EncodeFrame("hello"), std::string("EXEC\x05\0\0\0hello", 13));
    // Without a runtime folder, or one whose socket names would be too long: the temporary folder.
    const std::string tmp = std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // The user's number in the name keeps users apart in a temporary folder they share.
    const std::string fallback = tmp + "/codrovan-links-" + std::to_string(::geteuid());
    ::setenv("XDG_RUNTIME_DIR", ("/" + std::string(80, 'r')).c_str(), 1);
    // The runtime folder has 81 characters; with 15 for /codrovan-links and 20 for
    // /codrovan.mainwindow the path would take 116 bytes, more than the 107 a socket address
    // holds.
    EXPECT_EQ(LocalLink::Folder("Codrovan|MainWindow"), fallback);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(LocalLink::Folder("Codrovan|MainWindow"), fallback);
    const std::pair<Outcome, int> numbers[] = {
        {Outcome::Accepted, 0}, {Outcome::Refused, 285}, {Outcome::NoServer, 282}, {Outcome::TimedOut, 286}};
    for (const auto& [outcome, number] : numbers) EXPECT_EQ(LocalLink::VBErrorNumber(outcome), number);
}

TEST(LocalLink, AServerAnswersEachCommandAndRefusesLongFrames) {
    LinkFolder folder;
    Server server;
    ASSERT_EQ(server.Open("Codrovan|MainWindow"), Server::OpenResult::Serving);
    struct stat st;
    ASSERT_EQ(::lstat(LocalLink::Folder("Codrovan|MainWindow").c_str(), &st), 0);
    // LinkFolder made only the folder above, so Open has created this one, closed to everyone but
    // its owner as FolderUsable demands.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::vector<std::string> seen;
    const auto accept = [](const std::string& command) { return command.starts_with("hello"); };
    // The inner function holds its own copy of the command, because it runs later on the client's
    // thread. Its spelling of the name differs from the server's on purpose.
    const auto send = [](std::string command) {
        return [command] { return LocalLink::Execute("CODROVAN|mainwindow", command); };
    };
    EXPECT_EQ(ServeWhile(server, send("hello 210"), accept, &seen), Outcome::Accepted);
    EXPECT_EQ(ServeWhile(server, send("macro x"), accept, &seen), Outcome::Refused);
    // UTF-8 arrives as sent; 64 KiB are taken, 70 KiB refused unread.
    EXPECT_EQ(ServeWhile(server, send("hello \xC3\xA4"), accept, &seen), Outcome::Accepted);
    // The five letters and 64 * 1024 - 5 blanks make exactly 65536 bytes.
    EXPECT_EQ(ServeWhile(server, send("hello" + std::string(64 * 1024 - 5, ' ')), accept, &seen),
              Outcome::Accepted);
    EXPECT_EQ(ServeWhile(server, send("hello" + std::string(70 * 1024, ' ')), accept, &seen),
              Outcome::Refused);
    // Five commands were sent and four arrived. The refused macro is among them, while the
    // overlong one was turned away before the callback could see it.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], "hello \xC3\xA4");
    // Another name has no server.
    EXPECT_EQ(LocalLink::Execute("Flowquill|MainWindow", "Activate"), Outcome::NoServer);
    server.Close();
    // Close must remove the socket file too, not just stop listening.
    EXPECT_NE(::lstat(LocalLink::SocketPath("Codrovan|MainWindow").c_str(), &st), 0);
    EXPECT_EQ(LocalLink::Execute("Codrovan|MainWindow", "hello"), Outcome::NoServer);
}

TEST(LocalLink, AnotherUsersConnectionIsClosedUnread) {
    LinkFolder folder;
    Server server;
    ASSERT_EQ(server.Open("Codrovan|MainWindow"), Server::OpenResult::Serving);
    // Changing to another uid takes root's rights, so other users skip the test before anything is
    // forked.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can play another user";
    const pid_t child = ::fork();
    if (child == 0) {
        // Keeps root's capabilities, so the 0700 folder does not stop it, while the connection
        // carries uid 65534.
        // (The client's own folder check would stop it before it connects, so it talks raw.)
        if (::prctl(PR_SET_SECUREBITS, SECBIT_NO_SETUID_FIXUP) != 0 || ::setresuid(65534, 65534, 0) != 0)
            ::_exit(10);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, server.Path().c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(11);
        const std::string frame = LocalLink::EncodeFrame("hello");
        (void)!::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        // The exit status carries the result: 0 if a byte of an answer came, 1 if none did. The
        // values 10 and 11 mean that the child did not get as far as asking.
        char answer = 0;
        ::_exit(::recv(fd, &answer, 1, 0) == 1 ? 0 : 1);
    }
    bool asked = false;
    int status = 0;
    // The child waits in recv until the server acts, so the parent must go on serving while it
    // watches for the child's end. A blocking waitpid here would leave both waiting for each
    // other.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        pollfd p{server.Fd(), POLLIN, 0};
        // The callback would accept the command and set the flag, so a command that got through
        // would show in both checks below.
        if (::poll(&p, 1, 20) > 0) server.ServeOne([&](const std::string&) { return asked = true; });
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot change the uid here";
    // Closed without an answer.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(asked);
}

TEST(LocalLink, StaleSocketsAreReplacedLiveOnesServeAndOpenFoldersAreNotUsed) {
    LinkFolder folder;
    const std::string links = folder.Path() + "/codrovan-links";
    // The folder is made by hand because the stale socket must lie in it before any server has
    // opened.
    ASSERT_EQ(::mkdir(links.c_str(), 0700), 0);
    const std::string path = LocalLink::SocketPath("Codrovan|MainWindow");
    {
        // A socket file left by a program that ended: bound, never listening again.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        // bind creates the socket file, and closing the descriptor does not remove it. That leaves
        // a path which exists but has nobody behind it.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    Server first;
    ASSERT_EQ(first.Open("Codrovan|MainWindow"), Server::OpenResult::Serving);
    Server second;
    // The first server is alive, so its socket must not be replaced as the stale one was, even
    // though both belong to one process. The second gets no descriptor.
    EXPECT_EQ(second.Open("Codrovan|MainWindow"), Server::OpenResult::OtherInstance);
    EXPECT_EQ(second.Fd(), -1);
    first.Close();
    // A folder that the group may enter could let others take a name.
    ASSERT_EQ(::chmod(links.c_str(), 0750), 0);
    // The first server was closed before, so the folder's mode is what makes the next Open fail
    // and not a name already taken.
    EXPECT_FALSE(LocalLink::FolderUsable(links));
    EXPECT_EQ(second.Open("Codrovan|MainWindow"), Server::OpenResult::Failed);
    EXPECT_EQ(LocalLink::Execute("Codrovan|MainWindow", "hello"), Outcome::NoServer);
    // Nor is a link to a good folder.
    ASSERT_EQ(::chmod(links.c_str(), 0700), 0);
    ASSERT_EQ(::rename(links.c_str(), (links + "-real").c_str()), 0);
    ASSERT_EQ(::symlink((links + "-real").c_str(), links.c_str()), 0);
    // The target has mode 0700 again, so the link itself is the reason. A check that followed
    // links would see the good folder and accept it.
    EXPECT_FALSE(LocalLink::FolderUsable(links));
    EXPECT_EQ(second.Open("Codrovan|MainWindow"), Server::OpenResult::Failed);
}

TEST(LocalLink, AServerThatDoesNotAnswerTimesOut) {
    LinkFolder folder;
    Server server;
    ASSERT_EQ(server.Open("Codrovan|MainWindow"), Server::OpenResult::Serving);
    // The server listens but nobody calls ServeOne. The system still completes the connection, so
    // the client waits its 200 ms for an answer and reports TimedOut, not NoServer.
    EXPECT_EQ(LocalLink::Execute("Codrovan|MainWindow", "hello", 200), Outcome::TimedOut);
}

TEST(DDE, SplitsArgumentsAsVBProgramsDo) {
    // Quotes may open and close inside a word, so a"b c"d becomes the one word ab cd. An empty
    // pair of quotes gives an empty argument, while empty text gives none.
    const std::pair<std::u16string_view, std::vector<std::u16string>> cases[] = {
        {u"/DDE", {u"/DDE"}},
        {u"  a   b ", {u"a", u"b"}},
        {u"\"two words\" x", {u"two words", u"x"}},
        {u"a\"b c\"d", {u"ab cd"}},
        {u"\"\"", {u""}},
        {u"", {}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(DDE::SplitArguments(text), words) << ToUtf8(text);
}

TEST(DDE, ARefusalCountsAsDeliveredAndNamesItsOutcome) {
    LinkFolder folder;
    Server server;
    ASSERT_EQ(server.Open("Codrovan|MainWindow"), Server::OpenResult::Serving);
    ScriptedPrompts prompts;
    DDELink link;
    // It starts as Accepted, so the Refused expected below must have been written by the call.
    Outcome outcome = Outcome::Accepted;
    bool delivered = false;
    // The client's thread writes delivered and outcome. They are read after ServeWhile has taken
    // that thread's result, so the two threads do not meet on them.
    ServeWhile(
        server,
        [&] {
            delivered = DDE::DDEExecute(link, u"Codrovan|MainWindow", u"macro", false, u"", u"", &outcome);
            return outcome;
        },
        [](const std::string&) { return false; });
    EXPECT_TRUE(delivered);
    EXPECT_EQ(outcome, Outcome::Refused);
    // The link serves for this one command and is left closed with no topic, even after a refusal.
    EXPECT_EQ(link.LinkMode, 0);
    EXPECT_TRUE(link.LinkTopic.empty());
    EXPECT_TRUE(prompts.Prompts().empty());
    // Nobody serves: not delivered, and with errors shown the user reads why.
    prompts.Answer(MsgBoxResult::vbOK);
    // The program path is empty, so there is nothing to start and the call ends with the missing
    // server.
    EXPECT_FALSE(
        DDE::DDEExecute(link, u"Flowquill|MainWindow", u"Activate", true, u"", u"", &outcome, u"Tallyscope"));
    EXPECT_EQ(outcome, Outcome::NoServer);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              u"No program answered on the local link: it is not running for this user");
    // The last argument of the call is the title of the message box.
    EXPECT_EQ(prompts.Prompts()[0].title, u"Tallyscope");
}

TEST(DDE, OnlyARegularExecutableStartsAndOnlyOnce) {
    LinkFolder folder;
    testing::ScratchDir dir;
    dir.Write("notes.txt", "text");
    dir.Write("fake", "#!/bin/sh\n");
    ::chmod(dir.Native("fake").c_str(), 0755);
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    DDELink link;
    // None of the three can be run: the first does not exist, the second lacks the execute
    // permission, and the empty name stands for the scratch folder, which is no regular file.
    for (const std::string name : {"missing", "notes.txt", ""}) {
        const std::u16string path = name.empty() ? dir.U16Path() : dir.U16(name);
        EXPECT_FALSE(DDE::DDEExecute(link, u"Flowquill|MainWindow", u"Activate", false, path, u"/DDE"));
    }
    EXPECT_TRUE(launcher.Calls().empty());
    // A start that does not bring up a server: one start, a wait, one retry.
    EXPECT_FALSE(
        DDE::DDEExecute(link, u"Flowquill|MainWindow", u"Activate", false, dir.U16("fake"), u"/DDE \"a b\""));
    // The script ends without serving, yet it is started once; the retry repeats the command and
    // not the start.
    ASSERT_EQ(launcher.Calls().size(), 1u);
    // The argument text is split by the same rules as above, so the quoted a b reaches the program
    // as one argument.
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{dir.Native("fake"), "/DDE", "a b"}));
    // The waiting state must be cleared after a failed start as well.
    EXPECT_FALSE(DDE::Waiting());
}

}  // namespace
}  // namespace codrovan
