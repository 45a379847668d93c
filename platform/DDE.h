#pragma once
// The one client operation of the commands between programs: send one execute command to another
// program's server ("app|topic"), starting that program once when nobody answers. Qt-free: the
// analyzer and the metrics viewer link the same client.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LocalLink.h"

namespace codrovan {

// The control that holds a conversation as a client: its link topic and link mode (0 none,
// 2 manual). A conversation lasts one DDEExecute; the control only shows the last topic.
struct DDELink {
    std::u16string LinkTopic;
    int32_t LinkMode = 0;
};

namespace DDE {

// How long a started server gets before the one retry; the user interface runs meanwhile.
inline constexpr int kStartWaitMs = 3000;

// Sends command to topic through link. When nobody serves the topic and programPath is given,
// starts that program (only an existing regular executable, as an argument vector of the path and
// the VB-style split arguments), waits kStartWaitMs and tries once more without a program. With
// showErrors a failure is shown in an information box titled messageTitle (and a failed start in
// a warning naming the program). True when the command was delivered, also when the server
// refused it or did not answer in time; outcome (when given) tells which. During another
// DDEExecute's wait for a started program nothing is sent or started: false, NoServer.
bool DDEExecute(DDELink& link, std::u16string_view topic, std::u16string_view command, bool showErrors,
                std::u16string_view programPath, std::u16string_view arguments,
                LocalLink::Outcome* outcome = nullptr, std::u16string_view messageTitle = u"Codrovan");

// Whether a DDEExecute waits for a program it started (work that would change what it hands over,
// such as a new analysis, is refused meanwhile).
bool Waiting();

// A command line split as VB programs split theirs: words between blanks, double quotes grouping
// blanks into a word and removed.
std::vector<std::u16string> SplitArguments(std::u16string_view arguments);

}  // namespace DDE
}  // namespace codrovan
