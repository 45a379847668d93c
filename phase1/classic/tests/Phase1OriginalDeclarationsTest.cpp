// Form and class descriptions, module-level declarations and the statements inside procedures of
// classic files.
#include <gtest/gtest.h>

#include <algorithm>

#include "phase1/classic/Phase1Original.h"
#include "phase1/classic/tests/Phase1TestSupport.h"
#include "tables/FileModule.h"

namespace codrovan::testing {
namespace {

// Adds lookups by name and by problem kind to the phase-1 fixture, so that the tests need not
// depend on the order in which records are stored. A failed lookup of a control or identifier
// marks the test as failed but lets it go on.
class Phase1DeclarationsTest : public Phase1Test {
  protected:
    // Returns the first control whose name matches exactly, as a reference into the table. If
    // there is none, it records a failure and returns an empty static record, so the caller still
    // has something valid to compare.
    static const CtrlRecord& Ctrl(std::u16string_view name) {
        for (const CtrlRecord& c : Ctrls())
            if (c.Name == name) return c;
        ADD_FAILURE() << "no control " << ToUtf8(name);
        static CtrlRecord none;
        return none;
    }
    // Works like Ctrl, but over the identifiers outside procedures; locals are kept in LocalIdents
    // and are not found here.
    static const IdentRecord& Ident(std::u16string_view name) {
        for (const IdentRecord& i : Idents())
            if (i.Name == name) return i;
        ADD_FAILURE() << "no identifier " << ToUtf8(name);
        static IdentRecord none;
        return none;
    }
    // Keeps the order of the reports and their duplicates, which lets a test count how often a
    // kind was reported.
    std::vector<int32_t> ProblemKinds() const {
        std::vector<int32_t> kinds;
        for (const auto& r : problems.records) kinds.push_back(r.kind);
        return kinds;
    }
    // Gives the first record of the kind or null. The pointer goes into the vector of records, so
    // it must not be kept across another analysis.
    const RecordingProblemStore::Record* Problem(int32_t kind) const {
        for (const auto& r : problems.records)
            if (r.kind == kind) return &r;
        return nullptr;
    }
};

TEST_F(Phase1DeclarationsTest, FormDescriptionGivesControlsAndBinaryEntries) {
    const int32_t proj = AddProject(VBVersionCode::VB6);
    const int32_t form = AddSource("frmControls.frm", proj);
    // The binary file is part of the analysis; its entry is not necessarily right after the form.
    FileModule::AddFile(FixturePath("Other.bas"), FileKind::Module);
    // Has to be added before the analysis: a reference in the form becomes an entry when its
    // binary file is already known.
    const int32_t frx = FileModule::AddFile(FixturePath("frmControls.frx"), FileKind::BinaryPropertyFile);
    Analyze(form);

    const FileRecord& f = Files()[form];
    EXPECT_EQ(f.ModuleName, u"frmControls");
    EXPECT_EQ(f.TopObjectClass, u"Form");
    EXPECT_TRUE(f.KeyPreview);
    EXPECT_FALSE(f.MaxButton);
    EXPECT_TRUE(f.MinButton);
    EXPECT_TRUE(f.ControlBox);
    EXPECT_EQ(f.BorderStyle, 1);

    // The form itself counts as a control, at level 0, and the nested ones follow from level 1.
    ASSERT_EQ(Ctrls().Count(), 10);
    const CtrlRecord& frm = Ctrl(u"frmControls");
    EXPECT_EQ(frm.Level, 0);
    EXPECT_FLOAT_EQ(frm.Width, 4680);  // ClientWidth
    EXPECT_FLOAT_EQ(frm.Height, 3195);
    EXPECT_EQ(frm.ExtraValue, 3);  // ScaleMode

    const CtrlRecord& fra = Ctrl(u"fraOptions");
    EXPECT_EQ(fra.Level, 1);
    EXPECT_EQ(fra.ClassName, u"Frame");
    EXPECT_EQ(fra.TypeAsWritten, u"VB.Frame");
    EXPECT_EQ(fra.TabIndex, 1);  // TabIndex 0 is stored as 1
    EXPECT_EQ(fra.Caption, u"&Options");

    const CtrlRecord& go = Ctrl(u"cmdGo");
    EXPECT_EQ(go.Level, 2);
    EXPECT_TRUE(go.IsArrayMember);
    EXPECT_EQ(go.Index, 1);
    EXPECT_TRUE(go.Default);
    // An ampersand in a caption marks the mnemonic letter, as in "&Options", so the flag is false
    // for that frame.
    EXPECT_TRUE(go.NoMnemonic);
    EXPECT_EQ(go.TabIndex, 3);
    EXPECT_FLOAT_EQ(go.Left, 240);
    EXPECT_FLOAT_EQ(go.Top, 360);
    EXPECT_FLOAT_EQ(go.Width, 1215);
    EXPECT_FLOAT_EQ(go.Height, 375);
    EXPECT_FALSE(fra.NoMnemonic);

    const CtrlRecord& lst = Ctrl(u"lstItems");
    EXPECT_EQ(lst.FontName, u"Tahoma");
    EXPECT_FLOAT_EQ(lst.Height, 450);  // read again after the font block
    EXPECT_EQ(lst.TabIndex, 4);

    const CtrlRecord& txt = Ctrl(u"txtNotes");
    EXPECT_TRUE(txt.MultiLine);
    // The text lies in the binary file; the control's own field stays empty and entry 4 below
    // refers to it.
    EXPECT_EQ(txt.Text, u"");

    // A line has no size: the four fields hold its two end points. Width is 4560 because X2 is,
    // while the line spans 4560 - 120 = 4440.
    const CtrlRecord& line = Ctrl(u"linDivider");
    EXPECT_FLOAT_EQ(line.Left, 120);     // X1
    EXPECT_FLOAT_EQ(line.Top, 1680);     // Y1
    EXPECT_FLOAT_EQ(line.Width, 4560);   // X2
    EXPECT_FLOAT_EQ(line.Height, 1690);  // Y2

    // The library prefix stays for a class from outside VB, whereas "VB.Frame" above was shortened
    // to "Frame".
    EXPECT_EQ(Ctrl(u"lvwFiles").ClassName, u"MSComctlLib.ListView");
    // A caret before the letter is the form file's notation for Ctrl, so this is Ctrl+N.
    EXPECT_EQ(Ctrl(u"mnuFileNew").Shortcut, u"^N");
    EXPECT_EQ(Ctrl(u"mnuFileNew").Level, 2);
    EXPECT_FALSE(Ctrl(u"mnuFileSep").Visible);

    // Entries are numbered from 1, in the order the form refers to them.
    ASSERT_EQ(FRXEntries().Count(), 4);
    const FRXEntryRecord& icon = FRXEntries()[1];
    EXPECT_EQ(icon.Name, u"frmControls.Icon");
    EXPECT_EQ(icon.Kind, FRXEntryKind::Data);
    EXPECT_EQ(icon.Offset, 0u);
    EXPECT_EQ(icon.OwnerFile, form);
    EXPECT_EQ(icon.FRXFile, frx);
    EXPECT_EQ(f.IconEntry, 1);
    EXPECT_EQ(FRXEntries()[2].Name, u"lstItems.ItemData");
    EXPECT_EQ(FRXEntries()[2].Kind, FRXEntryKind::List);
    EXPECT_EQ(FRXEntries()[3].Name, u"lstItems.List");
    EXPECT_EQ(FRXEntries()[3].Kind, FRXEntryKind::List);
    // Offsets are byte positions in the binary file: 0x1C is byte 28 and 0x30 is byte 48.
    EXPECT_EQ(FRXEntries()[3].Offset, 0x1Cu);
    EXPECT_EQ(FRXEntries()[4].Name, u"txtNotes.Text");
    EXPECT_EQ(FRXEntries()[4].Kind, FRXEntryKind::ShortText);  // multi-line text box
    EXPECT_EQ(FRXEntries()[4].Offset, 0x30u);

    // The code part starts after the description: Option Base 1 and the empty literal are read.
    EXPECT_EQ(f.OptionBase, 1);
    EXPECT_NE(Problem(76), nullptr);
    EXPECT_NE(Problem(70), nullptr);
}

TEST_F(Phase1DeclarationsTest, BinaryReferenceToAFileOutsideTheAnalysisAddsNoEntry) {
    const int32_t proj = AddProject(VBVersionCode::VB6);
    const int32_t form = AddSource("frmControls.frm", proj);
    Analyze(form);
    EXPECT_EQ(FRXEntries().Count(), 0);
    // Entry numbers start at 1, so 0 means that the form has no icon entry. The missing binary
    // file does not keep the ten controls from being read.
    EXPECT_EQ(Files()[form].IconEntry, 0);
    EXPECT_EQ(Ctrls().Count(), 10);
}

// VB writes a quote inside a property's text doubled, as in a string literal: the form's caption
// """ZMOTD""" is "ZMOTD" with its quotes, as the running form shows it.
TEST_F(Phase1DeclarationsTest, DoubledQuotesOfAPropertyAreOneQuote) {
    const int32_t proj = AddProject(VBVersionCode::VB6);
    const int32_t form = AddSource("frmMotd.frm", proj);
    Analyze(form);
    // Of the eleven characters written, the outer quotes delimit the text and each inner pair
    // becomes one quote, which leaves seven.
    EXPECT_EQ(Ctrl(u"frmMotd").Caption, u"\"ZMOTD\"");
    EXPECT_EQ(Ctrl(u"txtMotd").Text, u"Say \"hi\" to all");
    EXPECT_EQ(Ctrl(u"lblMotd").Caption, u"Message of the day:");
}

TEST_F(Phase1DeclarationsTest, VB3FormDescription) {
    const int32_t proj = AddProject(VBVersionCode::VB3);
    const int32_t form = AddSource("VB3FORM.FRM", proj);
    Analyze(form);
    ASSERT_EQ(Ctrls().Count(), 2);
    // VB3 writes class names without a library prefix, yet the records carry the same names as
    // those read from a VB6 form.
    EXPECT_EQ(Ctrls()[1].ClassName, u"Form");
    EXPECT_EQ(Ctrls()[1].Caption, u"Form1");
    EXPECT_FLOAT_EQ(Ctrls()[1].Height, 4425);
    EXPECT_EQ(Ctrls()[2].Name, u"Command1");
    EXPECT_EQ(Ctrls()[2].ClassName, u"CommandButton");
    EXPECT_EQ(Ctrls()[2].Level, 1);
    EXPECT_EQ(Files()[form].TopObjectClass, u"Form");
}

TEST_F(Phase1DeclarationsTest, ClassHeaderMultiUse) {
    const int32_t proj = AddProject(VBVersionCode::VB6);
    const int32_t cls = AddSource("clsMulti.cls", proj);
    Analyze(cls);
    // MultiUse stands in the header block and Option Explicit in the code below it, so this also
    // shows that reading goes on past the header.
    EXPECT_TRUE(Files()[cls].MultiUse);
    EXPECT_TRUE(Files()[cls].OptionExplicit);
}

TEST_F(Phase1DeclarationsTest, VariableAttributeMakesTheDefaultMember) {
    const int32_t proj = AddProject(VBVersionCode::VB6);
    const int32_t other = AddSource("clsMulti.cls", proj);
    const int32_t cls = AddSource("clsVarDefault.cls", proj);
    // The other class is added and analyzed first, which makes it module 1 and the class under
    // test module 2. Changing this order would move the indexes below.
    Analyze(other);
    Analyze(cls);
    EXPECT_TRUE(Ident(u"Value").IsDefaultMember);
    EXPECT_FALSE(Ident(u"Other").IsDefaultMember);
    const VBModuleRecord& module = VBModules()[2];
    EXPECT_EQ(module.DefaultMemberName, u"Value");
    // A variable as default member is held by its identifier number, and the procedure number
    // stays 0.
    EXPECT_EQ(module.DefaultMemberProc, 0);
    EXPECT_EQ(Idents()[module.DefaultMemberIdent].Name, u"Value");
    // The attribute in one class must leave the default member of the other one empty.
    EXPECT_EQ(VBModules()[1].DefaultMemberName, u"");
}

TEST_F(Phase1DeclarationsTest, SplitPropertyLine) {
    std::u16string name, value;
    // The split is at the first equals sign, so the one inside the quotes stays in the value.
    // Blanks around both parts go, but the quotes themselves are kept.
    Phase1Original::SplitPropertyLine(u"  Caption  =   \"A = B\"  ", name, value);
    EXPECT_EQ(name, u"Caption");
    EXPECT_EQ(value, u"\"A = B\"");
}

TEST_F(Phase1DeclarationsTest, ModuleDeclarationsAndProcedureStatements) {
    const int32_t proj = AddProject(VBVersionCode::VB6);
    const int32_t mod = AddSource("modDecls.bas", proj);
    Analyze(mod);
    const FileRecord& f = Files()[mod];
    EXPECT_TRUE(f.OptionExplicit);
    EXPECT_EQ(f.OptionBase, 1);  // several blanks between the words

    EXPECT_EQ(Ident(u"mCount").ModifierLetters, u"Dh");
    EXPECT_EQ(Ident(u"mCount").TypeName, u"Long");
    EXPECT_EQ(Ident(u"mConn").ModifierLetters, u"BW");
    EXPECT_TRUE(Ident(u"mConn").WithEvents);
    EXPECT_EQ(Ident(u"mList").ModifierLetters, u"DN");
    EXPECT_EQ(Ident(u"mList").TypeName, u"Collection");
    // The length of a fixed-length string is part of the type name.
    EXPECT_EQ(Ident(u"mName").TypeName, u"String * 10");
    EXPECT_EQ(Ident(u"mA").TypeName, u"");
    // Array bounds are stored with their parentheses and apart from the element type.
    EXPECT_EQ(Ident(u"mB").Bounds, u"(1 To 5)");
    EXPECT_EQ(Ident(u"mB").TypeName, u"Integer");
    EXPECT_EQ(Ident(u"mB").ModifierLetters, u"P");
    EXPECT_TRUE(Ident(u"MAXITEMS").IsConst);
    EXPECT_EQ(Ident(u"MAXITEMS").ModifierLetters, u"GC");
    EXPECT_TRUE(Ident(u"MINITEMS").IsConst);

    // Default member by attribute on a variable and on a procedure.
    // The later procedure attribute makes Item the default member.
    EXPECT_TRUE(Ident(u"mDefault").IsDefaultMember);
    const ProcRecord* item = FindProc(u"Item");
    ASSERT_NE(item, nullptr);
    // 0 is a real member id, the one of the default member, so a separate flag has to tell it from
    // a procedure without an id.
    EXPECT_TRUE(item->HasMemberId);
    EXPECT_EQ(item->MemberId, 0);
    EXPECT_EQ(VBModules()[1].DefaultMemberName, u"Item");
    EXPECT_EQ(FindProc(u"Macro1")->Dead, 9);
    EXPECT_NE(FindProc(u"Macro2")->Dead, 9);

    // A one-line Type ends its block: the Enum after it is read as an Enum.
    ASSERT_EQ(Structs().Count(), 2);
    EXPECT_EQ(Structs()[1].Name, u"tPoint");
    EXPECT_EQ(Structs()[1].Kind, StructKind::Type);
    // The entries are a plain vector counted from 0, so Y is entry 1, while the structures
    // themselves are numbered from 1.
    ASSERT_EQ(Structs()[1].Entries.size(), 2u);
    EXPECT_EQ(Structs()[1].Entries[1].Name, u"Y");
    EXPECT_EQ(Structs()[1].Entries[1].Text, u"Long");
    EXPECT_EQ(Structs()[1].Scope, ScopeLevel::Private);
    EXPECT_EQ(Structs()[2].Name, u"eColor");
    EXPECT_EQ(Structs()[2].Kind, StructKind::Enum);
    EXPECT_EQ(Structs()[2].Entries.size(), 2u);

    EXPECT_EQ(VBModules()[1].ImplementsText, u"IThing");

    // Locals of the procedure.
    int32_t locals = 0;
    // Counts matches rather than names: with all three locals present, one recorded twice would
    // give 4.
    for (const IdentRecord& l : LocalIdents())
        if (l.Name == u"i" || l.Name == u"s" || l.Name == u"calls") ++locals;
    EXPECT_EQ(locals, 3);

    // The kind is added to the failure message, since the line number alone would not tell which
    // one is missing.
    for (int32_t kind : {76, 314, 315, 18, 17, 69, 70}) EXPECT_NE(Problem(kind), nullptr) << kind;
    // Without the feature-name table of the problem rules the keyword is named by its text.
    EXPECT_EQ(Problem(314)->refType, ProblemRefType::None);
    EXPECT_EQ(Problem(314)->text, u"DefInt");
    // For these kinds the problem carries the whole statement, not just a keyword as for DefInt.
    EXPECT_EQ(Problem(18)->text, u"On i GoSub First, Second");
    EXPECT_EQ(Problem(17)->text, u"On i GoTo First, Second");
    // The loop above proves at least one problem of each kind; these counts prove that there is no
    // second one.
    const auto kinds = ProblemKinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 17), 1);  // On Error GoTo is no On x GoTo
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 315), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 69), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 70), 1);
}

// An empty string compared in a While, Until or If ... Then (or after "<>") is better asked with
// Len; any other empty string literal is a problem of its own.
TEST_F(Phase1DeclarationsTest, EmptyStringComparisonsAndLiterals) {
    const int32_t proj = AddProject(VBVersionCode::VB6);
    Analyze(AddSource("modEmpty.bas", proj));
    std::vector<int32_t> compared, literals;
    for (const auto& r : problems.records) {
        if (r.kind == 69) compared.push_back(r.lineNr);
        if (r.kind == 70) literals.push_back(r.lineNr);
    }
    // front() on an empty vector is undefined, so the test must stop here when nothing was
    // reported.
    ASSERT_FALSE(compared.empty());
    // The lines as numbered from the While line.
    const int32_t at = compared.front() - 5;
    for (int32_t& line : compared) line -= at;
    for (int32_t& line : literals) line -= at;
    // Comparing whole vectors checks the order and duplicates too. No line is in both lists: an
    // empty string that is compared is not reported a second time as a literal.
    EXPECT_EQ(compared, (std::vector<int32_t>{5, 7, 9, 10, 14}));
    EXPECT_EQ(literals, (std::vector<int32_t>{11, 12, 15}));
}

}  // namespace
}  // namespace codrovan::testing
