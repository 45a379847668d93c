// The checks of the lines of a procedure body look for a member access or a lambda only where the
// line has the marks one needs ("." before t, r, f or n; "(" after n or b; a doubled quote). These
// tests hold the reader's answers to those of the plain searches of the lowered line, which it
// made before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phase1/tests/ScopedContinueAfterErrors.h"
#include "phase1/tests/TestPhase1Services.h"
#include "phase1/text/HardCodedPath.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/vbnet/EmptyStringUse.h"
#include "phase1/vbnet/Phase1Net.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/CaseContext.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// A reader that notes the lines its lambda search was given.
class NotingReader : public Phase1Net {
  public:
    using Phase1Net::Phase1Net;
    std::vector<int32_t> lambdaLines;

  protected:
    void FindMultiLineLambdas(std::u16string_view line) override {
        lambdaLines.push_back(LineNr);
        Phase1Net::FindMultiLineLambdas(line);
    }
};

// What a body line gives, as the plain searches of its lowered text answer it.
struct Expected {
    bool lambdaSearch = false;
    int32_t rule = 0;  // TextComparison, RandomFileAccess or one of the empty-string rules, 0 none
    bool callsBaseFinalize = false;
    bool callsOtherConstructor = false;
};

Expected PlainAnswers(std::u16string_view line, int vbVersion) {
    const std::u16string lc = TextView::Lower(line);
    const VBParseShared::LineSearch search(lc, vbVersion);
    auto in = [&](std::u16string_view text) { return search.InCode(text) > 0; };
    Expected e;
    e.lambdaSearch = (vbVersion > 10 && in(u"function(")) || (vbVersion > 11 && in(u"sub("));
    if (in(u"comparemethod.text"))
        e.rule = Rules::TextComparison;
    else if (in(u"openmode.random"))
        e.rule = Rules::RandomFileAccess;
    else if (in(u"mybase.finalize"))
        e.callsBaseFinalize = true;
    else if (in(u"me.new") || in(u"myclass.new") || in(u"mybase.new"))
        e.callsOtherConstructor = true;
    else if (line.find(u"\"\"") != std::u16string_view::npos) {
        const EmptyStringUse::Use use = EmptyStringUse::Classify(lc);
        if (use == EmptyStringUse::Use::Comparison) e.rule = Rules::LenFasterThanEmptyString;
        if (use == EmptyStringUse::Use::Assignment) e.rule = Rules::EmptyStringLiteral;
    }
    return e;
}

class Phase1NetBodyLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("codrovan-p1netbody-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    struct Read {
        int32_t ctor = 0;                  // the constructor's record
        std::vector<int32_t> lambdaLines;  // the lines the lambda search was given
    };
    // A class whose constructor holds the one line, read at that version.
    Read ReadBody(const std::string& line, VBVersionCode version) {
        read_.Next();
        ProjRecord proj;
        proj.Name = u"Ledger";
        proj.VBVersion = version;
        const int32_t projNr = Projs().Append(std::move(proj));
        const std::string text =
            "Public Class Book\r\n    Sub New()\r\n        " + line + "\r\n    End Sub\r\nEnd Class\r\n";
        const std::filesystem::path p = dir_ / ("Book" + std::to_string(++files_) + ".vb");
        std::ofstream(p, std::ios::binary) << text;
        const int32_t fileNr = FileModule::AddFile(FromUtf8(p.string()), FileKind::CodeFile);
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        Files()[fileNr].VBVersion = version;
        services_ = std::make_unique<testing::TestPhase1Services>();
        services_->CompileConditionally(fileNr);
        NotingReader reader(*services_);
        reader.Analyze(fileNr);
        Read read;
        read.lambdaLines = reader.lambdaLines;
        for (int32_t nr = 1; nr <= Procs().Count() && read.ctor == 0; ++nr)
            if (Procs()[nr].Name == u"New") read.ctor = nr;
        return read;
    }

    // Each line is read in an analysis context of its own.
    testing::CaseContext read_;
    std::unique_ptr<testing::TestPhase1Services> services_;
    std::filesystem::path dir_;
    int files_ = 0;
    // A line the reader reports an error on (an unclosed "(") is answered as the probe answers:
    // reading goes on.
    ScopedContinueAfterErrors errorsGoOn_;
};

TEST_F(Phase1NetBodyLinesTest, MemberAccessesAndLambdasAreFoundAsByThePlainSearches) {
    static const char* const kLines[] = {
        "MyBase.New()",
        "mybase.NEW(1)",
        "Me.New(x)",
        "MyClass.New",
        "x = \"MyBase.New\"",
        "Me .New()",
        "obj.New()",
        "MyBase.Finalize()",
        "s = StrComp(a, b, CompareMethod.Text)",
        "FileOpen(1, \"f.dat\", OpenMode.Random)",
        "x.Text = y.Random",
        "y = a.r + b.t + c.f + d.n",
        "Dim f = Function(x) x + 1",
        "Dim g = Sub(x) Console.WriteLine(x)",
        "Dim h = Function (x) x",
        "Dim s = \"Function(\" & Sub2()",
        "Call MyFunction(1)",
        "Call Club(1)",
        "AddHandler b.Click, Sub(s, e) Beep()",
        "Dim q = From x In y Select Function(z) z",
        "x = a(1).b(2).New",
        "(a).b = Function(x) x",
        "x = y.",
        "s = \"a.t\" & b.Text",
        "Dim o As New Obj With {.Name = \"n\", .Text = CompareMethod.Text}",
        "Dim t = \".New\" & Me.New(1)",
        "If x Then MyBase.New() Else Me.New()",
        "Return Function() 1",
        "x = CompareMethod.Text : y = OpenMode.Random",
        "Dim lower = sub(1) + SUB(2)",
        "Dim \u00f1 = Funci\u00f3n(1) + MyBase.Finalize",
        "x = MyBase.New ' Me.New in a comment",
        "x = y ' Function(x) in a comment",
        "Dim w = \"open\" & OpenMode.Random.ToString() & Function(a) a",
        "(",
        ".n",
        "n(",
        "If s = \"\" Then Beep()",
        "s = \"\"",
        "s = \"a\"\"b\" & Me.New(\"\")",
        "s = \"\"\"\" : x = \"=\"",
        "If s <> \"\" Then s = x.Text",
        "s = \"\" ' = \"\"",
        "t = \"\".Trim + OpenMode.Random",
        "p = \"C:\\Temp\\out.txt\"",
        "p = \"Put it in \"\"C:\\Temp\"\"\"",
        "p = \"C:/Temp\" & \"d:\\\"",
        "p = \"\\\\server\\share\"",
        "x = a \\ b : y = \"x\"",
        "x = \"a\\b\" & \"z:\\\"",
    };
    const VBVersionCode kVersions[] = {VBVersionCode::VB2005, VBVersionCode::VB2008, VBVersionCode::VB2010,
                                       VBVersionCode::VB2012};
    int lambdas = 0, flagged = 0;
    for (const VBVersionCode version : kVersions) {
        for (const char* line : kLines) {
            SCOPED_TRACE(std::string(line) + " at version " + std::to_string(static_cast<int>(version)));
            // The reader's checks see the line without its comment.
            std::string code(line);
            if (const size_t quote = code.find(" '"); quote != std::string::npos) code.resize(quote);
            const Expected e = PlainAnswers(FromUtf8(code), static_cast<int>(version));
            const Read read = ReadBody(line, version);
            const int32_t ctor = read.ctor;
            ASSERT_GT(ctor, 0);
            EXPECT_EQ(read.lambdaLines, e.lambdaSearch ? std::vector<int32_t>{3} : std::vector<int32_t>{});
            EXPECT_EQ(Procs()[ctor].CallsBaseFinalize, e.callsBaseFinalize);
            EXPECT_EQ(Procs()[ctor].CallsOtherConstructor, e.callsOtherConstructor);
            for (const int32_t rule : {Rules::TextComparison, Rules::RandomFileAccess,
                                       Rules::LenFasterThanEmptyString, Rules::EmptyStringLiteral})
                EXPECT_EQ(services_->problems.OfKind(rule).size(), rule == e.rule ? 1u : 0u) << rule;
            const std::optional<std::u16string> path =
                HardCodedPath::Find(FromUtf8(code), HardCodedPath::Site::NetLine);
            const auto paths = services_->problems.OfKind(Rules::HardCodedPath);
            ASSERT_EQ(paths.size(), path ? 1u : 0u);
            if (path) {
                EXPECT_EQ(paths[0].text, *path);
            }
            lambdas += e.lambdaSearch ? 1 : 0;
            flagged += e.rule != 0 || e.callsBaseFinalize || e.callsOtherConstructor ? 1 : 0;
        }
    }
    // The table holds lines of every kind on both sides.
    EXPECT_GT(lambdas, 20);
    EXPECT_GT(flagged, 40);
}

// The reader compares a lowered line with lower-case prefixes unit by unit: that answers as a
// comparison without regard to case because a lowered unit lowers to itself.
TEST(Phase1NetLoweredLine, EveryLoweredUnitLowersToItself) {
    int changed = 0;
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const char16_t lowered = CaseFold::Lower(static_cast<char16_t>(unit));
        EXPECT_EQ(CaseFold::Lower(lowered), lowered) << unit;
        changed += lowered != unit ? 1 : 0;
    }
    EXPECT_EQ(changed, 192) << "ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic capitals";
}

}  // namespace
}  // namespace codrovan
