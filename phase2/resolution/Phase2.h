#pragma once
// The phase-2 analyser of one source file. After phase 1 has filled the tables, the driver binds
// one object to each queued file (Initialize) and walks it (StartPhase2): the file's text is read
// once, logical line by logical line, through views; "#" lines go to conditional compilation;
// block boundaries built from the tables move the walk between file, module and procedure and keep
// the scope stack through which words are resolved; each line is counted into the line statistics
// of its procedure, module or file; comments, runs of uncommented lines and long lines are
// checked; every code line goes to the statement analysis, which dispatches its keywords and
// resolves its words through the services.
//
// TraverseCode walks the block structure of a file for the documentation generator.
//
// The hypertext pass (Initialize_Hypertext, Analyze_Hypertext) re-reads a range of a file for a
// code view: it follows conditional compilation, keeps a reduced statement state per line,
// resolves each word without recording references and raises the events that the view turns
// into links. It records no reference, adds no problem and changes no table.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "phase1/ErrorMessage.h"
#include "phase1/text/XMLParserVB2008.h"
#include "phase2/resolution/HypertextFX.h"
#include "phase2/resolution/HypertextServices.h"
#include "phase2/resolution/Phase2Services.h"
#include "phase2/resolution/WordMeaning.h"
#include "platform/CaseFold.h"
#include "tables/FileTextWindow.h"
#include "tables/ProcInfos.h"
#include "tables/Tables.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/IConstant.h"
#include "vbruntime/SetOfLong.h"
#include "vbruntime/TextView.h"

namespace codrovan {

class CaseCond;
class IConstant;
class QuilGauge;
struct IdentRecord;
namespace ProcModule {
class PropertyAccessorMemo;
}

// One open Select Case block.
struct SelectRecord {
    int32_t StartLine = 0;
    int32_t EnumStructNr = 0;          // the enum of the Select expression, 0 when none
    std::vector<bool> CoveredEntries;  // per entry of that enum: some Case named it
    bool HasCaseElse = false;
    std::shared_ptr<IConstant> Resolver;
    std::shared_ptr<CaseCond> Cases;
    std::u16string TypeName;  // the resolved type of the Select expression, empty when unknown
};

// The statement blocks of the procedure being walked: the one block the empty-block check follows,
// the open Select blocks and the Do and Loop forms waiting for their While or Until.
struct BlockFlowState {
    int32_t BlockKeyword = 0;
    int32_t BlockLine = 0;
    int32_t BlockStatementMark = 0;
    int32_t BlockCommentMark = 0;
    bool DoPending = false;        // Do read; While or Until may follow
    bool LoopPending = false;      // Loop read; While or Until adds the loop end
    bool IfConditionOpen = false;  // an If condition is being read; a classic GoTo acts as Then
    std::vector<SelectRecord> SelectRecords;
};

// One entry of the scope stack or of the parse-context stack.
struct ScopeEntry {
    // The Number of an unknown context (scope type 7 or 8) whose object is declared with a type
    // that no library of the analysis defines (one this machine lacks): its members are called.
    static constexpr int32_t kUndefinedType = 1;
    // The ScopeType of the member context of an object declared As Object or As Variant, whose
    // members are bound at run time.
    static constexpr int32_t kGenericObject = 20;
    int32_t Number = 0;
    int32_t ScopeType = 0;
    bool IsParseContext = false;
    int32_t ParseGroupStart = 0;
    int32_t GroupStart = 0;
    bool IsWith = false;
    bool IsFileLevel = false;
    bool NonVirtual = false;
    int32_t VBModuleNr = 0;
    // A With scope over a record variable: the variable, so that a field assigned through the
    // block writes it.
    int32_t WithIdent = 0;
    bool WithIdentIsLocal = false;
};

// The scope stack's entries (entry 0 unused, entries up to the walk's count valid). Read through
// the const index; every write goes through Edit or EditAll, which note the lowest entry written
// since the stack was last marked: a verdict the walk drew from entries 1 to n at a mark holds
// while no entry up to n was written and the walk's count of scopes is n again. The scopes pushed
// and taken off above it (an argument list's, a With block's) leave it standing. Each kind of
// verdict has a mark of its own, as each is drawn again at other times.
class ScopeStack {
  public:
    enum Verdict : size_t { kReservedWords, kSearch, kVerdicts };
    explicit ScopeStack(size_t size) : entries_(size) {}
    const ScopeEntry& operator[](size_t index) const { return entries_[index]; }
    size_t size() const { return entries_.size(); }
    const std::vector<ScopeEntry>& All() const { return entries_; }
    ScopeEntry& Edit(size_t index) {
        for (size_t& lowest : lowestWritten_) lowest = std::min(lowest, index);
        return entries_[index];
    }
    std::vector<ScopeEntry>& EditAll() {
        lowestWritten_.fill(0);
        return entries_;
    }
    // Whether entries 1 to count were not written since the verdict's mark.
    bool UnwrittenUpTo(Verdict verdict, int32_t count) const {
        return count >= 0 && lowestWritten_[verdict] > static_cast<size_t>(count);
    }
    void Mark(Verdict verdict) const { lowestWritten_[verdict] = SIZE_MAX; }

  private:
    std::vector<ScopeEntry> entries_;
    mutable std::array<size_t, kVerdicts> lowestWritten_{};
};

// Where a module or procedure begins or ends in the file's lines.
struct BlockBoundary {
    int32_t Line = 0;
    bool IsEnd = false;
    int32_t Kind = 0;  // 1 the file (TraverseCode), 2 physical module, 3 procedure
    int32_t Nr = 0;
};

// The flags of the statement being read; cleared at every statement start and saved with the
// parse context when an argument list opens.
struct StatementFlags {
    bool StatementStart = false, StatementFirstWord = false, AssignmentStart = false;
    bool LastWordFollowedByMember = false, IsSetStatement = false, IsEraseStatement = false;
    bool IsReDimStatement = false, IsForStatement = false, IsForEachStatement = false;
    bool ForEachCollection = false, IsNextStatement = false, IsWithStatement = false;
    bool InObjectInitializer = false, AfterAs = false, AfterNew = false, TypeNameExpected = false;
    bool IsGenericTypeList = false, AddressOfPending = false, IsFileStatement = false;
    bool InCondition = false, IsElseIfCondition = false, ConditionHasComparison = false;
    bool IsSelectCaseExpression = false, IsCaseClause = false, IsCatchClause = false;
    bool InOnStatement = false, SkipNumberChecks = false, InQuery = false, IsCallStatement = false;
    bool InEventOrHandles = false, InHandlesClause = false, InImplementsClause = false;
    bool InImplementsOfProc = false, InImplementsOfEvent = false, InInheritsClause = false;
    bool InAddHandler = false, InRemoveHandler = false, InAddOrRemoveHandler = false;
    bool IsConstStatement = false, JumpTargetExpected = false;
    bool LabelsFollow = false;          // the rest of the statement names labels, no procedures
    bool StartsWithMember = false;      // the statement's first word is ".name" of a With block
    int32_t LastNewClassNr = 0;         // the class the statement's New instantiated last
    bool ShortCircuitReported = false;  // problem 148 once per condition
    int32_t TypeOfState = 0;
};

// The argument list being read: saved with the parse context when a parenthesis opens, so that
// the arguments of a nested call do not disturb the list around them.
struct ArgumentState {
    // Outside the keyword numbers: the call of a member whose object's type is not known (a
    // library that is not on this machine), whose parameters are not known either.
    static constexpr int32_t kUnknownMemberCall = 1000;
    int32_t InArgumentList = 0;  // 1 the list of a call, 2 a parenthesised list of no call
    int32_t CalledProcNr = 0;    // the procedure, or minus the keyword of a built-in statement
                                 // (or minus kUnknownMemberCall: a member of an unknown object)
    int32_t ArgumentIndex = 0;   // from 0; -1 after a named argument
    int32_t NamedParameterNr = 0;
    bool ArgumentIsExpression = false;
    bool ParameterScopePushed = false;  // the list pushed its procedure's parameters as a scope
};

// Receives the events of the walk and of TraverseCode; every handler is optional.
class Phase2Events {
  public:
    virtual ~Phase2Events() = default;
    virtual void OnBlockStart(int32_t lineNr) {}
    virtual void TraverseProc(int32_t nr, int32_t startLineNr, int32_t endLineNr, bool isStart) {}
    virtual void TraverseVBModule(int32_t nr, int32_t startLineNr, int32_t endLineNr, bool isStart) {}
    virtual void TraverseFile(int32_t nr, int32_t startLineNr, int32_t endLineNr, bool isStart) {}
    // The hypertext pass: a piece of text that is no word (comment, web link, attribute,
    // directive, excluded code), and a word with its link; positions are rows from 1 and columns
    // from 1 within the row.
    virtual void OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, LinkType linkType,
                                int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                                bool strikeOut) {}
    virtual void OnWordLink(LinkType linkType, int32_t refType, int32_t refNr, int32_t destType,
                            int32_t destNr, bool isDead, std::u16string_view word, int32_t lineNr,
                            int32_t curX) {}
    virtual void OnDeclarationLine(int32_t lineNr) {}
};

// The statement counters of phase 2, read by the statements report. They are a part of the
// analysis context, so each analysis counts from zero and two analyses never share a sum.
struct Phase2Counters {
    static constexpr int32_t kKeywordSlots = 334;
    std::array<int64_t, kKeywordSlots> KeywordStatements{};
    std::array<int64_t, kKeywordSlots> KeywordUsage{};
    int64_t CaseElseBranches = 0, DoWhileLoops = 0, DoUntilLoops = 0, LoopWhileLoops = 0, LoopUntilLoops = 0;
    int64_t OnGotoBranches = 0;
};
Phase2Counters& Phase2StatementCounters();

class Phase2 : public IConstant {
  public:
    static constexpr int32_t kMaxScopes = 255;
    // The statement counters of the analysis this walk belongs to.
    Phase2Counters& Counters() { return counters_; }
    static constexpr int32_t kMaxParseContexts = 128;
    static constexpr int32_t kInitialScopes = 16;
    // Longest physical line that is not reported as too long (the store applies the user's limit).
    static constexpr int32_t kLongLine = 60;
    // Shortest run of uncommented lines that is reported.
    static constexpr int32_t kUncommentedRun = 5;

    Phase2(Phase2Services& services, Phase2Events* events = nullptr);

    void Cancel() { CancelParse = true; }
    void Initialize(int32_t fileNr);
    void StartPhase2(int32_t fileNr, QuilGauge* mainGauge);
    void TraverseCode(int32_t fileNr);

    // The hypertext pass. View type 1 file, 2 physical module, 3 procedure. endRow receives the
    // rows the pass may reach, lineInFile the file line before the first row.
    void UseHypertextWords(HypertextWordResolver& words) { hypertextWords_ = &words; }
    void Initialize_Hypertext(int32_t currentViewType, int32_t vbModuleNr, int32_t procNr, int32_t& endRow,
                              int32_t& lineInFile);
    // Returns the smallest indentation of the non-blank rows (0 when none); endRow comes back as
    // the rows produced, highLightLineNr as the first row (from 0) holding the highlighted
    // identifier, or -1.
    int32_t Analyze_Hypertext(int32_t startLineInFile, int32_t& endRow, std::u16string_view highlightIdent,
                              int32_t& highLightLineNr, HypertextGaugeBox* gaugeBox, bool declarationIsLink,
                              bool allowDoEvents);

    // Scopes.
    int32_t AddScope(int32_t number, int32_t scopeType, bool isParseContext);
    int32_t AddParseScope(int32_t number, int32_t scopeType) { return AddScope(number, scopeType, true); }
    void AddScope_Work(int32_t number, int32_t scopeType, bool isParseContext, int32_t groupStart);
    void PopScope();
    void PopWithScopes();
    // Asked for nearly every word of the walk.
    bool IsInDeclarations() const { return ProcNr == 0 || Procs()[ProcNr].IsDeclarations; }
    const ScopeEntry& Scope(int32_t index) const { return Scopes[static_cast<size_t>(index)]; }
    const ScopeEntry& ParseContext(int32_t index) const { return ParseContexts[static_cast<size_t>(index)]; }

    // The parse context (statement flags, parse-context stack, awsType, awsLogModule): saved when an
    // argument list or a parenthesised member expression opens, restored when it closes.
    void SaveParseContext();
    void ParseContext_Restore(bool keepType);
    int32_t SavedParseContextCount() const { return SavedCount; }

    // The statement analysis of LineText (lower case, label and comment removed). False only for a
    // classic-VB Attribute statement.
    bool AnalyzeStatement();

    void StartStatement();
    void CountStatement();
    // The rest of the statement as written (letter case kept): LineText is its lower-case copy.
    std::u16string_view RestAsWritten() const;
    int32_t CommentsSeen() const { return CommentCount; }
    // A Case of the Select being read names the entry (1-based) of the Select's enum.
    void MarkCaseEntry(int32_t structNr, int32_t entryIndex);

    // The line the tokens are taken from (LineText is its tail): code is what GetToken reads,
    // shown the same text as written (same positions), column the column of its first character
    // in the row and row the row the events of its XML text are raised at.
    void BeginTokenLine(std::u16string_view code, std::u16string_view shown, int32_t column, int32_t row);
    // The next token of LineText, removed from it; bracketed is set for a name written in brackets
    // and position receives the token's position in the line from 1. From VB 2008 XML literals and
    // axis properties are stepped over (their text raised as XML literal pieces); the code of
    // embedded expressions comes as ordinary tokens.
    std::u16string_view GetToken(bool& bracketed, int32_t& position);
    // The first character of LineText after blanks; 0 when none.
    char16_t NextChar() const {
        const std::u16string_view rest = TextView::LTrim(LineText);
        return rest.empty() ? char16_t(0) : rest[0];
    }

    // ---- Word lookup: what a word denotes at the current place (results in aws...).
    // Resolves a lower-cased word through the open scopes and records the references its use
    // implies. awsType is WordMeaning::kNone when nothing answers.
    bool LookUpWord(std::u16string_view word);
    // Searches one scope entry; records nothing.
    bool LookUpInScope(std::u16string_view word, const ScopeEntry& entry, bool followedByMember, bool dotted);
    // LookUpInScope of a procedure's scope (type 3), the one most words reach: the search calls
    // it directly, past the switch of every other type.
    bool LookUpInProcScope(std::u16string_view word, int32_t procNr, bool followedByMember, bool dotted);
    // The parameter, else the nearest local declared up to LineNr (0: any line), of that name.
    int32_t FindLocalInProc(std::u16string_view word, int32_t procNr) const;
    // For a word classic code reserves that HandleWord would look up: True when no scope open at
    // the statement can answer it, and the word is then handled as a lookup that found nothing.
    bool ReservedWordAnswersNothing(std::u16string_view word);
    // For the New operator of VB.NET code, after its keyword was dispatched: True where no scope
    // can answer it, and the word is then handled as a lookup that found nothing.
    bool NewOperatorAnswersNothing();
    // Whether no scope can answer the word made current: only the keywords hold its name, the
    // scopes are those that answer from the lookup table or the procedure's, and no parameter or
    // local there bears a reserved name nor the procedure the word's.
    bool NoScopeAnswers(std::u16string_view word) const;
    int32_t FindLambdaParameter(std::u16string_view word, int32_t procNr, int32_t lineNr) const;
    // The result types the statement's context accepts (bits of the lookup table's result types).
    int32_t GetRequiredResultTypes() const;
    bool IsNetTypeDeclarationLine() const;
    // An Imports alias found in a scope becomes what it stands for; unknown kinds stay an alias.
    void ResolveImportAlias(int32_t& refNr, int32_t& resultType) const;
    void ResolveSelfKeyword(int32_t keywordNr, bool followedByMember, bool& found);
    void ResolveModuleKeyword(const ScopeEntry& entry, int32_t keywordNr, bool followedByMember);
    bool ResolveBangMember(int32_t logModuleNr, std::u16string_view word, bool followedByMember);
    bool ResolveExtensionMethod(int32_t logModuleNr, std::u16string_view word, bool followedByMember);
    void SetStructResult(int32_t structNr, bool followedByMember);
    // A record field or enum member (an encoded entry number) as the result; False for a bad number.
    bool SetStructEntryResult(int32_t ref);
    struct MemberTypeArguments;
    // The answer for a procedure found in a module, namespace or Imports scope; may replace procNr.
    bool AcceptProcedure(int32_t& procNr, bool unqualified, bool followedByMember, bool nonVirtual,
                         const MemberTypeArguments* typeArguments = nullptr);
    bool ChoosePropertyAccessor(int32_t& procNr, int32_t& partner, int32_t& getProc, bool followedByMember);
    int32_t ChooseCustomEventPart(int32_t procNr) const;
    bool IsOwnReturnValue(std::u16string_view word, bool followedByMember);
    // CType, DirectCast or TryCast: the members after the cast's parenthesis are those of the
    // target type, its second argument.
    bool ResolveCastTarget(bool followedByMember);
    // ---- Member contexts and With scopes.
    // The type of the element just resolved (target kind 1 module-level identifier, 2 local, 4
    // record field by global entry number, 5 procedure, 6 logical module, 9 control): with a
    // member access following, the members of its type are pushed as parse contexts; the type
    // context of the word is set. extraParentheses counts groups that belong to the word besides
    // its own (1 for the target class of a cast). recordNr, when not 0, is the record that a
    // field of target kind 4 is likely a member of (the record scope that answered it).
    // typeArguments, for a member (target kind 1 or 5) of the type of the word before it, are
    // those written with that word's type: a member whose type is one of its class's type
    // parameters has the type written in that parameter's place. They are read before
    // MemberTypeArgs is set anew for the member, so they may be MemberTypeArgs itself.
    void SetWordTypeContext(bool followedByMember, int32_t targetKind, int32_t number,
                            int32_t extraParentheses = 0, int32_t recordNr = 0,
                            const MemberTypeArguments* typeArguments = nullptr);
    // The entries of a type reference: a logical module, a record or enum, a generic object type
    // (20 Object or Variant, 21 Form, 22 MDIForm, 23 Control), else the unknown type.
    void PushTypeContext(int32_t typeRefKind, int32_t typeRefNr, bool isParseContext, int32_t number);
    void PushParseTypeContext(int32_t typeRefKind, int32_t typeRefNr) {
        PushTypeContext(typeRefKind, typeRefNr, true, 0);
    }
    void PushControlContext(int32_t ctrlNr, bool asScope);
    // A namespace and its parents, outermost first.
    void PushNamespaceChain(int32_t namespaceNr);
    // The type of the word resolved last becomes the With scopes of a With statement.
    void OpenWithScopes();
    // A field assigned through the innermost With block: a record variable the block names is
    // written with the reference kind.
    void WriteWithRecord(int32_t kind);
    // How the default member of the word's class would be used: 1 read, 2 written by a classic
    // assignment, 3 written in VB.NET code, by Set or by assigning Nothing.
    int32_t GetDefaultUse(bool followedByMember) const;
    // A variable of a generic collection that no library here declares, followed by its
    // parenthesis and a member: the element type its name says (List(Of T) T, the dictionaries'
    // value type) is pushed as the parse context; false when there is none.
    bool PushCollectionElementType(std::u16string_view typeName, int32_t locationType, int32_t locationNr);
    // The word resolved last is a type's name: its parentheses call no default member.
    void ForgetDefaultMemberClass();
    // No class of a word resolved before takes the parentheses that follow: MemberClassNr, the
    // parentheses it passes over and the class its written type arguments belong to are cleared.
    void ClearMemberClass();
    static bool IsRecordTypeRef(int32_t typeRefKind, int32_t typeRefNr);
    // The type context of the last resolved word.
    int32_t MemberClassNr = 0;
    int32_t MemberParenthesesToSkip = 0;
    int32_t MemberDefaultUse = 0;
    // The type arguments written with the type of the last resolved word when that type is the
    // generic class ClassNr ("Pair" of "Items As List(Of Pair)"), the place that wrote them (1
    // file, 2 physical module, 3 procedure), where their names resolve, and the depth of saved
    // parse contexts the word stood at: a member after an argument list closed over other words
    // is no member of theirs.
    struct MemberTypeArguments {
        int32_t ClassNr = 0;
        std::u16string Text;
        int32_t LocationType = 0;
        int32_t LocationNr = 0;
        int32_t SavedCount = 0;
    };
    MemberTypeArguments MemberTypeArgs;
    // The depth of saved parse contexts at which MemberClassNr was set.
    int32_t MemberClassSavedCount = 0;
    // The arguments for a member of classNr at the current depth: those MemberTypeArgs holds, or
    // for a member of a generic base of the word's class those the class gives it (the Item of a
    // Roster that inherits List(Of Customer) returns a Customer); else none.
    const MemberTypeArguments* TypeArgumentsOf(int32_t classNr) const {
        if (classNr <= 0) return nullptr;
        if (MemberTypeArgs.ClassNr == classNr && MemberTypeArgs.SavedCount == SavedCount)
            return &MemberTypeArgs;
        return InheritedTypeArgumentsOf(classNr);
    }
    // The type arguments of the generic type inferred for an identifier declared without a type
    // (Dim pair = byLabel.First(), a KeyValuePair(Of String, Shelf)), which its type reference does
    // not hold; empty for any other.
    static std::u16string_view InferredTypeArguments(bool isLocal, int32_t identNr);

    // ---- Default members and overload choice.
    // "(" follows the word resolved last: the parenthesis goes to the default member of its type
    // when it has one (True); recordRefs records the references of that member.
    bool ApplyDefaultMember(bool recordRefs);
    void NoteAddHandlerEvent(int32_t procNr);
    // The procedure a call of procNr's name means, 0 when none fits.
    int32_t ChooseOverload(bool postDotted, int32_t procNr);
    // Mode 0 a call, 1 a constructor call, 2 a constructor call without arguments; best first.
    std::vector<int32_t> OverloadCandidates(int32_t procNr, int32_t mode, int32_t logModuleNr);
    std::vector<int32_t> AddressOfCandidates(int32_t procNr);
    // The extension methods of that name (any letter case) that this place sees for the extended
    // module and that take callParamCount arguments besides the extended object (every Sub and
    // Function when negative).
    // A negative extendedNr stands for the intrinsic type of that code (an extension method of
    // String when no module stands for String).
    ProcInfos ExtensionMethodsFor(int32_t extendedNr, std::u16string_view name, int32_t callParamCount);
    // 1 to 15 for the intrinsic value and string types of VB.NET by keyword or framework name
    // (String, System.String), 0 for any other name.
    static int32_t IntrinsicTypeCode(std::u16string_view typeName);
    // The framework type's name in the System namespace (int32) of an intrinsic type's keyword
    // (Integer), lower-cased; empty for any other word.
    static std::u16string_view FrameworkTypeOfKeyword(std::u16string_view keyword);
    // A type keyword before a member: the framework's type it names, found in System.
    bool LookUpTypeKeyword(std::u16string_view word, NameLookUp& names);
    // A member after the dot of an object of type Object (context, the innermost) that Object
    // itself declares (ToString, Equals, GetType), looked up in the framework's System.Object.
    bool LookUpObjectMember(std::u16string_view word, const ScopeEntry& context, bool dotted,
                            bool followedByMember, NameLookUp& names);
    // Whether the current project references a type or control library that this machine lacks
    // (asked once per project and walk).
    bool ProjectLacksLibrary();
    // The namespace a module declaring extension methods lies in (its container's, else its
    // project's root namespace).
    static int32_t ExtensionNamespaceOf(int32_t logModuleNr);
    int32_t AddHandlerEventNr = 0;       // the event of the AddHandler statement being read
    bool AddHandlerHandlerPart = false;  // its comma was passed

    // ---- Type resolution (before phase 2, on an object bound to no file).
    // Procedures, records, controls and identifiers get their type references.
    void SetTypeRefs();
    // The locals whose type Option Infer takes from an extension method's call (Dim first =
    // customers.First()): those calls resolve once the extension methods' targets are marked,
    // after SetTypeRefs, which left them without a type reference.
    void SetInferredTypeRefs();
    // A lower-case type name declared at a location (1 file, 2 physical module, 3 procedure).
    void SetTypeRef(int32_t declareLocationType, int32_t declareLocationNr, std::u16string_view typeName,
                    int32_t& typeRefType, int32_t& typeRefNr, int32_t vbVersion, bool requireDataType);
    // The number of the type the name denotes at the location (kind 1 logical module, 2 record or
    // enum, 4 namespace when no data type is required), 0 when none.
    int32_t ResolveTypename(std::u16string_view typeName, int32_t curLocationType, int32_t curLocationNr,
                            int32_t& typeRefType, bool requireDataType);
    // The key under which every top-level library type of one namespace shares the answer for a
    // lower-case type name written in full from the framework's root namespace, at a library
    // module's place (2, or -2 for its members' parameters); false when the answer is the place's.
    static bool RootedNameKey(int32_t placeType, int32_t placeNr, std::u16string_view name, int32_t version,
                              bool requireDataType, std::u16string& key);
    // Every name of an expression at a location, reported in order (target kind, number, the code
    // that follows the word).
    using TargetCallback =
        std::function<void(int32_t destType, int32_t destNr, std::u16string_view nextCode)>;
    bool ResolveTargets(std::u16string_view expression, int32_t curLocationType, int32_t curLocationNr,
                        int32_t structNr, bool skipParenth, int32_t curLineNr,
                        const TargetCallback& targetResolved);
    // The resolution errors met since the last call: a pass reports them once, not per name.
    std::vector<std::u16string> TakeResolutionErrors() { return std::move(resolutionErrors_); }
    // Whether the word at the front of LineText is written to by the statement.
    bool IsWrittenWord() const;

    // ---- Assignments, argument lists and argument passing.
    // True when the text after the word assigns to it; kind 1 Write, 5 Read+Write, 7 Instantiate,
    // 9 Clear.
    bool ClassifyAssignmentTarget(std::u16string_view text, bool allowDots, int32_t& kind) const;
    // The access kind of the current word: 1 Write, 2 Read, 4 Write+Read, 5 Read+Write,
    // 7 Instantiate, 9 Clear.
    int32_t GetAccessKind(bool followedByMember, bool dotted) const;
    // In a For Each statement: the next word is In or As (the word is the loop variable).
    bool IsForEachVariable() const;
    // Nothing, ")", "," or a ":" that is not ":=" follows the argument word (after a type character
    // and index groups).
    bool IsBareArgument(std::u16string_view text) const;
    // The text after the argument word's type character and, from VB 2008 on, its "?".
    std::u16string_view AfterTypeSuffix(std::u16string_view text) const;
    // The record of a module-level (kTargetIdent) or local (kTargetLocal) variable; null for any
    // other target.
    static const IdentRecord* TargetVariable(int32_t targetKind, int32_t number);
    // The argument, an array passed whole to a ByVal parameter of a library method, may be filled.
    bool FillsWholeArray(const ProcRecord& called, const IdentRecord& receiving, int32_t targetKind,
                         int32_t number) const;
    static bool IsConstantIdent(int32_t targetKind, int32_t number);
    // The variable or field of a record or structure type is followed by the indexes and fields
    // that end the current argument.
    bool IsRecordMemberArgument(int32_t targetKind, int32_t number) const;
    bool IsDefaultMemberArgument(int32_t targetKind, int32_t number);
    // Runs the routine of a statement kind that the dispatch hands on (keyword: its keyword number,
    // 0 for a token): the flow and line checks, argument lists, object creation, built-in calls,
    // lambdas and initializers. The program, the code views and the tests all take this one path.
    void HandleStatement(StatementHandler handler, int32_t keyword);
    // The token handlers of "(", ")" and "," of the statement analysis.
    void OpenArgumentList();
    void CloseArgumentList();
    void NextArgument();
    // The statement ends: its argument lists and their parameter scopes are closed.
    void EndArgumentLists();
    // The argument list of procNr (a procedure, or minus the keyword of a built-in statement or
    // function) follows the word: at once, or at the "(" that belongs to the call.
    void BeginBuiltinCall(int32_t procNr, bool requireParenthesis);
    // The reference kind of a variable, field or return value written as the current argument;
    // extra receives the receiving parameter of kinds 11 and 12.
    int32_t GetPassKind(int32_t targetKind, int32_t number, bool followedByMember, int32_t& extra);
    // Marks the parameter of procNr (0: of the open list) that receives the current argument.
    void MarkParameterPassed(int32_t procNr);
    static void GetTypeRefOf(int32_t targetKind, int32_t number, int32_t& typeRefKind, int32_t& typeRefNr);
    ArgumentState Args;
    int32_t PreparedCallProcNr = 0;  // the call whose "(" is awaited
    // The call of a generic method whose type arguments are open ("Fill(Of T)(a, b)"), and the
    // saved contexts under the type list: its ")" hands the call on to the "(" after it.
    struct TypeArgumentsCall {
        int32_t ProcNr = 0;
        int32_t Level = 0;
    } typeArgumentsCall_;

    // ---- References.
    // Appends one reference at the current place.
    void AddReference(int32_t kind, int32_t targetNr, int32_t targetKind, int32_t extraNr);
    // One reference of that kind to every field of the record, nested records followed.
    void ReferenceRecordFields(int32_t structNr, int32_t kind);
    // One reference of that kind to every non-shared variable of the structure, nested structures
    // followed.
    void ReferenceStructureFields(int32_t logModuleNr, int32_t kind);
    // The references that the use of the word just resolved implies.
    void RecordWordReferences(bool followedByMember);
    // The call references of one procedure use (awsTypeOf the lookup answer it came from, partnerNr
    // a second procedure such as the Get of a compound property access, constructorMode 0 an
    // ordinary call); the argument list after the word then belongs to the procedure.
    void RecordCall(int32_t procNr, bool followedByMember, int32_t awsTypeOf, int32_t partnerNr,
                    int32_t constructorMode);
    // The procedures a call of procNr may run (the overrides of a virtual call, the overloads that
    // fit the arguments), each recorded; the one that stands for the call comes back.
    int32_t RecordCallCandidates(int32_t procNr, bool followedByMember, int32_t constructorMode,
                                 bool isVirtual, bool notDefault, int32_t extensionModuleNr);
    // The reference of one procedure use with the kind the statement's clause gives it (Implements,
    // Handles, RaiseEvent, AddHandler, AddressOf), and the use of its return value; a discarded
    // value is reported when reportDiscarded is set. True when it was reported.
    bool RecordProcedureUse(int32_t procNr, int32_t kind, bool followedByMember, bool reportDiscarded = true);
    // CallByName with a constant member name calls every class member of that name the call
    // type admits; lineRest is the text after the word CallByName.
    void RecordCallByName(std::u16string_view lineRest);
    // Application.OnTime and Application.Run call the procedure their argument nameIndex names in
    // a string literal; lineRest is the text after OnTime or Run.
    void RecordMacroByName(std::u16string_view lineRest, size_t nameIndex);
    std::u16string_view previousWord_;  // the word before the one handled, on the same line
    // A call from a procedure body into another physical module counts for the caller's module.
    void CountCrossModuleCall(int32_t procNr);
    // A variable assigned on this line the result of an API procedure returning a handle is
    // written a handle.
    void MarkHandleWrite(int32_t procNr);
    // A called Function's return value is used, or discarded (reported when report is set).
    // True when the discarded value was reported.
    bool MarkReturnValueUse(int32_t procNr, bool report, int32_t kind, bool followedByMember);
    // Discarding the procedure's return value is harmless (DoEvents, MsgBox with only an OK button).
    bool IsResultDiscardable(int32_t procNr);
    // The text evaluated as a constant at the current place; false when it is none.
    bool EvaluateConstantHere(std::u16string_view text, Variant& value) const;
    // ---- Object creation.
    // The constructor a creation of the class calls: by the count of arguments CountCallArguments
    // gave for the call after the word, or (a count of 0 or less) the one without arguments,
    // searched in the base classes too. The caller counted them already: a second count compared
    // the whole rest of the line with the one counted.
    int32_t FindCallConstructor(int32_t logModuleNr, int32_t argumentCount) const;
    // The creation of the class calls its constructor, when it has one.
    void RecordConstructorCall(int32_t logModuleNr, int32_t argumentCount);
    // CreateObject (or CreateInstance) with a constant programmatic identifier of an analysed class
    // instantiates it; CreateObject with one argument is reported.
    void CheckCreateObject(bool isCreateInstance);
    // GetObject with a constant programmatic identifier as class argument uses or instantiates it.
    void CheckGetObject();
    // How a GetObject call with these arguments gets its object: 29 a running instance, 8 a new one.
    static int32_t GetObjectAccessKind(std::u16string_view argumentsText, int32_t vbVersion);
    // The logical module of the analysed class the argument, a constant programmatic identifier,
    // names (0 when none); progId receives the identifier, empty when it is not constant.
    int32_t ProgIDClassModule(std::u16string_view argument, std::u16string& progId) const;
    // The arguments of the call after the word; false when it has no argument part.
    bool CallArguments(std::vector<std::u16string_view>& arguments) const;
    // The arguments of a call head (CallArguments after CallHead); false when the word takes none.
    bool ArgumentsOfHead(std::u16string_view head, std::vector<std::u16string_view>& arguments) const;
    // The argument count of the call after the word (of its CallHead): 0 without arguments, -1
    // when no argument list in parentheses follows outside a call statement (unless
    // allowNoArguments). Arguments without parentheses are always read as the list they would
    // form in parentheses, so addParenthesis changes no count.
    int32_t CountCallArguments(bool allowNoArguments, bool addParenthesis) const;
    // The arguments in the parentheses the text after the word begins with, without them (as
    // VBParseShared::GetParenthesizedPart takes them out), and their count, the one
    // CountCallArguments gives then; empty and 0 when the text does not begin with a parenthesis.
    // The view is one of LineText.
    std::u16string_view OpeningCallArgumentList(int32_t& count) const;
    // ---- Call heads and collection initializers.
    // A classic word at the start of a statement may be a call with arguments without parentheses.
    bool IsCallStatementContext() const;
    // The argument part of the call in the text after the word: without a leading type character,
    // before an assignment operator; a part without parentheses only in a call statement, else
    // empty.
    std::u16string_view CallHead(std::u16string_view text) const;
    // ClassifyAssignmentTarget that also tells where the assignment operator begins in the text.
    bool ClassifyAssignmentTarget(std::u16string_view text, bool allowDots, int32_t& kind,
                                  size_t& position) const;
    // After "New C From": each element of the brace group calls the Add procedures (or Add
    // extension methods) of C its arguments select.
    void ReferenceCollectionInitializer();
    // The Add procedures an element (its argument text) calls, among the overloads of procNr.
    std::vector<int32_t> SelectInitializerAdd(int32_t procNr, int32_t classNr, std::u16string_view arguments);
    // The declaration of the partial method procNr implements, 0 when none.
    int32_t PartialDeclarationOf(int32_t procNr) const;
    // ---- Late-bound members of a generic context (Object, Form, MDIForm, Control): every
    // accessible member of that name the context admits is a candidate.
    bool LookUpLateBoundMembers(std::u16string_view word, const ScopeEntry& context, bool dotted,
                                bool followedByMember, bool addReferences);
    bool FitsGenericContext(const ScopeEntry& context, int32_t logModuleNr) const;
    void MergeCandidateType(bool followedByMember, int32_t& count, int32_t& typeRefNr, int32_t& typeRefKind,
                            int32_t candidateNr, int32_t candidateKind) const;
    // Whether a call with argumentCount arguments (CountCallArguments) fits the procedure.
    bool CallFitsSignature(int32_t procNr, bool followedByMember, int32_t argumentCount) const;
    // The reference kind of a variable (of the Ident table, or of LocalIdent when isLocal) used
    // outside argument lists; marks loop variables. defaultLet (when given) is set when an object
    // variable is assigned without Set: the value goes to its class's default member.
    int32_t GetIdentReferenceKind(const IdentRecord& record, bool followedByMember, bool isLocal,
                                  int32_t identNr, bool* defaultLet = nullptr);
    // IdentMod::IsObjectVariable (Variants not counted) of that variable, remembered for the walk.
    bool IsObjectVariable(const IdentRecord& record, bool isLocal, int32_t identNr);
    // The reference kind the statement gives a variable or field; assignedWithoutSet is set when a
    // write without Set would go to the default member if the target holds an object, which the
    // caller asks only then (finding out what a declared type holds is the dearer question).
    int32_t GetStatementAccessKind(bool followedByMember, int32_t typeRefKind, int32_t typeRefNr,
                                   bool& assignedWithoutSet);
    int32_t GetFieldReferenceKind(bool followedByMember, int32_t structNr, int32_t entryIndex,
                                  bool& defaultLet);
    // An object of the class assigned a value without Set: the default member takes the value.
    void ReferenceDefaultLet(int32_t typeRefKind, int32_t typeRefNr);
    // The word ending the statement: a class looped over by For Each calls its enumerator, an enum
    // as the expression of a Select Case binds the Select to the enum.
    void ReferenceEnumerator(int32_t typeRefKind, int32_t typeRefNr);
    // The innermost open Select Case checks its Case clauses against the enum's members.
    void SetSelectEnum(int32_t structNr);
    // The statement assigns a value that is not zero: a string, a non-zero number, or a value not
    // known before run time.
    bool IsAssignedNonZero() const;
    // A write of a value of another type to an enum variable, field or return value: problem 262.
    // The caller gives the declared type of the target, whose record it has read.
    void CheckEnumAssignment(int32_t kind, int32_t typeRefKind, int32_t typeRefNr);
    void CheckEnumValueText(int32_t typeRefKind, int32_t typeRefNr);
    bool CheckEnumExpression(int32_t enumNr, std::u16string_view text);
    bool IsAssignment() const;
    // True the first time the variable (number >= 1 of the local or the global table) is met: its
    // declaration. A variable is declared in the file that is walked, so the walk of that file
    // keeps the marks.
    bool MarkDeclarationSeen(bool isLocal, int32_t number);

    // ---- Resolving at a location without walking a file.
    void ResetLocation();
    // 0 project, 1 file, 2 physical module, 3 procedure; a negative number leaves out the
    // project's root namespaces and public names.
    void SetLocation(int32_t locationType, int32_t locationNr);
    void PushEnclosingModules(int32_t logModuleNr);
    void PushImportScopes(int32_t fileNr);
    // LookUpWord without references, choosing among overloads.
    bool LookUpWordNoRef(std::u16string_view word);
    void ParseContext_Reset(bool full);
    // The text begins with a member access: ".", "!" and a name, or parenthesised groups and ".".
    static bool IsPostDotted(std::u16string_view text, int32_t vbVersion);
    // Asked of nearly every word, whose text goes on with a blank, an operator or a separator far
    // more often than with ".", "!" or "(": those are told at once, without the call.
    bool LineTextIsPostDotted() const {
        if (LineText.empty()) return false;
        const char16_t next = LineText[0];
        if (next == u'.') return true;
        return (next == u'!' || next == u'(') && IsPostDotted(LineText, VBVersion);
    }
    // Pushes the scope of a lambda's parameters; keyword 85 Iterator, 313 Sub, 314 Function.
    bool EnterLambda(int32_t lineNr, int32_t keywordNr);
    // The end of a multi-line lambda: the body around it goes on with its own statements.
    void LeaveLambda();
    // With right after New (VB 2008 and later): the object initializer opens, its class's members
    // become With scopes and the first member is assigned. False when the With is none.
    bool OpenObjectInitializer();
    // "}" of an object initializer: its With scopes go, the statement around it comes back.
    void CloseObjectInitializer();

    // ---- Constant values at a location (the resolver of EvalWithPhase2).
    // The resolver of conditions, Case clauses and assigned values at the walk's place: made once
    // per walk through the installed resolver factory and moved to the place at every use, not
    // made afresh per condition.
    IConstant* ConstantsHere() const;
    // The value of an expression through the resolver (ConstantsHere): the walk keeps one
    // evaluator for its conditions (its message room and handler are set up once); a use while
    // another is running gets an evaluator of its own.
    Variant EvaluateWith(IConstant* resolver, std::u16string_view text);
    void InitIConstant(int32_t locationType, int32_t locationNr, int32_t structNr, bool nonConstants);
    Variant ResolveValue(std::u16string_view constantName) override;
    bool AnswersAtOnce(std::u16string_view constantName, Variant& value) override;
    void WriteResolutionKey(std::u16string_view constantName, std::u16string& key) const override;
    // Every request sets its place up anew (EvaluateConstant), so a resolver moves as InitIConstant.
    bool MoveTo(int32_t locationType, int32_t locationNr, int32_t structNr, bool nonConstants) override {
        InitIConstant(locationType, locationNr, structNr, nonConstants);
        return true;
    }
    Variant EvaluateConstant(std::u16string_view name, int32_t locationType, int32_t locationNr,
                             int32_t structNr);
    // False when no word of the name is a word of a name that can give a value (of a constant, or
    // where non-constants are asked for, of an unchanging variable or a default-answering function).
    bool MayNameAValue(std::u16string_view name) const;
    // The name AnswersAtOnce last let through (MayNameAValue held): the request for it that follows
    // at once reads the answer instead of hashing its words again. Taken by the next request.
    std::u16string_view mayNameChecked_;
    // The value text of the word just resolved; moves the resolver location to its declaration.
    Variant ConstantValueOfWord();
    Variant VariableInitialValue(bool isLocal);

    // Results of the word resolved last; awsType is a WordMeaning.
    int32_t awsType = 0, awsProc = 0, awsIdent = 0, awsLogModule = 0, awsStruct = 0;
    int16_t awsStructEntry = 0;
    int32_t awsControl = 0;
    int16_t awsProj = 0;
    int32_t awsKeyword = 0;
    int32_t ModuleKeyword = 0;
    int32_t PropertyGetPartner = 0;
    bool CancelParse = false;

    // File binding.
    int32_t FileNr = 0;
    int32_t ProjNr = 0;
    int32_t VBVersion = 0;
    // The text of the hypertext's walk; the analysis walk reads walkedText_.
    std::u16string_view FileText;
    // The text of the analysis walk, widened a part at a time where the lines can be read so.
    FileTextWindow walkedText_;
    int32_t TextPos = 0;
    int32_t LinesRead = 0;

    // The current line.
    int32_t LineNr = 0;
    std::u16string RawLine;
    // The line as read: a view of the walked text where the line stands in it, else of RawLine.
    std::u16string_view rawLine_;
    // Makes rawLine_ view RawLine, a copy of the line, instead of the walked text.
    void KeepRawLine();
    std::u16string_view LineText;
    // Where the comment of the line as read (lineAsRead_, trimmed) begins when phase 1 found it
    // for this walk (0 none), else -1: the comment search asks only a line that changed since.
    int32_t lineComment_ = -1;
    std::u16string_view lineAsRead_;
    int32_t LineLength = 0;

    // The current context.
    int32_t ContextKind = 0;  // 1 file, 2 module, 3 procedure
    int32_t ContextNr = 0;
    int32_t ProcNr = 0;
    int32_t VBModuleNr = 0;
    bool IsDeclarationLine = false;
    bool IsProcDeclarationLine = false;

    // Statement analysis.
    StatementFlags Flags;
    // The character-code check of the word just dispatched (Chr, ChrW) added a problem; the
    // dollar suggestion then stays away from the same call.
    bool CharacterCodeProblemAdded = false;
    int32_t TypeBlockStructNr = 0;
    int32_t ConditionDepth = 0, LoopDepth = 0;  // the two block nesting counters
    int32_t CurrentSelectNr = 0;
    int32_t SingleLineIfCount = 0;
    bool MultipleStatementsReported = false;
    bool ExecutableSeen = false;
    // The ExecutableSeen of the bodies around each open multi-line lambda, innermost last: a
    // lambda's statements are its own, and the line that opens one counts for the body around it.
    std::vector<bool> lambdaOuterExecutable_;
    bool LineDeclares = false;
    std::shared_ptr<CodeFlowGraph> CodeFlow;
    // The procedure whose record holds CodeFlow, 0 for none.
    int32_t codeFlowProcNr_ = 0;
    // Lets go of CodeFlow (see CodeFlowGraph::MayHaveFindings) and starts the next graph.
    void NextCodeFlow();
    std::u16string_view LastToken;  // the token handed to a token handler
    BlockFlowState Blocks;

    int32_t ScopeCount = 0;
    int32_t ParseContextCount = 0;

    // Rules that the statement dispatch owns and the block and line checks raise as well.
    void AddUnavailableInVBNet(std::u16string_view feature);
    void AddStringByteFunction(std::u16string_view word);

  private:
    const MemberTypeArguments* InheritedTypeArgumentsOf(int32_t classNr) const;
    // The word's type is the class classNr: its members come next, after that many parentheses
    // of the word's own.
    void SetMemberClass(int32_t classNr, int32_t parentheses, bool followedByMember);
    // The members after an array variable's own dot, as the parse context: the framework's
    // System.Array's, and the extension methods of an IEnumerable of its elements.
    void SetArrayContext(const IdentRecord& ident, int32_t writtenAtType, int32_t writtenAtNr,
                         int32_t extraParentheses);
    // What InheritedTypeArgumentsOf answered last.
    mutable MemberTypeArguments inheritedTypeArgs_;
    struct SavedContext {
        StatementFlags flags;
        ArgumentState args;
        std::vector<ScopeEntry> parseContexts;
        int32_t awsType = 0;
        int32_t awsLogModule = 0;
        // The type arguments of the word before the parenthesis, for a member after it.
        MemberTypeArguments typeArguments;
    };

    void Bind(int32_t fileNr, bool useInnermostNamespace);
    void BuildBlockList();
    // The child modules and procedures of each module of the file, in the index's order.
    struct BlockMembers;
    void AddModuleBlocks(int32_t vbModuleNr, const BlockMembers& members);
    void AnalyzeFileLines();
    void AnalyzeLine(int32_t startPos);
    void HandleDirectiveLine();
    void HandleCodeLine();
    void HandleWholeLineComment();
    // The line (LineText) is a comment that begins with the word Rem.
    bool IsRemLine();
    bool AdvanceBlocks(int32_t lineNr);
    void SetContextFromTop();
    void OnDeclarationLine();
    bool HandleTrailingComment();
    // FindCommentStart(LineText, VBVersion), from what phase 1 found while the line is as read.
    int32_t CommentStartOfLine() const;
    bool IsDescriptive(std::u16string_view text, bool wholeLine) const;
    void ExtendUncommentedRun();
    void EndUncommentedRun();
    void CheckLineLength(int32_t startPos);
    void AddLineLabel(std::u16string_view label);
    void CountLine(int kind);
    void CountDescriptiveComment();
    void AddUpCounters();
    int32_t PushModuleScopes(int32_t logModuleNr, int32_t groupStart, int depth, bool isParseContext);
    // The group of a logical module (PushModuleScopes at depth 0), from the walk's kept groups
    // when it holds the module's.
    void PushModuleGroup(int32_t logModuleNr, int32_t groupStart, bool isParseContext);
    void PushFileScopes();
    // The project's root namespace chain, outermost first.
    void PushRootNamespaces();
    void ReportPendingError(bool& skipRest);
    void CatchLineError();
    int32_t TraverseBlock(int32_t nr, int32_t kind, int32_t& index, int32_t startLine);
    void RaiseTraverse(int32_t kind, int32_t nr, int32_t startLine, int32_t endLine, bool isStart);

    // The hypertext pass.
    HypertextWordResolver& HypertextWords();
    void AnalyzeHypertextLine(int32_t& highLightLineNr, int32_t row);
    void HypertextWord(std::u16string_view token, bool bracketed, size_t column, int32_t& highLightLineNr);
    bool HypertextKeywordEffect(int32_t keyword);
    void RaiseWordLink(LinkType linkType, int32_t refType, int32_t refNr, bool isDead,
                       std::u16string_view shown, size_t column);
    void AddTextLink(std::u16string_view text, int32_t col, int32_t row, LinkType linkType);
    void AddCommentLinks(std::u16string_view text, int32_t col, int32_t row);
    size_t AddAttributeBlocks(size_t from, size_t end);
    void PositionInLine(int32_t col, int32_t row, int32_t& curX, int32_t& lineNr) const;
    bool GetWordLink(bool isInDeclarations, LinkType& linkType, int32_t& refType, int32_t& refNr,
                     bool& isDead);
    void LinkDestination(int32_t refType, int32_t refNr, int32_t& destType, int32_t& destNr);

    // XML literals of the tokenizer.
    bool JumpXML(std::u16string_view token, int32_t position);
    bool XMLAxisAhead(std::u16string_view token);
    void RaiseXMLText(int32_t from, int32_t to);

    // Statement analysis.
    void HandleWord(std::u16string_view word, bool bracketed);
    int32_t DispatchKeyword(int32_t keyword, std::u16string_view word, bool& lookUp);
    void AddProblem(int32_t rule, std::u16string_view text = {});
    void AddFeatureProblem(int32_t rule, std::u16string_view feature, std::u16string_view text = {});
    void EndOfLine();
    int32_t KeywordOf(std::u16string_view word);

    // Where constant values are resolved: location type and number and a record or enum whose
    // entries are visible first.
    struct ResolverLocation {
        int32_t Type = 0, Nr = 0, StructNr = 0;
    };
    ResolverLocation resolverLocation_;
    bool nonConstants_ = false;
    // What SetLocation made of a place (here: the place a constant request was last answered at;
    // the walk's store of places keeps them too). The requests of one expression come by the name
    // at one place, and pushing the project, import, namespace and module scopes anew for each
    // cost more than the look-up; the place is set up again from this copy. The tables those
    // scopes come from do not change while a resolver lives.
    struct LocationSetUp {
        bool Valid = false;
        int32_t Type = 0, Nr = 0;
        int32_t ContextKind = 0, ContextNr = 0, FileNr = 0, VBModuleNr = 0, ProcNr = 0, ProjNr = 0;
        int32_t VBVersion = 0;
        int32_t LogModule = 0;            // of a procedure: the logical module whose scopes it sees
        std::vector<ScopeEntry> Entries;  // the scopes from 1 to the count
    };
    LocationSetUp constantLocation_;
    // The place a set-up was made of, set up again from it: the context and its scopes.
    void TakeLocation(const LocationSetUp& saved);
    // Keeps the place set up now (LogModule aside) as the set-up of the location.
    void KeepLocation(LocationSetUp& saved, int32_t locationType, int32_t locationNr) const;
    // SetLocation's pushes, made for a place that the walk's store of places does not hold.
    void SetScopesOfLocation(int32_t locationType, int32_t locationNr);
    struct WalkLocations;
    // ResetLocation and SetLocation, from the copy when the place is the one set up last.
    void MoveToConstantLocation(int32_t locationType, int32_t locationNr);
    // The lower-case name a constant request looks up; its room is kept between requests.
    std::u16string constantNameText_;
    std::u16string defaultMemberText_;  // the text ApplyDefaultMember reads, "(" and LineText
    bool LookUpInModuleScope(std::u16string_view word, const ScopeEntry& entry, bool followedByMember,
                             bool dotted);
    bool LookUpInDazavazScope(const ScopeEntry& entry, bool followedByMember);
    // Of the types of the current name at a location, the one of as many type parameters as the
    // type argument list after the word holds (none without one), else the type found. A type
    // found in an imported namespace (`imported`) may give way to one of the other imported
    // namespaces.
    int32_t TypeOfArity(int32_t logModuleNr, int32_t lookUpType, int32_t locationNr, bool imported = false);
    int32_t ModuleProjectPlace(int32_t logModuleNr) const;
    int32_t NamespaceTypeOfProject(int32_t logModuleNr, int32_t locationNr);
    int32_t NamespaceMemberOwner(int32_t ref, int32_t type) const;
    bool NamespaceMemberUsable(int32_t ref, int32_t type) const;
    bool NamespaceMemberOfProject(int32_t namespaceNr, int32_t& ref, int32_t& type);
    void PreferMemberOwner(int32_t scope, int32_t location, int32_t& ref, int32_t& type);
    static bool IsMemberlessValue(int32_t identNr);
    int32_t StandardModuleNamed(int32_t scope, int32_t location);
    // The scopes searched for the word made current in names, the table it was located in.
    bool SearchScopes(std::u16string_view word, bool followedByMember, bool dotted, int32_t& generic,
                      const NameLookUp& names);
    // One scope of the search of the scopes; True when it answers. The namespace members are
    // those of the name made current (NamespaceMembersOfName), read once for the namespaces
    // passed until a scope is asked.
    template <class NamespaceMembers>
    bool SearchScope(const ScopeEntry& at, std::u16string_view word, bool followedByMember, bool dotted,
                     const NameLookUp& names, NamespaceMembers& namespaceMembers);
    // The question to one scope that searches the word and may answer it, asked of a copy of the
    // entry, as the answer may push scopes over it.
    bool LookUpInSearchedScope(const ScopeEntry& at, std::u16string_view word, bool followedByMember,
                               bool dotted);
    // Whether the steps of the scopes are drawn (SearchSteps), drawing them for the second word
    // that meets the same scopes.
    bool SearchStepsDrawn();
    // SearchScopes of a word without a dot over the steps drawn.
    bool SearchScopeSteps(std::u16string_view word, bool followedByMember, const NameLookUp& names);
    // The innermost parse context, else the innermost scope (a copy: the lookup may push).
    ScopeEntry InnermostContext() const {
        if (ParseContextCount > 0) return ParseContexts[static_cast<size_t>(ParseContextCount)];
        if (ScopeCount > 0) return Scopes[static_cast<size_t>(ScopeCount)];
        return ScopeEntry();
    }
    int32_t LocalDeclarationLine(int32_t localNr) const;

    Phase2Services& services_;
    Phase2Events* events_;
    // The counters of the analysis this walk belongs to, asked once: statements count them one by
    // one, and the context does not change under a walk.
    Phase2Counters& counters_ = Phase2StatementCounters();
    // The services' name lookup table, asked once while a file's lines are analysed (every scope
    // of every word reads it); null outside that walk, where each use asks the services.
    NameLookUp* fileNames_ = nullptr;
    NameLookUp& Names() const { return fileNames_ != nullptr ? *fileNames_ : services_.Names(); }
    // The word KeywordOf located, keyword or not, while HandleWord handles it: the lookup of that
    // word that follows makes the name current again instead of locating it a second time.
    std::u16string_view locatedWord_;
    int32_t locatedName_ = 0;
    // The parameters and locals of one procedure by a hash of their names, each bucket in the
    // order FindLocalInProc compares them. Made while one file's lines are analysed (nothing adds
    // locals or renames them then) and made again for another procedure, another range of the
    // procedure or another count of the table.
    struct LocalNameIndex {
        static constexpr int kMinBits = 6;
        bool Valid = false;
        int32_t ProcNr = 0, FirstParamNr = 0, LastParamNr = 0, FirstLocalNr = 0, LastLocalNr = 0, Count = 0;
        int Bits = kMinBits;  // 2^Bits buckets, at least twice the candidates
        // A parameter as its number, a local negated, with its record: records stay where they
        // are while no local is added (the count is compared), and each candidate read through
        // the table's blocks cost more than its comparison.
        struct Candidate {
            const IdentRecord* Record = nullptr;
            int32_t Number = 0;
        };
        std::vector<int32_t> Start;  // bucket b is Candidates[Start[b], Start[b + 1])
        std::vector<Candidate> Candidates;
        // Room for the next index's keys, order and bucket fronts, kept from procedure to
        // procedure instead of allocated for each.
        std::vector<uint32_t> KeysRoom;
        std::vector<Candidate> SortedRoom;
        std::vector<int32_t> NextRoom;
        // A bit of ShapeBit for each candidate: most words of a procedure name none of its
        // locals, and a clear bit tells so before the bucket is read.
        uint64_t Shapes = 0;
        // A candidate is named like a word classic code reserves (a name no declaration may take,
        // so nearly never; always set in VB.NET code): the lookups of such words then search the
        // procedure's scope.
        bool BearsReservedName = false;
        size_t Buckets() const { return size_t{1} << Bits; }
        // Names are keyed by the hash the name lookup table finds them by, which names equal
        // without regard to case share: the word a walk asks about was hashed when it was
        // located, and its key costs nothing more. Every unit counts, and the buckets grow with
        // the candidates (a key of the length and the two end letters in a fixed number of
        // buckets put the locals of one Dim of many names, a1, a2, ..., into a few buckets).
        // The shape bit is of the hash's low bits, the bucket of its high ones.
        static unsigned ShapeBit(uint32_t hash) { return hash & 63u; }
        bool MayHold(uint32_t hash) const { return (Shapes >> ShapeBit(hash) & 1u) != 0; }
        size_t Key(uint32_t hash) const { return static_cast<size_t>(hash >> (32 - Bits)); }
    };
    mutable LocalNameIndex localNames_;
    // What NoScopeAnswers reads of the scopes that no word changes, drawn from the stack's
    // entries up to the count at a mark of the stack, top down up to the first scope that may
    // answer from the table: the procedures whose names and locals each word is compared with,
    // and the named-argument scopes, which ask the text after the word. The words a statement
    // reserves (As, ByVal, Long...) come many to a stack that does not change between them.
    struct ReservedWordScopes {
        int32_t Count = -1;  // none drawn yet
        bool EndsAtAnsweringScope = false;
        std::vector<int32_t> Checks;  // a procedure's number, or kNamedArguments
        static constexpr int32_t kNamedArguments = INT32_MIN;
    };
    mutable ReservedWordScopes reservedWordScopes_;
    const ReservedWordScopes& DrawReservedWordScopes() const;
    // How SearchScopes walks the entries up to the count at a mark of the stack for a word
    // without a dot, top down: each step one scope that is asked, or a run of scopes that answer
    // from one part of the lookup table alone, passed over at once when the name made current
    // has no entry there between the lowest and the highest location of the run. The namespaces
    // of the Imports of the project and the file, and the modules of a class's chain of bases,
    // lie under every word of a file, and most words have no entry in the namespaces, nor in most
    // of the modules.
    struct SearchSteps {
        // A step's Table: the scope is asked (no run), or none of the run's scopes is searched
        // for a word without a dot (With scopes).
        static constexpr int8_t kAsked = -1, kNotSearched = -2;
        // A stack of fewer scopes is searched one by one.
        static constexpr int32_t kFewestScopes = 8;
        struct Step {
            int32_t From = 0, To = 0;  // the scopes From down to To
            int32_t Low = 0, High = 0;
            int8_t Table = kAsked;
        };
        int32_t Count = -1;  // the entries 1 to Count at the mark; -1: none marked yet
        bool Drawn = false;  // the steps were drawn from them
        std::vector<Step> Steps;
    };
    SearchSteps searchSteps_;
    void DrawSearchSteps();
    const LocalNameIndex& LocalNamesOf(const ProcRecord& proc, int32_t procNr) const;
    // The index of the procedure: the one made last, nearly always, else made anew.
    const LocalNameIndex& CurrentLocalNames(const ProcRecord& proc, int32_t procNr) const;
    // FindLocalInProc of a procedure whose record was read: LookUpInProcScope reads it once for
    // the locals and the procedure's own name.
    int32_t FindLocalOf(std::u16string_view word, const ProcRecord& proc, int32_t procNr) const;

    std::vector<BlockBoundary> BlockList;
    int32_t BlockCount = 0;
    int32_t NextBoundary = 0;
    bool UseInnermostNamespace = false;

    // Grown on demand (entry 0 unused, entries up to the count valid): most walks evaluate one
    // constant or resolve one type name and never go deep, and zeroing full stacks for each of
    // them cost more than the walk.
    ScopeStack Scopes = ScopeStack(kInitialScopes);
    std::vector<ScopeEntry> ParseContexts = std::vector<ScopeEntry>(kInitialScopes);
    std::vector<SavedContext> SavedParseContexts;
    int32_t SavedCount = 0;
    // The scopes each module's group pushed, kept while the walk of the files keeps its answers
    // (see Phase2.cpp); null outside a file's walk.
    struct ModuleGroups;
    ModuleGroups* moduleGroups_ = nullptr;

    int32_t CommentCount = 0;
    int32_t UncommentedCount = 0, UncommentedFirstLine = 0, UncommentedLastLine = 0;
    bool live_ = true;
    bool attributeStatement_ = false;  // the line is a classic Attribute statement
    bool assignNext_ = false;          // the word after this keyword may be assigned
    int32_t statementsStarted_ = 0;    // counts StartStatement, so a word sees whether it began one
    // The answers of the extension-method search per extended module, place and name.
    std::map<std::tuple<int32_t, int32_t, std::u16string>, ProcInfos> extensionMethods_;
    bool setAfterDispatch_ = false;  // Set: IsSetStatement holds after the dispatch
    bool exclusionReported_ = false;
    PendingAnalysisError pendingError_;
    std::u16string lowerLine_;
    std::u16string_view lineAsWritten_;  // the text lowerLine_ was made of
    std::u16string joined_;
    int32_t argumentScopeCount_ = -1;  // the scope count before the statement's first parameter scope
    // ProjectLacksLibrary's answer, and the project it was drawn for (0 none yet).
    int32_t lacksLibraryProj_ = 0;
    bool lacksLibrary_ = false;
    // The framework's System.Object, found at the walk's first member of an Object (0 not yet).
    int32_t objectModule_ = 0;
    mutable std::unique_ptr<IConstant> constantsHere_;
    // The same resolver when it is a phase-2 analyser (then it is positioned instead of made anew).
    mutable Phase2* constantsHerePhase2_ = nullptr;
    std::unique_ptr<EvalWithPhase2> conditionEvaluator_;
    bool conditionEvaluatorBusy_ = false;
    // Resolves the target types of casts and the type arguments of generic members: an object of
    // its own, so that the walk's state stays as it is; made at the first such type.
    std::unique_ptr<Phase2> castTypes_;
    Phase2& CastTypes() {
        if (!castTypes_) castTypes_ = std::make_unique<Phase2>(services_);
        return *castTypes_;
    }
    // The Get, Set and Let accessors of each classic property chosen among since the file was
    // bound: finding them compares every procedure of the property's module, and a module's
    // properties are used again and again. Phase 2 renames and moves no procedure; a table that
    // grows, or the table of another analysis, starts the memo again. While a scope of kept
    // answers lives, the analysis keeps them for the whole walk instead (WalkPropertyAccessors).
    struct PropertyAccessorMemo {
        const ProcTable* table = nullptr;
        int32_t procCount = -1;
        std::unordered_map<int32_t, std::array<int32_t, 3>> accessors;
    };
    struct WalkPropertyAccessors;
    PropertyAccessorMemo propertyAccessors_;
    std::array<int32_t, 3> PropertyAccessorsOf(int32_t procNr);
    // The accessors the analysis keeps for the walk, or null when no scope of kept answers lives.
    static ProcModule::PropertyAccessorMemo* WalkPropertyAccessorMemo();
    // The argument count of the call after the word (CountCallArguments), asked again and again
    // for one call: by its reference, its constructor, its overrides, each late-bound candidate,
    // and the list it counts, which the overload choice of the same call reads again
    // (OpeningCallArgumentList). It is a function of the text, the version and whether the
    // statement may be a call without parentheses alone; the text is kept as text, so a line read
    // into the same place counts anew.
    struct CallArgumentMemo {
        static constexpr int32_t kNotCounted = -2;
        std::u16string text;
        int32_t version = -1;
        bool assignmentStart = false;
        bool valid = false;
        bool noHead = false;                 // nothing after the word, or a statement separator
        bool opensList = false;              // the text after the word begins with a parenthesis
        bool headRead = false;               // the call head of a text opening no list was read
        bool headParenthesized = false;      // that call head begins with a parenthesis
        size_t headStart = 0, headSize = 0;  // where that call head lies in the text
        size_t listStart = 0, listSize = 0;  // where the opening list lies in the text
        int32_t count = kNotCounted;         // the count when no argument list is admitted missing
    };
    mutable CallArgumentMemo callArguments_;
    // The memo of the current text, begun anew when it was kept for another.
    CallArgumentMemo& CallArgumentsHere() const;
    // The count of the opening list of the memo's text (of a text that opens one), read once.
    int32_t CountOpeningList(CallArgumentMemo& memo) const;
    // The open object initializers, innermost last: the scope count before their With scopes and
    // the braces open in them (an array literal's braces do not close the initializer).
    struct OpenInitializer {
        int32_t scopeCount = 0;
        int32_t braces = 0;
    };
    std::vector<OpenInitializer> objectInitializers_;
    // "{" or "}" while an initializer is open; True when the "}" closes the innermost one.
    bool ObjectInitializerBrace(bool opening);
    // The statement ends: initializers left open (no "}") lose their With scopes.
    void EndObjectInitializers();
    // The variables whose declaration was met (see MarkDeclarationSeen), and those whose
    // objectness is known with the answer at the same place (see IsObjectVariable): by number,
    // the local ones apart. Flat sets: every reference to a variable asks, where a hash node per
    // variable cost an allocation.
    SetOfLong declarationsSeen_[2];
    SetOfLong objectnessKnown_[2];
    std::vector<bool> objectness_[2];
    // The overriding procedures of a procedure called with an argument count (procedure << 32 | count).
    std::unordered_map<int64_t, std::vector<int32_t>> overridesOf_;
    std::u16string fieldType_;          // the lowered type of the field asked about last
    bool inDefaultMemberStep_ = false;  // a default member takes the parenthesis being opened
    QuilGauge* MainGauge = nullptr;
    int32_t GaugeBase = 0;

    // Type resolution.
    void ResetResolutionState(int32_t locationType, int32_t locationNr);
    // Set while SetTypeRefs runs: it writes none of the tables the scopes of a place come from,
    // and resolves the declarations of one module or procedure one after another, so a place's
    // scopes are set up from the copy of the place set up last (see MoveToConstantLocation)
    // instead of pushed anew for each declaration.
    bool fixedPlaces_ = false;
    std::vector<std::u16string> resolutionErrors_;
    std::u16string resolutionText_;  // the text LineText views while a name is resolved

    // The line of the tokenizer and the XML literal being walked: the parser lives while the code
    // of an embedded expression is read, xmlUntil_ is the expression's last position.
    std::u16string_view tokenLine_, tokenShown_;
    int32_t tokenColumn_ = 1, tokenRow_ = 0;
    int8_t xmlMayOpen_ = -1;  // whether the line's first "<" may open a literal; -1 not asked yet
    std::optional<XMLParserVB2008> xml_;
    int32_t xmlUntil_ = 0;

    // The hypertext pass.
    HypertextWordResolver* hypertextWords_ = nullptr;
    std::u16string highlightIdent_, highlightIdentDot_;  // lower case; the second with "." appended
    bool DeclarationIsLink_ = false;
    int32_t hypertextRow_ = 0;
    std::u16string hypertextRaw_;   // the logical line as written, with its line breaks
    std::u16string hypertextCode_;  // the same lower-cased, breaks and continuations blanked
    bool hypertextSeparator_ = false;
};

}  // namespace codrovan
