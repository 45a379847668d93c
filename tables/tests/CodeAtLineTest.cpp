// What holds a line of a file: a procedure, else a physical module, else the file itself.
#include <gtest/gtest.h>

#include "tables/CodeAtLine.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan {
namespace {

struct Location {
    // The kinds are 1 for a file, 2 for a physical module and 3 for a procedure; the number is an
    // index into the table of that kind.
    int32_t kind = 0;
    int32_t number = 0;
    bool operator==(const Location&) const = default;
};

Location At(int32_t fileNr, int32_t lineNr) {
    Location found;
    DazavazMainModule::FindCodeAtLine(fileNr, lineNr, found.kind, found.number, 1);
    return found;
}

class CodeAtLineTest : public ::testing::Test {
  protected:
    // Members are initialised in the order of declaration, so the services exist before the
    // initialisers below add the project and its files.
    codrovan::testing::TestTableServices services;
    testing::TableBuilder tables;
    int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    int32_t first = tables.File(u"/src/First.bas", FileKind::Module, proj);
    int32_t second = tables.File(u"/src/Second.bas", FileKind::Module, proj);
};

TEST_F(CodeAtLineTest, NamesTheProcedureTheModuleOrTheFile) {
    const int32_t firstModule = tables.Module(u"First", first);
    const int32_t secondModule = tables.Module(u"Second", second);
    VBModules()[firstModule].FirstLine = 1;
    VBModules()[firstModule].LastLine = 40;
    const int32_t declarations = tables.Declarations(firstModule);
    Procs()[declarations].FirstLine = 1;
    Procs()[declarations].LastLine = 40;
    // The second file's procedures stand between the first file's in the table.
    const int32_t load = tables.Proc(firstModule, u"Load", {.line = 5, .lastLine = 9});
    const int32_t other = tables.Proc(secondModule, u"Other", {.line = 20, .lastLine = 30});
    const int32_t save = tables.Proc(firstModule, u"Save", {.line = 20, .lastLine = 30});

    const struct {
        int32_t file, line;
        Location expected;
    } cases[] = {
        {first, 7, {3, load}},
        {first, 25, {3, save}},  // not Other, which spans the same lines of
                                 // another file
        {first, 2, {3, declarations}},
        {second, 25, {3, other}},
        {second, 35, {1, second}},
        {first, 99, {1, first}},
    };
    for (const auto& c : cases) EXPECT_EQ(At(c.file, c.line), c.expected) << c.file << ":" << c.line;

    // A module without procedures at the line holds it.
    Procs()[declarations].LastLine = 3;
    EXPECT_EQ(At(first, 12), (Location{2, firstModule}));
}

TEST_F(CodeAtLineTest, SeesProceduresAddedAfterAnEarlierQuestion) {
    const int32_t module = tables.Module(u"First", first);
    tables.Proc(module, u"Load", {.line = 5, .lastLine = 9});
    // This question comes before Later exists, so nothing remembered from it may decide the next
    // answer. The module has no line range here, which leaves the file as the holder.
    EXPECT_EQ(At(first, 15), (Location{1, first}));
    const int32_t later = tables.Proc(module, u"Later", {.line = 12, .lastLine = 18});
    EXPECT_EQ(At(first, 15), (Location{3, later}));
    EXPECT_EQ(Procs().ProcsOfFile(first).size(), 2u);
    EXPECT_TRUE(Procs().ProcsOfFile(second).empty());
}

TEST_F(CodeAtLineTest, LocationTextsOfFilesModulesAndProcedures) {
    const int32_t firstModule = tables.Module(u"First", first);
    FileModule::SetModuleName(first, u"First");
    const int32_t load = tables.Proc(firstModule, u"Load", {.line = 5, .lastLine = 9});
    const int32_t net = tables.File(u"/src/Net/Orders.vb", FileKind::Module, proj, VBVersionCode::VB2010);
    const int32_t space = tables.Module(u"Shop", net, {.kind = ModuleKind::Namespace});
    const int32_t orders = tables.Module(u"Orders", net, {.kind = ModuleKind::Class, .parent = space});
    const int32_t post = tables.Proc(orders, u"Post", {.line = 3, .lastLine = 6});
    FileModule::SetShortNames();

    // A text is the name, a tab and what holds it. Only the first file was given a module name, so
    // the .NET file shows no second column and its class names the file there instead. The class
    // is qualified by its namespace as an entry of its own, but not as the holder of Post. An
    // unknown view type or number gives an empty text.
    const struct {
        int32_t number, viewType;
        std::u16string text;
    } cases[] = {
        {first, 1, u"First.bas\tFirst"},
        {net, 1, u"Orders.vb"},
        {firstModule, 2, u"First\tFirst"},
        {orders, 2, u"Shop.Orders\tOrders.vb"},
        {load, 3, u"Load\tFirst"},
        {post, 3, u"Post\tOrders"},
        {first, 4, u""},
        {0, 1, u""},
        {999, 2, u""},
        {999, 3, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DazavazMainModule::GetLocationText(c.number, c.viewType), c.text)
            << c.number << "/" << c.viewType;
}

TEST_F(CodeAtLineTest, RelativeLineNrCountsFromTheViewsFirstLine) {
    const int32_t module = tables.Module(u"First", first);
    VBModules()[module].FirstLine = 3;
    const int32_t load = tables.Proc(module, u"Load", {.line = 5, .lastLine = 9});
    using DazavazMainModule::RelativeLineNr;
    EXPECT_EQ(RelativeLineNr(7, 1, first), 7);
    EXPECT_EQ(RelativeLineNr(7, 2, module), 5);
    EXPECT_EQ(RelativeLineNr(5, 3, load), 1);
    EXPECT_EQ(RelativeLineNr(7, 4, load), 0);
    EXPECT_EQ(RelativeLineNr(7, 3, 999), 0);
    // The same question would give 7 - 5 + 1 = 3 for a text file; marking the file as binary turns
    // it into 0, for its procedures too.
    Files()[first].IsBinary = true;
    EXPECT_EQ(RelativeLineNr(7, 3, load), 0);
}

}  // namespace
}  // namespace codrovan
