// The declaration texts and Declare numbers that few procedures have live apart from the procedure
// entry: an entry without them holds none, and a copied entry keeps its own.
#include <gtest/gtest.h>

#include <string>

#include "tables/Tables.h"

namespace codrovan {
namespace {

TEST(ProcRareFields, HeldOnlyWhenOneIsSet) {
    ProcRecord proc;
    EXPECT_FALSE(proc.Rare.Held());
    // Empty and zero values are what an entry without fields answers: they make none.
    proc.SetDescription(u"");
    proc.SetDllFileNr(0);
    proc.SetTypeChar({});
    EXPECT_FALSE(proc.Rare.Held());
    EXPECT_EQ(proc.Alias(), u"");
    EXPECT_EQ(proc.Ordinal(), 0);

    proc.SetAlias(u"GetTickCount");
    proc.SetOrdinal(17);
    EXPECT_TRUE(proc.Rare.Held());
    EXPECT_EQ(proc.Alias(), u"GetTickCount");
    EXPECT_EQ(proc.Ordinal(), 17);
    EXPECT_EQ(proc.DeclareText(), u"");
    // Once held, a field is set back to empty like any other.
    proc.SetAlias(u"");
    EXPECT_EQ(proc.Alias(), u"");
}

TEST(ProcRareFields, ACopyKeepsItsOwn) {
    ProcRecord proc;
    proc.SetImplementsList(u"IShape.Area");
    proc.SetCharSet(2);
    ProcRecord copy = proc;
    copy.SetImplementsList(u"IMeasure.AreaOf");
    EXPECT_EQ(proc.ImplementsList(), u"IShape.Area");
    EXPECT_EQ(copy.ImplementsList(), u"IMeasure.AreaOf");
    EXPECT_EQ(copy.CharSet(), 2);
    ProcRecord plain;
    copy = plain;
    EXPECT_FALSE(copy.Rare.Held());
    EXPECT_EQ(copy.CharSet(), 0);

    Table<ProcRecord> procs("Proc", 0);
    const int32_t nr = procs.Append(std::move(proc));
    EXPECT_EQ(procs[nr].ImplementsList(), u"IShape.Area");
    EXPECT_FALSE(procs[0].Rare.Held());
}

// The entry of an empty procedure is what a module of a million costs per procedure: the texts
// few procedures have must not come back into it.
TEST(ProcRareFields, TheEntryStaysSmall) {
    EXPECT_LE(sizeof(ProcRecord), 376u);
    // A type library's members hold the side record for their description and declaration: the
    // texts they leave empty take no string each, and the two they have a compact block each.
    EXPECT_LE(sizeof(ProcRareFields), 64u);
}

// A declaration or description comes back unit for unit, whether its units fit in a byte or not.
TEST(ProcRareFields, TextsComeBackAsSet) {
    const std::u16string texts[] = {
        u"",
        u"Function GetDisplayName(ByVal sigdnName As SIGDN) As Long",
        u"Gibt den Namen zur\u00FCck \u00A9\u00FF",                  // every unit below 256
        u"\u0418\u043C\u044F \u20AC \U0001F600 and \u00E9",          // some above
        u"Declare Function SHGetFolderPath Lib \"shell32\" \u0100",  // only the last one above
    };
    for (const std::u16string& text : texts) {
        ProcRecord proc;
        proc.SetDeclareText(text);
        proc.SetDescription(text);
        EXPECT_EQ(proc.Rare.Held(), !text.empty());
        const ProcRecord copy = proc;
        proc.SetDeclareText(u"Sub Other()");
        EXPECT_EQ(copy.DeclareText(), text);
        EXPECT_EQ(copy.Description(), text);
    }
}

// Two compact texts are equal when their units are, however each is kept.
TEST(ProcRareFields, CompactTextsCompareByTheirUnits) {
    const std::u16string texts[] = {
        u"",       u"Sub A()", u"Sub B()", u"Sub A() ", u"zur\u00FCck", u"zur\u0169ck",
        u"\u20AC", u"\u20AD",  u"\u00AC",
    };
    for (const std::u16string& a : texts)
        for (const std::u16string& b : texts) EXPECT_EQ(CompactText(a) == CompactText(b), a == b);
}

}  // namespace
}  // namespace codrovan
