// Sends one command to a program's server and exits with its outcome: 0 accepted, 1 refused,
// 2 no server, 3 time-out (64 for a wrong command line). Tests and scripts drive the analyzer
// and the metrics viewer with it, as another program would.
#include <cstdio>
#include <string>

#include "platform/LocalLink.h"
#include "platform/ProgramStart.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ddeexec APP TOPIC COMMAND\n");
        return 64;
    }
    // The same runtime folder as the programs it talks to, which take one of their own without it.
    codrovan::ProgramStart::UseRuntimeFolder();
    const std::string topic = std::string(argv[1]) + "|" + argv[2];
    return static_cast<int>(codrovan::LocalLink::Execute(topic, argv[3]));
}
