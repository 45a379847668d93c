/*
 * Checks how StructMod stores structures and their entries, reads enum member lines, works out
 * member values and writes declarations, names and menu captions. The fixture gives each test one
 * VB6 file with one physical module, and AddEnum ties new enums to both. AddEntry and
 * ParseEnumLines take no structure number: they fill the structure added last, so a structure's
 * entries have to be added before the next AddStruct. The queries then take the structure number
 * that AddStruct returned, some with an entry number counted from 1.
 */
#include <gtest/gtest.h>

#include "tables/FileModule.h"
#include "tables/StructMod.h"

// A physical module record with the fields these tests need.
static int32_t AppendModule(std::u16string name, int32_t file, codrovan::ModuleKind kind) {
    codrovan::VBModuleRecord rec;
    rec.Name = std::move(name);
    rec.File = file;
    rec.Kind = kind;
    return codrovan::VBModules().Append(std::move(rec));
}

namespace codrovan {
namespace {

// Text has two uses: the value of an enum member, as "5", or the type of a Type member, as "Long".
// Bounds carry their own parentheses, and the letter N makes a declaration read "As New".
StructEntry Entry(std::u16string name, int32_t line = 0, std::u16string text = u"",
                  std::u16string bounds = u"", std::u16string letters = u"") {
    StructEntry entry;
    entry.Name = std::move(name);
    entry.LineNr = line;
    entry.Text = std::move(text);
    entry.Bounds = std::move(bounds);
    entry.ModifierLetters = std::move(letters);
    return entry;
}

class StructModTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file comes first, because the module record stores its number.
        file_ = FileModule::AddFile(u"/x/Module1.bas", FileKind::Module);
        Files()[file_].VBVersion = VBVersionCode::VB6;
        module_ = AppendModule(u"Module1", file_, ModuleKind::SourceFile);
    }

    // Makes the new enum the target of the AddEntry and ParseEnumLines calls that follow. The
    // default letter B stands for Public.
    int32_t AddEnum(std::u16string name, std::u16string letters = u"B") {
        StructRecord rec;
        rec.Name = std::move(name);
        rec.Kind = StructKind::Enum;
        rec.FileNr = file_;
        rec.VBModuleNr = module_;
        rec.ModifierLetters = std::move(letters);
        return StructMod::AddStruct(std::move(rec));
    }

    int32_t file_ = 0, module_ = 0;
};

TEST_F(StructModTest, EntryBasesAndFileRange) {
    int32_t a = AddEnum(u"A");
    StructMod::AddEntry(Entry(u"One"));
    StructMod::AddEntry(Entry(u"Two"));
    StructMod::AddEntry(Entry(u"Three"));
    int32_t b = AddEnum(u"B");
    int32_t c = AddEnum(u"C");
    StructMod::AddEntry(Entry(u"X"));
    StructMod::AddEntry(Entry(u"Y"));
    EXPECT_EQ(Structs()[a].EntryBase, 0);
    // An enum's base is the count of entries before it. B adds none, so C starts at 3 as well, and
    // the total is 3 + 0 + 2.
    EXPECT_EQ(Structs()[b].EntryBase, 3);
    EXPECT_EQ(Structs()[c].EntryBase, 3);
    EXPECT_EQ(StructMod::CountEntries(), 5);
    // The file's range is widened by adding structures that carry its number; empty B lies inside
    // it.
    EXPECT_EQ(Files()[file_].FirstStructNr, a);
    EXPECT_EQ(Files()[file_].LastStructNr, c);
}

// VB.NET accepts a type character on an Enum member ("Amazon& = 1"); the name is without it.
TEST_F(StructModTest, EnumMemberTypeCharacter) {
    const int32_t e = AddEnum(u"Shop");
    EXPECT_EQ(StructMod::ParseEnumLines(u"Amazon& = 1\r\nCorner% = 2\r\n[Next]\r\nEnd Enum",
                                        VBVersionCode::VB2008, 3),
              0);
    const auto& entries = Structs()[e].Entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, u"Amazon");
    EXPECT_EQ(entries[0].Text, u"1");
    EXPECT_EQ(entries[1].Name, u"Corner");
    EXPECT_EQ(entries[2].Name, u"Next");
}

TEST_F(StructModTest, EnumLinesAndValues) {
    int32_t e = AddEnum(u"Colors");
    // The result is 2 while End Enum has not been met and 0 once it has. The second call goes on
    // with the same enum, and its line number is given by the caller, not counted on from the
    // first call.
    EXPECT_EQ(StructMod::ParseEnumLines(u"Red\r\nGreen = 5 ' five\r\nBlue: Cyan = &H10\r\n",
                                        VBVersionCode::VB6, 10),
              2);
    EXPECT_EQ(StructMod::ParseEnumLines(u"Magenta\r\n[End] = Base + 1\r\nEnd Enum", VBVersionCode::VB6, 14),
              0);
    const auto& entries = Structs()[e].Entries;
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[1].Name, u"Green");
    EXPECT_EQ(entries[1].Text, u"5");
    EXPECT_EQ(entries[1].LineNr, 11);
    EXPECT_EQ(entries[3].Name, u"Cyan");
    EXPECT_EQ(entries[3].LineNr, 12);
    EXPECT_EQ(entries[5].Name, u"End");
    struct Case {
        int32_t index;
        const char16_t* value;
    };
    // Entry numbers count from 1, so Green is entry 2 here but entries[1] above. Blue counts on
    // from 5 to 6, and Magenta from &H10, which is 16, to 17. Written values come back as written,
    // and number 7, past the last entry, gives an empty text.
    const Case cases[] = {{1, u"0"},  {2, u"5"},        {3, u"6"}, {4, u"&H10"},
                          {5, u"17"}, {6, u"Base + 1"}, {7, u""}};
    for (const auto& c : cases) EXPECT_EQ(StructMod::GetEnumEntryValue(e, c.index), c.value) << c.index;
    EXPECT_TRUE(StructMod::HasImplicitValues(e));
    EXPECT_EQ(StructMod::GetEntryDeclaration(e, 2, true), u"Colors.Green = 5");
    EXPECT_EQ(StructMod::GetEntryDeclaration(e, 1, false), u"Red");

    int32_t f = AddEnum(u"Flags");
    StructMod::AddEntry(Entry(u"A", 1, u"Base"));
    StructMod::AddEntry(Entry(u"B", 2));
    // An expression cannot be counted on as a number, so the distance from the entry that has it
    // is put in front.
    EXPECT_EQ(StructMod::GetEnumEntryValue(f, 2), u"1 + Base");
}

// An entry without a value counts on from the last one with one; a value met again marks its
// entry, and an enum with no value 0 says so: numbers compare as numbers, whatever their
// notation, expressions by their lower-case text, and a number past 18 digits by its text.
TEST_F(StructModTest, EnumDuplicatesOfTheValuesEntriesCountOnTo) {
    struct Case {
        std::vector<const char16_t*> texts;  // "" for an entry without a value
        std::vector<bool> duplicate;
        int32_t flags;  // 1: no value 0, 2: a value met again
    };
    // The flags add up: 5, 6, 6 has no 0 and a repeat, so 1 + 2 = 3, while 0, 1, 1 gives only 2.
    // In the last case the entry after the 18-digit value counts on to 19 digits and still has to
    // match the written number.
    const Case cases[] = {
        {{u"", u"", u"1"}, {false, false, true}, 2},
        {{u"5", u"", u"6"}, {false, false, true}, 3},
        {{u"&H10", u"", u"17"}, {false, false, true}, 3},
        {{u"Base", u"", u"1 + base"}, {false, false, true}, 3},
        {{u"-1", u"", u""}, {false, false, false}, 0},
        {{u"3", u"#3"}, {false, true}, 3},
        {{u"999999999999999999", u"", u"1000000000000000000"}, {false, false, true}, 3},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const int32_t e = AddEnum(u"Values");
        // The entries share the name M, which must not matter: only values make a duplicate.
        for (size_t i = 0; i < cases[n].texts.size(); ++i)
            StructMod::AddEntry(Entry(u"M", static_cast<int32_t>(i) + 1, cases[n].texts[i]));
        // This call also sets DuplicateValue on the entries, so it has to run before the marks are
        // collected.
        EXPECT_EQ(StructMod::CheckEnumValues(e), cases[n].flags) << n;
        std::vector<bool> duplicate;
        for (const auto& entry : Structs()[e].Entries) duplicate.push_back(entry.DuplicateValue);
        EXPECT_EQ(duplicate, cases[n].duplicate) << n;
    }
}

// Member names lose their brackets or their type character, values their blanks; blank
// statements between colons make no member.
TEST_F(StructModTest, EnumMemberNamesAsWritten) {
    const int32_t e = AddEnum(u"Shipping");
    EXPECT_EQ(
        StructMod::ParseEnumLines(u"  [Next Day Delivery] = 1 ' fast\r\nStandardParcel& =  2 :: Freight\r\n"
                                  u"\tVeryLongMemberNameWithoutValue\r\nEnd Enum ' done",
                                  VBVersionCode::VB6, 20),
        0);
    const auto& entries = Structs()[e].Entries;
    ASSERT_EQ(entries.size(), 4u);
    const char16_t* names[] = {u"Next Day Delivery", u"StandardParcel", u"Freight",
                               u"VeryLongMemberNameWithoutValue"};
    const char16_t* texts[] = {u"1", u"2", u"", u""};
    // Members split by colons keep the line they stand on: StandardParcel and Freight are both on
    // 21.
    const int32_t lines[] = {20, 21, 21, 22};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].Name, names[i]) << i;
        EXPECT_EQ(entries[i].Text, texts[i]) << i;
        EXPECT_EQ(entries[i].LineNr, lines[i]) << i;
    }
}

TEST_F(StructModTest, DeclarationsAndNames) {
    int32_t e = AddEnum(u"Colors", u"P");
    EXPECT_EQ(StructMod::GetDeclaration(e, true), u"Private Enum Colors");
    EXPECT_EQ(StructMod::GetDeclaration(e, false), u"Enum Colors");
    EXPECT_EQ(StructMod::GetUnderlyingType(e), u"Long");
    // The file belongs to no project yet, so the module name is all that qualifies the enum.
    EXPECT_EQ(StructMod::GetQualifiedName(e), u"Module1.Colors");
    StructRecord type;
    type.Name = u"TPoint";
    type.Kind = StructKind::Type;
    type.FileNr = file_;
    // From here on, AddEntry fills TPoint and no longer Colors.
    int32_t t = StructMod::AddStruct(type);
    StructMod::AddEntry(Entry(u"X", 2, u"Long"));
    StructMod::AddEntry(Entry(u"Names", 3, u"String", u"(1 To 3)"));
    StructMod::AddEntry(Entry(u"Items", 4, u"Collection", u"", u"N"));
    EXPECT_EQ(StructMod::GetEntryDeclaration(t, 2, false), u"Names(1 To 3) As String");
    EXPECT_EQ(StructMod::GetEntryDeclaration(t, 3, false), u"Items As New Collection");
    EXPECT_EQ(StructMod::GetKindName(t), u"Type");
    int32_t p = Projs().Append();
    Projs()[p].Name = u"App";
    // TPoint was given a file but no module, so its qualifier comes from the project that the file
    // is now linked to.
    Files()[file_].ProjNr = p;
    EXPECT_EQ(StructMod::GetQualifiedName(t), u"App.TPoint");
}

TEST_F(StructModTest, MenuCaptions) {
    // With no structures at all, the caption names all three kinds; after that it names only the
    // kinds present.
    EXPECT_EQ(StructMod::GetMenuCaption(true), u"&Types, Enums and Aliases");
    AddEnum(u"E");
    EXPECT_EQ(StructMod::GetMenuCaption(true), u"&Enums");
    StructRecord alias;
    alias.Kind = StructKind::Alias;
    StructMod::AddStruct(alias);
    EXPECT_EQ(StructMod::GetMenuCaption(true), u"&Enums and Aliases");
    EXPECT_EQ(StructMod::GetMenuCaption(false), u"Enums and Aliases");
    StructRecord type;
    type.Kind = StructKind::Type;
    // The Type is added last yet named first: the order of the kinds is fixed and does not follow
    // the table. The argument true only puts the & in front.
    StructMod::AddStruct(type);
    EXPECT_EQ(StructMod::GetMenuCaption(false), u"Types, Enums and Aliases");
}

}  // namespace
}  // namespace codrovan
