// Checks of a prepared standard: a million names of several kinds against the defaults and 3,000
// names to ignore, as the naming pass meets them in a large project. Prints checks per second;
// run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "passes/naming/Standards.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

TEST(StandardsBenchmark, AMillionChecksAfterPrepare) {
    Standards standard;
    for (int i = 0; i < 3000; ++i)
        standard.Add(u"Ignored" + FromUtf8(std::to_string(i)), u"", u"", NamingRecordKind::Ignore);
    standard.Prepare();
    struct Name {
        NameKind kind;
        std::u16string name;
        NameScope scope;
        bool array;
        std::u16string type;
    };
    const std::vector<Name> names = {
        {NameKind::Variable, u"giCount", NameScope::Global, false, u"Integer"},
        {NameKind::Variable, u"Count", NameScope::Local, false, u"Long"},
        {NameKind::Variable, u"aiAges", NameScope::Local, true, u"Integer"},
        {NameKind::ObjectVariable, u"otxtName", NameScope::Private, false, u"TextBox"},
        {NameKind::Control, u"cmdOK", NameScope::None, false, u"CommandButton"},
        {NameKind::Constant, u"cMAX", NameScope::Local, false, u""},
        {NameKind::Function, u"GetValue", NameScope::Public, false, u"String"},
        {NameKind::Variable, u"Ignored2999", NameScope::Local, false, u"ADODB.Recordset"},
    };
    const int rounds = 1000000;
    int valid = 0;
    std::u16string text;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        const Name& n = names[static_cast<size_t>(i) % names.size()];
        valid +=
            standard.CheckValid(n.kind, n.name, n.scope, n.array, n.type, VBVersionCode::VB6, text) ? 1 : 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d checks (%d valid) in %.2f s: %.0f checks/s\n", rounds, valid, seconds,
                seconds > 0 ? rounds / seconds : 0);
    EXPECT_GT(valid, 0);
}

}  // namespace
}  // namespace codrovan
