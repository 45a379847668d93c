#pragma once
// What the phase-2 line walk needs of the subsystems around it, each through a narrow interface:
// the control-flow graph of a procedure, the commented-out-code detector, the block nesting of a
// file, the resolution of words and the handlers of the statement kinds that the dispatch hands
// on. The analysis assembly installs the program's implementations; tests install doubles.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class CompCond;
class NameLookUp;
class Phase2;
class ProblemStore;

// The control-flow graph of one procedure as phase 2 feeds it. The graph of a procedure with a
// body stays on the procedure's record (ProcRecord::CodeFlow) for the flow review.
class CodeFlowGraph {
  public:
    virtual ~CodeFlowGraph() = default;
    virtual void Init(int32_t procNr) = 0;
    virtual void AddLineLabel(int32_t lineNr, std::u16string_view label) = 0;
    virtual void AddGoto(int32_t lineNr, std::u16string_view target, bool isGoSub) = 0;
    virtual void AddEndIf(int32_t lineNr) = 0;
    virtual void EndStatement(int32_t lineNr) = 0;
};

// Keeps what a graph was told, compactly, until the control-flow graph itself exists.
class CodeFlowRecorder final : public CodeFlowGraph {
  public:
    enum class Call : uint8_t { Init, AddLineLabel, AddGoto, AddGoSub, AddEndIf, EndStatement };
    struct Entry {
        Call call;
        int32_t number;     // procedure or line number
        uint32_t textStart;  // the label or target in texts_
        uint32_t textLength;
    };
    void Init(int32_t procNr) override { Append(Call::Init, procNr, {}); }
    void AddLineLabel(int32_t lineNr, std::u16string_view label) override {
        Append(Call::AddLineLabel, lineNr, label);
    }
    void AddGoto(int32_t lineNr, std::u16string_view target, bool isGoSub) override {
        Append(isGoSub ? Call::AddGoSub : Call::AddGoto, lineNr, target);
    }
    void AddEndIf(int32_t lineNr) override { Append(Call::AddEndIf, lineNr, {}); }
    void EndStatement(int32_t lineNr) override { Append(Call::EndStatement, lineNr, {}); }

    const std::vector<Entry>& Entries() const { return entries_; }
    std::u16string_view Text(const Entry& entry) const {
        return std::u16string_view(texts_).substr(entry.textStart, entry.textLength);
    }

  private:
    void Append(Call call, int32_t number, std::u16string_view text) {
        entries_.push_back({call, number, static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size())});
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
    virtual void CheckComment(std::u16string_view comment, int32_t procNr, int32_t firstLine, int32_t lastLine,
                              bool isTrailing) = 0;
    virtual void EndFile() = 0;
};

// The block nesting of one file (#If blocks and the statement blocks), as the code views indent
// it. Complete closes the blocks still open at the last line that was seen.
class Indentation {
  public:
    struct Block {
        int32_t FirstLine = 0;
        int32_t LastLine = 0;
    };
    void Indent(int32_t lineNr) {
        open_.push_back(lineNr);
        lastLine_ = std::max(lastLine_, lineNr);
    }
    // An Undent without an open block (an #End If too many) changes nothing.
    void Undent(int32_t lineNr) {
        lastLine_ = std::max(lastLine_, lineNr);
        if (open_.empty()) return;
        blocks_.push_back({open_.back(), lineNr});
        open_.pop_back();
    }
    void Complete(bool complete) {
        if (!complete) return;
        while (!open_.empty()) Undent(lastLine_);
        complete_ = true;
    }
    bool IsComplete() const { return complete_; }
    const std::vector<Block>& Blocks() const { return blocks_; }

  private:
    std::vector<int32_t> open_;
    std::vector<Block> blocks_;
    int32_t lastLine_ = 0;
    bool complete_ = false;
};

// The statement kinds that the dispatch hands on to their own routines (blocks, jumps, calls,
// line and literal checks, lambdas). Each handler reads and consumes the walk's LineText.
enum class StatementHandler : int32_t {
    LineChecks = 1,            // checks of the whole line before its tokens
    OpenParenthesis = 2,       // "(": an argument list or parenthesised expression opens
    CloseParenthesis = 3,      // ")": the post-dotted test, then the parse context is restored
    NextArgument = 4,          // "," in an argument list
    CloseObjectInitializer = 5,  // "}" inside an object initializer
    Literal = 6,               // a number or other literal: the magic-number check
    SelectCase = 7,
    Case = 8,
    With = 9,
    Using = 10,
    SyncLock = 11,
    End = 12,                  // End statements
    IfBlock = 13,              // If, ElseIf, Then, Else (and a classic If ... GoTo)
    Loop = 14,                 // Do, For, While, Until, Loop, Next, Wend
    Jump = 15,                 // GoTo, GoSub, On, Error, Erl, Resume
    ExitOrReturn = 16,         // Return, Exit, Yield, Throw, Continue
    TryBlock = 17,             // Try, Catch, When, Finally
    ObjectCreation = 18,       // CreateObject, CreateInstance, GetObject
    BuiltInCall = 19,          // built-in statements and calls read with an argument list
    HardCodedPath = 20,        // the path check of a file statement
    CharacterCode = 21,        // Asc, AscW, AscB, Chr, ChrW
    Lambda = 22,               // Function, Sub, Iterator
    CollectionInitializer = 23,  // From followed by an initializer (VB 2010)
};

// The physical modules and procedures of every file, in table order: built once over the tables
// before phase 2, so that binding a file never scans the whole tables.
class FileBlockIndex {
  public:
    static FileBlockIndex Build();
    const std::vector<int32_t>& ModulesOf(int32_t fileNr) const;
    const std::vector<int32_t>& ProcsOf(int32_t fileNr) const;

  private:
    std::vector<std::vector<int32_t>> modules_, procs_;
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
    // The routine of a statement kind; keyword is the keyword number (0 for a token handler).
    virtual void HandleStatement(StatementHandler handler, Phase2& walk, int32_t keyword) = 0;
};

}  // namespace codrovan
