#include "libraries/LibInfo.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "libraries/tests/LibInfoTestSupport.h"

using namespace codrovan;
using codrovan::testing::RecordingOwner;

namespace {

std::u16string Fixture(const std::string& name) {
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/typelib/" + name);
}

TEST(LibInfoDump, Dump) {
    const char* file = std::getenv("DUMP_TLB");
    if (!file) GTEST_SKIP();
    RecordingOwner owner;
    LibInfo info(&owner);
    ASSERT_TRUE(info.InitLibInfo(FromUtf8(file), true));
    std::printf("lib %s %s %s lcid %s\n", ToUtf8(info.GetLibname()).c_str(), ToUtf8(info.GetLibVersion()).c_str(),
                ToUtf8(info.GetLIBID()).c_str(), ToUtf8(info.GetLibLCID()).c_str());
    std::printf("skipped %d\n", info.Component().Library().SkippedMembers);
    EXPECT_TRUE(info.ProcessLib());
    for (const std::string& line : owner.lines) std::printf("%s\n", line.c_str());
}

}  // namespace
