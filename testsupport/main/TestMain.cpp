// The composition root of every test program: the test host with its doubles is bound before the
// first test runs, as a program's main binds its own host.
#include <gtest/gtest.h>

#include "testsupport/TestHost.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    codrovan::TestHost host;
    codrovan::HostBinding bound(host);
    return RUN_ALL_TESTS();
}
