#pragma once
// The numbers of the rules that the analysis raises problems for, one name each, after the rule
// table's names; the problem store knows a rule by its number only.
#include <cstdint>

namespace codrovan::Rules {

inline constexpr int32_t ShortName = 16;                   // "Short name"
inline constexpr int32_t GoToStatement = 17;               // "GoTo statement found"
inline constexpr int32_t GoSubStatement = 18;              // "GoSub statement found"
inline constexpr int32_t ExitStatement = 19;                 // "Exit statement found"
inline constexpr int32_t ExcessScope = 21;                 // "Excess scope"
inline constexpr int32_t StopStatement = 42;
inline constexpr int32_t EndStatement = 43;                  // "End statement found"
inline constexpr int32_t DollarWouldIncreasePerformance = 52;
inline constexpr int32_t FixedFileNumber = 53;
inline constexpr int32_t MultipleStatementsOnLine = 54;
inline constexpr int32_t SingleLineIf = 55;                  // "Single-line If..Then statement found"
inline constexpr int32_t Namewarden = 56;                  // "Namewarden"
inline constexpr int32_t WhileLoop = 57;                     // "While loop found"
inline constexpr int32_t CallStatement = 58;
inline constexpr int32_t TextComparison = 60;              // "Text comparison used"
inline constexpr int32_t IIfFunction = 61;
inline constexpr int32_t SwitchFunction = 62;
inline constexpr int32_t ChooseFunction = 63;
inline constexpr int32_t RandomFileAccess = 68;            // "Use Binary instead of Random file access"
inline constexpr int32_t LenFasterThanEmptyString = 69;    // "Len/LenB is faster than = "" or <> """
inline constexpr int32_t EmptyStringLiteral = 70;          // "Literal "" found"
inline constexpr int32_t ArrayBaseNotZero = 76;            // "Array must start at 0 in VB.NET"
inline constexpr int32_t DDEUnsupported = 83;
inline constexpr int32_t ByValByRefInAPICalls = 88;
inline constexpr int32_t DoEventsReturnsNoValue = 90;
inline constexpr int32_t ScaleModeTwips = 99;
inline constexpr int32_t TimerInterval = 102;
inline constexpr int32_t UnavailableInVBNet = 105;
inline constexpr int32_t DragAndDropRewrite = 109;
inline constexpr int32_t EventLogModel = 114;
inline constexpr int32_t OLEAutomationUnavailable = 117;
inline constexpr int32_t StringByteFunctions = 123;
inline constexpr int32_t CompoundOperator = 142;           // "Use compound operator"
inline constexpr int32_t CTypeSlowerThanDirectCast = 143;
inline constexpr int32_t UnicodeFunctionFaster = 144;        // "Unicode function is faster"
inline constexpr int32_t ConstantAvailable = 145;            // "Constant available"
inline constexpr int32_t ShortCircuitLogic = 148;
inline constexpr int32_t VariableDeclaredInCode = 150;
inline constexpr int32_t CaseElseMissing = 151;              // "Case Else missing"
inline constexpr int32_t GenericParameterType = 166;       // "Parameter with generic type"
inline constexpr int32_t ShadowsKeyword = 185;
inline constexpr int32_t TooManyUncommentedLines = 201;
inline constexpr int32_t ConstantDeclaredInCode = 202;
inline constexpr int32_t AssignmentToSelf = 203;             // "Assignment to self"
inline constexpr int32_t HardCodedPath = 205;              // "Hard-coded path found"
inline constexpr int32_t TrailingComment = 209;
inline constexpr int32_t LineTooLong = 210;
inline constexpr int32_t FileNotUpToDate = 218;            // "File not up-to-date, rebuild project"
inline constexpr int32_t CommentDirectiveSyntax = 220;     // "Comment directive syntax error"
inline constexpr int32_t CVDate = 245;
inline constexpr int32_t DeadParameter = 246;              // "Dead parameter"
inline constexpr int32_t OctalNumber = 273;                  // "Octal number found"
inline constexpr int32_t CaseBranchesMissingForEnum = 274;   // "Case branch(es) missing for Enum"
inline constexpr int32_t ConditionAlwaysTrueOrFalse = 275;   // "Condition always True or False"
inline constexpr int32_t CaseUseless = 276;                  // "Case useless"
inline constexpr int32_t CaseOverlap = 277;                  // "Case overlap"
inline constexpr int32_t MagicNumber = 278;                  // "Magic number found"
inline constexpr int32_t MagicDecimalNumber = 279;           // "Magic decimal number found"
inline constexpr int32_t MagicHexNumber = 280;               // "Magic hex number found"
inline constexpr int32_t MagicOctalNumber = 281;             // "Magic octal number found"
inline constexpr int32_t VerifyAccuracy = 282;               // "Verify accuracy"
inline constexpr int32_t EmptyBlock = 284;                   // "Empty block"
inline constexpr int32_t ExitProcedure = 285;                // "Exit Sub|Function|Property found"
inline constexpr int32_t ReturnStatement = 286;              // "Return statement found"
inline constexpr int32_t SlowPowerOperator = 287;            // "Slow ^ operator found"
inline constexpr int32_t ConditionalBlockExcluded = 307;
inline constexpr int32_t UndefinedCompilerConstant = 310;  // "Undefined compiler constant"
inline constexpr int32_t DeadCompilerConstant = 311;       // "Dead compiler constant"
inline constexpr int32_t LetStatement = 313;
inline constexpr int32_t DefTypeStatement = 314;           // "DefType statement found"
inline constexpr int32_t OnLocalErrorStatement = 315;      // "On Local Error statement found"
inline constexpr int32_t RemComment = 316;                 // "Rem comment found"
inline constexpr int32_t NextEndsMultipleLoops = 317;        // "Next statement ends multiple For loops"
inline constexpr int32_t ForStepOne = 318;                   // "For with Step 1 found"
inline constexpr int32_t ForConditionsIllogical = 319;       // "For conditions illogical"
inline constexpr int32_t CommentedOutCode = 320;           // "Possibly commented-out code"


// Project, file, form, control, menu, hotkey and reference checks after the analysis.
inline constexpr int32_t UnusedFile = 9;  // "Unused file"
inline constexpr int32_t OptionExplicitOff = 14;  // "Option Explicit Off"
inline constexpr int32_t DefaultName = 15;  // "Default name"
inline constexpr int32_t FormMissingIcon = 46;  // "Form missing Icon"
inline constexpr int32_t ResizableFormMissingResize = 47;  // "Resizable Form missing Form_Resize"
inline constexpr int32_t FormMissingHelpContextID = 48;  // "Form missing HelpContextID"
inline constexpr int32_t HotkeyConflict = 49;  // "Hotkey conflict"
inline constexpr int32_t ClickEventMissing = 50;  // "Click event missing"
inline constexpr int32_t TimerEventMissing = 51;  // "Timer event missing"
inline constexpr int32_t TimerIntervalBelow55 = 59;  // "Timer interval below 55 ms"
inline constexpr int32_t ConsiderImageControl = 67;  // "Consider using Image control"
inline constexpr int32_t ErrorEventMissing = 71;  // "Error event missing"
inline constexpr int32_t HotkeyMissing = 73;  // "Hotkey missing"
inline constexpr int32_t TwistedTabOrder = 74;  // "Possibly twisted tab order"
inline constexpr int32_t AddInModelChanged = 75;  // "Add-in model changed in VB.NET"
inline constexpr int32_t ControlUnsupported = 81;  // "Control unsupported by VB.NET"
inline constexpr int32_t ADORequired = 82;  // "ADO required for data binding in VB.NET"
inline constexpr int32_t DiagonalLine = 89;  // "Diagonal line unsupported by VB.NET"
inline constexpr int32_t EventBehaviorChanges = 91;  // "Event behavior changes in VB.NET"
inline constexpr int32_t TrueTypeFontsRequired = 92;  // "TTF/OTF fonts required by VB.NET"
inline constexpr int32_t ModuleNotUpgradable = 93;  // "Module not upgradable to VB.NET"
inline constexpr int32_t ResourceFileWork = 98;  // "Resource file requires work in VB.NET"
inline constexpr int32_t WebClassesUpgrade = 106;  // "WebClasses upgrade to ASP.NET"
inline constexpr int32_t COMPlusNotUpgradable = 107;  // "COM+/MTS not upgradable to VB.NET"
inline constexpr int32_t ClassInstancingChanges = 115;  // "Class Instancing changes in VB.NET"
inline constexpr int32_t OldVBProject = 121;  // "Old VB project not upgradable to VB.NET"
inline constexpr int32_t VB5Project = 122;  // "VB5 project may not upgrade to VB.NET"
inline constexpr int32_t DefaultButtonMissing = 131;  // "Default button missing"
inline constexpr int32_t CancelButtonMissing = 132;  // "Cancel button missing"
inline constexpr int32_t OptionStrictMissing = 133;  // "Option Strict missing"
inline constexpr int32_t CompatibilityImported = 139;  // "Microsoft.VisualBasic.Compatibility imported"
inline constexpr int32_t ControlNotVisible = 162;  // "Control not visible"
inline constexpr int32_t ControlOutsideVisibleArea = 163;  // "Control outside visible area"
inline constexpr int32_t ControlNotEnabled = 164;  // "Control not enabled"
inline constexpr int32_t BaseAddressUnoptimal = 165;  // "Base address unoptimal"
inline constexpr int32_t CompilationUnoptimized = 167;  // "Compilation unoptimized"
inline constexpr int32_t PassByRef = 195;  // "Pass ByRef"
inline constexpr int32_t ByValParameterWritten = 196;  // "ByVal parameter written to"
inline constexpr int32_t RaiseEventViaConstructor = 206;  // "RaiseEvent fails via constructor"
inline constexpr int32_t CyclicRecursion = 214;  // "Cyclic recursion found"
inline constexpr int32_t FileNotFound = 216;  // "File not found"
inline constexpr int32_t BasicFileSavedAsBinary = 217;  // "Basic file saved as binary"
inline constexpr int32_t FileNotFoundRebuild = 219;  // "File not found, rebuild project"
inline constexpr int32_t SeveralModulesPerFile = 237;  // "File with several classes or modules"
inline constexpr int32_t EventHandlerCalledDirectly = 290;  // "Event handler called directly"
inline constexpr int32_t ImplementationCalledDirectly = 291;  // "Implementation called directly"
inline constexpr int32_t PassedValueNotUsed = 306;  // "Passed value not used"

}  // namespace codrovan::Rules
