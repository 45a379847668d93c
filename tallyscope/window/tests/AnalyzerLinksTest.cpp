// The viewer's analyzer link over a real server of the local link: no server gives False, an
// accepted command True and a refused one False.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/LocalLink.h"
#include "tallyscope/window/AnalyzerLinks.h"

namespace codrovan {
namespace {

TEST(LocalAnalyzerLink, SendsToTheAnalyzersServerOnly) {
    // A private runtime folder with a short name: socket paths hold 107 bytes.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/v-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);

    LocalAnalyzerLink link;
    EXPECT_FALSE(link.Execute(u"Hello"));

    LocalLink::Server server;
    ASSERT_EQ(server.Open("codrovan|mainwindow"), LocalLink::Server::OpenResult::Serving);
    std::vector<std::string> seen;
    auto send = [&](std::u16string command) {
        auto answer = std::async(std::launch::async, [&link, command] { return link.Execute(command); });
        while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            pollfd p{server.Fd(), POLLIN, 0};
            if (::poll(&p, 1, 20) > 0)
                server.ServeOne([&](const std::string& text) {
                    seen.push_back(text);
                    return text.starts_with("Hello") || text.starts_with("Move");
                });
        }
        return answer.get();
    };
    EXPECT_TRUE(send(u"Hello"));
    EXPECT_TRUE(send(u"Move P \"a b.bas\" Main"));
    EXPECT_FALSE(send(u"Macro"));
    EXPECT_EQ(seen, (std::vector<std::string>{"Hello", "Move P \"a b.bas\" Main", "Macro"}));
    server.Close();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace
}  // namespace codrovan
