// Speed of auto-fix rewriting: a generated classic project of about a million lines, every
// statement passed through the run's statement loop with the problems that lie on it. The checks
// that raise these rules are placed by a scan of the text here: a statement with several
// statements gets rule 54, a trailing comment 209, a Call 58, a single-line If 55, an empty string
// literal 70.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "passes/autofix/ProblemsAutoFix.h"
#include "passes/autofix/tests/AutoFixDriver.h"
#include "passes/problems/Problems.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/RunProgram.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The rules a statement would carry.
void ProblemsOf(std::u16string_view statement, std::vector<int32_t>& rules) {
    // The caller reuses one vector for every statement, so the rules of the previous statement
    // must go first.
    rules.clear();
    const std::u16string_view code = TextView::LTrim(statement);
    if (VBParse::SplitStatements(code, 6).size() > 1) rules.push_back(Rules::MultipleStatementsOnLine);
    const int32_t comment = VBParseShared::FindCommentStart(code, 6);
    // Positions count from 1. Leading blanks are already trimmed, so a comment at 1 fills the
    // whole statement and trails nothing; in a = 1 ' note the comment starts at 7 and counts.
    if (comment > 1) rules.push_back(Rules::TrailingComment);
    // Looks at the head of the statement only: in a = 1: Call F(1) the Call places no problem,
    // though the line gets the one for several statements.
    if (TextView::StartsWithNoCase(code, u"call ")) rules.push_back(Rules::CallStatement);
    // A block If ends its line with Then and is left alone; If a Then b = 1 goes on after Then and
    // gets the rule.
    if (TextView::StartsWithNoCase(code, u"if ") &&
        !TextView::EndsWithNoCase(TextView::RTrim(code), u" then"))
        rules.push_back(Rules::SingleLineIf);
    if (VBParseShared::InStrCode(1, code, u"\"\"", 6) > 0) rules.push_back(Rules::EmptyStringLiteral);
}

TEST(AutoFixBenchmark, GeneratedProjectRewritten) {
    const std::string folder = (std::filesystem::temp_directory_path() / "codrovan-autofix-bench").string();
    // Files left by an earlier run would be read by the directory loop along with the new ones.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(testing::GenerateLargeProject(folder, 1000000), 0);

    testing::TableBuilder tables;
    Problems::CreateNew();
    Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
    Problems& problems = Problems::Current();
    problems.phase(3);
    const int32_t proj = tables.Project(u"Bench", u"/src/Bench.vbp");
    struct Source {
        int32_t fileNr;
        std::u16string text;
    };
    std::vector<Source> sources;
    int64_t lines = 0;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".bas" || ext == ".cls" || ext == ".frm") paths.push_back(entry.path());
    }
    // A directory iterator promises no order. Sorting gives the files the same numbers on each
    // run.
    std::sort(paths.begin(), paths.end());
    const auto scanStart = testing::BenchmarkClock::now();
    std::vector<int32_t> rules;
    for (const auto& path : paths) {
        const std::string narrow = path.string();
        const std::u16string name(narrow.begin(), narrow.end());
        const int32_t fileNr = tables.File(name, FileKind::Module, proj);
        Source source{fileNr, ExtFileread::ReadTextFile(name)};
        std::u16string line;
        int32_t pos = 1, lineNr = 1;
        while (pos > 0 && static_cast<size_t>(pos) <= source.text.size()) {
            const int32_t count =
                VBParseShared::ReadLogicalLine(pos, source.text, line, 6, LogicalLineMode::Join);
            ProblemsOf(line, rules);
            for (const int32_t rule : rules)
                problems.Add(rule, fileNr, 0, lineNr, 0, ProblemRefType::None, 0, u"", 0, 0);
            lineNr += std::max(count, 1);
        }
        // lineNr is now one past the last line: a file of three plain lines ends at 4, which is
        // why the total below takes one off.
        Files()[fileNr].LineCount = lineNr;
        lines += lineNr - 1;
        sources.push_back(std::move(source));
    }
    problems.SelectedFiles.Populate(true);
    problems.SelectFilter(u"<Strict - Show all problems>");
    problems.ApplyFilter();
    const double scanSeconds = testing::SecondsSince(scanStart);

    ProblemsAutoFix fixer;
    fixer.AutoFix_Init(u"'TODO: ", u"'", u"$ ");
    // One position serves all files, which go through the fixer in the order they were added to
    // the store.
    int32_t problemNr = 1;
    size_t written = 0;
    const auto start = testing::BenchmarkClock::now();
    for (const Source& source : sources)
        written += testing::RunAutoFix(fixer, source.fileNr, source.text, {}, problemNr).size();
    const double seconds = testing::SecondsSince(start);

    EXPECT_GT(problems.VisibleCount(), 0);
    // The walk must have passed each visible problem: with 10 visible it stops at 11. The check
    // before it keeps an empty store from satisfying this with 1.
    EXPECT_EQ(problemNr, problems.VisibleCount() + 1);
    std::printf(
        "auto-fix: %lld lines in %zu files, %d problems placed in %.3f s; rewritten in %.3f s "
        "(%.0f lines per second, %zu characters written)\n",
        static_cast<long long>(lines), sources.size(), problems.VisibleCount(), scanSeconds, seconds,
        static_cast<double>(lines) / seconds, written);
    // The query is static, so it would outlive this test.
    Problems::SetDirectiveQuery(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace codrovan
