// The hand-off to Flowquill against recording stand-ins: what is sent for no file, a VB.NET file
// and a classic form, bird's-eye from 30001 characters on, the warning when nobody answers, and
// one start of the program its settings name with a successful retry.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "driver/Analysis1.h"
#include "platform/DDE.h"
#include "platform/LocalLink.h"
#include "platform/SettingsStore.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "windows/main/DazavazMenus.h"
#include "windows/main/FlowquillConnect.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {
namespace {

using Commands = std::vector<std::string>;

// Flowquill's server on a thread of the test, accepting and recording every command.
class RecordingFlowquill {
  public:
    RecordingFlowquill() {
        EXPECT_EQ(server_.Open("Flowquill|MainWindow"), LocalLink::Server::OpenResult::Serving);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{server_.Fd(), POLLIN, 0};
                if (::poll(&p, 1, 10) > 0)
                    server_.ServeOne([this](const std::string& command) {
                        std::lock_guard lock(mutex_);
                        commands_.push_back(command);
                        return true;
                    });
            }
        });
    }
    ~RecordingFlowquill() {
        stop_ = true;
        thread_.join();
    }
    Commands Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(commands_, {});
    }

  private:
    LocalLink::Server server_;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    Commands commands_;
};

int32_t AddFile(std::u16string path, VBVersionCode version, std::u16string contents = {}) {
    const int32_t nr = FileModule::AddFile(path, FileKind::Module);
    Files()[nr].VBVersion = version;
    Files()[nr].Contents = std::move(contents);
    return nr;
}

class FlowquillConnectTest : public ::testing::Test {
  protected:
    void SetUp() override { Files().Reset(); }
    void TearDown() override { Files().Reset(); }
    DDELink link;
};

TEST_F(FlowquillConnectTest, WhatEachHandOffSends) {
    ScriptedPrompts prompts;
    RecordingFlowquill flowquill;
    EXPECT_TRUE(FlowquillConnect::FlowchartCode(link, 0, 0, 0, false));
    EXPECT_EQ(flowquill.Take(), (Commands{"Language\r\nVB6", "Activate"}));

    const int32_t net = AddFile(u"/src/Orders.vb", VBVersionCode::VB2005, u"Module Orders\r\nEnd Module\r\n");
    EXPECT_TRUE(FlowquillConnect::FlowchartCode(link, net, 11, 41, DazavazMenus::Birdseye(11, 41)));
    EXPECT_EQ(flowquill.Take(),
              (Commands{"Language\r\nVB.NET", "File\r\n/src/Orders.vb\r\n10\r\n30", "Activate", "Draw"}));
    // 30001 characters are a bird's-eye view, 30000 are drawn.
    EXPECT_TRUE(FlowquillConnect::FlowchartCode(link, net, 1, 30002, DazavazMenus::Birdseye(1, 30002)));
    EXPECT_EQ(flowquill.Take().back(), "Birdseye");
    EXPECT_TRUE(FlowquillConnect::FlowchartCode(link, net, 1, 30001, DazavazMenus::Birdseye(1, 30001)));
    EXPECT_EQ(flowquill.Take().back(), "Draw");

    // A classic form's header is recognised once; later hand-offs use the cached position.
    const std::u16string form =
        u"VERSION 5.00\r\nBegin VB.Form frmA\r\n   Caption = \"A\"\r\nEnd\r\n"
        u"Attribute VB_Name = \"frmA\"\r\nOption Explicit\r\n";
    const int32_t classic = AddFile(u"/src/frmA.frm", VBVersionCode::VB6, form);
    const int32_t codeStart = FlowquillConnect::GetCodeStartPos(classic);
    EXPECT_GT(codeStart, 1);
    EXPECT_TRUE(Files()[classic].CodeStartKnown);
    Files()[classic].Contents = u"Option Explicit\r\n";
    EXPECT_TRUE(FlowquillConnect::FlowchartCode(link, classic, codeStart + 5, codeStart + 9, false));
    EXPECT_EQ(flowquill.Take(),
              (Commands{"Language\r\nVB6", "File\r\n/src/frmA.frm\r\n5\r\n4", "Activate", "Draw"}));
    // A classic file saved in binary form has no known start: it is asked again next time.
    const int32_t bare = AddFile(u"/src/Bare.frm", VBVersionCode::VB6, u"\x01\x02");
    Files()[bare].IsBinary = true;
    EXPECT_EQ(FlowquillConnect::GetCodeStartPos(bare), 0);
    EXPECT_FALSE(Files()[bare].CodeStartKnown);
    EXPECT_TRUE(prompts.Prompts().empty());
}

TEST_F(FlowquillConnectTest, NobodyAnsweringGivesTheWarningOnly) {
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    const int32_t file = AddFile(u"/src/Orders.vb", VBVersionCode::VB2005);
    EXPECT_FALSE(FlowquillConnect::FlowchartCode(link, file, 1, 10, false));
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan",
        u"Cannot connect to Flowquill to flowchart.\r\nRun Flowquill v3.1 or later and "
        u"try again.\r\n\r\nNo program answered on the local link: it is not running for this user",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // A settings path that names no file starts nothing.
    SettingsStore::ForApplication("flowquill").Write(u"General", u"Exe", u"/no/such/flowquill");
    EXPECT_EQ(FlowquillEXE::GetFlowquillPath(), u"");
    SettingsStore::ForApplication("flowquill").DeleteValue(u"General", u"Exe");
}

TEST_F(FlowquillConnectTest, TheProgramItsSettingsNameStartsOnceAndTheRetrySucceeds) {
    ScriptedPrompts prompts;
    const std::string record = testing::TestTempPath("flowquill-record");
    const std::string script = testing::TestTempPath("flow quill");
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nexec /usr/bin/python3 '" << CODROVAN_SOURCE_ROOT
            << "/windows/main/tests/fake_flowquill.py' '" << record << "' \"$@\"\n";
    }
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    SettingsStore::ForApplication("flowquill").Write(u"General", u"Exe", FromUtf8(script));
    ASSERT_EQ(FlowquillEXE::GetFlowquillPath(), FromUtf8(script));
    // During the wait for the program a second hand-off and an analysis start are refused, and
    // nothing else starts.
    bool secondTried = false, secondResult = true, waiting = false;
    int analysisStart = 0;
    Dazavaz window;
    ScopedYieldHook hook([&] {
        if (!secondTried) {
            secondTried = true;
            waiting = DDE::Waiting();
            secondResult = FlowquillConnect::FlowchartCode(link, 0, 0, 0, false);
            analysisStart = window.StartAnalysis(u"/no/such/project.vbp");
        }
        return false;
    });
    EXPECT_TRUE(FlowquillConnect::FlowchartCode(link, 0, 0, 0, false));
    EXPECT_TRUE(secondTried);
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(secondResult);
    EXPECT_EQ(analysisStart, static_cast<int>(AnalysisStartResult::NotCompleted));
    EXPECT_EQ(window.Widget(), nullptr);
    EXPECT_TRUE(prompts.Prompts().empty());
    std::ifstream starts(record + ".starts");
    std::string line, all;
    while (std::getline(starts, line)) all += line + "\n";
    EXPECT_EQ(all, "/DDE\n");
    std::ifstream commands(record);
    std::string text((std::istreambuf_iterator<char>(commands)), {});
    EXPECT_EQ(text, "\"Language\\r\\nVB6\"\n\"Activate\"\n");
    SettingsStore::ForApplication("flowquill").DeleteValue(u"General", u"Exe");
    // The stand-in serves on for ten quiet seconds: its link goes now, so that the tests after
    // this one in the program find nobody answering, whatever order they run in.
    ::unlink(LocalLink::SocketPath("Flowquill|MainWindow").c_str());
}

}  // namespace
}  // namespace codrovan
