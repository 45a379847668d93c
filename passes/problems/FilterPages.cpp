// The filter editor's pages as rows: what each page shows, in the order it stands, and the rules
// each control shows. The captions and names are those of the form.
#include "passes/problems/FilterPages.h"

#include "tables/rules/RuleNumbers.h"

namespace codrovan::FilterPages {
namespace {

// The items.
constexpr Row Column() {
    // Has no caption, control or binding, and matters only by its place among the rows. On the
    // Dead page it stands between "Ignore deadness of exposed code" and "Dead class", so moving a
    // row past it changes the column and not just the order.
    return {.item = Item::Column};
}
// Opens a group that lasts until the next EndGroup. The pages do not nest groups, and each group
// is closed on the page that opens it. A Column may fall inside one: "Parameters" on Style 3 is
// still open at the break and is closed after it.
constexpr Row Group(const char16_t* caption) {
    return {.item = Item::Group, .caption = caption};
}
// Names no group: the pairing rests on the order of the rows alone. When a row is moved past it,
// the row leaves the group, as "Option Explicit Off" on Style 2 stands outside any.
constexpr Row EndGroup() {
    return {.item = Item::EndGroup};
}
// A box reaches its rule by the tag, by a binding added with Bound, or by both; with neither it
// would be shown but not filled or saved. Tag 0 means no rule, so a box that needs only an indent
// passes it explicitly, as "Ignore for Subs" does with 0, 1. The box cMagicNum has both: the
// binding covers four rules and the tag repeats the first, with the same result for a checked or a
// clear box.
constexpr Row Check(const char16_t* caption, const char16_t* control, int32_t tag = 0, int indent = 0) {
    // In a caption a single ampersand marks the access key and a doubled one shows the sign
    // itself, so "Dead parameter && ByVal parameter not read" reads with one ampersand.
    return {.item = Item::Check, .caption = caption, .control = control, .tag = tag, .indent = indent};
}
// Follows directly after the Check it goes with, as "Enum users all dead" does after "Dead Enum".
// It is still a box of its own with its own rule: neither state is derived from the other here.
// There is no indent, because its place comes from the row before it.
constexpr Row Beside(const char16_t* caption, const char16_t* control, int32_t tag = 0) {
    return {.item = Item::Beside, .caption = caption, .control = control, .tag = tag};
}
// Starts a phrase that the next row completes. "Ignore when max" followed by a TextBox with the
// unit "lines of code" reads as one sentence around the entry, so the two rows have to stay
// together. It has no control name, since the binding neither fills nor reads it.
constexpr Row Line(const char16_t* caption) {
    return {.item = Item::Line, .caption = caption};
}
// The length limits the characters, not the number: 2 allows entries up to 99, and 1 in
// tShortNameLimit allows up to 9. Nothing here keeps letters out; FilterSave turns such text into
// a number and decides what is stored. The tip may be null, as for the two boxes on the
// Functionality page, and the unit may be left out.
constexpr Row TextBox(const char16_t* control, int maxLength, const char16_t* tip,
                      const char16_t* unit = nullptr) {
    // Designated initializers must follow the order in which Row declares its members, and the
    // members not named keep their defaults. A new field therefore has to be set at its declared
    // place in these builders, or they do not compile.
    return {.item = Item::TextBox, .control = control, .maxLength = maxLength, .tip = tip, .unit = unit};
}
// The value is the number the box starts with, and LimitNumber can also fall back on it when the
// stored limit is below 1. Minimum and maximum belong to the control: FilterSave copies its number
// without a range check of its own. The line length, for example, starts at 180 and runs from 60
// to 999.
constexpr Row Number(const char16_t* control, int value, int minimum, int maximum, const char16_t* tip,
                     const char16_t* unit = nullptr) {
    // Five arguments of the builder are required and three of them are plain integers in a row, so
    // swapping value and minimum would compile without a warning. Naming the members here at least
    // fixes which argument goes where.
    return {.item = Item::Number,
            .control = control,
            .value = value,
            .minimum = minimum,
            .maximum = maximum,
            .tip = tip,
            .unit = unit};
}
// Plain explanatory text. It has no control name, so the form binding cannot address it and its
// words are free to change. On the Metrics and Clearing pages a label also follows the last cell
// of the grid.
constexpr Row Label(const char16_t* caption) {
    return {.item = Item::Label, .caption = caption};
}
// The items are a span, which refers to the array without owning it. The array has to outlive the
// row, so the lists below are constants at namespace scope; a temporary list would leave the row
// pointing at nothing.
constexpr Row Combo(const char16_t* control, std::span<const ComboItem> items) {
    return {.item = Item::Combo, .control = control, .items = items};
}
// Begins a grid that the following heading, check, label, text and combo cells fill. Unlike a
// group it has no closing row: on both pages that use it the cells end where a Label comes next.
// The default of -1 names no column to stretch.
constexpr Row Grid(int stretchColumn = -1) {
    // The column number travels in value, the member that Number uses for its starting number.
    // Code reading a row must therefore look at item first, or it would take the 2 of the Metrics
    // grid for an entry.
    return {.item = Item::Grid, .value = stretchColumn};
}
// The Clearing page gives two of these, "Declare location" and "Clearing rule", matching the label
// and combo that make up each line below them. The Metrics grid has none, so headings are
// optional.
constexpr Row GridHeading(const char16_t* caption) {
    return {.item = Item::GridHeading, .caption = caption};
}
// Takes no tag, so its rule has to come from a binding. On the Metrics page each of these is
// followed by the GridText for the same rule: cLOC holds the Enabled field and tLOC the Limit
// field of ProcedureLinesExceedLimit. Splitting such a pair would put a limit beside the wrong
// metric.
constexpr Row GridCheck(const char16_t* caption, const char16_t* control) {
    return {.item = Item::GridCheck, .caption = caption, .control = control};
}
// Fills the first cell of a line whose second cell is a GridCombo. The access key stands in this
// caption, as in "S&tandard module", because the combo has no caption that could carry one.
constexpr Row GridLabel(const char16_t* caption) {
    return {.item = Item::GridLabel, .caption = caption};
}
// Has neither tip nor unit; the caption of the GridCheck before it says what is counted. The
// metrics use a length of 5, so the largest plain entry is 99999. Clearing the box does not reset
// the limit: empty text reads as 0, and FilterSave then keeps the number stored before.
constexpr Row GridText(const char16_t* control, int maxLength) {
    return {.item = Item::GridText, .control = control, .maxLength = maxLength};
}
// The number of an item counts here, not its position, because Requirement looks items up by
// number. That is why the four combos can have lists of different length and still share one
// meaning per number.
constexpr Row GridCombo(const char16_t* control, std::span<const ComboItem> items) {
    return {.item = Item::GridCombo, .control = control, .items = items};
}

// The bindings.
constexpr Binding Enabled(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    // One box can drive up to four rules; slots left at 0 are skipped. The first rule alone
    // decides what is shown, and a save writes the box to all of them. If VariableUsersDead is off
    // while VariableReadersDead is on, cVarUsersDead shows unchecked, and saving it so turns both
    // off. Put the rule that should speak for the group first.
    return {.bind = Bind::Enabled, .rules = {a, b, c, d}};
}
// Differs from Enabled only when saving, and only for a grey box: its value 2 counts as on there
// and as off here, where just 1 will do. For checked and clear boxes the two bindings store the
// same.
constexpr Binding EnabledExactly(int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    // Display still goes by the first rule, so with InterfaceClassInstantiated and
    // InterfaceClassContainsCode the state of the second does not show.
    return {.bind = Bind::EnabledExactly, .rules = {a, b, c, d}};
}
// Looks at both rules for display, so the box is checked when either is on. With DeadParameter off
// and ByValParameterNotRead on it shows checked, and a save without any change by the user then
// turns on both.
constexpr Binding EnabledFromAny(int32_t a, int32_t b = 0) {
    return {.bind = Bind::EnabledFromAny, .rules = {a, b}};
}
// The flag is a field separate from Enabled, so such a box refines a rule that another box
// switches. cProcDead holds the Enabled field of DeadProcedure and cPropertyTotallyDead its flag;
// unchecking the first leaves the second as it is.
constexpr Binding FlagOf(int32_t rule) {
    return {.bind = Bind::Flag, .rules = {rule}};
}
// With zeroBelowThree a small limit means none: 2 is shown as an empty box, and an entry of 2.9 is
// stored as 0, since its whole part must exceed 2. An entry of 3.6 passes that test and is stored
// as 4. The limits for uncommented procedures and for error handlers use this form.
constexpr Binding LimitText(int32_t rule, bool zeroBelowThree = false) {
    // Without zeroBelowThree an empty box does not mean 0: the limit stays as it was, so the
    // metrics and the short name cannot lose theirs by an erased entry.
    return {.bind = Bind::LimitText, .rules = {rule}, .zeroBelowThree = zeroBelowThree};
}
// With startBelowOne a stored limit below 1 is shown as the row's starting value. tParametersLimit
// starts at 5, so a limit of 0 appears as 5, and the next save stores 5. Without it the limit goes
// to the control unchanged.
constexpr Binding LimitNumber(int32_t rule, bool startBelowOne = false) {
    return {.bind = Bind::LimitNumber, .rules = {rule}, .startBelowOne = startBelowOne};
}
// Uses the limit of a rule as a switch with the two values 1 and 0. Any other limit, such as 2,
// shows as unchecked, and a grey box is stored as 0. The rule's Enabled field belongs to a
// different box, for example cCaseMissing beside cIgnoreWhenCaseElse.
constexpr Binding LimitIsOne(int32_t rule) {
    return {.bind = Bind::LimitIsOne, .rules = {rule}};
}
// Also a switch in the limit, but looser than LimitIsOne: any limit other than 0 shows as checked,
// and the value of the box is stored as it stands. A grey box thus stores 2, which is shown as
// checked the next time.
constexpr Binding LimitValue(int32_t rule) {
    return {.bind = Bind::LimitValue, .rules = {rule}};
}
// Takes no rule, because one box stands for more than a single field: FilterSave hands the whole
// filter to SetDeadCodeLimits with 1 or 0.
constexpr Binding DeadCodeLimit() {
    // DeadProcedure is named for display only, where its limit of 1 shows the box as checked.
    return {.bind = Bind::DeadCodeLimit, .rules = {Rules::DeadProcedure}};
}
// The bits in use are 8, 16, 32 and 64, all above the low three bits that hold the requirement
// number. Each must differ from the others, since FilterSave adds them up: two boxes with bit 8
// would give 16 and so look like another box.
constexpr Binding ClearingBit(int32_t bit) {
    // The rule named here serves the display. When saving, the sum of the bits goes into the
    // limits of the Requirement rows instead, so each of the four locations gets the same bits.
    return {.bind = Bind::ClearingBit, .rules = {Rules::VariableClearingViolation}, .bits = bit};
}
// The clearing requirements of the four declare locations are rules 124 to 127.
constexpr Binding Requirement(int32_t rule) {
    // Stores two fields from one list: the rule is enabled when the number chosen is above 0, and
    // its limit is that number plus the clearing bits. Item 2 with bits 8 and 64 gives 74, and 74
    // & 7 gives back 2. A number above 7 would run into the bits.
    return {.bind = Bind::Requirement, .rules = {rule}};
}
// Makes one list out of three rules that exclude each other. The list is read by position, so the
// order of these rules has to match the first three items of kFinalizeItems: position 1 enables
// IDisposableNotImplemented and turns off the other two.
constexpr Binding Finalize() {
    // The fourth slot stays unset, which agrees with the fourth item, "Don't care", having no rule
    // behind it.
    return {.bind = Bind::Finalize,
            .rules = {Rules::FinalizeFound, Rules::IDisposableNotImplemented, Rules::FinalizeMissing}};
}
// Names no rule: the rules are found by comparing the VB.NET problem type of each compatibility
// rule with this number. A new rule of that category thus falls under the box without a change to
// this table.
constexpr Binding Category(int32_t category) {
    // The category travels in bits but is compared as a whole number, not as a mask. Category 3
    // does not include categories 1 and 2.
    return {.bind = Bind::Category, .bits = category};
}

// The lists' items; the clearing requirements do not stand in number order.
constexpr ComboItem kFinalizeItems[] = {
    {u"Disallow", 0}, {u"Disallow without IDisposable", 1}, {u"Require", 2}, {u"Don't care", 3}};
// Number 3 is missing because it stands for clearing at destruction or unload, which only the
// class list offers. Number 4 therefore sits at position 3. If a stored limit does hold 3, no item
// is found and nothing is selected, and the next save disables the rule.
constexpr ComboItem kStandardModuleItems[] = {{u"No requirements", 0},
                                              {u"Require clearing", 1},
                                              {u"Require clearing inside module", 2},
                                              {u"Require clear count >= assignment count", 4}};
// The one list with all the numbers from 0 to 4. Number 0 has to stay first here and in the other
// requirement lists, because the display picks position 0 for a disabled rule without searching.
// Numbers must stay within 0 to 7 to fit the three bits kept for them.
constexpr ComboItem kClassItems[] = {{u"No requirements", 0},
                                     {u"Require clearing", 1},
                                     {u"Require clearing inside class/form/structure", 2},
                                     {u"Require clearing at destruction/unload", 3},
                                     {u"Require clear count >= assignment count", 4}};
// Shared by procedure locals and ByVal parameters, so a new item would appear for both. A stored
// number from 2 to 7 has no item here and leaves the combo without a selection.
constexpr ComboItem kLocalItems[] = {{u"No requirements", 0}, {u"Require clearing", 1}};

// Dead
constexpr Row kDeadPage[] = {
    Check(u"Dead procedure", u"cProcDead").Bound(Enabled(Rules::DeadProcedure)),
    Beside(u"Procedure callers all dead", u"cProcCalledByDead")
        .Bound(Enabled(Rules::DeadProcedureCallersDead)),
    Check(u"Ignore dead Property Get/Set/Let if another lives", u"cPropertyTotallyDead", 0, 1)
        .Bound(FlagOf(Rules::DeadProcedure)),
    Check(u"Event not raised", u"cEventNotRaised").Bound(Enabled(Rules::EventNotRaised)),
    Check(u"Dead Enum", u"cEnumDead", Rules::DeadEnum),
    Beside(u"Enum users all dead", u"cEnumUsersDead", Rules::EnumUsersDead),
    Check(u"Dead Enum const", u"cEnumConstDead", Rules::DeadEnumConstant),
    Beside(u"Enum const users all dead", u"cEnumConstUsersDead", Rules::EnumConstantUsersDead),
    Check(u"Dead constant", u"cConstDead", Rules::DeadConstant),
    Beside(u"Constant users all dead", u"cConstUsersDead", Rules::ConstantUsersDead),
    Check(u"Dead compiler constant", u"Check3", Rules::DeadCompilerConstant),
    Check(u"Dead variable", u"cVarDead").Bound(Enabled(Rules::DeadVariable)),
    Beside(u"Variable users all dead (readers, writers all dead)", u"cVarUsersDead")
        .Bound(Enabled(Rules::VariableUsersDead, Rules::VariableReadersDead, Rules::VariableWritersDead)),
    Check(u"Variable written, not read", u"cVarAssignedOnly").Bound(Enabled(Rules::VariableWrittenNotRead)),
    Check(u"Variable read, not written", u"cVarNotWritten", Rules::VariableReadNotWritten),
    Check(u"Dead Structure/Type", u"cStructureDead").Bound(Enabled(Rules::DeadStructure)),
    Group(u"Type fields (VB 3-6)"),
    Check(u"Dead Type field", u"cTypeFieldDead").Bound(Enabled(Rules::DeadTypeField)),
    Check(u"Type field written, not read", u"cTypeFieldWrittenOnly")
        .Bound(Enabled(Rules::TypeFieldWrittenNotRead)),
    Check(u"Type field read, not written", u"cTypeFieldNotWritten")
        .Bound(Enabled(Rules::TypeFieldReadNotWritten)),
    Check(u"Type/Field users all dead", u"cTypeFieldUsersDead")
        .Bound(Enabled(Rules::TypeFieldUsersDead, Rules::TypeUsersDead, Rules::TypeFieldReadersDead,
                       Rules::TypeFieldWritersDead)),
    EndGroup(),
    Check(u"Dead parameter && ByVal parameter not read", u"cDeadParam")
        .Bound(EnabledFromAny(Rules::DeadParameter, Rules::ByValParameterNotRead)),
    Check(u"Optional parameter never passed a value", u"cDead", Rules::OptionalNeverPassed),
    Check(u"Ignore deadness of exposed code", u"cIgnoreExposed").Bound(DeadCodeLimit()).Bold(),
    Column(),
    Check(u"Dead class", u"cClassDead").Bound(Enabled(Rules::DeadClass)),
    Check(u"Class not inherited", u"cClassNotInherited").Bound(Enabled(Rules::ClassNotInherited)),
    Check(u"Class not instantiated", u"cClassNotInstantiated").Bound(Enabled(Rules::ClassNotInstantiated)),
    Check(u"Dead interface", u"cInterfaceDead").Bound(Enabled(Rules::DeadInterface)),
    Check(u"Implemented interface not used", u"cImplementedInterfaceNotUsed")
        .Bound(Enabled(Rules::ImplementedInterfaceNotUsed)),
    Check(u"Interface not implemented", u"cInterfaceNotImplemented")
        .Bound(Enabled(Rules::InterfaceNotImplemented)),
    Check(u"Dead .NET module", u"cModuleDead").Bound(Enabled(Rules::DeadModule)),
    Check(u"Unused file (VB 3-6, COM)", u"cFileUnused").Bound(Enabled(Rules::UnusedFile)),
    Check(u"Dead line label or number", u"Check8", Rules::DeadLineLabelOrNumber),
    Group(u"Control visibility (VB 3-6)"),
    Check(u"Control not visible", u"cControlNotVisible").Bound(Enabled(Rules::ControlNotVisible)),
    Check(u"Control outside visible area", u"cControlOutsideVisibleArea")
        .Bound(Enabled(Rules::ControlOutsideVisibleArea)),
    Check(u"Control not enabled", u"cControlNotEnabled").Bound(Enabled(Rules::ControlNotEnabled)),
    EndGroup(),
    Check(u"Return value not set", u"cReturnValueNotSet", Rules::ReturnValueNotSet),
    Check(u"Dead return value of function", u"cReturnValueDead").Bound(Enabled(Rules::DeadReturnValue)),
    Check(u"Return value discarded", u"cReturnValueDiscarded").Bound(Enabled(Rules::ReturnValueDiscarded)),
};
// Optimize
constexpr Row kOptimizePage[] = {
    Group(u"String handling"),
    Check(u"Len/LenB is faster than = \"\" or <> \"\"", u"cEmptyStringCompare")
        .Bound(Enabled(Rules::LenFasterThanEmptyString)),
    Check(u"Empty string literal \"\"", u"cEmptyStringLiteral").Bound(Enabled(Rules::EmptyStringLiteral)),
    Check(u"Text comparison (Option Compare Text, vbTextCompare, CompareMethod.Text)", u"cTextCompare")
        .Bound(Enabled(Rules::TextComparison)),
    Check(u"Dollar would increase performance. (VB 3-6)", u"cMissingDollar")
        .Bound(Enabled(Rules::DollarWouldIncreasePerformance)),
    Check(u"Asc/Chr optimization (VB 4-6)", u"cAscChr")
        .Bound(Enabled(Rules::UnicodeFunctionFaster, Rules::ConstantAvailable)),
    EndGroup(),
    Group(u"Misc"),
    Check(u"Use binary instead of Random file access", u"cRandomAccess")
        .Bound(Enabled(Rules::RandomFileAccess)),
    Check(u"Consider short-circuited logic", u"cShortCircuit").Bound(Enabled(Rules::ShortCircuitLogic)),
    Check(u"Slow ^ operator found", u"cOpt", Rules::SlowPowerOperator),
    Check(u"Base address unoptimal", u"cBaseAddress").Bound(Enabled(Rules::BaseAddressUnoptimal)),
    Check(u"Compilation unoptimized", u"cCompileUnoptimized").Bound(Enabled(Rules::CompilationUnoptimized)),
    EndGroup(),
    Column(),
    Group(u"VB.NET optimization"),
    Check(u"Multi-dimensional array", u"cMultiDim").Bound(Enabled(Rules::MultiDimensionalArray)),
    Check(u"Seal class/method for less overhead", u"cSeal").Bound(Enabled(Rules::SealForLessOverhead)),
    Check(u"WithEvents adds overhead", u"cWithEventsSlow", Rules::WithEventsOverhead),
    Check(u"Use compound operators += etc.", u"cCompound").Bound(Enabled(Rules::CompoundOperator)),
    Check(u"CType is slower than DirectCast", u"cCType").Bound(Enabled(Rules::CTypeSlowerThanDirectCast)),
    EndGroup(),
    Group(u"VB 3-6 optimization"),
    Check(u"Consider Image instead of PictureBox", u"cPictureBox")
        .Bound(Enabled(Rules::ConsiderImageControl)),
    Check(u"Object variable declared As New", u"cAsNew").Bound(Enabled(Rules::AsNewObjectVariable)),
    Check(u"CVDate found, use CDate (VB 4-6)", u"Check26", Rules::CVDate),
    EndGroup(),
};
// Style 1
constexpr Row kStyle1Page[] = {
    Group(u"Comment and line style"),
    Check(u"Uncommented procedure", u"cNoComments").Bound(Enabled(Rules::UncommentedProcedure)),
    Line(u"Ignore when max"),
    TextBox(u"tNoCommentsLimit", 2, u"Maximum acceptable size of procedure with no comments",
            u"lines of code")
        .Bound(LimitText(Rules::UncommentedProcedure, true)),
    Check(u"Too many uncommented lines:", u"cNoCommentsConsequtive", Rules::TooManyUncommentedLines),
    Line(u"Over"),
    Number(u"tNoCommentsConsequtiveLimit", 10, 5, 999, u"Maximum acceptable number of uncommented lines",
           u"lines")
        .Bound(LimitNumber(Rules::TooManyUncommentedLines)),
    Check(u"Trailing comment found", u"cStyle(0)", Rules::TrailingComment),
    Check(u"Rem comment found", u"cStyle(23)", Rules::RemComment),
    Check(u"Possibly commented-out code", u"cStyle(25)", Rules::CommentedOutCode),
    Check(u"Line too long, over", u"cLineTooLong", Rules::LineTooLong),
    Number(u"tLineTooLong", 180, 60, 999, u"Maximum acceptable line length", u"characters")
        .Bound(LimitNumber(Rules::LineTooLong)),
    Check(u"Multiple statements on line", u"cStyle(8)", Rules::MultipleStatementsOnLine),
    EndGroup(),
    Check(u"Magic number found", u"cMagicNum", Rules::MagicNumber)
        .Bound(EnabledExactly(Rules::MagicNumber, Rules::MagicDecimalNumber, Rules::MagicHexNumber,
                              Rules::MagicOctalNumber)),
    Check(u"Octal number found", u"cStyle(4)", Rules::OctalNumber),
    Check(u"Fixed file number found (Open ... As #1)", u"cStyle(1)", Rules::FixedFileNumber),
    Group(u"Enum style"),
    Check(u"Enum has implicit member value(s)", u"cStyle(9)", Rules::EnumImplicitValues),
    Check(u"Enum missing zero value", u"cStyle(5)", Rules::EnumZeroMissing),
    Check(u"Enum with duplicate value", u"cStyle(6)", Rules::EnumDuplicateValue),
    Check(u"Enum constant expected", u"cStyle(7)", Rules::EnumConstantExpected),
    EndGroup(),
    Column(),
    Group(u"Disallowed statements"),
    Check(u"GoTo", u"cGoto").Bound(Enabled(Rules::GoToStatement)),
    Check(u"GoSub (VB 3-6)", u"cGosub", Rules::GoSubStatement),
    Check(u"Call", u"cStyle(10)", Rules::CallStatement),
    Check(u"IIf/Switch/Choose", u"cIifSwitchChoose")
        .Bound(Enabled(Rules::IIfFunction, Rules::SwitchFunction, Rules::ChooseFunction)),
    Check(u"Let", u"cStyle(20)", Rules::LetStatement),
    Check(u"On Local Error", u"cStyle(21)", Rules::OnLocalErrorStatement),
    Check(u"While..Wend/End While", u"cStyle(12)", Rules::WhileLoop),
    Check(u"Single-line If..Then", u"cStyle(13)", Rules::SingleLineIf),
    Check(u"For..Step 1", u"cStyle(22)", Rules::ForStepOne),
    Check(u"Exit For, Do, While etc.", u"cExit(0)", Rules::ExitStatement),
    Check(u"Exit Sub, Function, Property", u"cExit(1)", Rules::ExitProcedure),
    Check(u"Next i, j ends multiple loops", u"cStyle(24)", Rules::NextEndsMultipleLoops),
    EndGroup(),
    Group(u"VB.NET style"),
    Check(u"File with several classes or modules", u"cStyle(2)", Rules::SeveralModulesPerFile),
    Check(u"Microsoft.VisualBasic.Compatibility imported", u"cMicrosoftVisualBasicLibrary")
        .Bound(Enabled(Rules::CompatibilityImported)),
    Check(u"Return statement found", u"cExit(2)", Rules::ReturnStatement),
    Check(u"Multiple Return statements", u"cStyle(3)", Rules::MultipleReturnStatements),
    Check(u"On Error style used (not Try..Catch)", u"cOnError").Bound(Enabled(Rules::OnErrorStyleUsed)),
    EndGroup(),
};
// Style 2
constexpr Row kStyle2Page[] = {
    Group(u"Data type declarations"),
    Check(u"Variable/function missing type declaration", u"cNoType")
        .Bound(Enabled(Rules::VariableMissingType, Rules::FunctionMissingType)),
    Check(u"Constant missing type declaration", u"cConstNoType").Bound(Enabled(Rules::ConstantMissingType)),
    Check(u"Type character used ($ # % @ ! && ^)", u"cTypeChars")
        .Bound(Enabled(Rules::VariableWithTypeCharacter, Rules::FunctionWithTypeCharacter)),
    Check(u"Variable with generic type", u"cGenericTypeVar").Bound(Enabled(Rules::GenericVariableType)),
    Check(u"Parameter with generic type", u"cGenericTypeParam").Bound(Enabled(Rules::GenericParameterType)),
    Check(u"Fixed-length string used (VB 3-6)", u"cFixedLengthString")
        .Bound(Enabled(Rules::FixedLengthString)),
    Check(u"DefType statement found (VB 3-6)", u"Check10", Rules::DefTypeStatement),
    EndGroup(),
    Group(u"Option Infer (VB2008-)"),
    Check(u"Type inference used", u"Check28", Rules::TypeInferenceUsed),
    Check(u"Implicit variable (For i .. Next)", u"Check19", Rules::ImplicitVariable),
    EndGroup(),
    Check(u"Option Explicit Off", u"cOptionExplicit").Bound(Enabled(Rules::OptionExplicitOff)),
    Check(u"Option Strict missing (and Off, VB.NET)", u"cOptionStrict")
        .Bound(Enabled(Rules::OptionStrictMissing)),
    Check(u"CreateObject found (use As New)", u"cStyle(11)", Rules::CreateObjectFound),
    Check(u"Undefined compiler constant", u"Check9", Rules::UndefinedCompilerConstant),
    Check(u"For index variable not local", u"Check14", Rules::ForIndexVariableNotLocal),
    Column(),
    Group(u"Declarations"),
    Check(u"Scope declaration missing", u"cNoScope").Bound(Enabled(Rules::ScopeDeclarationMissing)),
    Check(u"Excess scope (VB 3-6)", u"cExcessScope").Bound(Enabled(Rules::ExcessScope)),
    Check(u"Global found, use Public (VB 4-6)", u"cGlobal").Bound(Enabled(Rules::GlobalFound)),
    Check(u"Global variable found", u"cGlobalVariable").Bound(Enabled(Rules::GlobalVariable)),
    Check(u"Encapsulate non-private variable", u"cPublicVariable").Bound(Enabled(Rules::EncapsulateVariable)),
    Check(u"Variable declared in code", u"cDeclarationInBody", Rules::VariableDeclaredInCode),
    Check(u"Constant declared in code", u"Check1", Rules::ConstantDeclaredInCode),
    Check(u"ReDim without Dim (VB 3-6)", u"Check13", Rules::ReDimWithoutDim),
    Check(u"Initializer missing for variable (VB.NET)", u"Check5", Rules::VariableInitializerMissing),
    Check(u"Initializer missing for local var (VB.NET)", u"Check6", Rules::LocalInitializerMissing),
    Check(u"ReadOnly variable expected (VB.NET)", u"Check37", Rules::ReadOnlyExpected),
    EndGroup(),
    Group(u"Naming"),
    Check(u"Enable Namewarden", u"cNamewardenEnabled").Bound(Enabled(Rules::Namewarden)),
    Check(u"Default name (Module1, Text1, VB 3-6)", u"cDefaultNaming").Bound(Enabled(Rules::DefaultName)),
    Check(u"Short name, <=", u"cShortName").Bound(Enabled(Rules::ShortName)),
    TextBox(u"tShortNameLimit", 1, u"Maximum unacceptable length of a \"short name\"", u"characters")
        .Text(u"2")
        .Bound(LimitText(Rules::ShortName)),
    Check(u"Allow 1-char local For index (i, j, ...)", u"cAllowSingleCharLocalInts", 0, 1)
        .Bound(FlagOf(Rules::ShortName)),
    EndGroup(),
};
// Style 3
constexpr Row kStyle3Page[] = {
    Group(u"Class members"),
    Check(u"Interface members missing. No accessible members in Class, Structure or Interface.",
          u"cInterfaceMissing")
        .Bound(EnabledExactly(Rules::InterfaceMembersMissing)),
    Check(u"Data-only class found", u"Check22", Rules::DataOnlyClass),
    Check(u"Dataless class found", u"Check23", Rules::DatalessClass),
    Check(u"Interface class instantiated/contains code (VB 5-6)", u"cInterfaceInstantiated")
        .Bound(EnabledExactly(Rules::InterfaceClassInstantiated, Rules::InterfaceClassContainsCode)),
    Check(u"Write-only property found", u"Check15", Rules::WriteOnlyProperty),
    EndGroup(),
    Group(u"Event handlers and procedures that implement an interface"),
    Check(u"Event handler should be Private", u"cStyle(14)", Rules::EventHandlerShouldBePrivate),
    Check(u"Event handler called directly", u"cStyle(16)", Rules::EventHandlerCalledDirectly),
    Check(u"Possibly orphaned event handler", u"cStyle(18)", Rules::PossiblyOrphanedEventHandler),
    Check(u"Implementation should be Private", u"cStyle(15)", Rules::ImplementationShouldBePrivate),
    Check(u"Implementation called directly", u"cStyle(17)", Rules::ImplementationCalledDirectly),
    EndGroup(),
    Group(u"Parameters"),
    Check(u"Too many parameters, over", u"cParameters").Bound(Enabled(Rules::TooManyParameters)),
    Number(u"tParametersLimit", 5, 1, 99, u"Maximum acceptable number of parameters")
        .Bound(LimitNumber(Rules::TooManyParameters, true)),
    Check(u"ByVal/ByRef missing (VB 4-6)", u"cByValByRef").Bound(Enabled(Rules::ByValByRefMissing)),
    Check(u"ByVal parameter written to", u"Check2", Rules::ByValParameterWritten),
    Check(u"ByRef parameter read only, consider ByVal", u"Check4", Rules::ByRefParameterReadOnly),
    Check(u"Pass ByRef", u"cPassByRef", Rules::PassByRef),
    Check(u"ByRef parameter returns a value", u"cByRefOutParam", Rules::ByRefParameterReturnsValue),
    Check(u"Ignore for Subs", u"cIgnoreSubsByrefOut", 0, 1)
        .Bound(LimitValue(Rules::ByRefParameterReturnsValue)),
    Check(u"Rewrite Sub as Function", u"cStyle(19)", Rules::RewriteSubAsFunction),
    Column(),
    Check(u"Optional parameter missing default value (VB 5-6)", u"Check7", Rules::OptionalDefaultMissing),
    Check(u"Optional parameter in exposed procedure (VB.NET)", u"Check29", Rules::OptionalInExposedProcedure),
    EndGroup(),
};
// Classes
constexpr Row kClassesPage[] = {
    Group(u"VB.NET constructors (Sub New)"),
    Check(u"Require constructor for concrete class", u"cConstructorMissing")
        .Bound(EnabledExactly(Rules::ConstructorMissing)),
    Check(u"Protected or no ctor for MustInherit class", u"cConstructorNotProtected")
        .Bound(EnabledExactly(Rules::ProtectedConstructorExpected)),
    Check(u"Shared constructor degrades performance", u"cDesign(2)", Rules::SharedConstructor),
    EndGroup(),
    Group(u"VB.NET class members"),
    Check(u"Shadows keyword found", u"cShadows").Bound(EnabledExactly(Rules::ShadowsKeyword)),
    Check(u"Child reuses ancestor member name", u"cChildReusesName")
        .Bound(EnabledExactly(Rules::ChildReusesAncestorMemberName)),
    Check(u"Member scope exceeds container scope", u"cMemberScope")
        .Bound(EnabledExactly(Rules::MemberScopeExceedsContainer)),
    Check(u"Protected found in NotInheritable class", u"cProtectedInNotInheritable")
        .Bound(EnabledExactly(Rules::ProtectedInNotInheritableClass)),
    Check(u"Shared expected", u"cDesign(1)", Rules::SharedExpected),
    Check(u"Non-instantiatable class has instance members", u"cDesign(6)",
          Rules::NonInstantiatableClassHasInstanceMembers),
    Check(u"Class/Structure nested inside Interface", u"cDesign(0)", Rules::NestedInsideInterface),
    EndGroup(),
    Group(u"VB.NET MustInherit classes (abstract classes)"),
    Check(u"MustInherit class missing MustOverride methods", u"Check33",
          Rules::MustInheritMissingMustOverride),
    Check(u"MustInherit class inherits concrete class", u"Check32", Rules::MustInheritInheritsConcreteClass),
    Check(u"MustOverride overrides concrete procedure", u"Check34", Rules::MustOverrideOverridesConcrete),
    Check(u"[MustInherit] Class looks like Interface", u"cClassLikeInterface")
        .Bound(EnabledExactly(Rules::ClassLooksLikeInterface)),
    EndGroup(),
    Column(),
    Group(u"VB.NET destructors (Sub Finalize)"),
    Combo(u"cboFinalize", kFinalizeItems).Bound(Finalize()),
    Check(u"Finalize missing MyBase.Finalize", u"cMyBaseFinalizeMissing")
        .Bound(EnabledExactly(Rules::FinalizeMissingMyBaseFinalize)),
    Check(u"SuppressFinalize missing in Dispose", u"cSuppressFinalizeMissing")
        .Bound(EnabledExactly(Rules::SuppressFinalizeMissing)),
    EndGroup(),
    Group(u"VB.NET interface hierarchy"),
    Check(u"Interface ambiguous", u"cDesign(3)", Rules::InterfaceAmbiguous),
    Check(u"Interface duplicated", u"cDesign(4)", Rules::InterfaceDuplicated),
    EndGroup(),
    Group(u"VB.NET parent classes"),
    Check(u"Parent class instantiated && Parent class requires MustInherit", u"cParentInstantiated")
        .Bound(EnabledExactly(Rules::ParentClassInstantiated, Rules::ParentClassRequiresMustInherit)),
    Check(u"Inheritance limited", u"cInheritanceLimited").Bound(EnabledExactly(Rules::InheritanceLimited)),
    Check(u"Parent class inherited only once", u"cDesign(5)", Rules::ParentClassInheritedOnce),
    EndGroup(),
    Group(u"VB.NET Shared classes (static classes)"),
    Check(u"NotInheritable expected", u"Check25", Rules::NotInheritableExpected),
    Check(u"Shared-only class instantiated", u"Check24", Rules::SharedOnlyClassInstantiated),
    Check(u"Private constructor expected", u"cPrivateConstructor")
        .Bound(EnabledExactly(Rules::PrivateConstructorExpected)),
    Label(u"Classes with only Shared members."),
    EndGroup(),
};
// Clearing
constexpr Row kClearingPage[] = {
    Label(u"Style rules for explicit clearing of object variables and dynamic arrays"),
    Check(u"&Require clearing of object variables", u"cClearReq(8)").Bound(ClearingBit(8)),
    Check(u"Require clearing of a&uto-instantiated object variables (As New in VB Classic)", u"cClearReq(16)")
        .Bound(ClearingBit(16)),
    Check(u"Require &deallocation of dynamic non-object arrays", u"cClearReq(32)").Bound(ClearingBit(32)),
    Check(u"Require releasing of Win API resource handles", u"cClearReq(64)").Bound(ClearingBit(64)),
    Grid(),
    GridHeading(u"Declare location"),
    GridHeading(u"Clearing rule"),
    GridLabel(u"S&tandard module"),
    GridCombo(u"cboClearReq(0)", kStandardModuleItems).Bound(Requirement(124)),
    GridLabel(u"C&lass/form/structure"),
    GridCombo(u"cboClearReq(1)", kClassItems).Bound(Requirement(125)),
    GridLabel(u"&Procedure local"),
    GridCombo(u"cboClearReq(2)", kLocalItems).Bound(Requirement(126)),
    GridLabel(u"&Byval parameter"),
    GridCombo(u"cboClearReq(3)", kLocalItems).Bound(Requirement(127)),
    Label(u"To be checked, an object variable's data type must be known by the analysis."),
};
// Logic
constexpr Row kLogicPage[] = {
    Check(u"Unreachable code found", u"cLogic(2)", Rules::UnreachableCode),
    Check(u"Variable read before written", u"cReadBeforeWritten(0)", Rules::VariableReadBeforeWritten),
    Check(u"Strict: along some path", u"cReadBeforeWritten(1)", Rules::VariableReadBeforeWrittenOnSomePath,
          1),
    Check(u"Object read before written", u"cReadBeforeWritten(2)", Rules::ObjectReadBeforeSet),
    Check(u"Strict: along some path", u"cReadBeforeWritten(3)", Rules::ObjectReadBeforeSetOnSomePath, 1),
    Check(u"Assigned value not used", u"cLogic(3)", Rules::AssignedValueNotUsed),
    Check(u"Assigned object not used", u"cLogic(4)", Rules::AssignedObjectNotUsed),
    Check(u"Parameter value not used", u"cLogic(7)", Rules::ParameterValueNotUsed),
    Check(u"Passed value not used", u"cLogic(11)", Rules::PassedValueNotUsed),
    Check(u"Loop runs forever", u"cLogic(0)", Rules::LoopRunsForever),
    Check(u"Loop runs only once", u"cLogic(1)", Rules::LoopRunsOnlyOnce),
    Check(u"For conditions illogical", u"cLogic(5)", Rules::ForConditionsIllogical),
    Check(u"Cyclic recursion found", u"cLogic(12)", Rules::CyclicRecursion),
    Column(),
    Check(u"Case branch(es) missing for Enum", u"cCaseMissing", Rules::CaseBranchesMissingForEnum),
    Check(u"Ignore when Case Else exists", u"cIgnoreWhenCaseElse", 0, 1)
        .Bound(LimitIsOne(Rules::CaseBranchesMissingForEnum)),
    Check(u"Case Else missing", u"cLogic(6)", Rules::CaseElseMissing),
    Check(u"Case useless", u"cLogic(10)", Rules::CaseUseless),
    Check(u"Case overlap", u"cLogic(8)", Rules::CaseOverlap),
    Check(u"Condition always True or False", u"cLogic(9)", Rules::ConditionAlwaysTrueOrFalse),
    Check(u"Conditional block excluded (#If, #Else)", u"cLogic(20)", Rules::ConditionalBlockExcluded),
    Check(u"Empty block", u"cEmptyBlock(0)", Rules::EmptyBlock),
    Check(u"Ignore if commented", u"cEmptyBlock(1)", 0, 1).Bound(LimitIsOne(Rules::EmptyBlock)),
    Check(u"Empty procedure / module", u"cProcNoCode").Bound(Enabled(Rules::EmptyProcedureOrModule)),
    Check(u"Ignore if commented", u"cIgnoreIfCommented", 0, 1).Bound(FlagOf(Rules::EmptyProcedureOrModule)),
};
// Functionality
constexpr Row kFunctionalityPage[] = {
    Check(u"Error handler missing", u"cNoErrorHandler").Bound(Enabled(Rules::ErrorHandlerMissing)),
    Line(u"Ignore when max"),
    TextBox(u"tNoErrorHandlerLimit", 2, nullptr, u"lines of code")
        .Bound(LimitText(Rules::ErrorHandlerMissing, true)),
    Check(u"Delayed error handling (On Error Resume Next, Try..End Try without Catch)",
          u"cDelayedErrorHandler")
        .Bound(Enabled(Rules::DelayedErrorHandling)),
    Line(u"Ignore when max"),
    TextBox(u"tDelayedErrorHandlerLimit", 2, nullptr, u"lines of code")
        .Bound(LimitText(Rules::DelayedErrorHandling, true)),
    Check(u"Stop found", u"cFunc(8)", Rules::StopStatement),
    Check(u"End found", u"cFunc(9)", Rules::EndStatement),
    Check(u"Events not handled for WithEvents", u"cFunc(7)", Rules::EventsNotHandled),
    Check(u"RaiseEvent fails via constructor", u"cFunc(2)", Rules::RaiseEventViaConstructor),
    Check(u"Hard-coded path", u"cFunc(1)", Rules::HardCodedPath),
    Check(u"Assignment to self", u"cFunc(0)", Rules::AssignmentToSelf),
    Check(u"Verify accuracy of floating point value", u"cFunc(10)", Rules::VerifyAccuracy),
    Group(u"DLL procedures"),
    Check(u"Procedure not found in library", u"cDLLProcedureNotFound")
        .Bound(Enabled(Rules::ProcedureNotFoundInLibrary)),
    Check(u"Declare contains ordinal number", u"Check17", Rules::DeclareContainsOrdinal),
    EndGroup(),
    Column(),
    Group(u"UI issues (VB 3-6)"),
    Check(u"Form missing Icon", u"cFormMissingIcon").Bound(Enabled(Rules::FormMissingIcon)),
    Check(u"Form missing HelpContextID", u"cFormMissingHelpContextID")
        .Bound(Enabled(Rules::FormMissingHelpContextID)),
    Check(u"Dialog missing Default button", u"cMissingDefault").Bound(Enabled(Rules::DefaultButtonMissing)),
    Check(u"Dialog missing Cancel button", u"cMissingCancel").Bound(Enabled(Rules::CancelButtonMissing)),
    Check(u"Hotkey conflict", u"cHotkey").Bound(Enabled(Rules::HotkeyConflict)),
    Check(u"Hotkey missing", u"cMissingHotkey").Bound(Enabled(Rules::HotkeyMissing)),
    Check(u"Resizable form missing Form_Resize", u"cFormMissingResize")
        .Bound(Enabled(Rules::ResizableFormMissingResize)),
    Check(u"Error event missing (Data control)", u"cMissingErrorEvent")
        .Bound(Enabled(Rules::ErrorEventMissing)),
    Check(u"Click event missing (CommandButton/Menu)", u"cMissingClickEvent")
        .Bound(Enabled(Rules::ClickEventMissing)),
    Check(u"Timer event missing", u"cMissingTimerEvent").Bound(Enabled(Rules::TimerEventMissing)),
    Check(u"Timer interval below 55 ms", u"cTimerInterval").Bound(Enabled(Rules::TimerIntervalBelow55)),
    Check(u"Twisted tab order", u"cTabOrder").Bound(Enabled(Rules::TwistedTabOrder)),
    EndGroup(),
};
// Metrics
constexpr Row kMetricsPage[] = {
    Label(u"Warn when metric exceeds maximum acceptable value."),
    Grid(2),
    GridCheck(u"Informational fan-in x fan-out", u"cInformationalFanInOut")
        .Bound(Enabled(Rules::FanInFanOutExceedsLimit)),
    GridText(u"tInformationalFanInOut", 5).Bound(LimitText(Rules::FanInFanOutExceedsLimit)),
    GridCheck(u"Informational complexity", u"cInformationalComplexity")
        .Bound(Enabled(Rules::InformationalComplexityExceedsLimit)),
    GridText(u"tInformationalComplexity", 5).Bound(LimitText(Rules::InformationalComplexityExceedsLimit)),
    GridCheck(u"Cyclomatic complexity", u"cCyclomaticComplexity")
        .Bound(Enabled(Rules::CyclomaticComplexityExceedsLimit)),
    GridText(u"tCyclomaticComplexity", 5).Bound(LimitText(Rules::CyclomaticComplexityExceedsLimit)),
    GridCheck(u"Nested loops", u"cNestedLoops").Bound(Enabled(Rules::LoopsNestedTooDeeply)),
    GridText(u"tNestedLoops", 5).Bound(LimitText(Rules::LoopsNestedTooDeeply)),
    GridCheck(u"Nested conditionals", u"cNestedConditionals")
        .Bound(Enabled(Rules::ConditionalsNestedTooDeeply)),
    GridText(u"tNestedConditionals", 5).Bound(LimitText(Rules::ConditionalsNestedTooDeeply)),
    GridCheck(u"Lines of code / procedure", u"cLOC").Bound(Enabled(Rules::ProcedureLinesExceedLimit)),
    GridText(u"tLOC", 5).Bound(LimitText(Rules::ProcedureLinesExceedLimit)),
    GridCheck(u"Lines of code / file", u"cFileLOC").Bound(Enabled(Rules::FileLinesExceedLimit)),
    GridText(u"tFileLOC", 5).Bound(LimitText(Rules::FileLinesExceedLimit)),
    Label(u"A more advanced metrics limit watch is available in Tallyscope, in the Enterprise menu."),
};
// .NET
constexpr Row kDotNetPage[] = {
    Group(u"Major VB.NET compatibility issues"),
    Check(u"Non-upgradable features", u"cNonUpgradable").Bound(Category(1)),
    Check(u"Work required before upgrade", u"cWorkReqBefore").Bound(Category(2)),
    EndGroup(),
    Group(u"Work suggested before upgrade"),
    Check(u"Code fixes that help the upgrade", u"cCodeFixSuggestedBefore").Bound(Category(3)),
    Check(u"Form design fixes that help the upgrade", u"cFormFixSuggestedBefore").Bound(Category(4)),
    Check(u"Issues to fix either before or after upgrade", u"cFixBeforeAfter").Bound(Category(5)),
    EndGroup(),
    Group(u"Issues after upgrade"),
    Check(u"Work required after upgrade", u"cWorkReqAfter").Bound(Category(7)),
    Check(u"Behavior changes", u"cBehaviorChange").Bound(Category(6)),
    EndGroup(),
    Label(u"VB.NET compatibility check rules are enabled for VB 3-6 code. They represent problems that "
          u"affect "
          u"the migration of existing code to VB.NET."),
};

// Both the pages and the binding work from this table, so a page array that is not listed here is
// neither shown nor loaded nor saved. The order of entries is also the order in which the binding
// visits the rows. Each caption marks a different access key (D, O, 1, 2, 3, A, C, L, F, M, N), so
// a further page needs another one.
constexpr Page kPages[] = {{u"&Dead", 618, kDeadPage},
                           {u"&Optimize", 611, kOptimizePage},
                           {u"Style &1", 619, kStyle1Page},
                           {u"Style &2", 620, kStyle2Page},
                           {u"Style &3", 621, kStyle3Page},
                           {u"Cl&asses", 614, kClassesPage},
                           {u"&Clearing", 613, kClearingPage},
                           {u"&Logic", 622, kLogicPage},
                           {u"&Functionality", 615, kFunctionalityPage},
                           {u"&Metrics", 616, kMetricsPage},
                           {u".&NET", 617, kDotNetPage}};

// Each entry gives a rule without a box, the rule it copies, and whether to copy after the tagged
// boxes are stored. The time depends on how the leader's box is tied: VariableWrittenNotRead has
// an Enabled binding and is ready early, while VariableReadNotWritten is set by tag and needs
// true. If a leader's box changes from one way to the other, the last value has to change with it.
constexpr Follower kFollowers[] = {
    {Rules::VariableNotReadWritersDead, Rules::VariableWrittenNotRead, false},
    {Rules::TypeFieldNotReadWritersDead, Rules::TypeFieldWrittenNotRead, false},
    {Rules::TypeFieldNotWrittenReadersDead, Rules::TypeFieldReadNotWritten, false},
    {Rules::VariableNotWrittenReadersDead, Rules::VariableReadNotWritten, true},
    {Rules::ConditionAlwaysAtRunTime, Rules::ConditionAlwaysTrueOrFalse, true}};

}  // namespace

// FilterSave walks this list twice, once for each value of the last member, so one entry takes
// effect in just one of the two rounds. FilterDisplay does not use it, since these rules have no
// box to show.
std::span<const Follower> Followers() {
    return kFollowers;
}

// The span refers to constants that last as long as the program, so callers may keep it, and the
// rows and texts behind it, without copying.
std::span<const Page> Pages() {
    return kPages;
}

}  // namespace codrovan::FilterPages
