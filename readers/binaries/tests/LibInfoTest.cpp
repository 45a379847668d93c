/*
 * Opens compiled type libraries with LibInfo and checks what it reports, mostly as text lines that
 * a RecordingOwner keeps of the walk's events. A test hands the owner's address to a LibInfo,
 * opens a library with InitLibInfo or InitLibInfoReg, then calls ProcessLib for the whole library
 * or ProcessTypename for one type. The helper Walk bundles these steps for the tests that need
 * only the finished lines. Expected lines are spelled out in full, come from the library's own
 * source text, or come from a second walk that must give the same result. Tests of failures
 * install scripted prompts first, so that a message box is answered and compared instead of shown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "readers/binaries/LibInfo.h"
#include "readers/binaries/tests/LibInfoTestSupport.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

using namespace codrovan;
using codrovan::testing::RecordingOwner;

namespace {

using codrovan::testing::Fixture;
using codrovan::testing::FixturePath;
using codrovan::testing::ReadFixture;

// Compares whole lines, so an expected text must run to the very end of the event, including an
// empty last field such as "guid=".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// The events of a walk of a whole library.
RecordingOwner Walk(const std::string& fixture, int32_t terminology = 0, bool vbRules = true) {
    // The owner is declared before the LibInfo that keeps its address, so it is destroyed after
    // it.
    RecordingOwner owner;
    LibInfo info(&owner);
    // Both settings are made before the walk starts, so they hold for the events of the whole
    // library.
    info.SetTerminology(terminology);
    info.SetVBRules(vbRules);
    // The EXPECT form is needed because the ASSERT macros return without a value and do not
    // compile in a function that returns one. After a failed open the walk is therefore still
    // tried, and the caller compares whatever lines came out.
    EXPECT_TRUE(info.InitLibInfo(Fixture(fixture), true)) << fixture;
    EXPECT_TRUE(info.ProcessLib());
    return owner;
}

// Prints the events of the library named by DUMP_TLB (a tool for looking at a library).
TEST(LibInfoDump, Dump) {
    // Without the variable the test counts as skipped, so a normal run does not depend on a
    // library outside the fixtures.
    const char* file = std::getenv("DUMP_TLB");
    if (!file) GTEST_SKIP();
    RecordingOwner owner;
    LibInfo info(&owner);
    ASSERT_TRUE(info.InitLibInfo(FromUtf8(file), true));
    std::printf("lib %s %s %s lcid %s\n", ToUtf8(info.GetLibname()).c_str(),
                ToUtf8(info.GetLibVersion()).c_str(), ToUtf8(info.GetLIBID()).c_str(),
                ToUtf8(info.GetLibLCID()).c_str());
    EXPECT_TRUE(info.ProcessLib());
    // The events are printed after the walk has ended, so a walk that returns false still shows
    // the lines gathered up to that point.
    for (const std::string& line : owner.lines) std::printf("%s\n", line.c_str());
}

// Reads the library's own attributes straight after opening, with no owner and no walk. The
// version is available both as the text "5.0" and as the numbers 5 and 0, while the locale is a
// text even when it is 0.
TEST(LibInfo, LibraryOfTheCompiledSource) {
    LibInfo info;
    ASSERT_TRUE(info.InitLibInfo(Fixture("SimplyVBUnitType.tlb"), true));
    EXPECT_EQ(info.GetLibname(), u"SimplyVBUnitType");
    EXPECT_EQ(info.GetLibVersion(), u"5.0");
    EXPECT_EQ(info.GetLibMajorVersion(), 5);
    EXPECT_EQ(info.GetLibMinorVersion(), 0);
    EXPECT_EQ(info.GetLIBID(), u"{3E4F7CEC-C640-49F1-80D9-8DD42421CB1B}");
    EXPECT_EQ(info.GetLibLCID(), u"0");
    EXPECT_EQ(info.Component().Library().Description, u"SimplyVBUnit 5.0 Type Library");
    EXPECT_EQ(info.GetLibFilename(), Fixture("SimplyVBUnitType.tlb"));
    EXPECT_EQ(info.Component().Library().SkippedMembers, 0);
}

// Every interface, module, enum, record and constant of the source, and every method of its
// interfaces and modules, comes out of the compiled library.
TEST(LibInfo, EverythingOfTheSourceIsReported) {
    // The source text serves as the list of what must be reported, so names are not repeated here
    // by hand.
    const std::string source = ReadFixture("SimplyVBUnitType.odl");
    const RecordingOwner owner = Walk("SimplyVBUnitType.tlb");
    int blocks = 0, methods = 0;
    // Captures the keyword, the name and the body, and skips an optional base interface after the
    // colon. The body ends at the first closing brace, so the pattern relies on bodies that hold
    // no braces of their own.
    const std::regex block(R"((interface|module)\s+(\w+)(?:\s*:\s*\w+)?\s*\{([^}]*)\})");
    // A method is one of four return types, a name and an opening parenthesis. A parameter such as
    // "long Count," does not match, because no parenthesis follows its name.
    const std::regex method(R"((?:HRESULT|void|long|BOOL)\s+(\w+)\s*\()");
    for (std::sregex_iterator it(source.begin(), source.end(), block), end; it != end; ++it) {
        const std::string name = (*it)[2];
        // The owner's lines give an interface as type=2 and a module as type=1. The space after
        // the number in the search text keeps it from matching a longer number.
        const std::string type = (*it)[1] == "interface" ? "2" : "1";
        EXPECT_FALSE(owner.With("OnModule " + name + " type=" + type + " ").empty()) << name;
        ++blocks;
        // The body is copied into a named string because the regex iterators below point into it.
        // A temporary would be gone before the first match is read.
        const std::string body = (*it)[3];
        for (std::sregex_iterator m(body.begin(), body.end(), method); m != end; ++m) {
            EXPECT_FALSE(owner.With("OnProcedure " + name + "." + std::string((*m)[1]) + " ").empty())
                << name << "." << (*m)[1];
            ++methods;
        }
    }
    // The exact count keeps the loop from passing without checking anything: if the pattern
    // stopped matching, no expectation inside the loop would run. The counts of methods, types and
    // constants below serve the same purpose.
    EXPECT_EQ(blocks, 21);  // 16 interfaces and 5 modules
    EXPECT_GT(methods, 150);
    // The name taken is the one after the closing brace, not the tag before the opening one, since
    // the library reports the type under the typedef's name.
    const std::regex typedefs(R"(typedef\s+(enum|struct)\s+\w+\s*\{[^}]*\}\s*(\w+);)");
    int types = 0;
    for (std::sregex_iterator it(source.begin(), source.end(), typedefs), end; it != end; ++it, ++types) {
        const std::string name = (*it)[2];
        if ((*it)[1] == "enum")
            EXPECT_TRUE(Has(owner.lines, "OnEnum " + name + " guid=")) << name;
        else
            EXPECT_FALSE(owner.With("OnModule " + name + " type=3 ").empty()) << name;
    }
    EXPECT_EQ(types, 5);
    const std::regex constants(R"(const\s+long\s+(\w+)\s*=\s*0x([0-9A-Fa-f]+);)");
    int constantCount = 0;
    for (std::sregex_iterator it(source.begin(), source.end(), constants), end; it != end;
         ++it, ++constantCount) {
        // The hexadecimal digits are read as unsigned and then turned into a signed 32-bit value,
        // as a Long shows them. For example, 0x80004002 is read as 2147500034 and becomes
        // -2147467262.
        const int32_t value = static_cast<int32_t>(std::stoul(std::string((*it)[2]), nullptr, 16));
        EXPECT_TRUE(Has(owner.lines, "OnConstant Constants." + std::string((*it)[1]) +
                                         " As Long = " + std::to_string(value)))
            << (*it)[1];
    }
    EXPECT_EQ(constantCount, 8);
}

// Checks the values of enum members and the layout of record fields, including fixed arrays of one
// and two dimensions.
TEST(LibInfo, EnumsAndRecords) {
    const RecordingOwner owner = Walk("SimplyVBUnitType.tlb");
    // The source gives DateInterval nine members, 0 to 8.
    const char* const members[] = {"OfSeconds", "OfMinutes", "OfHours",    "OfDays",      "OfMonths",
                                   "OfYears",   "OfWeeks",   "OfQuarters", "OfDayOfYears"};
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i)
        expected.push_back("OnEnumConstant DateInterval." + std::string(members[i]) + " = " +
                           std::to_string(i));
    // Comparing the whole list also proves the order and that there is no tenth member, which
    // separate searches would miss.
    EXPECT_EQ(owner.With("OnEnumConstant DateInterval."), expected);
    // An array field's bounds run from 0 to the element count less one, so the eight bytes of
    // Data4 give "0 To 7". A field that is no array leaves the bounds empty.
    EXPECT_EQ(owner.With("OnVariable VBGUID."),
              (std::vector<std::string>{"OnVariable VBGUID.Data1 As Int array=False bounds=",
                                        "OnVariable VBGUID.Data2 As Integer array=False bounds=",
                                        "OnVariable VBGUID.Data3 As Integer array=False bounds=",
                                        "OnVariable VBGUID.Data4 As Byte array=True bounds=(0 To 7)"}));
    const RecordingOwner widgets = Walk("Widgets.tlb");
    EXPECT_TRUE(
        Has(widgets.lines, "OnVariable WidgetSize.Grid As Double array=True bounds=(0 To 1, 0 To 2)"));
    // The enum and record events close with their After events.
    const auto at =
        std::find(widgets.lines.begin(), widgets.lines.end(), "OnEnumConstant WidgetColour.wcBlue = 4");
    // The iterator is dereferenced below, so the test must stop here if the line was not found.
    ASSERT_NE(at, widgets.lines.end());
    EXPECT_EQ(*(at + 1), "AfterEnum");
    // A union reports nothing.
    EXPECT_TRUE(widgets.With("OnModule WidgetValue").empty());
}

TEST(LibInfo, MethodsWithParametersAndHelpStrings) {
    const RecordingOwner owner = Walk("Widgets.tlb");
    // Draw has six parameters. X and Drawn are required and the other four have a default or are
    // optional, which gives req=2 and opt=4, even though Drawn stands after optional ones. Only
    // Drawn counts for out=1. The default 4 of Colour is written as the member name wcBlue.
    EXPECT_TRUE(Has(owner.lines,
                    "OnProcedure IWidget.Draw ret= type=0 req=2 opt=4 pa=False out=1 decl=(ByVal X As Long, "
                    "Optional ByVal Colour As WidgetColour = wcBlue, Optional ByVal Times As Long = 3, "
                    "Optional ByVal Label As String = \"Untitled\", [out] ByRef Drawn As Long, "
                    "Optional ByVal Extra As Variant) desc=Draws the widget id=2"));
    // The parameter array is counted as required and marked by pa=True. It does not add to opt.
    EXPECT_TRUE(Has(owner.lines,
                    "OnProcedure IWidget.Sum ret=Long type=1 req=1 opt=0 pa=True out=0 "
                    "decl=(ByVal Values() As Variant) desc=Adds the values id=3"));
    // Object parameters pass the object by value; the [retval] parameter is the result, the
    // [lcid] parameter is hidden.
    EXPECT_TRUE(Has(owner.lines,
                    "OnProcedure IWidget.Parent ret=IWidget type=1 req=2 opt=0 pa=False out=1 "
                    "decl=(ByVal Owner As IDispatch, ByRef Site As IUnknown) desc= id=5"));
    // The record goes ByRef but is marked [in], so it does not count as an output and out stays 0.
    EXPECT_TRUE(Has(owner.lines,
                    "OnProcedure IWidget.Measure ret=Double type=1 req=2 opt=0 pa=False out=0 "
                    "decl=([in] ByRef Size As WidgetSize, ByVal Count As WidgetCount) desc= id=6"));
    EXPECT_TRUE(Has(owner.lines,
                    "OnModule IWidget type=2 alias=False app=False "
                    "guid={5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C902} desc=A widget on a form interfaces="));
    // An interface shows its base interface's members before its own.
    const std::vector<std::string> widget2 = owner.With("OnProcedure IWidget2.");
    // Guards front and back, which must not be called on an empty list.
    ASSERT_FALSE(widget2.empty());
    // The length given to substr must equal that of the expected text, here 36 characters, and
    // must be adjusted with it when the name changes.
    EXPECT_EQ(widget2.front().substr(0, 36), "OnProcedure IWidget2.Caption ret=Str");
    EXPECT_EQ(widget2.back().substr(0, 35), "OnProcedure IWidget2.Refresh ret= t");
}

// One property arrives as three OnProcedure events that share a name and id, in the order Get
// (type=2), Let (type=4) and Set (type=3). A single OnProcedurePro event then sums them up. The
// value parameter is not in the library's text but is added to Let and Set, named NewValue or
// Value after the terminology.
TEST(LibInfo, PropertyAccessorsComeAsGetLetSet) {
    for (int32_t terminology : {0, 1}) {
        const RecordingOwner owner = Walk("Widgets.tlb", terminology);
        const std::string type = terminology == 0 ? "Long" : "Integer";
        const std::string value = terminology == 0 ? "NewValue" : "Value";
        EXPECT_EQ(owner.With("OnProcedure IWidget.Width "),
                  (std::vector<std::string>{
                      "OnProcedure IWidget.Width ret=" + type +
                          " type=2 req=0 opt=0 pa=False out=0 decl=() "
                          "desc=Width in pixels id=1",
                      "OnProcedure IWidget.Width ret= type=4 req=1 opt=0 pa=False out=0 decl=(ByVal " +
                          value + " As " + type + ") desc=Width in pixels id=1",
                      "OnProcedure IWidget.Width ret= type=3 req=1 opt=0 pa=False out=0 decl=(ByVal " +
                          value + " As " + type + ") desc=Width in pixels id=1"}));
        EXPECT_TRUE(Has(owner.lines, "OnProcedurePro Width ret=" + type +
                                         " type=8 decl=() flags=propget, propput, propputref"));
    }
    // Under SimplyVBUnit's module the Let of MemLong ends with the value parameter.
    const RecordingOwner simply = Walk("SimplyVBUnitType.tlb");
    // MemLong takes an address of its own, so the added value parameter comes last and req is 2.
    EXPECT_TRUE(Has(simply.lines,
                    "OnProcedure VBVM60.MemLong ret= type=4 req=2 opt=0 pa=False out=0 "
                    "decl=(ByVal Address As Long, ByVal NewValue As Long) desc= id=1610612736"));
    // Dispatch properties: read-only ones have a Get only, objects a Set, Variants both.
    const RecordingOwner widgets = Walk("Widgets.tlb");
    // The combined event's type tells which accessors exist: 2 for Get only, 6 for Get and Set, 8
    // for all three.
    EXPECT_TRUE(Has(widgets.lines, "OnProcedurePro Count ret=Long type=2 decl=() flags=readonly"));
    EXPECT_TRUE(Has(widgets.lines, "OnProcedurePro Owner ret=IDispatch type=6 decl=() flags="));
    EXPECT_TRUE(Has(widgets.lines, "OnProcedurePro Data ret=Variant type=8 decl=() flags="));
}

// Runs the same library under the three terminologies. The same 32-bit type is Long under 0,
// Integer under 1 and I4 under 2, so "Integer" means 16 bits under 0 but 32 bits under 1.
TEST(LibInfo, TypeNamesFollowTheTerminology) {
    const struct {
        int32_t terminology;
        const char* alias;
        const char* log;
    } cases[] = {
        {0, "OnAlias WidgetCount As Long guid=", "decl=(ByVal Text As LPSTR, ByVal Level As Integer)"},
        {1, "OnAlias WidgetCount As Integer guid=", "decl=(ByVal Text As String, ByVal Level As Short)"},
        {2, "OnAlias WidgetCount As I4 guid=", "decl=(ByVal Text As LPSTR, ByVal Level As I2)"},
    };
    for (const auto& c : cases) {
        const RecordingOwner owner = Walk("Widgets.tlb", c.terminology);
        EXPECT_TRUE(Has(owner.lines, c.alias)) << c.terminology;
        const std::vector<std::string> log = owner.With("OnProcedure IWidget.Log ");
        // Exactly one line is needed before log[0] may be read.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.log), std::string::npos) << log[0];
    }
    // The codes are the VARENUM numbers of OLE Automation. The entry 8 | 8192 is a string with the
    // array bit set: the bit does not show in the name, so being an array has to be told
    // elsewhere. Codes without a name give an empty text, not an error.
    for (const auto& [code, classic, net, idl] :
         std::vector<std::tuple<int32_t, const char16_t*, const char16_t*, const char16_t*>>{
             {3, u"Long", u"Integer", u"I4"},
             {2, u"Integer", u"Short", u"I2"},
             {20, u"Int64", u"Long", u"I8"},
             {30, u"LPSTR", u"String", u"LPSTR"},
             {8 | 8192, u"String", u"String", u"BSTR"},
             {0, u"", u"", u""},
             {15, u"", u"", u""},
             {72, u"CLSID", u"CLSID", u"CLSID"},
             {73, u"", u"", u""}}) {
        EXPECT_EQ(LibInfo::IntrinsicName(code, 0), classic) << code;
        EXPECT_EQ(LibInfo::IntrinsicName(code, 1), net) << code;
        EXPECT_EQ(LibInfo::IntrinsicName(code, 2), idl) << code;
    }
    // Under a terminology outside 0 to 2, a name that differs between terminologies comes out
    // empty, while Double, which does not depend on it here, is still found.
    EXPECT_EQ(LibInfo::IntrinsicName(3, 7), u"");
    EXPECT_EQ(LibInfo::IntrinsicName(5, 7), u"Double");
}

// Turns constant values into the text of a Basic literal, as used for the defaults in a
// declaration. An Empty value gives 0, a Null gives no text at all, and an empty string gives a
// pair of quotes, so the three stay distinct.
TEST(LibInfo, ValuesAsLiterals) {
    LibInfo info;
    // The flag after the value is false for all these cases. Set to true, as further down, it
    // makes the result Nothing whatever is expected of an Empty value otherwise.
    auto text = [&](Variant value) { return info.ResolveValue(ConstValue{std::move(value), false}); };
    EXPECT_EQ(text(Variant::FromDouble(0.5)), u".5");
    EXPECT_EQ(text(Variant::FromDouble(-0.25)), u"-.25");
    EXPECT_EQ(text(Variant::FromLong(-2147467262)), u"-2147467262");
    EXPECT_EQ(text(Variant::FromBoolean(true)), u"True");
    // Currency is held as an integer scaled by 10000, so 15000 stands for 1.5.
    EXPECT_EQ(text(Variant::FromCurrencyScaled(15000)), u"1.5");
    EXPECT_EQ(text(Variant()), u"0");
    EXPECT_EQ(text(Variant::NullValue()), u"");
    EXPECT_EQ(text(Variant::FromString(u"")), u"\"\"");
    // A quote inside the text is doubled, and the outer quotes are added around the result.
    EXPECT_EQ(text(Variant::FromString(u"Say \"hi\"")), u"\"Say \"\"hi\"\"\"");
    // A control character cannot stand inside a literal, so the text is cut there and joined with
    // ChrW$ calls. No empty pieces are left over: the two characters between A and B have nothing
    // between them, and a text of only one control character has no quotes at all.
    EXPECT_EQ(text(Variant::FromString(u"A\r\nB")), u"\"A\" & ChrW$(13) & ChrW$(10) & \"B\"");
    EXPECT_EQ(text(Variant::FromString(u"\r")), u"ChrW$(13)");
    EXPECT_EQ(text(Variant::FromString(u"\tX")), u"ChrW$(9) & \"X\"");
    EXPECT_EQ(text(Variant::FromString(u"X\x00e9\x8000")), u"\"X\x00e9\x8000\"");
    // A date is the sum of a day and a fraction of a day. Hour 15 becomes 3 PM; month, day and
    // hour are not padded, while minutes and seconds have two digits.
    EXPECT_EQ(text(Variant::FromDate(VBBuiltins::DateSerial(2024, 3, 7) + VBBuiltins::TimeSerial(15, 4, 5))),
              u"#3/7/2024 3:04:05 PM#");
    EXPECT_EQ(info.ResolveValue(ConstValue{Variant(), true}), u"Nothing");
    // Terminology 2 keeps control characters as they are inside the quotes instead of splitting
    // the text.
    info.SetTerminology(2);
    EXPECT_EQ(text(Variant::FromString(u"A\r\nB")), u"\"A\r\nB\"");
}

// Covers classes and plain modules. A class is type=0 and lists its interfaces by name, its events
// come as procedures of the class with type=5, and app=True marks an application object.
TEST(LibInfo, ClassesSourcesAndApplicationObjects) {
    const RecordingOwner owner = Walk("Widgets.tlb");
    // The event interface of a class is no module; its events come with the class.
    EXPECT_TRUE(owner.With("OnModule DWidgetEvents").empty());
    EXPECT_TRUE(
        Has(owner.lines,
            "OnModule Widget type=0 alias=False app=False "
            "guid={5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C908} desc=A widget interfaces=IWidget2, IWidget"));
    EXPECT_TRUE(Has(owner.lines,
                    "OnProcedure Widget.Click ret= type=5 req=1 opt=0 pa=False out=0 "
                    "decl=(ByVal Button As Long) desc=The widget was clicked id=1"));
    EXPECT_TRUE(Has(owner.lines,
                    "OnModule Globals type=0 alias=False app=True "
                    "guid={5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C909} desc= interfaces=IWidget"));
    // An interface whose name begins with "_" is not walked on its own.
    EXPECT_TRUE(owner.With("OnModule _WidgetInternals").empty());
    EXPECT_TRUE(Has(owner.lines,
                    "OnProcedure WidgetConstants.WidgetVersion ret=Long type=1 req=0 opt=0 "
                    "pa=False out=0 decl=() desc= id=1610612736"));
    EXPECT_TRUE(Has(owner.lines,
                    "OnModule WidgetConstants type=1 alias=False app=False guid= "
                    "desc=Constants and helpers of the widget library interfaces="));
}

// Walks the library with the VB rules on and then off. With the rules off the restricted member
// and the restricted interface each appear exactly once, which shows that the first walk left them
// out on purpose and that they do exist in the library.
TEST(LibInfo, RestrictedMembersAreHiddenUnderTheVBRules) {
    const RecordingOwner hidden = Walk("Widgets.tlb", 0, true);
    EXPECT_TRUE(hidden.With("OnProcedure IWidget.Internal ").empty());
    EXPECT_TRUE(hidden.With("OnModule DSecret").empty());
    const RecordingOwner shown = Walk("Widgets.tlb", 0, false);
    EXPECT_EQ(shown.With("OnProcedure IWidget.Internal ").size(), 1u);
    EXPECT_EQ(shown.With("OnModule DSecret ").size(), 1u);
}

// A type library held as a resource in a DLL must give the same events, line for line, as the
// plain file, for 32-bit and 64-bit images alike.
TEST(LibInfo, EmbeddedLibrariesOfPE32AndPE32Plus) {
    const RecordingOwner plain = Walk("Widgets.tlb");
    for (const char* dll : {"Widgets32.dll", "Widgets64.dll"}) {
        const RecordingOwner embedded = Walk(dll);
        EXPECT_EQ(embedded.lines, plain.lines) << dll;
    }
    LibInfo info;
    // A backslash and a number after the file name choose the type library resource. The suffix is
    // split off by InitLibInfo and is no part of the path on disk.
    EXPECT_TRUE(info.InitLibInfo(Fixture("Widgets64.dll") + u"\\1", true));
    // There is no second type library resource.
    EXPECT_FALSE(info.InitLibInfo(Fixture("Widgets64.dll") + u"\\2", true));
}

// The last argument of the open calls makes them silent: with true a failure is only returned,
// with false a message box also tells the reason. The return value is false either way.
TEST(LibInfo, FailuresToOpen) {
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    LibInfo info;
    EXPECT_TRUE(info.TestTLBInf(false));
    EXPECT_FALSE(info.InitLibInfo(u"/no/such/file.tlb", true));
    EXPECT_FALSE(info.InitLibInfo(Fixture("Widgets.idl"), true));
    // The two silent failures above, a missing file and a file that is no type library, must not
    // have raised a prompt.
    prompts.ExpectPrompts({});
    // The answer has to be queued before the call, because the message box is raised inside it.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(info.InitLibInfo(u"/no/such/file.tlb", false));
    prompts.ExpectPrompts({Prompt::Message(u"",
                                           u"Initialization error #53 getting typelib information from file "
                                           u"/no/such/file.tlb:File not found",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(
        info.InitLibInfoReg(u"{5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}", 1, 2, 0, u"C:\\Widgets.tlb", false));
    prompts.ExpectPrompts({Prompt::Message(
        u"",
        u"Initialization error #-2147319779 getting typelib information from the registry.\r\n"
        u"LIBID={5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}, Version=1.2, LCID=0\r\nC:\\Widgets.tlb\r\n"
        u"Library not registered.",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

// The registration names the locale in hexadecimal, "409", while the call and GetLibLCID use
// decimal: 0x409 is 1033. A LibInfo can be opened without an owner as long as nothing is walked.
TEST(LibInfo, RegisteredLibrariesComeFromTheClassesRoot) {
    ClassesRoot root;
    root.LoadRegText(codrovan::testing::WidgetRegistration(Fixture("Widgets.tlb"), u"409"));
    LibInfo info(nullptr, root);
    EXPECT_TRUE(info.InitLibInfoReg(u"{5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}", 1, 2, 1033, u"", true));
    EXPECT_EQ(info.GetLibname(), u"WidgetLib");
    EXPECT_EQ(info.GetLibLCID(), u"1033");
    // A minor version above the registered one is not satisfied by the older library, and a
    // malformed LIBID fails quietly like an unknown one.
    EXPECT_FALSE(info.InitLibInfoReg(u"{5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C901}", 1, 3, 1033, u"", true));
    EXPECT_FALSE(info.InitLibInfoReg(u"not a guid", 1, 2, 1033, u"", true));
}

// Walks a single type by name and gives only that type's events. The name must match in case; an
// unknown name returns false and sends no event, not even an opening one.
TEST(LibInfo, ProcessTypenameWalksOneType) {
    RecordingOwner owner;
    LibInfo info(&owner);
    ASSERT_TRUE(info.InitLibInfo(Fixture("Widgets.tlb"), true));
    EXPECT_TRUE(info.ProcessTypename(u"WidgetColour"));
    EXPECT_EQ(owner.lines,
              (std::vector<std::string>{"OnEnum WidgetColour guid={5B0C8E2A-6D1F-4B7A-9C3E-2F41A8D7C910}",
                                        "OnEnumConstant WidgetColour.wcRed = 0",
                                        "OnEnumConstant WidgetColour.wcGreen = 1",
                                        "OnEnumConstant WidgetColour.wcBlue = 4", "AfterEnum"}));
    owner.lines.clear();
    EXPECT_FALSE(info.ProcessTypename(u"widgetcolour"));
    EXPECT_TRUE(owner.lines.empty());
}

TEST(LibInfo, StopAndFailingHandlers) {
    RecordingOwner owner;
    LibInfo info(&owner);
    // The owner needs the LibInfo to stop the walk from within a handler, so the link is set both
    // ways.
    owner.info = &info;
    owner.stopAt = u"Draw";
    ASSERT_TRUE(info.InitLibInfo(Fixture("Widgets.tlb"), true));
    // A stopped walk returns false, yet the module that was open still gets its closing event, so
    // an owner can rely on the pair. Draw is the last procedure reported.
    EXPECT_FALSE(info.ProcessLib());
    EXPECT_EQ(owner.lines.back(), "AfterModule 2");
    EXPECT_EQ(owner.With("OnProcedure ").back().substr(0, 25), "OnProcedure IWidget.Draw ");
    // A new walk starts again; a handler that fails skips only its member.
    owner.lines.clear();
    owner.stopAt.clear();
    owner.throwAt = u"Draw";
    // The walk still returns true after a failing member handler. The combined event for Draw is
    // left out, while the next member, Sum, arrives as usual.
    EXPECT_TRUE(info.ProcessLib());
    EXPECT_TRUE(owner.With("OnProcedurePro Draw ").empty());
    EXPECT_EQ(owner.With("OnProcedure IWidget.Sum ").size(), 1u);
    // A failing type-level handler leaves out an interface of its own, but ends the walk of the
    // list of types with the error message.
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    owner.lines.clear();
    owner.throwAt = u"IWidget2";
    EXPECT_TRUE(info.ProcessLib());
    EXPECT_TRUE(owner.With("OnProcedure IWidget2.").empty());
    EXPECT_FALSE(owner.With("OnModule Globals ").empty());
    owner.lines.clear();
    owner.throwAt = u"WidgetColour";
    // Only this run queues an answer and only its message is expected at the end, so the earlier
    // run with the failing IWidget2 must have passed without a message box.
    prompts.Answer(MsgBoxResult::vbOK);
    // The failure ends the walk before Globals is reached, unlike the failing interface above,
    // after which Globals was still reported.
    EXPECT_FALSE(info.ProcessLib());
    EXPECT_TRUE(owner.With("OnModule Globals ").empty());
    prompts.ExpectPrompts({Prompt::Message(
        u"", u"Error #5 getting information from file " + Fixture("Widgets.tlb") + u":owner failed",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

}  // namespace

namespace {

// Types imported from another library are found through the classes-root registration of that
// library, else beside the importing file; when neither holds it, the type has no name.
TEST(LibInfo, ImportedTypes) {
    // The fixture folder holds Widgets.tlb as well, so the imported names are found beside the
    // file. The default 1 can then be written as wcGreen.
    const RecordingOwner beside = Walk("Gadgets.tlb");
    EXPECT_TRUE(Has(beside.lines,
                    "OnProcedure IGadget.Attach ret= type=0 req=1 opt=1 pa=False out=0 "
                    "decl=(ByVal Target As IWidget, Optional ByVal Colour As WidgetColour = wcGreen) "
                    "desc= id=1"));
    EXPECT_TRUE(Has(beside.lines,
                    "OnProcedure IGadget.Size ret=WidgetSize type=2 req=0 opt=0 pa=False out=0 "
                    "decl=() desc= id=2"));

    // mkdtemp writes the folder's real name over the X characters, so the string must be
    // modifiable and is used as the path afterwards.
    std::string folder = codrovan::testing::TestTempPath("libinfo-XXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string alone = std::string(folder) + "/Gadgets.tlb";
    {
        // The copy is placed in a folder of its own, with no Widgets.tlb beside it. The inner
        // block closes the stream, so the file is complete before it is opened below.
        std::ofstream out(alone, std::ios::binary);
        out << ReadFixture("Gadgets.tlb");
    }
    RecordingOwner owner;
    {
        LibInfo info(&owner);
        ASSERT_TRUE(info.InitLibInfo(FromUtf8(alone), true));
        // The library opens and lists its imports even when their source cannot be found; only the
        // names are lost during the walk.
        EXPECT_FALSE(info.Component().Library().ImportedTypes.empty());
        EXPECT_TRUE(info.ProcessLib());
    }
    // The import still tells that IWidget is an interface: the object passes by value.
    EXPECT_TRUE(Has(owner.lines,
                    "OnProcedure IGadget.Attach ret= type=0 req=1 opt=1 pa=False out=0 "
                    "decl=(ByVal Target As <Unregistered External Type>, "
                    "Optional ByVal Colour As <Unregistered External Type> = 1) desc= id=1"));

    // The same lone copy now finds Widgets.tlb through a registration under locale 0. The events
    // must equal those of the first walk, so both ways of finding the library lead to the same
    // names and defaults.
    ClassesRoot root;
    root.LoadRegText(codrovan::testing::WidgetRegistration(Fixture("Widgets.tlb"), u"0"));
    RecordingOwner registered;
    {
        LibInfo info(&registered, root);
        ASSERT_TRUE(info.InitLibInfo(FromUtf8(alone), true));
        EXPECT_TRUE(info.ProcessLib());
    }
    EXPECT_EQ(registered.lines, beside.lines);
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(alone.c_str());
    rmdir(folder.c_str());
}

}  // namespace

namespace {

// Wine's own type libraries (resource-only PE32+ files and DLLs with a TYPELIB resource) as
// further real inputs, when wine is installed.
TEST(LibInfo, WineLibrariesWhenInstalled) {
    const std::string folder = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    // One known file stands for the whole installation; without it the test is skipped, not
    // failed.
    if (!std::filesystem::exists(folder + "/stdole2.tlb")) GTEST_SKIP() << "wine is not installed";
    RecordingOwner stdole;
    {
        LibInfo info(&stdole);
        ASSERT_TRUE(info.InitLibInfo(FromUtf8(folder + "/stdole2.tlb"), true));
        EXPECT_EQ(info.GetLibname(), u"stdole");
        EXPECT_EQ(info.GetLIBID(), u"{00020430-0000-0000-C000-000000000046}");
        EXPECT_TRUE(info.ProcessLib());
    }
    EXPECT_TRUE(Has(stdole.lines, "OnVariable GUID.Data4 As Byte array=True bounds=(0 To 7)"));
    EXPECT_TRUE(Has(stdole.lines, "OnAlias OLE_COLOR As UInt32 guid={66504301-BE0F-101A-8BBB-00AA00300CAB}"));
    RecordingOwner scripting;
    {
        LibInfo info(&scripting);
        ASSERT_TRUE(info.InitLibInfo(FromUtf8(folder + "/scrrun.dll"), true));
        EXPECT_TRUE(info.ProcessLib());
    }
    // Item has a Get, a Let and a Set, which makes three procedure events, and the combined event
    // below has type=8 for the same reason.
    EXPECT_EQ(scripting.With("OnProcedure Dictionary.Item ").size(), 3u);
    EXPECT_TRUE(Has(scripting.lines,
                    "OnProcedurePro Item ret=Variant type=8 decl=([in] ByRef Key As Variant) "
                    "flags=propget, propput, propputref"));
    int libraries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        RecordingOwner owner;
        LibInfo info(&owner);
        // The folder also holds files without a type library. They fail to open, silently because
        // of the true, and are passed over without counting.
        if (!info.InitLibInfo(FromUtf8(entry.path().string()), true)) continue;
        ++libraries;
        EXPECT_EQ(info.Component().Library().SkippedMembers, 0) << entry.path();
        EXPECT_TRUE(info.ProcessLib()) << entry.path();
        EXPECT_FALSE(owner.lines.empty()) << entry.path();
    }
    // A lower limit rather than an exact number, since the set of files depends on the installed
    // Wine. It still fails if most files could no longer be opened, which the skipping above would
    // otherwise hide.
    EXPECT_GE(libraries, 40);
}

}  // namespace
