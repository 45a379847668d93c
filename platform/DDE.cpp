/*
 * Hands a command to a running program through LocalLink and, if nobody serves the topic, starts
 * the configured program, waits a fixed time and tries once more. The wait yields to the user
 * interface, so a flag shared by the functions refuses a second hand-off that arrives meanwhile.
 * The link object shows the progress and is back at mode 0 with an empty topic on return.
 */
#include "platform/DDE.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"

namespace codrovan::DDE {

namespace {

// Set only for the duration of WaitForStart. It is a plain bool, so the functions here are meant
// to be called from one thread.
bool waiting = false;

// The program the settings name is started as it is, never through a shell: only a regular
// file this user may run.
int StartProgram(std::u16string_view programPath, std::u16string_view arguments) {
    const std::string path = ToUtf8(programPath);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    // Needed besides the access test, because directories usually carry the execute permission as
    // well.
    if (!S_ISREG(st.st_mode)) return EACCES;
    if (::access(path.c_str(), X_OK) != 0) return errno;
    std::vector<std::string> argv{path};
    for (const std::u16string& word : SplitArguments(arguments)) argv.push_back(ToUtf8(word));
    // The result is treated like the errno values above: 0 means started, anything else is an
    // error number for strerror.
    return TheHost().TheLauncher().Start(argv);
}

// Always waits the full kStartWaitMs and does not look for the server in between; the caller finds
// out by trying again.
void WaitForStart() {
    waiting = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
    while (std::chrono::steady_clock::now() < until) {
        TheHost().Yield().ToUser();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    waiting = false;
}

}  // namespace

bool Waiting() {
    return waiting;
}

// Only spaces separate words, and quotes are removed while protecting the spaces inside them: /a
// "b c" "" gives three words, the last one empty. An unclosed quote runs to the end.
std::vector<std::u16string> SplitArguments(std::u16string_view arguments) {
    std::vector<std::u16string> words;
    std::u16string word;
    bool inWord = false, quoted = false;
    for (const char16_t c : arguments) {
        if (c == u'"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing follows, so that "" yields an empty argument.
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord) words.push_back(std::move(word));
            // The string was moved from, and its content is unspecified until it is cleared.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool DDEExecute(DDELink& link, std::u16string_view topic, std::u16string_view command, bool showErrors,
                std::u16string_view programPath, std::u16string_view arguments, LocalLink::Outcome* outcome,
                std::u16string_view messageTitle) {
    link.LinkMode = 0;
    link.LinkTopic = std::u16string(topic);
    LocalLink::Outcome pending = LocalLink::Outcome::NoServer;
    if (waiting) {
        // A second hand-off while the first waits for its program: refused, nothing started twice.
        if (outcome) *outcome = pending;
        link.LinkTopic.clear();
        return false;
    }
    link.LinkMode = 2;
    pending = LocalLink::Execute(ToUtf8(topic), ToUtf8(command));
    if (pending == LocalLink::Outcome::NoServer && !programPath.empty()) {
        const int error = StartProgram(programPath, arguments);
        if (error == 0) {
            link.LinkMode = 0;
            WaitForStart();
            // The empty program path keeps this second try from starting anything again, so the
            // recursion is one level deep. The views are read again after the wait, so the
            // caller's strings must stay unchanged until then.
            return DDEExecute(link, topic, command, showErrors, u"", u"", outcome, messageTitle);
        }
        if (showErrors)
            TheHost().Prompts().MsgBox(std::u16string(programPath) + u"\r\n" + FromUtf8(std::strerror(error)),
                                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                       std::u16string(messageTitle));
    }
    if (showErrors && pending != LocalLink::Outcome::Accepted)
        TheHost().Prompts().MsgBox(LocalLink::VBErrorDescription(pending), MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, std::u16string(messageTitle));
    if (outcome) *outcome = pending;
    link.LinkMode = 0;
    link.LinkTopic.clear();
    // True means that a server was found, not that it accepted the command; the exact result is in
    // outcome.
    return pending != LocalLink::Outcome::NoServer;
}

}  // namespace codrovan::DDE
