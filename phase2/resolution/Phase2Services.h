#pragma once
// What the phase-2 line walk needs of the subsystems around it, each through a narrow interface:
// the control-flow graph of a procedure, the commented-out-code detector, the block nesting of a
// file and the resolution of words. The analysis assembly installs the program's implementations;
// tests install doubles.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "phase2/resolution/Indentation.h"
#include "tables/language/Variant.h"

namespace codrovan {

class CompCond;
class NameLookUp;
class Phase2;
class ProblemStore;

// The control-flow graph of one procedure as phase 2 feeds it, one builder operation per statement
// that changes the flow of control. The graph of a procedure with a body stays on the procedure's
// record (ProcRecord::CodeFlow) for the flow review. A condition is Empty when unknown, a Boolean
// when phase 2 evaluated it to a constant, or the condition's text. Statement kinds are the node
// kinds of the graph: 12 For, 13 Do, 14 While (loop starts), 15 Next, 16 Loop, 17 Wend (loop
// ends), 7 Select and 9 Try (blocks an Exit leaves).
class CodeFlowGraph {
  public:
    virtual ~CodeFlowGraph() = default;
    virtual void Init(int32_t procNr) = 0;
    virtual void SetAllLineNumbersUsed(bool used) = 0;
    virtual void AddStatement(int32_t lineNr) = 0;
    virtual void EndStatement(int32_t lineNr) = 0;
    // Ties the cross-reference entry just appended (its number) to the current statement.
    virtual void LogXRef(int32_t xrefNr) = 0;
    virtual void AddIfThen(int32_t lineNr, const Variant& condition) = 0;
    virtual void AddElseIf(int32_t lineNr, const Variant& condition) = 0;
    virtual void AddElse(int32_t lineNr) = 0;
    virtual void AddEndIf(int32_t lineNr) = 0;
    virtual void AddSelect(int32_t lineNr) = 0;
    virtual void AddCase(int32_t lineNr, bool isCaseElse, const Variant& condition) = 0;
    virtual void AddEndSelect(int32_t lineNr) = 0;
    virtual void AddLoopStart(int32_t lineNr, int32_t statement, const Variant& condition) = 0;
    virtual void AddLoopEnd(int32_t lineNr, int32_t statement, const Variant& condition) = 0;
    virtual void AddExit(int32_t lineNr, int32_t statement) = 0;
    virtual void AddContinue(int32_t lineNr, int32_t statement) = 0;
    virtual void AddExitSub(int32_t lineNr) = 0;
    virtual void EndProcedure(int32_t lineNr) = 0;
    virtual void AddGoto(int32_t lineNr, std::u16string_view target, bool isGoSub) = 0;
    virtual void AddGotoUnknown(int32_t lineNr) = 0;
    virtual void AddOnGoto(int32_t lineNr, std::u16string_view targets, bool isGoSub) = 0;
    virtual void AddReturn(int32_t lineNr) = 0;
    virtual void AddLineLabel(int32_t lineNr, std::u16string_view label) = 0;
    virtual void AddOnError(int32_t lineNr, std::u16string_view target) = 0;
    virtual void AddTry(int32_t lineNr) = 0;
    virtual void AddCatch(int32_t lineNr) = 0;
    virtual void AddFinally(int32_t lineNr) = 0;
    virtual void AddEndTry(int32_t lineNr) = 0;
    // End With, End Using, End SyncLock: the end of a block that changes no flow, where a Return
    // or Exit inside it leaves no code behind that could not be reached.
    virtual void AddBlockEnd(int32_t lineNr) = 0;
    // False when the review of the finished graph can report nothing (a body of no statements):
    // phase 2 then lets the graph go at once instead of keeping it on the procedure's record.
    virtual bool MayHaveFindings() const = 0;
    // No builder reaches the graph after this: what only building needs may go.
    virtual void EndBuilding() = 0;
    // Makes this graph again as a new one would be, for the next procedure, when phase 2 lets it
    // go (MayHaveFindings false) and holds it alone: most graphs of a large generated module are
    // let go so, and making each anew cost more than building it. False when the graph cannot;
    // phase 2 then makes a new one.
    virtual bool Restart() { return false; }
};

// Keeps what a graph was told, compactly: the test double of the graph.
class CodeFlowRecorder final : public CodeFlowGraph {
  public:
    enum class Call : uint8_t {
        Init,
        AllLineNumbersUsed,
        AddStatement,
        EndStatement,
        LogXRef,
        AddIfThen,
        AddElseIf,
        AddElse,
        AddEndIf,
        AddSelect,
        AddCase,
        AddCaseElse,
        AddEndSelect,
        AddLoopStart,
        AddLoopEnd,
        AddExit,
        AddContinue,
        AddExitSub,
        EndProcedure,
        AddGoto,
        AddGoSub,
        AddGotoUnknown,
        AddOnGoto,
        AddOnGoSub,
        AddReturn,
        AddLineLabel,
        AddOnError,
        AddTry,
        AddCatch,
        AddFinally,
        AddEndTry,
        AddBlockEnd
    };
    // What a condition was: unknown (Empty or a text), or a constant.
    enum class Condition : uint8_t { None, Unknown, True, False };
    struct Entry {
        Call call;
        int32_t number;     // procedure or line number
        int32_t statement;  // the statement kind of loops and exits; the entry number of LogXRef
        Condition condition;
        uint32_t textStart;  // the label, target or condition text in texts_
        uint32_t textLength;
    };
    void Init(int32_t procNr) override { Append(Call::Init, procNr); }
    void SetAllLineNumbersUsed(bool used) override { Append(Call::AllLineNumbersUsed, used ? 1 : 0); }
    void AddStatement(int32_t lineNr) override { Append(Call::AddStatement, lineNr); }
    void EndStatement(int32_t lineNr) override { Append(Call::EndStatement, lineNr); }
    void LogXRef(int32_t xrefNr) override { Append(Call::LogXRef, 0, xrefNr); }
    void AddIfThen(int32_t lineNr, const Variant& condition) override {
        Append(Call::AddIfThen, lineNr, 0, condition);
    }
    void AddElseIf(int32_t lineNr, const Variant& condition) override {
        Append(Call::AddElseIf, lineNr, 0, condition);
    }
    void AddElse(int32_t lineNr) override { Append(Call::AddElse, lineNr); }
    void AddEndIf(int32_t lineNr) override { Append(Call::AddEndIf, lineNr); }
    void AddSelect(int32_t lineNr) override { Append(Call::AddSelect, lineNr); }
    void AddCase(int32_t lineNr, bool isCaseElse, const Variant& condition) override {
        Append(isCaseElse ? Call::AddCaseElse : Call::AddCase, lineNr, 0, condition);
    }
    void AddEndSelect(int32_t lineNr) override { Append(Call::AddEndSelect, lineNr); }
    void AddLoopStart(int32_t lineNr, int32_t statement, const Variant& condition) override {
        Append(Call::AddLoopStart, lineNr, statement, condition);
    }
    void AddLoopEnd(int32_t lineNr, int32_t statement, const Variant& condition) override {
        Append(Call::AddLoopEnd, lineNr, statement, condition);
    }
    void AddExit(int32_t lineNr, int32_t statement) override { Append(Call::AddExit, lineNr, statement); }
    void AddContinue(int32_t lineNr, int32_t statement) override {
        Append(Call::AddContinue, lineNr, statement);
    }
    void AddExitSub(int32_t lineNr) override { Append(Call::AddExitSub, lineNr); }
    void EndProcedure(int32_t lineNr) override { Append(Call::EndProcedure, lineNr); }
    void AddGoto(int32_t lineNr, std::u16string_view target, bool isGoSub) override {
        Append(isGoSub ? Call::AddGoSub : Call::AddGoto, lineNr, 0, {}, target);
    }
    void AddGotoUnknown(int32_t lineNr) override { Append(Call::AddGotoUnknown, lineNr); }
    void AddOnGoto(int32_t lineNr, std::u16string_view targets, bool isGoSub) override {
        Append(isGoSub ? Call::AddOnGoSub : Call::AddOnGoto, lineNr, 0, {}, targets);
    }
    void AddReturn(int32_t lineNr) override { Append(Call::AddReturn, lineNr); }
    void AddLineLabel(int32_t lineNr, std::u16string_view label) override {
        Append(Call::AddLineLabel, lineNr, 0, {}, label);
    }
    void AddOnError(int32_t lineNr, std::u16string_view target) override {
        Append(Call::AddOnError, lineNr, 0, {}, target);
    }
    void AddTry(int32_t lineNr) override { Append(Call::AddTry, lineNr); }
    void AddCatch(int32_t lineNr) override { Append(Call::AddCatch, lineNr); }
    void AddFinally(int32_t lineNr) override { Append(Call::AddFinally, lineNr); }
    void AddEndTry(int32_t lineNr) override { Append(Call::AddEndTry, lineNr); }
    void AddBlockEnd(int32_t lineNr) override { Append(Call::AddBlockEnd, lineNr); }
    // The record stays for the test that reads it.
    bool MayHaveFindings() const override { return true; }
    // Building needs nothing a record would let go.
    void EndBuilding() override {}

    const std::vector<Entry>& Entries() const { return entries_; }
    std::u16string_view Text(const Entry& entry) const {
        return std::u16string_view(texts_).substr(entry.textStart, entry.textLength);
    }

  private:
    void Append(Call call, int32_t number, int32_t statement = 0, const Variant& condition = Variant(),
                std::u16string_view text = {}) {
        Condition kind = Condition::None;
        if (call == Call::AddIfThen || call == Call::AddElseIf || call == Call::AddCase ||
            call == Call::AddCaseElse || call == Call::AddLoopStart || call == Call::AddLoopEnd) {
            kind = Condition::Unknown;
            if (condition.Type() == VariantType::Boolean)
                kind = condition.BooleanValue() ? Condition::True : Condition::False;
            else if (condition.IsString())
                text = condition.StringValue();
        }
        entries_.push_back({call, number, statement, kind, static_cast<uint32_t>(texts_.size()),
                            static_cast<uint32_t>(text.size())});
        texts_.append(text);
    }
    std::vector<Entry> entries_;
    std::u16string texts_;
};

// The commented-out-code detector of the naming and statistics subsystem: it sees every comment of
// a file in order.
class CommentOut {
  public:
    virtual ~CommentOut() = default;
    virtual void InitializeFile(int32_t fileNr) = 0;
    virtual void CheckComment(std::u16string_view comment, int32_t procNr, int32_t firstLine,
                              int32_t lastLine, bool isTrailing) = 0;
    virtual void EndFile() = 0;
};

// The statement kinds that the dispatch hands on to their own routines (blocks, jumps, calls,
// line and literal checks, lambdas). Each handler reads and consumes the walk's LineText.
enum class StatementHandler : int32_t {
    LineChecks = 1,              // checks of the whole line before its tokens
    OpenParenthesis = 2,         // "(": an argument list or parenthesised expression opens
    CloseParenthesis = 3,        // ")": the post-dotted test, then the parse context is restored
    NextArgument = 4,            // "," in an argument list
    CloseObjectInitializer = 5,  // "}" inside an object initializer
    Literal = 6,                 // a number or other literal: the magic-number check
    SelectCase = 7,
    Case = 8,
    With = 9,
    Using = 10,
    SyncLock = 11,
    End = 12,                    // End statements
    IfBlock = 13,                // If, ElseIf, Then, Else (and a classic If ... GoTo)
    Loop = 14,                   // Do, For, While, Until, Loop, Next, Wend
    Jump = 15,                   // GoTo, GoSub, On, Error, Erl, Resume
    ExitOrReturn = 16,           // Return, Exit, Yield, Throw, Continue
    TryBlock = 17,               // Try, Catch, When, Finally
    ObjectCreation = 18,         // CreateObject, CreateInstance, GetObject
    BuiltInCall = 19,            // built-in statements and calls read with an argument list
    HardCodedPath = 20,          // the path check of a file statement
    CharacterCode = 21,          // Asc, AscW, AscB, Chr, ChrW
    Lambda = 22,                 // Function, Sub, Iterator
    CollectionInitializer = 23,  // From followed by an initializer (VB 2010)
};

// The physical modules and procedures of every file, in table order: built once over the tables
// before phase 2, so that binding a file never scans the whole tables.
// With them, the logical modules that declare extension methods by the namespace they lie in and
// the intrinsic types that extension methods extend, so that the extension-method search never
// walks the module table.
class FileBlockIndex {
  public:
    static FileBlockIndex Build();
    const std::vector<int32_t>& ModulesOf(int32_t fileNr) const;
    const std::vector<int32_t>& ProcsOf(int32_t fileNr) const;
    // False for an index that was never built (before phase 2): callers search the tables.
    bool IsBuilt() const { return built_; }
    const std::vector<int32_t>& ExtensionModulesIn(int32_t namespaceNr) const;
    // An extension method extends the intrinsic type of that code (Phase2::IntrinsicTypeCode).
    bool ExtendsIntrinsic(int32_t code) const {
        return code > 0 && static_cast<size_t>(code) < intrinsicExtended_.size() &&
               intrinsicExtended_[static_cast<size_t>(code)];
    }

  private:
    std::vector<std::vector<int32_t>> modules_, procs_;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> extensionModules_;  // by namespace, sorted
    std::vector<bool> intrinsicExtended_;
    bool built_ = false;
};

// Whether code in one place may use an element declared in another, by its declared scope. The
// word lookup asks it for every module member it finds outside the project-wide scopes.
class NameAccess {
  public:
    virtual ~NameAccess() = default;
    // A member of that declared scope (ScopeLevel as a number) in the declaring physical module may
    // be used in the accessing one; a file number 0 is taken from its module.
    virtual bool IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr, int32_t scope,
                                  int32_t declaringFileNr, int32_t accessingFileNr) = 0;
    // The logical module, and every module that contains it, may be named from the accessing
    // physical module of that project.
    virtual bool IsModuleAccessible(int32_t logModuleNr, int32_t accessingVBModuleNr, int32_t projNr) = 0;
};

// The type of an expression at a code location (1 file, 2 physical module, 3 procedure), which
// the type rules of the semantic subsystem give with the names resolved there.
class Phase2Expressions {
  public:
    virtual ~Phase2Expressions() = default;
    // The data type ("" when unknown); enumStructNr the Struct of an enum type, else 0.
    virtual std::u16string ExpressionDatatype(std::u16string_view expression, int32_t locationType,
                                              int32_t locationNr, int32_t& enumStructNr) = 0;
};

// Everything the walk asks of the analysis around it.
class Phase2Services {
  public:
    virtual ~Phase2Services() = default;
    virtual ProblemStore& Problems() = 0;
    // The index of a language-feature name in the problem rules' feature table, -1 when unknown (the
    // problem then names the feature by its text).
    virtual int32_t GetProblemRefTextNum(std::u16string_view feature) = 0;
    virtual CompCond& Conditions() = 0;
    // The name lookup table built between the phases; it answers which words are keywords.
    virtual NameLookUp& Names() = 0;
    virtual NameAccess& Access() = 0;
    virtual const FileBlockIndex& BlockIndex() = 0;
    virtual std::shared_ptr<CodeFlowGraph> NewCodeFlow() = 0;
    virtual CommentOut& CommentOutDetector() = 0;
    // The block nesting record of a file, made on first use.
    virtual Indentation& FileIndentation(int32_t fileNr) = 0;
    // Resolves the word at the front of the walk's statement through its scopes; True when the
    // word denotes something.
    virtual bool LookUpWord(Phase2& walk, std::u16string_view word) = 0;
    // What the evaluation of conditions and constants needs of the word lookup.
    virtual Phase2Expressions& Expressions() = 0;
    // The walk is about to run the routine of a statement kind (keyword: the keyword number, 0 for
    // a token); the routines themselves are the walk's own. Tests watch the dispatch here.
    virtual void StatementReached(StatementHandler handler, Phase2& walk, int32_t keyword) {}
    // The designer class (Form, UserControl...) a logical module derives from, 0 for none. Finding
    // it scans every module, and the scopes of a form's module are pushed for every name resolved:
    // the analysis keeps the answers for its whole phase 2.
    virtual int32_t COMBaseClassOf(int32_t logModuleNr);
    // The count of a logical module's type parameters (0 for a type that is not generic). The
    // walk asks it of each type a generic name may mean, List(Of T) at every use: the analysis
    // keeps the counts for its whole phase 2, as it keeps the designer classes.
    virtual int32_t TypeParameterCount(int32_t logModuleNr);
};

}  // namespace codrovan
